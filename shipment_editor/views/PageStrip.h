#pragma once
#include <vector>

#include <QIcon>
#include <QPoint>
#include <QString>
#include <QWidget>

class QToolButton;
class QStyleOptionTab;

namespace spoolmar {

// A row of tabs drawn by the current style, one per page, built for thousands
// of them. A tab costs its text, its icon and a few numbers: adding one
// measures nothing. The row is laid out when it is first needed: each tab is
// measured once (again only when its text, the font or the style changes) and
// the offsets of the tabs are kept, so painting and finding the tab under the
// mouse touch only the tabs in view. When the tabs do not fit, arrow buttons at
// the end scroll them, and the current tab is always brought into view.
class PageStrip : public QWidget {
    Q_OBJECT
public:
    explicit PageStrip(QWidget* parent = nullptr);

    // Adds a tab at the end; the first tab added becomes current. Returns its index.
    int addTab(const QIcon& icon, const QString& text);
    int count() const { return static_cast<int>(tabs_.size()); }

    QString tabText(int index) const;
    void setTabText(int index, const QString& text);
    QIcon tabIcon(int index) const;

    int currentIndex() const { return current_; }
    // Makes the tab current and scrolls it into view; an index out of range is ignored.
    void setCurrentIndex(int index);

    // Where the tab stands in the strip now (it may lie outside the strip when
    // scrolled away); empty for an index out of range.
    QRect tabRect(int index) const;
    // The tab under a point of the strip, or -1 (none, or under the arrows).
    int tabAt(const QPoint& pos) const;
    // The part of the strip that shows tabs: all of it, or all but the arrows.
    QRect tabArea() const;
    // The width of all the tabs side by side.
    int tabsWidth() const;
    // Lets the style draw the focus frame, as it does once the keyboard moved the focus.
    void showKeyboardFocus();

    // Names the arrows in the language in use.
    void retranslate();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    struct Tab {
        QString text;
        QIcon icon;
        // Measured when first laid out: -1 until then, and again after a change.
        mutable int width = -1;
        mutable int height = 0;
    };

    // Measures the tabs not yet measured and brings the offsets up to date.
    void ensureLayout() const;
    void invalidateFrom(int index);
    void invalidateAll();
    struct Metrics;
    QSize measure(const Tab& tab, Metrics& metrics) const;
    void fillOption(QStyleOptionTab& opt, int index) const;
    // Places the arrows and keeps the scroll offset within the tabs.
    void updateArrows();
    void scrollTo(int offset);
    void makeVisible(int index);
    void scrollByTab(bool forward);
    void setHover(int index);
    int start(int index) const { return index == 0 ? 0 : ends_[static_cast<size_t>(index) - 1]; }

    std::vector<Tab> tabs_;
    // ends_[i]: where tab i ends, from the start of the first tab.
    mutable std::vector<int> ends_;
    mutable int laidOutFrom_ = 0;  // tabs from here on need measuring or new offsets
    mutable int height_ = 0;       // the height of the tallest tab
    int current_ = -1;
    int hover_ = -1;
    int scroll_ = 0;  // how far the tabs are scrolled to the left
    int wheelDelta_ = 0;
    QToolButton* left_ = nullptr;
    QToolButton* right_ = nullptr;
};

}  // namespace spoolmar
