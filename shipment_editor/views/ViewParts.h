#pragma once
#include <algorithm>
#include <vector>

#include <QColor>
#include <QProgressBar>
#include <QScrollArea>
#include <QWidget>

class Container;
namespace spoolmar {
struct ContainerFigures;
}
class QLabel;
class QMenu;

// A 0..100 bar on the light-blue background of the container views; black, and
// red from 100 on.
class ColorBar : public QProgressBar {
    Q_OBJECT
public:
    ColorBar(Qt::Orientation orientation, QWidget* parent);
    // Shows a position limited to 0..100; above 99 the bar turns red.
    void setPosition(int position);
    QColor barColor() const { return color_; }
    static QColor normalColor();
    static QColor fullColor();

private:
    void applyColor(const QColor& c);
    QColor color_;
};

// Shows one figure of a container: the text on its label, the position on its
// bar, and the label in the bar's colour.
void showFigure(QLabel* label, const QString& text, ColorBar* bar, int position);
// The position of a figure's bar: full (and so red) when the container breaks a
// validity rule, whose figures then read "invalid".
int figureBar(const spoolmar::ContainerFigures& f, double percent);
// The broken rules of a container and its sections, one a line; empty when valid.
QString invalidReasons(const Container& c);

// The surface behind the section views of a container: empty-area clicks, the
// container menu and drops on empty space are the container's.
class SectionArea : public QWidget {
    Q_OBJECT
public:
    SectionArea(QWidget* parent, QMenu* popup);

signals:
    void mouseDown(QMouseEvent* event);
    void dragOver(QDragMoveEvent* event);
    void dragDrop(QDropEvent* event);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    QMenu* popup_;
};

// The dark scroll box holding a container's section views, stacked from the
// bottom upwards; no visible scroll bar (the wheel scrolls).
class SectionList : public QScrollArea {
    Q_OBJECT
public:
    SectionList(QWidget* parent, QMenu* popup);
    SectionArea* area() const { return area_; }
    // Places n views of the given pitch: the k-th at top max(pitch * n, hb) - pitch * (k + 1).
    template <class Views>
    void stack(const Views& views, int pitch)
    {
        const int n = static_cast<int>(views.size());
        // The box's own size: the viewport follows it only once the box has been laid
        // out, and the box has neither frame nor visible scroll bars.
        const int total = std::max(pitch * n, height());
        area_->resize(width(), total);
        for (int k = 0; k < n; ++k)
            views[static_cast<size_t>(k)]->move(0, total - pitch * (k + 1));
    }

private:
    SectionArea* area_;
};

// Moves entry sourceIndex of `from` in front of the entry that stands at
// targetIndex of `to` before the move (the end for -1 or beyond the list), the
// same rule as the shipment's own move of a section. Returns the moved entry,
// or nullptr when nothing moved (bad index, or a section dropped on itself).
template <class V>
V* moveEntry(std::vector<V*>& from, int sourceIndex, std::vector<V*>& to, int targetIndex)
{
    if (sourceIndex < 0 || sourceIndex >= static_cast<int>(from.size()))
        return nullptr;
    V* moving = from[static_cast<size_t>(sourceIndex)];
    const int n = static_cast<int>(to.size());
    V* anchor = (targetIndex >= 0 && targetIndex < n) ? to[static_cast<size_t>(targetIndex)] : nullptr;
    if (anchor == moving)
        return nullptr;
    from.erase(from.begin() + sourceIndex);
    auto at = anchor ? std::find(to.begin(), to.end(), anchor) : to.end();
    to.insert(at, moving);
    return moving;
}
