#pragma once
#include <functional>

#include <QWidget>

// Stands in the tab widget for a page that is built only when it is first
// shown or asked for: a shipment of thousands of containers opens with one
// plain widget per page, not with each page's figures, section views and
// drawing surface.
class PageSlot : public QWidget {
    Q_OBJECT
public:
    // build makes the page; it is called at most once, then the page fills the slot.
    using Builder = std::function<QWidget*()>;
    explicit PageSlot(Builder build, QWidget* parent = nullptr);

    // The page, built now if it was not yet.
    QWidget* page();
    // The page if it was built, else null.
    QWidget* builtPage() const { return page_; }

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    Builder build_;
    QWidget* page_ = nullptr;
};
