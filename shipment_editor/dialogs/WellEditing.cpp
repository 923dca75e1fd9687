#include "shipment_editor/dialogs/WellEditing.h"

#include <QApplication>
#include <QMessageBox>

#include "core/settings/Usuario.h"
#include "core/shipment/Carregamento.h"
#include "core/support/Reporter.h"
#include "core/support/Text.h"
#include "qtadapter/QtTranslation.h"
#include "shipment_editor/dialogs/TfrmWell.h"
#include "shipment_editor/settings/Configuracao.h"
#include "qtadapter/EventLog.h"
#include "desktop/SettingsNoticeText.h"

namespace spoolmar::dialogs {

std::optional<std::array<Poco, 10>> editShipmentWells(TfrmWell& dialog, const Carregamento* shipment)
{
    if (!shipment)
        return std::nullopt;
    dialog.setOkCheck({});
    dialog.setCaption("Wells in ", QString::fromStdString(shipment->nome));
    dialog.setWells(shipment->pocos);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.wells(shipment->pocos);
}

namespace {

bool askToUnlock(QWidget* parent)
{
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(appTitle()),
                    qtr("Another user is editing the wells. Do you wish to unlock?"),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace

TemplateWellsOutcome editTemplateWells(TfrmWell& dialog, Configuracao& settings, const Usuario& user)
{
    const std::string login = user.getLogin();
    spoolmar::reportSettingsNotices(settings.Load());
    // Any name counts as another user here, this user's own included: a lock left
    // behind by an earlier run that ended with the dialog open.
    if (!settings.lockFree()) {
        if (!user.hasAllPermissions()) {
            reportMessage("Another user is editing the wells.", MsgIcon::Error);
            return TemplateWellsOutcome::Locked;
        }
        if (!askToUnlock(dialog.parentWidget()))
            return TemplateWellsOutcome::Locked;
        if (!settings.breakLock()) {
            reportMessage("Could not save the file!", MsgIcon::Error);
            return TemplateWellsOutcome::Failed;
        }
        qCInfo(logLocks).noquote() << "template wells lock taken over by" << QString::fromStdString(login);
        return TemplateWellsOutcome::Unlocked;
    }
    if (!settings.takeLock(login)) {
        reportMessage("Could not save the file!", MsgIcon::Error);
        return TemplateWellsOutcome::Failed;
    }

    // Whether the file still leaves the wells to this user: it names nobody or this user.
    auto stillOurs = [&](const std::string& holder) { return holder.empty() || sameText(holder, login); };
    const std::array<Poco, 10> loaded = settings.pocos;
    dialog.setCaption("Template Wells");
    dialog.setWells(loaded);
    dialog.setOkCheck([&] {
        const std::string holder = settings.lockHolderInFile();
        if (!stillOurs(holder)) {
            reportMessage("You cannot edit the wells. Another user is editing.", MsgIcon::Error);
            return false;
        }
        settings.pocos = dialog.wells(loaded);
        settings.user.clear();
        // Checked again in the same hold of the file as the write: nobody takes the
        // wells over in between.
        if (!settings.saveIfStillHeldBy(login)) {
            settings.user = login;
            settings.pocos = loaded;
            reportMessage("Could not save the file!", MsgIcon::Error);
            return false;
        }
        return true;
    });
    const bool ok = dialog.exec() == QDialog::Accepted;
    dialog.setOkCheck({});
    if (ok)
        return TemplateWellsOutcome::Saved;

    // Cancel: free the lock with the wells as loaded, unless someone else has it now.
    settings.pocos = loaded;
    const std::string holder = settings.lockHolderInFile();
    if (!sameText(holder, login)) {
        settings.user = holder;  // as the file says; nothing of ours to free
        return TemplateWellsOutcome::Cancelled;
    }
    settings.user.clear();
    if (!settings.Save()) {
        reportMessage("Could not save the file!", MsgIcon::Error);
        return TemplateWellsOutcome::Failed;
    }
    return TemplateWellsOutcome::Cancelled;
}

}  // namespace spoolmar::dialogs
