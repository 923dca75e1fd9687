/*
 * A horizontal tab strip that draws its tabs with the style's tab controls instead of keeping a
 * widget per tab, so a very large number of tabs stays cheap. Each tab caches its measured width
 * (-1 until measured), and ends_ holds the running right edges. laidOutFrom_ marks the first index
 * whose edge is stale, and ensureLayout rebuilds from there, so every reader of positions calls it
 * first. scroll_ shifts the tabs left inside tabArea, the part left of the arrow buttons, which
 * appear only when the tabs overflow. Hit tests, painting and scrolling find tabs by binary search
 * over ends_.
 */
#include "shipment_editor/views/PageStrip.h"

#include <algorithm>
#include <optional>

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QToolButton>
#include <QWheelEvent>

#include "qtadapter/QtTranslation.h"
#include "shipment_editor/views/PageStripAccessible.h"

namespace spoolmar {

namespace {

// Tab texts are names, shown as they are: an ampersand is no shortcut marker.
QString shownText(const QString& text)
{
    QString shown = text;
    // The style treats a single ampersand as a mnemonic marker, so it is doubled: "R&D" becomes
    // "R&&D" and is drawn as R&D.
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    return shown;
}

// Room left of a tab scrolled into view from the left: a sliver of the tab
// before it tells that there are more.
constexpr int kLeadIn = 8;

}  // namespace

PageStrip::PageStrip(QWidget* parent) : QWidget(parent)
{
    // The strip's accessible interface comes from PageStripAccessible, whose factory is installed
    // before anything can ask for it.
    PageStripAccessible::installFactory();
    setFocusPolicy(Qt::TabFocus);
    // Mouse tracking delivers move events with no button held, which the hover highlight needs.
    setMouseTracking(true);
    // Fixed vertically: the height is the tallest tab's height, taken from sizeHint.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    left_ = new QToolButton(this);
    right_ = new QToolButton(this);
    left_->setObjectName(QStringLiteral("scrollLeft"));
    right_->setObjectName(QStringLiteral("scrollRight"));
    // Auto-repeat keeps a held arrow scrolling tab by tab, and NoFocus leaves keyboard focus on
    // the strip. Both buttons stay hidden until updateArrows finds an overflow.
    for (QToolButton* b : {left_, right_}) {
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
    }
    left_->setArrowType(Qt::LeftArrow);
    right_->setArrowType(Qt::RightArrow);
    connect(left_, &QToolButton::clicked, this, [this] { scrollByTab(false); });
    connect(right_, &QToolButton::clicked, this, [this] { scrollByTab(true); });
    retranslate();
}

void PageStrip::retranslate()
{
    left_->setAccessibleName(qtr("Scroll Left"));
    right_->setAccessibleName(qtr("Scroll Right"));
}

int PageStrip::addTab(const QIcon& icon, const QString& text)
{
    // ends_ gets a placeholder that ensureLayout fills, and invalidateFrom(index) marks only the
    // new tab as stale, so earlier tabs are not measured again.
    tabs_.push_back(Tab{text, icon});
    ends_.push_back(0);
    const int index = count() - 1;
    invalidateFrom(index);
    // The first tab added becomes current and is announced; later tabs leave the selection as it
    // is.
    if (current_ < 0) {
        current_ = index;
        emit currentChanged(current_);
    }
    return index;
}

QString PageStrip::tabText(int index) const
{
    return index >= 0 && index < count() ? tabs_[static_cast<size_t>(index)].text : QString();
}

QIcon PageStrip::tabIcon(int index) const
{
    return index >= 0 && index < count() ? tabs_[static_cast<size_t>(index)].icon : QIcon();
}

void PageStrip::setTabText(int index, const QString& text)
{
    if (index < 0 || index >= count())
        return;
    Tab& tab = tabs_[static_cast<size_t>(index)];
    if (tab.text == text)
        return;
    tab.text = text;
    // -1 makes ensureLayout measure the tab again, and every later tab's right edge shifts by the
    // change, hence invalidating from index.
    tab.width = -1;
    invalidateFrom(index);
    if (QAccessible::isActive()) {
        QAccessibleEvent renamed(this, QAccessible::NameChanged);
        renamed.setChild(index);
        QAccessible::updateAccessibility(&renamed);
    }
}

void PageStrip::invalidateFrom(int index)
{
    // This only lowers the stale mark: edges before it stay valid, and an earlier pending mark is
    // kept.
    laidOutFrom_ = std::min(laidOutFrom_, index);
    updateGeometry();
    // A hidden strip skips arrow placement and repainting; the next resize places the arrows.
    if (isVisible()) {
        updateArrows();
        update();
    }
}

void PageStrip::invalidateAll()
{
    // A font or style change alters every measurement, so all cached widths are dropped.
    for (Tab& tab : tabs_)
        tab.width = -1;
    invalidateFrom(0);
}

// What sizing a tab needs from the style and the font, asked once for a whole
// pass over the tabs rather than once per tab.
struct PageStrip::Metrics {
    explicit Metrics(const PageStrip& strip) : fm(strip.fontMetrics())
    {
        base.initFrom(&strip);
        base.shape = QTabBar::RoundedNorth;
        const int extent = strip.style()->pixelMetric(QStyle::PM_TabBarIconSize, nullptr, &strip);
        base.iconSize = QSize(extent, extent);
        base.position = QStyleOptionTab::Middle;
        base.features = QStyleOptionTab::HasFrame;
        hframe = strip.style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &base, &strip);
        vframe = strip.style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &base, &strip);
    }
    QStyleOptionTab base;
    QFontMetrics fm;
    int hframe = 0;
    int vframe = 0;
};

QSize PageStrip::measure(const Tab& tab, Metrics& m) const
{
    // As a tab bar sizes its tabs: text, icon and the style's spacing, then the
    // style's own margins round them.
    QStyleOptionTab& opt = m.base;
    // The shared option is reused across tabs, so its text and icon are overwritten for each tab.
    opt.text = shownText(tab.text);
    opt.icon = tab.icon;
    // A tab without an icon gets no icon room and no 4-pixel gap.
    const QSize iconSize = tab.icon.isNull() ? QSize(0, 0) : opt.iconSize;
    const int padding = tab.icon.isNull() ? 0 : 4;
    // TextShowMnemonic measures "R&&D" as the three characters that are drawn.
    const int textWidth = m.fm.size(Qt::TextShowMnemonic, opt.text).width();
    const QSize contents(textWidth + iconSize.width() + m.hframe + padding,
                         std::max(m.fm.height(), iconSize.height()) + m.vframe);
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &opt, contents, this);
}

void PageStrip::ensureLayout() const
{
    const int n = count();
    if (laidOutFrom_ >= n)
        return;
    // Metrics are built only when the pass meets an unmeasured tab, and then once for the whole
    // pass.
    std::optional<Metrics> metrics;
    // The pass resumes at start(laidOutFrom_), the left edge of the first stale tab.
    int x = start(laidOutFrom_);
    for (int i = laidOutFrom_; i < n; ++i) {
        const Tab& tab = tabs_[static_cast<size_t>(i)];
        if (tab.width < 0) {
            if (!metrics)
                metrics.emplace(*this);
            const QSize size = measure(tab, *metrics);
            // The width is at least one pixel, so each end is strictly greater than the one before
            // and upper_bound never skips a tab.
            tab.width = std::max(1, size.width());
            tab.height = size.height();
        }
        x += tab.width;
        // Widths 50, 70 and 80 give ends 50, 120 and 200.
        ends_[static_cast<size_t>(i)] = x;
    }
    // The height is taken over all tabs, not only the stale ones, since a remeasured tab may have
    // been the tallest.
    int tallest = 0;
    for (const Tab& tab : tabs_)
        tallest = std::max(tallest, tab.height);
    height_ = tallest;
    laidOutFrom_ = n;
}

int PageStrip::tabsWidth() const
{
    ensureLayout();
    return ends_.empty() ? 0 : ends_.back();
}

QSize PageStrip::sizeHint() const
{
    ensureLayout();
    return QSize(tabsWidth(), height_);
}

QSize PageStrip::minimumSizeHint() const
{
    ensureLayout();
    // The arrows and a little of a tab: the tabs scroll in what is left.
    return QSize(std::min(tabsWidth(), 2 * right_->sizeHint().width() + 75), height_);
}

QRect PageStrip::tabRect(int index) const
{
    if (index < 0 || index >= count())
        return {};
    ensureLayout();
    // Every tab spans the full height_, and its left edge is shifted by the scroll.
    return QRect(start(index) - scroll_, 0, tabs_[static_cast<size_t>(index)].width, height_);
}

QRect PageStrip::tabArea() const
{
    // With the arrows shown, the tabs get only the width left of the left arrow.
    if (left_->isVisibleTo(this))
        return QRect(0, 0, std::max(0, left_->x()), height());
    return rect();
}

int PageStrip::tabAt(const QPoint& pos) const
{
    if (count() == 0 || !tabArea().contains(pos))
        return -1;
    ensureLayout();
    if (pos.y() >= height_)
        return -1;
    const int x = pos.x() + scroll_;
    // This finds the first tab whose right edge lies past x: with ends 50, 120 and 200, x = 120
    // falls in tab 2, and x = 200 or more falls in none.
    const auto it = std::upper_bound(ends_.begin(), ends_.end(), x);
    return it == ends_.end() ? -1 : static_cast<int>(it - ends_.begin());
}

void PageStrip::setCurrentIndex(int index)
{
    // Out-of-range and unchanged indices do nothing, so no event or signal is sent for them.
    if (index < 0 || index >= count() || index == current_)
        return;
    current_ = index;
    makeVisible(index);
    update();
    if (QAccessible::isActive()) {
        // Focus moves to the child only while the strip holds keyboard focus; the selection is
        // reported either way, before currentChanged is emitted.
        if (hasFocus()) {
            QAccessibleEvent focus(this, QAccessible::Focus);
            focus.setChild(index);
            QAccessible::updateAccessibility(&focus);
        }
        QAccessibleEvent selection(this, QAccessible::Selection);
        selection.setChild(index);
        QAccessible::updateAccessibility(&selection);
    }
    emit currentChanged(index);
}

void PageStrip::updateArrows()
{
    const bool overflow = count() > 0 && tabsWidth() > width();
    if (overflow) {
        QStyleOption opt;
        opt.initFrom(this);
        left_->setGeometry(style()->subElementRect(QStyle::SE_TabBarScrollLeftButton, &opt, this));
        right_->setGeometry(style()->subElementRect(QStyle::SE_TabBarScrollRightButton, &opt, this));
    }
    left_->setVisible(overflow);
    right_->setVisible(overflow);
    // Showing or hiding the arrows changes the tab area, so the current offset is clamped again.
    scrollTo(scroll_);
}

void PageStrip::scrollTo(int offset)
{
    // The largest offset puts the last tab's right edge at the area's right edge: tabs 1000 wide
    // in an area 300 wide give 700, and without overflow it is 0.
    const int most = std::max(0, tabsWidth() - tabArea().width());
    offset = std::clamp(offset, 0, most);
    // Each arrow is disabled at the end it can no longer scroll toward.
    left_->setEnabled(offset > 0);
    right_->setEnabled(offset < most);
    if (offset == scroll_)
        return;
    scroll_ = offset;
    // Another tab is under the mouse now.
    if (hover_ >= 0)
        setHover(tabAt(mapFromGlobal(QCursor::pos())));
    update();
}

void PageStrip::makeVisible(int index)
{
    if (index < 0 || index >= count())
        return;
    ensureLayout();
    const int area = tabArea().width();
    const int begin = start(index);
    const int end = ends_[static_cast<size_t>(index)];
    // A tab left of the view, or wider than the area, is aligned by its left edge, with kLeadIn
    // pixels of its neighbour showing: begin 100 at scroll 150 gives 92. A tab past the right edge
    // is aligned by its right edge: area 300 and end 480 give 180.
    if (begin < scroll_ || end - begin > area)
        scrollTo(begin - (index > 0 ? kLeadIn : 0));
    else if (end > scroll_ + area)
        scrollTo(end - area);
}

void PageStrip::scrollByTab(bool forward)
{
    ensureLayout();
    if (count() == 0)
        return;
    if (forward) {
        // The first tab not wholly in view on the right.
        const auto it = std::upper_bound(ends_.begin(), ends_.end(), scroll_ + tabArea().width());
        // When the last tab's end is already in view, no such tab exists and nothing moves.
        if (it != ends_.end())
            makeVisible(static_cast<int>(it - ends_.begin()));
    } else if (scroll_ > 0) {
        // The tab that is cut or hidden on the left.
        const auto it = std::upper_bound(ends_.begin(), ends_.end(), scroll_ - 1);
        // upper_bound on scroll_ - 1 finds the first tab ending at or after scroll_: with ends 50,
        // 120 and 200 and scroll 120 it picks tab 1 and scrolls to 42.
        makeVisible(static_cast<int>(it - ends_.begin()));
    }
}

void PageStrip::fillOption(QStyleOptionTab& opt, int index) const
{
    const Tab& tab = tabs_[static_cast<size_t>(index)];
    opt.initFrom(this);
    // initFrom can set focus and hover for the whole widget, so both are cleared and then set
    // below only on the tab they belong to.
    opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    opt.rect = tabRect(index);
    opt.row = 0;
    opt.shape = QTabBar::RoundedNorth;
    opt.text = shownText(tab.text);
    opt.icon = tab.icon;
    // This is the same icon size Metrics uses, so the drawn tab matches its measured width.
    const int iconExtent = style()->pixelMetric(QStyle::PM_TabBarIconSize, nullptr, this);
    opt.iconSize = QSize(iconExtent, iconExtent);
    opt.documentMode = false;
    opt.features = QStyleOptionTab::HasFrame;
    opt.tabIndex = index;
    if (index == current_) {
        opt.state |= QStyle::State_Selected;
        if (hasFocus())
            opt.state |= QStyle::State_HasFocus;
    }
    if (index == hover_)
        opt.state |= QStyle::State_MouseOver;
    // Position and selectedPosition let the style draw the ends of the row and the joins next to
    // the selected tab.
    const int last = count() - 1;
    if (last == 0)
        opt.position = QStyleOptionTab::OnlyOneTab;
    else if (index == 0)
        opt.position = QStyleOptionTab::Beginning;
    else if (index == last)
        opt.position = QStyleOptionTab::End;
    else
        opt.position = QStyleOptionTab::Middle;
    if (index > 0 && index - 1 == current_)
        opt.selectedPosition = QStyleOptionTab::PreviousIsSelected;
    else if (index < last && index + 1 == current_)
        opt.selectedPosition = QStyleOptionTab::NextIsSelected;
    else
        opt.selectedPosition = QStyleOptionTab::NotAdjacent;
}

void PageStrip::paintEvent(QPaintEvent*)
{
    if (count() == 0)
        return;
    ensureLayout();
    QStylePainter p(this);
    const QRect area = tabArea();
    p.setClipRect(area);
    // Only the tabs in view: found by their offsets, whatever their number.
    const auto first = std::upper_bound(ends_.begin(), ends_.end(), scroll_) - ends_.begin();
    const auto past = std::upper_bound(ends_.begin(), ends_.end(), scroll_ + area.width()) - ends_.begin();
    const int from = static_cast<int>(first);
    // past is the first tab reaching beyond the right edge; it is partly in view, so it is drawn
    // too, unless no tab reaches past.
    const int to = std::min(count() - 1, static_cast<int>(past));
    QStyleOptionTab opt;
    for (int i = from; i <= to; ++i) {
        if (i == current_)
            continue;
        fillOption(opt, i);
        p.drawControl(QStyle::CE_TabBarTab, opt);
    }
    // The current tab last: it stands over its neighbours.
    if (current_ >= 0 && tabRect(current_).intersects(area)) {
        fillOption(opt, current_);
        p.drawControl(QStyle::CE_TabBarTab, opt);
    }
}

void PageStrip::setHover(int index)
{
    if (index == hover_)
        return;
    hover_ = index;
    update();
}

void PageStrip::mousePressEvent(QMouseEvent* e)
{
    // Other buttons are ignored, so the event goes on to the parent.
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    const int index = tabAt(e->position().toPoint());
    if (index >= 0)
        setCurrentIndex(index);
}

void PageStrip::mouseMoveEvent(QMouseEvent* e)
{
    setHover(tabAt(e->position().toPoint()));
    QWidget::mouseMoveEvent(e);
}

void PageStrip::leaveEvent(QEvent* e)
{
    setHover(-1);
    QWidget::leaveEvent(e);
}

void PageStrip::wheelEvent(QWheelEvent* e)
{
    // One notch of the wheel, or its sum of finer steps, is one tab: up goes back.
    if (!style()->styleHint(QStyle::SH_TabBar_AllowWheelScrolling, nullptr, this)) {
        e->ignore();
        return;
    }
    const QPoint delta = e->angleDelta();
    // The larger axis counts, so horizontal wheels also step; small deltas add up until they reach
    // one full step of 120 units.
    wheelDelta_ += std::abs(delta.y()) >= std::abs(delta.x()) ? delta.y() : delta.x();
    int step = 0;
    if (wheelDelta_ >= QWheelEvent::DefaultDeltasPerStep)
        step = -1;
    else if (wheelDelta_ <= -QWheelEvent::DefaultDeltasPerStep)
        step = 1;
    // A partial step is still accepted, so the parent does not scroll with it.
    if (step == 0) {
        e->accept();
        return;
    }
    // The sum restarts after each step, and any remainder past the step is dropped.
    wheelDelta_ = 0;
    const int target = std::clamp(current_ + step, 0, count() - 1);
    if (target != current_)
        setCurrentIndex(target);
    e->accept();
}

void PageStrip::keyPressEvent(QKeyEvent* e)
{
    // The keypad modifier is allowed so that keypad arrows work. A key with any other modifier, or
    // any key on an empty strip, goes on to the parent.
    if (count() == 0 || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        e->ignore();
        return;
    }
    switch (e->key()) {
    // At either end the clamp leaves the index unchanged, so setCurrentIndex does nothing.
    case Qt::Key_Left: setCurrentIndex(std::max(0, current_ - 1)); break;
    case Qt::Key_Right: setCurrentIndex(std::min(count() - 1, current_ + 1)); break;
    case Qt::Key_Home: setCurrentIndex(0); break;
    case Qt::Key_End: setCurrentIndex(count() - 1); break;
    default: e->ignore(); return;
    }
    showKeyboardFocus();
    e->accept();
}

void PageStrip::showKeyboardFocus()
{
    // The style draws the focus frame once the keyboard is in use in the window,
    // as after Tab: the user moving through the tabs by keys sees where the focus is.
    if (!window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        window()->setAttribute(Qt::WA_KeyboardFocusChange);
        update();
    }
}

void PageStrip::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The arrows are placed first because they change the tab area that makeVisible measures.
    updateArrows();
    makeVisible(current_);
}

void PageStrip::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        invalidateAll();
    QWidget::changeEvent(e);
}

void PageStrip::focusInEvent(QFocusEvent* e)
{
    QWidget::focusInEvent(e);
    // The repaint gives the current tab its focus frame, which fillOption sets only while the
    // strip has focus.
    update();
}

void PageStrip::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    update();
}

}  // namespace spoolmar
