#include "shipment_editor/views/ContainerPages.h"

#include "shipment_editor/views/PageTabBar.h"

ContainerPages::ContainerPages(QWidget* parent) : QTabWidget(parent)
{
    setTabBar(new PageTabBar(this));
}

void ContainerPages::beginBatch() { static_cast<PageTabBar*>(tabBar())->beginBatch(); }
void ContainerPages::endBatch() { static_cast<PageTabBar*>(tabBar())->endBatch(); }
