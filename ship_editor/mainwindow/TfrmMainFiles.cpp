// The file commands of the ship editor's window: new, open under the file's lock, save,
// save as, the save question, and the ships folder.
#include <QMessageBox>

#include "core/containers/Carretel.h"
#include "core/support/Reporter.h"
#include "core/validity/Validity.h"
#include "desktop/BreachText.h"
#include "core/support/Translation.h"
#include "qtadapter/QtTranslation.h"
#include "ship_editor/document/ShipDocument.h"
#include "ship_editor/mainwindow/TfrmMain.h"
#include "ship_editor/views/ShipView.h"

namespace spoolmar::hullform {

namespace {

QMessageBox::StandardButton ask(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(appTitle()), text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// A reel without an allowed reel type has no dimensions: such a ship is not written.
bool everyReelHasAType(const Navio& ship)
{
    for (const auto& c : ship.containers)
        if (const auto* reel = dynamic_cast<const Carretel*>(c.get()); reel && reel->perm.empty()) {
            reportMessage("All Reels must have at least one Reel Type selected!\nFile not saved!", MsgIcon::Error);
            return false;
        }
    return true;
}

}  // namespace

bool TfrmMain::ConfirmClose()
{
    if (!doc_->hasShip() || doc_->isReadOnly())
        return true;
    if (doc_->isModified()) {
        switch (ask(this, qtr("The file has been modified. Do you wish to save it?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
        case QMessageBox::Yes:
            // Asked to save, the user keeps the ship when the save did not happen (refused,
            // cancelled or failed) rather than losing the changes.
            if (!ActSalvarExecute())
                return false;
            break;
        case QMessageBox::No: break;
        default: return false;
        }
    }
    doc_->releaseLock();
    return true;
}

void TfrmMain::ActNovoExecute()
{
    if (!userArrived_ || !doc_->mayEditShips() || !ConfirmClose())
        return;
    ResetEditor();
    doc_->newShip(::tr("New Ship"));
    pages->setCurrentIndex(0);
}

bool TfrmMain::ActAbrirExecute()
{
    const QString path = chooseOpenFile(QString::fromStdString(paths.navios));
    return !path.isEmpty() && openFile(path);
}

bool TfrmMain::openFile(const QString& path)
{
    // Read aside first: a file that does not read leaves the ship being edited, and
    // its lock, as they were.
    ShipDocument::Loaded loaded;
    if (!ShipDocument::read(path, loaded))
        return false;
    if (!ConfirmClose())
        return false;
    // The save question may just have written this very file: take what is there now.
    if (!ShipDocument::read(path, loaded)) {
        ResetEditor();
        doc_->clear();
        return false;
    }
    ResetEditor();
    bool edit = false;
    if (userArrived_ && doc_->mayEditShips()) {
        const std::string holder = doc_->otherHolder(loaded);
        edit = holder.empty();
        if (!edit && doc_->user()->hasAllPermissions())
            edit = ask(this,
                       qtr("This file is already being edited!\nDo you still want to edit it? (This action can cause "
                           "unforeseen consequences)"),
                       QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
        if (!edit)
            reportMessage("This file is already being edited!\nOpenning the file for read only.", MsgIcon::Warning);
    }
    doc_->take(std::move(loaded), edit);
    tabView->RedrawView();
    tabView->PlaceMarkers();
    pages->setCurrentIndex(0);
    spoolmar::warnOfBreaches(spoolmar::validate(doc_->ship()));
    return true;
}

bool TfrmMain::ActSalvarExecute()
{
    if (!doc_->hasShip() || doc_->isReadOnly())
        return false;
    if (!everyReelHasAType(doc_->ship()))
        return false;
    if (doc_->state() == ShipDocument::State::NewShip) {
        const QString path = chooseSaveFile(QString::fromStdString(paths.navios));
        return !path.isEmpty() && doc_->save(path);
    }
    return doc_->save();
}

bool TfrmMain::ActSalvarComoExecute()
{
    if (!doc_->hasShip() || doc_->isReadOnly())
        return false;
    if (!everyReelHasAType(doc_->ship()))
        return false;
    const QString preset = doc_->state() == ShipDocument::State::NewShip ? QString::fromStdString(paths.navios)
                                                                           : doc_->fileName();
    const QString path = chooseSaveFile(preset);
    return !path.isEmpty() && doc_->save(path);
}

void TfrmMain::ActPastaNaviosExecute()
{
    if (!doc_->mayEditShips())
        return;
    const QString folder = chooseFolder(QString::fromStdString(paths.navios));
    if (folder.isEmpty())
        return;
    paths.ler();
    paths.navios = folder.toStdString();
    if (!paths.gravar())
        reportMessage("Could not save the file!", MsgIcon::Error);
}

}  // namespace spoolmar::hullform
