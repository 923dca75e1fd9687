#include "shipment_editor/shipment/ShipmentHeader.h"

#include <algorithm>

#include <QAction>
#include <QEvent>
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

// Weights are shown in tonnes with one decimal and a point, whatever the locale.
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
    gpbNavio_->setGeometry(400, 3, 200, kHeaderHeight - 8);
    lblNavioPeso_ = new QLabel(gpbNavio_);
    QFont plain = boxFont;
    plain.setBold(false);
    lblNavioPeso_->setFont(plain);
    lblNavioPeso_->move(15, 22);
}

void ShipmentHeader::retranslate()
{
    lblNome_->setToolTip(qtr("Shipment Name. Double click to edit."));
    edtNomeCancel_->setToolTip(qtr("Discard the new name"));
    edtNomeOk_->setToolTip(qtr("Keep the new name"));
}

void ShipmentHeader::showShipment(const Carregamento& shipment)
{
    for (size_t i = 1; i < labels_.size(); ++i)
        delete labels_[i];
    labels_.clear();

    const Navio& ship = shipment.navio;
    gpbNavio_->setTitle(QStringLiteral("[  ") + QString::fromStdString(ship.nome) + QStringLiteral("  ]"));
    if (!edtNome_->isVisible())
        showName(QString::fromStdString(shipment.nome));
    lblNavioPeso_->setText(qtr("Total Weight: ") + tonnes(shipment.pesoTotal()));
    lblNavioPeso_->adjustSize();
    labels_.push_back(lblNavioPeso_);

    int x = lblNavioPeso_->width() + 10;
    QLabel* prev = lblNavioPeso_;
    for (const ContainerGroup& g : ship.grupos) {
        double kg = 0;
        for (const auto& m : g.membros)
            if (m)
                kg += m->peso;
        auto* l = new QLabel(gpbNavio_);
        QFont f = lblNavioPeso_->font();
        f.setBold(true);
        l->setFont(f);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, bgrColor(g.cor));
        l->setPalette(pal);
        l->setText(QStringLiteral(" - ") + QString::fromStdString(g.nome) + QStringLiteral(": ") + tonnes(kg));
        l->adjustSize();
        l->move(prev->x() + prev->width() + 10, prev->y());
        l->show();
        labels_.push_back(l);
        x += l->width() + 10;
        prev = l;
    }
    boxWidth_ = x;
    placeShipBox();
}

void ShipmentHeader::placeShipBox()
{
    const int x = boxWidth_;
    // Anchored to the right edge of the header band.
    gpbNavio_->setGeometry(width() - x - 70, gpbNavio_->y(), x + 30, gpbNavio_->height());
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
