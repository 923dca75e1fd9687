#include "shipment_editor/shipment/ShipmentHeader.h"

#include "core/calc/ShipmentFigures.h"

#include <algorithm>

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include "core/shipment/Carregamento.h"
#include "desktop/BgrColor.h"
#include "qtadapter/QtTranslation.h"
#include "shipment_editor/views/FigureTexts.h"

namespace spoolmar {

namespace {

constexpr int kHeaderHeight = 58;
constexpr int kBoxTop = 3;
constexpr int kBoxHeight = kHeaderHeight - 8;
constexpr int kLabelsLeft = 15;
constexpr int kLabelsTop = 22;
constexpr int kRightMargin = 40;  // from the box's right edge to the band's
// Narrower than this the shipment's name no longer reads: the box wraps first.
constexpr int kReadableName = 200;

// Weights in tonnes with one decimal, in the user's own number form.
QString tonnes(double kg) { return FigureTexts::fixedText(kg * 0.001, 1) + QLatin1Char('t'); }

QPixmap editButtonIcon(bool keep)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    if (keep) {
        g.setPen(QPen(QColor(0x2E, 0x8B, 0x45), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        g.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    } else {
        g.setPen(QPen(QColor(0xB0, 0x30, 0x30), 2.5, Qt::SolidLine, Qt::RoundCap));
        g.drawLine(QPointF(4, 4), QPointF(12, 12));
        g.drawLine(QPointF(12, 4), QPointF(4, 12));
    }
    return p;
}

}  // namespace

ShipmentHeader::ShipmentHeader(QWidget* parent) : QFrame(parent)
{
    setFixedHeight(kHeaderHeight);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, bgrColor(0xF0CAA6));
    setPalette(pal);

    lblNome_ = new QLabel(this);
    QFont nameFont = lblNome_->font();
    nameFont.setPointSize(18);
    nameFont.setBold(true);
    lblNome_->setFont(nameFont);
    lblNome_->move(14, 12);
    lblNome_->installEventFilter(this);

    edtNome_ = new QLineEdit(this);
    edtNome_->setFont(nameFont);
    edtNome_->setGeometry(10, 8, 420, 40);
    edtNomeCancel_ = edtNome_->addAction(QIcon(editButtonIcon(false)), QLineEdit::LeadingPosition);
    edtNomeOk_ = edtNome_->addAction(QIcon(editButtonIcon(true)), QLineEdit::TrailingPosition);
    edtNome_->hide();
    edtNome_->setEnabled(false);
    edtNome_->installEventFilter(this);
    connect(edtNome_, &QLineEdit::textEdited, this, [this](const QString& text) { showName(text); });
    connect(edtNome_, &QLineEdit::returnPressed, this, [this] { finishRename(true); });
    connect(edtNomeOk_, &QAction::triggered, this, [this] { finishRename(true); });
    connect(edtNomeCancel_, &QAction::triggered, this, [this] { finishRename(false); });

    gpbNavio_ = new QGroupBox(this);
    QFont boxFont = gpbNavio_->font();
    boxFont.setBold(true);
    gpbNavio_->setFont(boxFont);
    gpbNavio_->setGeometry(400, kBoxTop, 200, kBoxHeight);
    lblNavioPeso_ = new QLabel(gpbNavio_);
    QFont plain = boxFont;
    plain.setBold(false);
    lblNavioPeso_->setFont(plain);
    lblNavioPeso_->move(kLabelsLeft, kLabelsTop);
}

void ShipmentHeader::retranslate()
{
    lblNome_->setToolTip(qtr("Shipment Name. Double click to edit."));
    edtNomeCancel_->setToolTip(qtr("Discard the new name"));
    edtNomeOk_->setToolTip(qtr("Keep the new name"));
}

void ShipmentHeader::showShipment(const Carregamento& shipment, const ShipmentFigures& figures)
{
    for (size_t i = 1; i < labels_.size(); ++i)
        delete labels_[i];
    labels_.clear();

    const Navio& ship = shipment.navio;
    gpbNavio_->setTitle(QStringLiteral("[  ") + QString::fromStdString(ship.nome) + QStringLiteral("  ]"));
    if (!edtNome_->isVisible())
        showName(QString::fromStdString(shipment.nome));
    // The total weight is the shipment's: the containers' own weight included.
    lblNavioPeso_->setText(qtr("Total Weight: ") + (figures.trusted ? tonnes(figures.grossWeight) : qtr("invalid")));
    // The label is kept short; what the weight holds is said where it is pointed at.
    const QString holds = qtr("With the weight safety factors and the containers' own weight, as the report's gross weight");
    lblNavioPeso_->adjustSize();
    // The balance beside the weight it comes from, where it costs no room.
    const LoadBalance& b = figures.balance;
    lblNavioPeso_->setToolTip(
        figures.trusted ? holds + QLatin1Char('\n') +
                              qtr("Load's centre: %1 m across (+ starboard), %2 m along; port %3, starboard %4")
                                  .arg(FigureTexts::fixedText(b.centreAcross(), 2))
                                  .arg(FigureTexts::fixedText(b.centreAlong(), 2))
                                  .arg(tonnes(b.port))
                                  .arg(tonnes(b.starboard))
                        : holds);
    labels_.push_back(lblNavioPeso_);

    int x = lblNavioPeso_->width() + 10;
    for (const GroupFigures& g : figures.groups) {
        auto* l = new QLabel(gpbNavio_);
        QFont f = lblNavioPeso_->font();
        f.setBold(true);
        l->setFont(f);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, bgrColor(g.colour));
        l->setPalette(pal);
        l->setText(QStringLiteral(" - ") + QString::fromStdString(g.name) + QStringLiteral(": ") +
                   (g.trusted ? tonnes(g.grossWeight) : qtr("invalid")));
        l->setToolTip(holds);
        l->adjustSize();
        l->show();
        labels_.push_back(l);
        x += l->width() + 10;
    }
    boxWidth_ = x;
    placeShipBox();
}

void ShipmentHeader::placeShipBox()
{
    // Where it fits, one row of labels in a box anchored to the right, 30 pixels
    // wider than they need. In a narrow window that box would run over the name
    // (and off the left edge): the labels then wrap into rows of a box that leaves
    // the name readable, and the band grows to hold them.
    int boxWidth = boxWidth_ + 30;
    int widest = 0;
    for (const QLabel* l : labels_)
        widest = std::max(widest, l->width() + 10);
    const int nameWidth = lblNome_->fontMetrics().horizontalAdvance(shownName_);
    const auto roomBeside = [&](int shownWidth) {
        return width() - kRightMargin - (lblNome_->x() + shownWidth + 16);
    };
    const bool oneRow = boxWidth <= roomBeside(std::min(nameWidth, kReadableName));
    if (!oneRow) {
        int room = roomBeside(nameWidth);
        if (room < widest + 30)
            room = roomBeside(std::min(nameWidth, kReadableName));
        const int titleWidth = QFontMetrics(gpbNavio_->font()).horizontalAdvance(gpbNavio_->title()) + 30;
        boxWidth = std::max({room, widest + 30, titleWidth});
        boxWidth = std::max(std::min(boxWidth, width() - kRightMargin - lblNome_->x()), widest + 30);
    }

    // Labels 10 pixels apart, wrapping at the box's right padding.
    int x = kLabelsLeft;
    int y = kLabelsTop;
    int bottom = y;
    for (QLabel* l : labels_) {
        if (!oneRow && x > kLabelsLeft && x + l->width() > boxWidth - 25) {
            x = kLabelsLeft;
            y = bottom + 2;
        }
        l->move(x, y);
        x += l->width() + 10;
        bottom = std::max(bottom, y + l->height());
    }
    if (!oneRow) {
        // As narrow as the rows came out: the rest is the name's.
        int used = 0;
        for (const QLabel* l : labels_)
            used = std::max(used, l->x() + l->width());
        const int titleWidth = QFontMetrics(gpbNavio_->font()).horizontalAdvance(gpbNavio_->title()) + 30;
        boxWidth = std::min(boxWidth, std::max(used + 25, titleWidth));
    }
    const int boxHeight = std::max(kBoxHeight, bottom + 8);
    gpbNavio_->setGeometry(width() - boxWidth - kRightMargin, kBoxTop, boxWidth, boxHeight);
    const int bandHeight = std::max(kHeaderHeight, kBoxTop + boxHeight + 5);
    if (height() != bandHeight)
        setFixedHeight(bandHeight);
    // The name editor stops short of the box as well.
    edtNome_->resize(std::max(120, std::min(420, gpbNavio_->x() - edtNome_->x() - 6)), edtNome_->height());
    showName(shownName_);
}

void ShipmentHeader::showName(const QString& name)
{
    shownName_ = name;
    // A long name is shortened with an ellipsis rather than run under the ship's box.
    const int room = std::max(60, gpbNavio_->x() - lblNome_->x() - 16);
    lblNome_->setText(lblNome_->fontMetrics().elidedText(name, Qt::ElideRight, room));
    lblNome_->adjustSize();
}

void ShipmentHeader::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    placeShipBox();
}

bool ShipmentHeader::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblNome_ && event->type() == QEvent::MouseButtonDblClick) {
        startRename();
        return true;
    }
    if (watched == edtNome_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        finishRename(false);
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void ShipmentHeader::startRename()
{
    edtNome_->setText(shownName_);
    edtNome_->setEnabled(true);
    edtNome_->show();
    edtNome_->raise();
    edtNome_->setFocus();
    edtNome_->selectAll();
}

void ShipmentHeader::finishRename(bool keep)
{
    if (!edtNome_->isEnabled())
        return;
    edtNome_->hide();
    edtNome_->setEnabled(false);
    emit renameFinished(keep, edtNome_->text());
}

}  // namespace spoolmar
