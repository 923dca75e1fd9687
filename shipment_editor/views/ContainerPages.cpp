#include "shipment_editor/views/ContainerPages.h"

#include "shipment_editor/views/PageTabBar.h"

ContainerPages::ContainerPages(QWidget* parent) : QTabWidget(parent)
{
    setTabBar(new PageTabBar(this));
}

void ContainerPages::beginAdding()
{
    barWasHidden_ = tabBar()->isHidden();
    tabBar()->hide();
}

void ContainerPages::endAdding()
{
    if (!barWasHidden_)
        tabBar()->show();
}
