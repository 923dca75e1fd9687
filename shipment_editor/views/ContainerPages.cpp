/*
 * A tab widget whose pages can be made on demand: each entry in pages_ is either a widget given at
 * once or a Builder that page() runs the first time the page is needed. The PageStrip holds the
 * tabs and owns the current index; its currentChanged runs showCurrent, which builds the new page
 * if the window is visible, places it at contents_ and swaps it for the page on view. layOut asks
 * the style for the strip, frame and contents rectangles from the option that frameOption fills.
 * Only pages built so far count in the size hints.
 */
#include "shipment_editor/views/ContainerPages.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>

#include "shipment_editor/views/PageStrip.h"

namespace spoolmar {

ContainerPages::ContainerPages(QWidget* parent) : QWidget(parent), strip_(new PageStrip(this))
{
    // The TabWidget control type lets layouts and the style space this widget as they would a
    // QTabWidget.
    setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding, QSizePolicy::TabWidget));
    setFocusPolicy(Qt::TabFocus);
    // Focus given to the pages lands on the tab strip.
    setFocusProxy(strip_);
    // The page is shown before currentChanged is emitted, so receivers find it on view.
    connect(strip_, &PageStrip::currentChanged, this, [this](int index) {
        showCurrent();
        emit currentChanged(index);
    });
    // Anywhere in the pages, whatever has the focus there.
    const auto stepOn = [this](const QKeySequence& keys, int by) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // Each shortcut runs step(), which wraps round at both ends.
        connect(shortcut, &QShortcut::activated, this, [this, by] { step(by); });
    };
    stepOn(QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1);
    stepOn(QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1);
}

int ContainerPages::addTab(QWidget* page, const QIcon& icon, const QString& text)
{
    // A null page leaves an entry with neither widget nor builder, for which page() returns null.
    if (page) {
        // Hidden until it becomes current; showCurrent shows it.
        page->hide();
        page->setParent(this);
        built_.push_back(page);
    }
    return append(Page{page, nullptr}, icon, text);
}

int ContainerPages::addPage(Builder build, const QIcon& icon, const QString& text)
{
    return append(Page{nullptr, std::move(build)}, icon, text);
}

int ContainerPages::append(Page page, const QIcon& icon, const QString& text)
{
    // Stored before the strip gets its tab: adding the first tab makes it current, which runs
    // showCurrent, and that must find this entry.
    pages_.push_back(std::move(page));
    // The first tab becomes current here, and its page is shown.
    return strip_->addTab(icon, text);
}

void ContainerPages::retranslate() { strip_->retranslate(); }

int ContainerPages::count() const { return strip_->count(); }
int ContainerPages::currentIndex() const { return strip_->currentIndex(); }
void ContainerPages::setCurrentIndex(int index) { strip_->setCurrentIndex(index); }
QString ContainerPages::tabText(int index) const { return strip_->tabText(index); }
void ContainerPages::setTabText(int index, const QString& text) { strip_->setTabText(index, text); }
QRect ContainerPages::tabRect(int index) const { return strip_->tabRect(index); }

QWidget* ContainerPages::builtPage(int index) const
{
    // Never builds, so it can be const and called while the window is hidden.
    return index >= 0 && index < static_cast<int>(pages_.size()) ? pages_[static_cast<size_t>(index)].widget
                                                                   : nullptr;
}

QWidget* ContainerPages::page(int index)
{
    if (index < 0 || index >= static_cast<int>(pages_.size()))
        return nullptr;
    Page& p = pages_[static_cast<size_t>(index)];
    // Already built, or nothing to build: a null page, or a builder already taken, including one
    // that returned null, which is not run again.
    if (p.widget || !p.build)
        return p.widget;
    // Taken first: a builder that asks for its own page finds none rather than recursing.
    Builder build = std::move(p.build);
    p.build = nullptr;
    QWidget* made = build();
    if (!made)
        return nullptr;
    // Indexed again rather than using p: the builder may have added pages, and a push_back that
    // reallocates pages_ would leave p dangling.
    Page& q = pages_[static_cast<size_t>(index)];
    q.widget = made;
    made->hide();
    made->setParent(this);
    // At its place before it shows, so it draws once at its real size.
    made->setGeometry(contents_);
    // From here the page counts in sizeHint and minimumSizeHint.
    built_.push_back(made);
    return made;
}

void ContainerPages::showCurrent()
{
    const int index = currentIndex();
    // A page is built when it is first shown: not while the window is hidden.
    QWidget* next = isVisible() ? page(index) : builtPage(index);
    // Same page: only its place may have changed.
    if (next == shown_) {
        if (next)
            next->setGeometry(contents_);
        return;
    }
    // The focus leaves a page that is hidden for the tabs, not for whatever
    // widget comes next in the window.
    QWidget* focus = QApplication::focusWidget();
    if (shown_ && focus && (focus == shown_ || shown_->isAncestorOf(focus)))
        strip_->setFocus(Qt::TabFocusReason);
    if (next) {
        next->setGeometry(contents_);
        next->show();
    }
    if (shown_)
        shown_->hide();
    shown_ = next;
}

void ContainerPages::step(int by)
{
    const int n = count();
    if (n < 2)
        return;
    // Wraps both ways, because C++ % keeps the sign: with 5 pages at index 0 and by = -1, (-1 % 5
    // + 5) % 5 = 4, the last page.
    setCurrentIndex(((currentIndex() + by) % n + n) % n);
    // With no widget focused, the strip takes the focus so the change of page can be seen.
    if (!QApplication::focusWidget())
        strip_->setFocus(Qt::TabFocusReason);
    if (strip_->hasFocus())
        strip_->showKeyboardFocus();
}

void ContainerPages::frameOption(QStyleOptionTabWidgetFrame& opt) const
{
    opt.initFrom(this);
    opt.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    opt.shape = QTabBar::RoundedNorth;
    opt.tabBarSize = strip_->sizeHint();
    // The strip's geometry from before this layout, since layOut places the strip only after this
    // option is filled.
    opt.tabBarRect = strip_->geometry();
    opt.leftCornerWidgetSize = QSize(0, 0);
    opt.rightCornerWidgetSize = QSize(0, 0);
    // The current tab in strip coordinates, clipped to the visible tab area, then moved into this
    // widget's coordinates.
    QRect selected = strip_->tabRect(strip_->currentIndex()).intersected(strip_->tabArea());
    selected.translate(opt.tabBarRect.topLeft());
    opt.selectedTabRect = selected;
}

void ContainerPages::layOut()
{
    QStyleOptionTabWidgetFrame opt;
    frameOption(opt);
    strip_->setGeometry(style()->subElementRect(QStyle::SE_TabWidgetTabBar, &opt, this));
    // panel_ is where the frame is painted; contents_ lies inside it and is where each page
    // stands.
    panel_ = style()->subElementRect(QStyle::SE_TabWidgetTabPane, &opt, this);
    contents_ = style()->subElementRect(QStyle::SE_TabWidgetTabContents, &opt, this);
    // Only the page on view is resized here; any other built page gets contents_ when showCurrent
    // shows it.
    if (shown_)
        shown_->setGeometry(contents_);
    update();
}

QSize ContainerPages::sizeHint() const
{
    QSize page(0, 0);
    // Unbuilt pages add nothing, so the hint can grow as pages are built.
    for (QWidget* w : built_)
        page = page.expandedTo(w->sizeHint());
    // As a tab widget: the tabs ask for little width, they scroll.
    const QSize tabs = strip_->sizeHint().boundedTo(QSize(200, 200));
    QStyleOptionTabWidgetFrame opt;
    frameOption(opt);
    opt.state = QStyle::State_None;
    // The tabs sit above the page: widths take the larger, heights add; a page of 400×300 with
    // tabs of 200×30 asks 400×330 before the style adds its frame.
    const QSize both(std::max(page.width(), tabs.width()), page.height() + tabs.height());
    return style()->sizeFromContents(QStyle::CT_TabWidget, &opt, both, this);
}

QSize ContainerPages::minimumSizeHint() const
{
    QSize page(0, 0);
    for (QWidget* w : built_)
        page = page.expandedTo(w->minimumSizeHint().expandedTo(w->minimumSize()));
    const QSize tabs = strip_->minimumSizeHint();
    QStyleOptionTabWidgetFrame opt;
    frameOption(opt);
    opt.state = QStyle::State_None;
    const QSize both(std::max(page.width(), tabs.width()), page.height() + tabs.height());
    return style()->sizeFromContents(QStyle::CT_TabWidget, &opt, both, this);
}

bool ContainerPages::event(QEvent* e)
{
    // The strip asks for a new size when tabs are added or renamed.
    if (e->type() == QEvent::LayoutRequest) {
        layOut();
        // The parent's layout is told to ask for the size hints again.
        updateGeometry();
    }
    return QWidget::event(e);
}

void ContainerPages::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionTabWidgetFrame opt;
    frameOption(opt);
    // Only the frame is painted here; the strip and the pages paint themselves.
    opt.rect = panel_;
    p.drawPrimitive(QStyle::PE_FrameTabWidget, opt);
}

void ContainerPages::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layOut();
}

void ContainerPages::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Laid out first so contents_ is valid when showCurrent builds and places the page; now that
    // the widget is visible, showCurrent may build.
    layOut();
    showCurrent();
}

void ContainerPages::keyPressEvent(QKeyEvent* e)
{
    // Ctrl+Tab and Ctrl+Shift+Tab reach here when nothing in the page took them.
    const bool control = e->modifiers() & Qt::ControlModifier;
    if (control && (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)) {
        // Backtab, or Tab with Shift, goes back one page.
        step(e->key() == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier) ? -1 : 1);
        e->accept();
        return;
    }
    // Ignored keys go on to the parent widget.
    e->ignore();
}

void ContainerPages::changeEvent(QEvent* e)
{
    // A new style can change the metrics and the rectangles it gives.
    if (e->type() == QEvent::StyleChange)
        layOut();
    QWidget::changeEvent(e);
}

}  // namespace spoolmar
