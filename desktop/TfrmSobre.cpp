/*
 * Builds a frameless modal about box, with a painted reel logo on the left and a column of labels
 * on the right, laid out at a fixed size. The constructor creates the widgets and layouts and then
 * calls retranslate. retranslate fills every label and fixes the description's height from its
 * wrapped text, so the fixed-size layout can compute the box's size. Every child ignores the
 * mouse, so any click reaches the dialog and accepts it; any key does the same. showEvent centres
 * the box over the parent's window, or else over the screen.
 */
#include "desktop/TfrmSobre.h"

#include <cmath>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include "core/support/Reporter.h"
#include "qtadapter/QtTranslation.h"
#include "desktop/ProgramInfo.h"

namespace {

// A reel of flexible pipe with the pipe paying out to the right.
class ReelLogo : public QWidget {
public:
    explicit ReelLogo(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(150, 150);
        // Clicks go to the box, which closes.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The centre sits left of the middle so the pipe run fits: it ends at x 66 + 78 = 144, and
        // the 4-pixel round cap of the 8-wide pen brings it to 148, inside the 150-pixel width.
        const QPointF c(66, 72);
        const QColor steel(0x44, 0x55, 0x66);
        const QColor pipe(0xe8, 0xa3, 0x2e);

        // Flange with spokes.
        QRadialGradient flange(c, 62);
        flange.setColorAt(0, QColor(0xdd, 0xe4, 0xea));
        flange.setColorAt(1, QColor(0x9a, 0xa8, 0xb5));
        p.setPen(QPen(steel, 3));
        p.setBrush(flange);
        p.drawEllipse(c, 60, 60);

        // Wound pipe: a few turns of rings from the drum outwards.
        for (int i = 5; i >= 0; --i) {
            const double r = 24 + i * 5.5;
            p.setPen(QPen(pipe.darker(100 + i * 8), 5.2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(c, r, r);
        }
        // Drum and hub.
        p.setPen(QPen(steel, 2.5));
        p.setBrush(QColor(0x5d, 0x70, 0x82));
        // The drum's radius of 19 covers the gap inside the innermost ring. The six spokes, 60
        // degrees apart (k·π/3), run from just outside the hub (radius 6) at 7 to 18, just inside
        // the drum edge.
        p.drawEllipse(c, 19, 19);
        p.setBrush(QColor(0xdd, 0xe4, 0xea));
        p.drawEllipse(c, 6, 6);
        for (int k = 0; k < 6; ++k) {
            const double a = k * M_PI / 3;
            p.drawLine(c + QPointF(7 * std::cos(a), 7 * std::sin(a)),
                       c + QPointF(18 * std::cos(a), 18 * std::sin(a)));
        }

        // The pipe leaves the outer turn at the top and runs off to the right.
        QPainterPath run;
        // The run starts at radius 51.5 straight above the centre, the same radius as the outer
        // ring, so the pipe seems to leave the last turn.
        run.moveTo(c.x(), c.y() - 51.5);
        run.cubicTo(c.x() + 40, c.y() - 52, c.x() + 62, c.y() - 40, c.x() + 78, c.y() + 4);
        // The pipe is stroked twice, first wide and dark and then narrower in the pipe colour,
        // which leaves a dark edge of (8 − 5.2) / 2 = 1.4 on each side.
        p.setPen(QPen(pipe.darker(140), 8, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(run);
        p.setPen(QPen(pipe, 5.2, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(run);
    }
};

} // namespace

// Only the pointer is kept and it is translated again on each retranslate, so the string must
// outlive the dialog.
TfrmSobre::TfrmSobre(const char* descriptionId, QWidget* parent)
    : QDialog(parent), descriptionId_(descriptionId)
{
    setObjectName(QStringLiteral("frmSobre"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);

    logo_ = new ReelLogo(this);
    lblTitulo = new QLabel(this);
    lblVersao = new QLabel(this);
    lblEmpresa = new QLabel(this);
    lblDescricao = new QLabel(this);
    lblFechar = new QLabel(this);
    // With the labels transparent as well, a click on the text falls through to the dialog's
    // mousePressEvent.
    for (QLabel* l : {lblTitulo, lblVersao, lblEmpresa, lblDescricao, lblFechar})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);

    QFont big = lblTitulo->font();
    big.setPointSizeF(big.pointSizeF() * 1.45);
    big.setBold(true);
    lblTitulo->setFont(big);
    // A fixed text width gives the wrapped description a height the layout can know.
    lblDescricao->setWordWrap(true);
    lblDescricao->setFixedWidth(340);
    QPalette dim = lblFechar->palette();
    dim.setColor(QPalette::WindowText, QColor(0x6a, 0x78, 0x86));
    lblFechar->setPalette(dim);

    auto* text = new QVBoxLayout;
    text->setSpacing(6);
    text->addWidget(lblTitulo);
    text->addWidget(lblVersao);
    text->addSpacing(8);
    text->addWidget(lblDescricao);
    text->addSpacing(8);
    text->addWidget(lblEmpresa);
    text->addStretch(1);
    text->addWidget(lblFechar);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 24, 28, 18);
    row->setSpacing(22);
    row->addWidget(logo_, 0, Qt::AlignTop);
    row->addLayout(text, 1);
    // SetFixedSize pins the dialog to the layout's size hint, so every text change has to be
    // followed by a layout activation, as retranslate does.
    row->setSizeConstraint(QLayout::SetFixedSize);

    retranslate();
}

void TfrmSobre::retranslate()
{
    lblTitulo->setText(QString::fromStdString(appTitle()));
    lblVersao->setText(qtr("Version") + QString::fromLatin1(spoolmar::programInfo::kVersion));
    lblDescricao->setText(qtr(descriptionId_));
    lblEmpresa->setText(QStringLiteral("<b>Corvane</b><br>") + qtr("Offshore engineering software"));
    lblFechar->setText(qtr("Click anywhere to close."));
    // A new language wraps to a different number of lines, so the height is worked out again at
    // the fixed width of 340. Activating the layout applies the new size right away.
    lblDescricao->setFixedHeight(lblDescricao->heightForWidth(lblDescricao->width()));
    if (layout())
        layout()->activate();
}

void TfrmSobre::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient bg(0, 0, 0, height());
    bg.setColorAt(0, QColor(0xf7, 0xfa, 0xfc));
    bg.setColorAt(1, QColor(0xe3, 0xec, 0xf3));
    p.fillRect(rect(), bg);
    // A frame of its own, as the window has none.
    p.setPen(QPen(QColor(0x2f, 0x7d, 0xc9), 2));
    // The 2-pixel pen is centred on the path, so insetting the rectangle by 1 keeps the whole
    // stroke inside the widget.
    p.drawRect(rect().adjusted(1, 1, -1, -1));
}

void TfrmSobre::mousePressEvent(QMouseEvent*) { accept(); }

void TfrmSobre::keyPressEvent(QKeyEvent* event)
{
    // This overrides QDialog's own key handling, so Escape also accepts rather than rejects.
    // Accepting the event keeps the key from reaching the parent.
    event->accept();
    accept();
}

void TfrmSobre::showEvent(QShowEvent* event)
{
    // The box moves only after the base class has shown it. It uses the parent window's frame when
    // that window is visible, otherwise the screen's available area, and it does not move if
    // neither exists. For example, an area centred at (960, 540) with a 500 × 300 box, whose rect
    // centre is (249, 149), puts the box's top-left at (711, 391).
    QDialog::showEvent(event);
    QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    const QRect area = over && over->isVisible() ? over->frameGeometry()
                       : screen()                ? screen()->availableGeometry()
                                                 : QRect();
    if (area.isValid())
        move(area.center() - rect().center());
}
