#pragma once
#include <QLoggingCategory>
#include <QString>

// What the programs write into their log, by subject, so that a support question can be
// answered from it ("when did maria open that file, and who took over the lock?").
Q_DECLARE_LOGGING_CATEGORY(logStartup)  // spoolmar.startup: program, version, folders
Q_DECLARE_LOGGING_CATEGORY(logLogin)    // spoolmar.login: logins accepted and refused
Q_DECLARE_LOGGING_CATEGORY(logFiles)    // spoolmar.files: files opened, saved, refused
Q_DECLARE_LOGGING_CATEGORY(logLocks)    // spoolmar.locks: edit locks taken over or refused
Q_DECLARE_LOGGING_CATEGORY(logErrors)   // spoolmar.errors: every error shown to the user

namespace spoolmar::eventlog {

// Sends every message of the process to folder/NAME.log as well (one line each, with
// time, process and category), created when missing, mode 0600, never through a link; when the log would grow past
// maxBytes it becomes NAME.log.1 (the older ones move up to NAME.log.KEEP, the oldest
// goes). Messages still reach standard error as before. False when the folder cannot be
// made; the program then runs without a log.
bool start(const QString& folder, const QString& name, qint64 maxBytes = 1024 * 1024, int keep = 5);
// Where a program's log lives: $XDG_STATE_HOME (else ~/.local/state)/Corvane/PROGRAM/logs.
QString defaultFolder(const QString& program);
// Stops writing (the handler before start() comes back).
void stop();
// The file being written, empty when none.
QString currentFile();

}  // namespace spoolmar::eventlog
