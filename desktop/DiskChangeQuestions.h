#pragma once
#include <memory>

#include <QString>

#include "qtadapter/FileEditLock.h"

class QWidget;

namespace spoolmar {

// The questions the three editors ask about a file that somebody else changes or edits.

// Before writing over a file changed on disk since it was read here: true to overwrite.
bool askOverwriteChangedFile(QWidget* parent, const QString& path);

// A file open here was changed (or removed) on disk by somebody else: reload it, losing
// what was changed here, or keep this version (the next save then overwrites the other).
enum class DiskChangeAnswer { Reload, KeepMine };
DiskChangeAnswer askReloadOrKeep(QWidget* parent, const QString& path, bool modifiedHere);

// How a file is opened when its lock beside it is looked at.
struct EditLockResult {
    std::unique_ptr<FileEditLock> lock;  // held: the file is edited here
    bool cancelled = false;              // the user chose not to open it
    QString holder;                      // who has it, when read-only because of them
};
// Takes the lock of path for holderName. A lock left by a program that is gone on this
// machine is taken over with a notice; one held on this machine by a running program gives
// the choice of read-only or not opening; one of another machine, which cannot be checked
// from here, names who and where and offers read-only, taking it over, or not opening.
EditLockResult lockForEditing(QWidget* parent, const QString& path, const QString& holderName);

// Who holds a lock, for the messages: "ana (on host, process 123, since ...)".
QString describeLockHolder(const FileEditLock& lock);
QString describeLockHolder(const FileEditLock::Holder& holder);
// Tells the user that path's lock, left by holder whose program is gone, is theirs now.
void tellLockTakenOver(const QString& path, const QString& holder);

} // namespace spoolmar
