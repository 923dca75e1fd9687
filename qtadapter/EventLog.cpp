/*
 * Copies Qt's log messages into a rotating log file for each program, while still passing them to
 * the handler that was installed before. start stores the path, size limit and number of kept
 * files in one process-wide State and installs handler once. handler calls write, which formats
 * the line and appends it under the mutex, then forwards the message to the previous handler,
 * except the program's own info and debug messages. stop puts the previous handler back. The mutex
 * guards every State field, because messages may come from any thread.
 */
#include "qtadapter/EventLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "core/support/UserFolders.h"

Q_LOGGING_CATEGORY(logStartup, "spoolmar.startup")
Q_LOGGING_CATEGORY(logLogin, "spoolmar.login")
Q_LOGGING_CATEGORY(logFiles, "spoolmar.files")
Q_LOGGING_CATEGORY(logLocks, "spoolmar.locks")
Q_LOGGING_CATEGORY(logErrors, "spoolmar.errors")

namespace spoolmar::eventlog {

namespace {

// This is a single instance shared by all threads. Each field is read or changed only with mutex
// held.
struct State {
    QMutex mutex;
    QString path;
    qint64 maxBytes = 0;
    int keep = 0;
    QtMessageHandler previous = nullptr;
    bool active = false;
};

State& state()
{
    static State s;
    return s;
}

const char* levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return "debug";
    case QtInfoMsg: return "info";
    case QtWarningMsg: return "warning";
    case QtCriticalMsg: return "critical";
    case QtFatalMsg: return "fatal";
    }
    // This covers values that the switch does not name.
    return "info";
}

// NAME.log -> NAME.log.1 -> ... -> NAME.log.KEEP (dropped).
void rotate(const State& s)
{
    // With keep 5, .5 is removed, then .4 becomes .5 and so on down to .1 becoming .2, and last
    // the log becomes .1. Going from the top down means no file is renamed onto one that still
    // exists. The next open creates a fresh log.
    QFile::remove(s.path + QLatin1Char('.') + QString::number(s.keep));
    for (int i = s.keep - 1; i >= 1; --i)
        QFile::rename(s.path + QLatin1Char('.') + QString::number(i), s.path + QLatin1Char('.') + QString::number(i + 1));
    QFile::rename(s.path, s.path + QStringLiteral(".1"));
}

void write(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    State& s = state();
    // Qt's own chatter below a warning is for developers, not for the log.
    const QByteArray category = context.category ? QByteArray(context.category) : QByteArray("default");
    // Messages from categories outside "spoolmar." are kept only at warning, critical or fatal.
    if (!category.startsWith("spoolmar.") && type != QtWarningMsg && type != QtCriticalMsg && type != QtFatalMsg)
        return;
    // The line is built before the lock is taken, which keeps the time under the lock short.
    QByteArray line = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8();
    line += ' ' + QCoreApplication::applicationName().toUtf8() + '[' +
            QByteArray::number(QCoreApplication::applicationPid()) + "] " + levelName(type) + ' ' + category + ": ";
    QString oneLine = text;
    // A message of several lines stays one log line, with its lines separated by " | ".
    oneLine.replace(QLatin1Char('\n'), QStringLiteral(" | "));
    line += oneLine.toUtf8() + '\n';

    QMutexLocker lock(&s.mutex);
    // This is checked under the lock, because stop may have run since the message was sent.
    if (!s.active)
        return;
    // A missing file has size 0. Rotation happens before the line would push the file past
    // maxBytes.
    if (QFileInfo(s.path).size() + line.size() > s.maxBytes)
        rotate(s);
    // Appends of whole lines: two programs writing one log interleave lines, not bytes.
    // Never through a link (a log must not write into somebody's file), and readable by
    // this user alone: it names logins and files.
    const int fd = ::open(QFile::encodeName(s.path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    // If the file cannot be opened, the line is dropped without notice.
    if (fd < 0)
        return;
    qsizetype done = 0;
    while (done < line.size()) {
        // Partial writes go on from where they stopped, and EINTR is retried. Any other failure,
        // or a write of 0 bytes, gives up the rest of the line.
        const ssize_t n = ::write(fd, line.constData() + done, static_cast<size_t>(line.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
}

void handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    write(type, context, text);
    QtMessageHandler previous = state().previous;
    // Our own info lines are for the log only; the terminal keeps what it always showed.
    const bool ours = context.category && QByteArray(context.category).startsWith("spoolmar.");
    // The program's warnings and errors still reach the previous handler.
    if (ours && (type == QtInfoMsg || type == QtDebugMsg))
        return;
    if (previous)
        previous(type, context, text);
}

}  // namespace

QString defaultFolder(const QString& program)
{
    const QString base = QString::fromStdString(spoolmar::xdgFolder("XDG_STATE_HOME", ".local/state"));
    return base + QStringLiteral("/Corvane/") + program + QStringLiteral("/logs");
}

bool start(const QString& folder, const QString& name, qint64 maxBytes, int keep)
{
    if (!QDir().mkpath(folder))
        return false;
    State& s = state();
    {
        QMutexLocker lock(&s.mutex);
        s.path = QDir(folder).filePath(name + QStringLiteral(".log"));
        s.maxBytes = maxBytes;
        // A keep below 1 is treated as 1, so rotation always has a ".1" to move the log to.
        s.keep = keep < 1 ? 1 : keep;
        // The handler is installed only once. A second start only changes the path and limits, so
        // previous never becomes handler itself, which would forward every message to itself.
        if (!s.active) {
            s.active = true;
            s.previous = qInstallMessageHandler(handler);
        }
    }
    // Info lines of our categories are written; Qt's default would hide them.
    QLoggingCategory::setFilterRules(QStringLiteral("spoolmar.*.info=true\nspoolmar.*.debug=false"));
    return true;
}

void stop()
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    if (!s.active)
        return;
    // Clearing active first makes any write already waiting for the lock return without writing.
    s.active = false;
    qInstallMessageHandler(s.previous);
    s.previous = nullptr;
}

QString currentFile()
{
    State& s = state();
    QMutexLocker lock(&s.mutex);
    // The path is empty when not active, even though path still holds the last value.
    return s.active ? s.path : QString();
}

}  // namespace spoolmar::eventlog
