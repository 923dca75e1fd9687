/*
 * Asks the user, in message boxes, what to do about a file that another program or user has
 * changed, removed or locked, and turns each answer into a value the editor acts on.
 * lockForEditing reads the lock's holder before trying to acquire it, so that a successful acquire
 * over an existing holder can be announced through tellLockTakenOver. describeLockHolder gives the
 * holder text that every lock message names. Each reportText call gets both the untranslated
 * message id and the translated sentence.
 */
#include "desktop/DiskChangeQuestions.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>

#include "core/support/Reporter.h"
#include "qtadapter/EventLog.h"
#include "qtadapter/FileEditLock.h"
#include "qtadapter/QtTranslation.h"
#include "qtadapter/ReportText.h"

namespace spoolmar {

namespace {

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

} // namespace

QString describeLockHolder(const FileEditLock::Holder& h)
{
    const QString who = h.name.isEmpty() ? qtr("an unknown user") : h.name;
    const QString since = QLocale().toString(h.since, QLocale::ShortFormat);
    // The first arg fills %1 and %2 with the name and host together; the next two fill %3 with the
    // process id and %4 with the start time in the locale's short format.
    return qtr("%1 (on %2, process %3, since %4)").arg(who, h.host).arg(h.pid).arg(since);
}

QString describeLockHolder(const FileEditLock& lock)
{
    const auto h = lock.holder();
    // A lock whose holder cannot be read gets the same wording as a holder with no name.
    return h ? describeLockHolder(*h) : qtr("an unknown user");
}

void tellLockTakenOver(const QString& path, const QString& holder)
{
    qCInfo(logLocks).noquote() << "lock of" << path << "taken over from" << holder << "(program gone)";
    reportText("%1 was left open by %2, whose program is no longer running.\nIt is yours to edit now.",
               qtr("%1 was left open by %2, whose program is no longer running.\nIt is yours to edit now.")
                   .arg(native(path), holder),
               MsgIcon::Warning);
}

bool askOverwriteChangedFile(QWidget* parent, const QString& path)
{
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(appTitle()),
                    qtr("%1 was changed on disk since it was opened here.\nDo you want to overwrite it with this copy?")
                        .arg(native(path)),
                    QMessageBox::Yes | QMessageBox::No, parent);
    // The Yes and No roles are kept for the result but relabelled. No is the default, so pressing
    // Enter does not overwrite.
    box.button(QMessageBox::Yes)->setText(qtr("Overwrite"));
    box.button(QMessageBox::No)->setText(qtr("Cancel"));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

DiskChangeAnswer askReloadOrKeep(QWidget* parent, const QString& path, bool modifiedHere)
{
    // Existence is checked at the moment of asking. A file that is gone gets no question line and
    // no Reload button, since there is nothing to reload.
    const bool gone = !QFileInfo::exists(path);
    QString text = gone ? qtr("%1 was removed or renamed on disk by another program or user.").arg(native(path))
                        : qtr("%1 was changed on disk by another program or user.").arg(native(path));
    if (!gone)
        text += QLatin1Char('\n')
                + (modifiedHere ? qtr("Reload it and lose the changes made here, or keep your version?")
                                : qtr("Reload it, or keep the version shown here?"));
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(appTitle()), text, QMessageBox::NoButton, parent);
    QPushButton* reload = gone ? nullptr : box.addButton(qtr("Reload"), QMessageBox::AcceptRole);
    QPushButton* keep = box.addButton(qtr("Keep Mine"), QMessageBox::RejectRole);
    box.setDefaultButton(keep);
    box.exec();
    // reload is null when the file is gone, so the answer is then always KeepMine. Escape, or
    // closing the box, also gives KeepMine.
    return reload && box.clickedButton() == reload ? DiskChangeAnswer::Reload : DiskChangeAnswer::KeepMine;
}

EditLockResult lockForEditing(QWidget* parent, const QString& path, const QString& holderName)
{
    EditLockResult result;
    auto lock = std::make_unique<FileEditLock>(path);
    // A lock file there before ours that we can take names an editor that is gone.
    const std::optional<FileEditLock::Holder> before = lock->holder();
    // A holder read before a successful acquire means an existing lock was taken over, so the user
    // is told whose it was.
    if (lock->tryAcquire(holderName)) {
        if (before)
            tellLockTakenOver(path, describeLockHolder(*before));
        result.lock = std::move(lock);
        return result;
    }
    // Any refusal other than Held returns no lock, no holder and cancelled false: the caller opens
    // the file read-only.
    if (lock->refusal() != FileEditLock::Refusal::Held) {
        reportText("No lock file can be made beside %1; the file is opened read-only.",
                   qtr("No lock file can be made beside %1; the file is opened read-only.").arg(native(path)),
                   MsgIcon::Warning);
        return result;
    }
    const std::optional<FileEditLock::Holder> h = lock->holder();
    // Another window of this very program: it keeps the file apart itself.
    if (h && h->onThisHost && h->pid == QCoreApplication::applicationPid())
        return result;
    result.holder = h ? describeLockHolder(*h) : qtr("an unknown user");
    // Take Over is offered only for a known holder on another machine. An unknown holder gets only
    // read-only or cancel.
    const bool elsewhere = h && !h->onThisHost;
    QString text = qtr("%1 is open for editing by %2.").arg(native(path), result.holder);
    if (elsewhere)
        text += QLatin1Char('\n')
                + qtr("Whether it is still open on that computer cannot be checked from here. Take it over only if "
                      "that program is closed or its computer stopped: changes saved there later would overwrite "
                      "yours.");
    text += QLatin1Char('\n') + qtr("Open it read-only? Your changes can then be saved under another name.");
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(appTitle()), text, QMessageBox::NoButton, parent);
    QPushButton* readOnly = box.addButton(qtr("Open Read-Only"), QMessageBox::AcceptRole);
    QPushButton* takeOver = elsewhere ? box.addButton(qtr("Take Over"), QMessageBox::DestructiveRole) : nullptr;
    QPushButton* cancel = box.addButton(qtr("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(readOnly);
    box.setEscapeButton(cancel);
    box.exec();
    // Read-only returns with holder filled in and no lock.
    if (box.clickedButton() == readOnly)
        return result;
    if (takeOver && box.clickedButton() == takeOver) {
        // Both the break and the new acquire must succeed. Holder is cleared because the file is
        // now edited here; on failure the result stays read-only with the holder kept.
        if (lock->breakLock() && lock->tryAcquire(holderName)) {
            qCInfo(logLocks).noquote() << "lock of" << path << "taken over from" << result.holder;
            result.lock = std::move(lock);
            result.holder.clear();
            return result;
        }
        reportText("The lock of %1 could not be taken over; the file is opened read-only.",
                   qtr("The lock of %1 could not be taken over; the file is opened read-only.").arg(native(path)),
                   MsgIcon::Warning);
        return result;
    }
    // Cancel, Escape or closing the box all arrive here.
    result.cancelled = true;
    return result;
}

} // namespace spoolmar
