#include "shipment_editor/views/PageSlot.h"

#include <QVBoxLayout>

PageSlot::PageSlot(Builder build, QWidget* parent) : QWidget(parent), build_(std::move(build))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

QWidget* PageSlot::page()
{
    if (page_ || !build_)
        return page_;
    // Taken first: a builder that asks for the page again finds none rather than recursing.
    Builder build = std::move(build_);
    build_ = nullptr;
    page_ = build();
    if (!page_)
        return nullptr;
    page_->setParent(this);
    layout()->addWidget(page_);
    // Sized to the slot before it shows, so it draws once at its real size.
    page_->setGeometry(rect());
    if (isVisible())
        page_->show();
    return page_;
}

void PageSlot::showEvent(QShowEvent* e)
{
    page();
    QWidget::showEvent(e);
}
