#include "shipment_editor/views/PageSlot.h"

#include <QResizeEvent>

PageSlot::PageSlot(Builder build, QWidget* parent) : QWidget(parent), build_(std::move(build)) {}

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

void PageSlot::resizeEvent(QResizeEvent* e)
{
    // No layout: one on each of thousands of slots would post a layout request each.
    QWidget::resizeEvent(e);
    if (page_)
        page_->setGeometry(rect());
}
