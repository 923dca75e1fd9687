#pragma once
#include <functional>
#include <vector>

#include <QIcon>
#include <QRect>
#include <QString>
#include <QWidget>

class QStyleOptionTabWidgetFrame;

namespace spoolmar {

class PageStrip;

// Tabbed pages, one per container and one for the ship, built for shipments of
// thousands of containers: a page is either a widget given at once or a builder
// called once, when the page is first shown or asked for. Until then a page is
// its tab's text and icon and the builder, no widget. The tabs are a PageStrip;
// the frame round the page is the style's tab-widget frame.
class ContainerPages : public QWidget {
    Q_OBJECT
public:
    // Makes the page; called at most once. The page is then owned here.
    using Builder = std::function<QWidget*()>;

    explicit ContainerPages(QWidget* parent = nullptr);

    // Adds a page at the end and returns its index; the first page added becomes current.
    int addTab(QWidget* page, const QIcon& icon, const QString& text);
    int addPage(Builder build, const QIcon& icon, const QString& text);

    int count() const;
    int currentIndex() const;
    // Shows page index (built now if need be); an index out of range is ignored.
    void setCurrentIndex(int index);
    QString tabText(int index) const;
    void setTabText(int index, const QString& text);
    // The tab of page index within the strip, as the strip shows it now.
    QRect tabRect(int index) const;

    // The page at index, built now if it was not yet; null past the last page
    // or when its builder made none.
    QWidget* page(int index);
    // The page at index if it was built, else null.
    QWidget* builtPage(int index) const;
    PageStrip* strip() const { return strip_; }
    // Sets the pages' own texts again in the language in use (the tab texts are the caller's).
    void retranslate();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The current page changed, by the user or by setCurrentIndex; it is shown by then.
    void currentChanged(int index);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    struct Page {
        QWidget* widget = nullptr;
        Builder build;
    };

    int append(Page page, const QIcon& icon, const QString& text);
    void showCurrent();
    // The next page after or before the current one, round from the last to the first.
    void step(int by);
    // Places the strip, the frame and the current page as the style has them.
    void layOut();
    void frameOption(QStyleOptionTabWidgetFrame& opt) const;

    PageStrip* strip_ = nullptr;
    std::vector<Page> pages_;
    std::vector<QWidget*> built_;  // the pages that exist, for the size hints
    QWidget* shown_ = nullptr;  // the page on view
    QRect panel_;               // where the frame is drawn
    QRect contents_;            // where the current page stands
};

}  // namespace spoolmar
