/*
 * Shows, above the structure table, why the document cannot be changed, with Try Again and Take
 * Over buttons. holderText describes the lock holder for the banner and for the messages in
 * DatabaseFiles. The banner keeps no state of its own beyond the document reference. refresh reads
 * the read-only reason and lock holder anew each time and sets texts, buttons and visibility from
 * them. The buttons only emit retryRequested and takeOverRequested for the window to connect.
 */
#include "pipebook/mainwindow/ReadOnlyBanner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "pipebook/document/StructureDocument.h"
#include "qtadapter/QtTranslation.h"

namespace spoolmar::pipebook {

QString holderText(const StructureDocument& doc)
{
    const auto h = doc.lockHolder();
    if (!h)
        return qtr("another editor");
    // With no holder, or a holder without a name, the text falls back to "another editor". For
    // example, name N on host H gives "N on the computer H".
    const QString who = h->name.isEmpty() ? qtr("another editor") : h->name;
    return qtr("%1 on the computer %2").arg(who, h->host);
}

ReadOnlyBanner::ReadOnlyBanner(StructureDocument& doc, QWidget* parent) : QFrame(parent), doc_(doc)
{
    setObjectName(QStringLiteral("pnlSomenteLeitura"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette pal = palette();
    // Fixed colours rather than the style's, so the strip stands apart from the table.
    pal.setColor(QPalette::Window, QColor(0xfd, 0xf1, 0xd0));
    pal.setColor(QPalette::WindowText, QColor(0x4a, 0x38, 0x10));
    setPalette(pal);

    lblMotivo = new QLabel(this);
    lblMotivo->setObjectName(QStringLiteral("lblMotivo"));
    lblMotivo->setWordWrap(true);
    btnTentar = new QPushButton(this);
    btnTentar->setObjectName(QStringLiteral("btnTentar"));
    btnAssumir = new QPushButton(this);
    btnAssumir->setObjectName(QStringLiteral("btnAssumir"));
    connect(btnTentar, &QPushButton::clicked, this, &ReadOnlyBanner::retryRequested);
    connect(btnAssumir, &QPushButton::clicked, this, &ReadOnlyBanner::takeOverRequested);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->addWidget(lblMotivo, 1);
    row->addWidget(btnTentar);
    row->addWidget(btnAssumir);
    // The first refresh sets the texts and hides the banner while the document is editable.
    refresh();
}

void ReadOnlyBanner::refresh()
{
    using R = StructureDocument::ReadOnly;
    const R why = doc_.readOnly();
    bool canTakeOver = false;
    switch (why) {
    // Editable: no text is needed, and setVisible below hides the banner.
    case R::No: break;
    case R::NoRights:
        lblMotivo->setText(qtr("Read-only: your user may not change the structures database."));
        break;
    case R::HeldByOther: {
        const auto h = doc_.lockHolder();
        QString text = qtr("Read-only: %1 is editing this database.").arg(holderText(doc_));
        // The start time is added only when the lock records a valid one.
        if (h && h->since.isValid())
            text += QLatin1Char(' ') + qtr("Since %1.").arg(h->since.toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        // A holder on another machine cannot be checked from here: if that machine stopped
        // without closing its editor, the lock stays until somebody takes it over.
        canTakeOver = h && !h->onThisHost;
        lblMotivo->setText(text);
        break;
    }
    case R::NoAccess:
        lblMotivo->setText(qtr("Read-only: the folder of this database cannot be written."));
        break;
    }
    // Texts are set on every refresh, which is how a change of language reaches the banner.
    btnTentar->setText(qtr("Try Again"));
    btnTentar->setToolTip(qtr("Read the database again and edit it if it is free now."));
    // Try Again is shown only for causes that may pass, a lock or an unwritable folder, and not
    // for missing user rights.
    btnTentar->setVisible(why == R::HeldByOther || why == R::NoAccess);
    btnAssumir->setText(qtr("Take Over..."));
    btnAssumir->setVisible(canTakeOver);
    setVisible(why != R::No);
}

}  // namespace spoolmar::pipebook
