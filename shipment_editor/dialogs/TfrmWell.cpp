/*
 * Builds a fixed-size modal dialog of ten rows, each a name edit and a ColorBox, with tab order
 * running row by row and then to Ok and Cancel. setWells fills the rows and wells(base) reads them
 * back over a copy of base. On Ok, the names are validated first: the first breach is reported,
 * its row focused, and the dialog stays open. Only then does the optional Ok check run, and accept
 * follows if it passes. retranslate rebuilds every text, including the caption stored by
 * setCaption.
 */
#include "shipment_editor/dialogs/TfrmWell.h"

#include <QFrame>
#include <QGridLayout>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/validity/Validity.h"
#include "desktop/BreachText.h"
#include "qtadapter/QtTranslation.h"
#include "shipment_editor/dialogs/ColorBox.h"

namespace spoolmar::dialogs {

TfrmWell::TfrmWell(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWell"));
    setModal(true);
    lblName_ = new QLabel(this);
    lblColor_ = new QLabel(this);
    auto* rows = new QGridLayout;
    rows->setVerticalSpacing(8);
    rows->setHorizontalSpacing(12);
    rows->addWidget(lblName_, 0, 0);
    rows->addWidget(lblColor_, 0, 1);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    rows->addWidget(line, 1, 0, 1, 2);
    QWidget* previous = nullptr;
    // Grid rows 2 to 11 hold the ten wells, below the labels in row 0 and the line in row 1.
    for (size_t i = 0; i < 10; ++i) {
        edits[i] = new QLineEdit(this);
        edits[i]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        edits[i]->setMinimumWidth(180);
        colors[i] = new ColorBox(this);
        colors[i]->setObjectName(QStringLiteral("ColorBox%1").arg(i + 1));
        rows->addWidget(edits[i], static_cast<int>(i) + 2, 0);
        rows->addWidget(colors[i], static_cast<int>(i) + 2, 1);
        // Row by row, name then colour.
        if (previous)
            setTabOrder(previous, edits[i]);
        setTabOrder(edits[i], colors[i]);
        previous = colors[i];
    }
    auto* bottomLine = new QFrame(this);
    bottomLine->setFrameShape(QFrame::HLine);
    bottomLine->setFrameShadow(QFrame::Sunken);
    // Row 12 follows the last well row, 11.
    rows->addWidget(bottomLine, 12, 0, 1, 2);

    auto* buttons = new QDialogButtonBox(this);
    btOk = buttons->addButton(QDialogButtonBox::Ok);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = buttons->addButton(QDialogButtonBox::Cancel);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setAutoDefault(false);
    // previous is the tenth ColorBox here, so Tab leaves the last row for Ok.
    setTabOrder(previous, btOk);
    setTabOrder(btOk, btCancel);

    auto* all = new QVBoxLayout(this);
    all->addLayout(rows);
    all->addWidget(buttons);
    all->setSizeConstraint(QLayout::SetFixedSize);
    // The size is settled now, so the first showing is not at a default size.
    all->activate();

    connect(btOk, &QPushButton::clicked, this, &TfrmWell::okClicked);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    retranslate();
}

void TfrmWell::retranslate()
{
    lblName_->setText(qtr("Name"));
    lblColor_->setText(qtr("Color"));
    btOk->setText(qtr("OK"));
    btCancel->setText(qtr("Cancel"));
    for (ColorBox* c : colors)
        c->retranslate();
    // captionId_ stays null until setCaption, and then the title is left as it is.
    if (captionId_)
        setWindowTitle(qtr(captionId_) + captionSuffix_);
}

void TfrmWell::setCaption(const char* msgid, const QString& suffix)
{
    // Id and suffix are kept so retranslate can rebuild the title; only the id is translated.
    captionId_ = msgid;
    captionSuffix_ = suffix;
    setWindowTitle(qtr(msgid) + suffix);
}

void TfrmWell::setWells(const std::array<Poco, 10>& wells)
{
    for (size_t i = 0; i < 10; ++i) {
        edits[i]->setText(QString::fromStdString(wells[i].nome));
        colors[i]->setColor(wells[i].cor);
    }
    if (!edits[0]->hasFocus())
        edits[0]->setFocus();
}

std::array<Poco, 10> TfrmWell::wells(const std::array<Poco, 10>& base) const
{
    // Starting from base keeps ids and every other field; only nome and cor come from the rows.
    std::array<Poco, 10> out = base;
    for (size_t i = 0; i < 10; ++i) {
        out[i].nome = edits[i]->text().toStdString();
        out[i].cor = colors[i]->color();
    }
    return out;
}

bool TfrmWell::refuseBreach()
{
    // Validated against a default base, so only the typed names and colours decide; only the first
    // breach is reported.
    const auto breaches = validate(wells({}));
    if (breaches.empty())
        return false;
    const RuleBreach& b = breaches.front();
    // The breach's value is taken as the row index: a value of 3 names "well 4" and focuses
    // edits[3].
    const auto row = static_cast<size_t>(b.value);
    reportBreach(b, qtr("Name of well %1").arg(row + 1));
    edits[row]->setFocus();
    edits[row]->selectAll();
    return true;
}

void TfrmWell::okClicked()
{
    // Checked before anything else: the template wells are saved by the Ok check.
    if (refuseBreach())
        return;
    // An empty okCheck_ means no extra check; false keeps the dialog open with the typed text.
    if (okCheck_ && !okCheck_())
        return;
    accept();
}

}  // namespace spoolmar::dialogs
