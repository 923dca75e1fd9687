/*
 * Draws a pipe section as a small card: a coloured well strip with the well's name read upwards, a
 * main area with a top line, length, weight and structure code, a black bar for the pipe and up to
 * six accessory icons along it. refreshView settles what to show (top text and colour, tooltip,
 * which accessory boxes) and marks the pixels stale. paintNow renders them into ImageBox images,
 * at once when the view is visible or later from showEvent, so hidden views are not painted. The
 * section is fetched through the Source function on each refresh and paint. Mouse and drag events
 * leave as signals carrying the view, and a right click opens the shared popup menu.
 */
#include "shipment_editor/views/TramoView.h"

#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <utility>

#include "core/records/Estrutura.h"
#include "core/records/Poco.h"
#include "core/records/Tramo.h"
#include "qtadapter/QtTranslation.h"
#include "desktop/Icons.h"
#include "desktop/BgrColor.h"
#include "shipment_editor/views/FigureTexts.h"

// ---- ImageBox ----------------------------------------------------------------

ImageBox::ImageBox(QWidget* parent) : QWidget(parent) {}

// The widget takes the given size and the image at least 1x1; clearing the image makes image()
// allocate a new transparent one of that size on next use.
void ImageBox::setImageSize(QSize size)
{
    resize(size);
    imageSize_ = size.expandedTo(QSize(1, 1));
    image_ = QImage();
}

// Allocated lazily, so a box that nothing paints into holds no pixels.
const QImage& ImageBox::image() const
{
    if (image_.isNull() && imageSize_.isValid()) {
        image_ = QImage(imageSize_, QImage::Format_ARGB32_Premultiplied);
        image_.fill(Qt::transparent);
    }
    return image_;
}

QImage& ImageBox::image()
{
    // Calls the const overload only to create the image if missing, then returns the member for
    // writing.
    std::as_const(*this).image();
    return image_;
}

void ImageBox::paintEvent(QPaintEvent*)
{
    // An image never made is all transparent: nothing to paint.
    if (image_.isNull())
        return;
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

// ---- TramoView -----------------------------------------------------------------

namespace {

// Top-line colours for a bend warning and for a marked section.
const QColor kWarning = bgrColor(0x0000FF);
const QColor kMarked = bgrColor(0xFF0000);

// Values of the six accessory images, bottom ending first, top ending last, so
// that the endings sit at the outer ends of the pipe bar.
std::array<int, 6> accessoryValues(const Tramo& t)
{
    return {t.fTer, t.fFlan, t.fEnrij, t.tEnrij, t.tFlan, t.tTer};
}

}  // namespace

// Compact card, 137x60. Accessory offsets count from the bar's left edge, and the images stand
// accTopAboveBar above the bar's top: the first at x 20, y 18.
TramoView::Layout TramoView::compactLayout()
{
    Layout l;
    l.size = QSize(137, 60);
    l.stripFont = 7;
    l.strip = QRect(1, 1, 13, 58);
    l.mainFont = 7;
    l.main = QRect(14, 2, 137 - 14 - 2, 60 - 4);
    l.bar = QRect(14 + 6, 22, 110, 3);
    l.accHeight = 11;
    l.accTopAboveBar = 4;
    l.accLeft = {0, 10, 30, 61, 81, 101};
    l.large = false;
    return l;
}

// Wide card, 455x90. With a 360-pixel bar starting at x 63, the last image starts at 63 + 333 =
// 396.
TramoView::Layout TramoView::wideLayout()
{
    Layout l;
    l.size = QSize(455, 90);
    l.stripFont = 10;
    l.strip = QRect(2, 2, 33, 86);
    l.mainFont = 10;
    l.main = QRect(35, 2, 455 - 35 - 2, 86);
    l.bar = QRect(35 + 28, 38, 360, 5);
    l.accHeight = 33;
    l.accTopAboveBar = 14;
    // After the third image the next ones are placed from the bar's far end.
    l.accLeft = {0, 30, 90, 360 - 147, 360 - 87, 360 - 27};
    l.large = true;
    return l;
}

// The layout constructor does not refresh, so this one refreshes once the view is built.
TramoView::TramoView(Tramo* tramo, QWidget* parent, int left, int top, QMenu* popup)
    : TramoView(tramo, parent, left, top, popup, compactLayout())
{
    atualiza();
}

TramoView::TramoView(Tramo* tramo, QWidget* parent, int left, int top, QMenu* popup, const Layout& layout)
    : QFrame(parent), popup_(popup), layout_(layout)
{
    // A given section is wrapped in a source that returns that same pointer on every call.
    if (tramo)
        source_ = [tramo] { return tramo; };
    setGeometry(QRect(QPoint(left, top), layout.size));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, QColor(0x90, 0x90, 0x90));
    setPalette(pal);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAcceptDrops(true);
    setCursor(Qt::DragMoveCursor);

    strip_ = new ImageBox(this);
    strip_->move(layout.strip.topLeft());
    strip_->setImageSize(layout.strip.size());

    main_ = new ImageBox(this);
    main_->move(layout.main.topLeft());
    main_->setImageSize(layout.main.size());

    bar_ = new QWidget(this);
    bar_->setGeometry(layout.bar);
    bar_->setAutoFillBackground(true);
    QPalette barPal = bar_->palette();
    barPal.setColor(QPalette::Window, Qt::black);
    bar_->setPalette(barPal);

    // Six accessory boxes, hidden until refreshView finds a value to show; each is as wide as its
    // slot's icon and as tall as the layout says.
    for (int k = 0; k < 6; ++k) {
        auto* img = new ImageBox(this);
        const QSize size = spoolmar::icons::accessorySlotSize(k, layout.large);
        img->move(layout.bar.left() + layout.accLeft[static_cast<size_t>(k)],
                  layout.bar.top() - layout.accTopAboveBar);
        img->setImageSize(QSize(size.width(), layout.accHeight));
        img->hide();
        acc_[static_cast<size_t>(k)] = img;
    }
}

TramoView::~TramoView() = default;

void TramoView::drawTextAt(QPainter& p, int x, int y, const QString& text)
{
    // The large rect anchors the text at its top-left without squeezing it into a box.
    p.drawText(QRect(x, y, 10000, 10000), Qt::AlignLeft | Qt::AlignTop, text);
}

void TramoView::drawTextRight(QPainter& p, int rightMargin, int y, const QString& text)
{
    const int w = p.fontMetrics().horizontalAdvance(text);
    // Places the text so that it ends rightMargin pixels before the main image's right edge.
    drawTextAt(p, main_->width() - w - rightMargin, y, text);
}

void TramoView::drawTextCentred(QPainter& p, int y, const QString& text)
{
    const int w = p.fontMetrics().horizontalAdvance(text);
    drawTextAt(p, (main_->width() - w) / 2, y, text);
}

// Returns without any change when tramo() gives no section. warningSize and warningBold style the
// top line only when it shows a bend warning.
void TramoView::refreshView(const QString& warning, int warningSize, bool warningBold)
{
    const Tramo* shown = tramo();
    if (!shown)
        return;
    const Tramo& t = *shown;
    warningSize_ = warningSize;
    warningBold_ = warningBold;

    // What the view shows is settled at once; the pixels follow when it is on screen.
    const bool blank = blankWithoutStructure && !t.est;
    // Without a bend source both checks are false, so the top line shows the section number.
    const spoolmar::SectionBend bend = bend_ ? bend_() : spoolmar::SectionBend{};
    bentWarning_ = !blank && (bend.flag || bend.centreline);
    topColor_ = Qt::black;
    // Precedence: a blank view shows no text, then the bend flag shows the given warning, the
    // centreline check its own words, and otherwise the number; marked overrides the colour in
    // every case.
    if (blank) {
        topText_.clear();
    } else if (bend.flag) {
        topText_ = warning;
        topColor_ = kWarning;
    } else if (bend.centreline) {
        // The engineer's check alone: its own words, so the two are never confused.
        topText_ = qtr("MBR at centreline!");
        topColor_ = kWarning;
    } else {
        topText_ = QString::fromStdString(t.num);
    }
    if (marked)
        topColor_ = kMarked;

    // Tooltip lines join with newlines in this order: observation, centreline note, laying order
    // above 0, pin note; a blank view gets an empty tooltip.
    QString hint = t.obs.empty() || blank ? QString() : qtr("Obs: ") + QString::fromStdString(t.obs);
    if (!blank && bend.centreline) {
        if (!hint.isEmpty())
            hint += QLatin1Char('\n');
        hint += qtr("Bent below its MBR at the centreline");
    }
    if (!blank && t.sequence > 0) {
        if (!hint.isEmpty())
            hint += QLatin1Char('\n');
        hint += qtr("Laying order") + QStringLiteral(": ") + QString::number(t.sequence);
    }
    pinned_ = !blank && t.pinned;
    if (pinned_) {
        if (!hint.isEmpty())
            hint += QLatin1Char('\n');
        hint += qtr("Pinned: a plan does not move it");
    }
    setToolTip(hint);

    const auto values = accessoryValues(t);
    for (int k = 0; k < 6; ++k) {
        const int v = values[static_cast<size_t>(k)];
        // Values outside 1..3 come only from damaged files; they show nothing.
        const int icon = (v < 1 || v > 3 || blank) ? -1 : v + 3 * k - 1;
        accIcon_[static_cast<size_t>(k)] = icon;
        acc_[static_cast<size_t>(k)]->setVisible(icon >= 0);
    }

    // Always marked stale; painted now only when visible, otherwise showEvent paints it through
    // ensurePainted.
    stale_ = true;
    if (isVisible())
        paintNow();
}

void TramoView::ensurePainted() const
{
    // The const_cast lets const callers force the deferred paint; paintNow clears stale_.
    if (stale_)
        const_cast<TramoView*>(this)->paintNow();
}

void TramoView::showEvent(QShowEvent* e)
{
    QFrame::showEvent(e);
    ensurePainted();
}

void TramoView::paintNow()
{
    // Cleared before the early returns, so a view without a section is not painted again on each
    // show.
    stale_ = false;
    const Tramo* shown = tramo();
    if (!shown)
        return;
    const Tramo& t = *shown;
    // A blank view fills both images with the background and leaves the accessory boxes alone,
    // since refreshView has already hidden them.
    if (blankWithoutStructure && !t.est) {
        strip_->image().fill(palette().color(QPalette::Window));
        main_->image().fill(palette().color(QPalette::Window));
        strip_->update();
        main_->update();
        update();
        return;
    }

    // Well strip: the well's colour with its name read upwards, centred.
    {
        QImage& img = strip_->image();
        // Without a well the strip is gray and the name empty.
        img.fill(t.poco ? bgrColor(static_cast<uint32_t>(t.poco->cor)) : QColor(Qt::gray));
        QPainter sp(&img);
        sp.setRenderHint(QPainter::TextAntialiasing);
        QFont f = font();
        f.setPointSize(layout_.stripFont);
        f.setBold(false);
        sp.setFont(f);
        sp.setPen(Qt::white);
        const QFontMetrics fm(f);
        const int sw = img.width();
        const int sh = img.height();
        const QString name =
            fm.elidedText(t.poco ? QString::fromStdString(t.poco->nome) : QString(), Qt::ElideRight, sh - 2);
        const int tw = fm.horizontalAdvance(name);
        const int th = fm.height();
        // Centres the rotated text. x centres the line height across the strip, and y is where the
        // text starts, running upwards. In the 58-high compact strip, a 40-pixel name starts at y
        // 49 and ends at 9.
        const int x = (sw - th) / 2;
        const int y = tw + (sh - tw) / 2;
        sp.translate(x, y);
        sp.rotate(-90);
        sp.drawText(QRect(0, 0, tw + 2, th), Qt::AlignLeft | Qt::AlignTop, name);
    }

    // Main image: background, the top line (number, warning or selection colour), texts.
    main_->image().fill(palette().color(QPalette::Window));
    {
        QPainter p(&main_->image());
        p.setRenderHint(QPainter::TextAntialiasing);
        QFont f = font();
        f.setPointSize(layout_.mainFont);
        QFont top = f;
        // Only a bend warning takes refreshView's size and boldness; other top lines keep the main
        // font.
        if (bentWarning_) {
            top.setPointSize(warningSize_);
            top.setBold(warningBold_);
        }
        p.setFont(top);
        p.setPen(topColor_);
        drawTextCentred(p, 3, topText_);
        if (pinned_) {
            // A pin's head and point beside the number: the plan leaves this one alone.
            const double x = (main_->width() + QFontMetrics(top).horizontalAdvance(topText_)) / 2.0 + 9;
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(40, 40, 40), 1.5));
            p.drawLine(QPointF(x, 9), QPointF(x, 16));
            p.setBrush(QColor(200, 30, 30));
            p.drawEllipse(QPointF(x, 7), 4, 4);
            p.setBrush(Qt::NoBrush);
        }
        p.setFont(f);
        p.setPen(Qt::black);
        paintTexts(p);
    }

    for (int k = 0; k < 6; ++k) {
        const int icon = accIcon_[static_cast<size_t>(k)];
        if (icon < 0)
            continue;
        ImageBox* img = acc_[static_cast<size_t>(k)];
        // Each shown box is cleared to the background, then its icon is drawn at the top-left.
        img->image().fill(palette().color(QPalette::Window));
        QPainter ip(&img->image());
        ip.drawPixmap(0, 0, spoolmar::icons::accessoryIcon(icon, layout_.large));
        img->update();
    }
    strip_->update();
    main_->update();
    update();
}

void TramoView::setSource(Source source, unsigned long long id)
{
    // Replaces the source and the id, then refreshes at once.
    source_ = std::move(source);
    sectionId_ = id;
    atualiza();
}

void TramoView::paintTexts(QPainter& p)
{
    // paintNow calls this after checking that tramo() returns a section. Length goes left and
    // weight right on the line at y 31, with the structure code centred at y 44 (empty without a
    // structure).
    const Tramo& t = *tramo();
    drawTextAt(p, 3, 31, FigureTexts::sectionLength(t));
    drawTextRight(p, 3, 31, FigureTexts::sectionWeight(t));
    drawTextCentred(p, 44, t.est ? QString::fromStdString(t.est->cod) : QString());
}

// The default refresh: the general bend warning in the main font size, not bold.
void TramoView::atualiza() { refreshView(qtr("MBR Exceeded!"), layout_.mainFont, false); }

void TramoView::mousePressEvent(QMouseEvent* e)
{
    emit mouseDown(this, e);
    // Accepting keeps the press from reaching the parent; what it means is left to whoever handles
    // mouseDown.
    e->accept();
}

void TramoView::mouseMoveEvent(QMouseEvent* e)
{
    // Only moves with a button held are passed on, so drags are forwarded and plain hovering is
    // not.
    if (e->buttons() != Qt::NoButton)
        emit mouseMoved(this, e);
}

void TramoView::contextMenuEvent(QContextMenuEvent* e)
{
    if (popup_)
        popup_->popup(e->globalPos());
    e->accept();
}

// Enter and move both report as dragOver; whoever handles it must accept the event, or Qt delivers
// no drop to this view.
void TramoView::dragEnterEvent(QDragEnterEvent* e) { emit dragOver(this, e); }

void TramoView::dragMoveEvent(QDragMoveEvent* e) { emit dragOver(this, e); }

void TramoView::dropEvent(QDropEvent* e) { emit dragDrop(this, e); }
