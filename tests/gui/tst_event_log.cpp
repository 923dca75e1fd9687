#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "core/support/Reporter.h"
#include "qtadapter/EventLog.h"
#include "qtadapter/MessageBoxReporter.h"

namespace eventlog = spoolmar::eventlog;

class TestEventLog : public QObject {
    Q_OBJECT

    static QString read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    void cleanup() { eventlog::stop(); }

    // One line per event, with its subject; the folder is made when missing.
    void writesOneLinePerEvent()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("logs/shipment"));
        QVERIFY(eventlog::start(folder, QStringLiteral("Spoolmar")));
        qCInfo(logLogin) << "user planner logged in";
        qCWarning(logFiles).noquote() << "could not open /tmp/a.vdf\nsecond line";
        qCDebug(logFiles) << "not for the log";
        const QString text = read(folder + QStringLiteral("/Spoolmar.log"));
        const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].contains(QStringLiteral("info spoolmar.login: user planner logged in")), qPrintable(lines[0]));
        // A message of several lines stays one line of the log.
        QVERIFY2(lines[1].contains(QStringLiteral("warning spoolmar.files: could not open /tmp/a.vdf | second line")),
                 qPrintable(lines[1]));
        QCOMPARE(eventlog::currentFile(), folder + QStringLiteral("/Spoolmar.log"));
    }

    // Past its size the log moves to .1, the older ones up, the oldest goes.
    void rotatesAndKeepsAFewOldLogs()
    {
        QTemporaryDir dir;
        QVERIFY(eventlog::start(dir.path(), QStringLiteral("Hullform"), 400, 2));
        for (int i = 0; i < 40; ++i)
            qCInfo(logFiles) << "event" << i;
        const QDir d(dir.path());
        QCOMPARE(d.entryList(QDir::Files, QDir::Name),
                 (QStringList{QStringLiteral("Hullform.log"), QStringLiteral("Hullform.log.1"),
                              QStringLiteral("Hullform.log.2")}));
        for (const QString& name : d.entryList(QDir::Files))
            QVERIFY(QFileInfo(d.filePath(name)).size() <= 400);
        // The last event is in the current log, the first long gone.
        QVERIFY(read(d.filePath(QStringLiteral("Hullform.log"))).contains(QStringLiteral("event 39")));
        QVERIFY(!read(d.filePath(QStringLiteral("Hullform.log.2"))).contains(QStringLiteral("event 0\n")));
    }

    // Every error shown to the user is logged with its message id.
    void errorsShownAreLogged()
    {
        QTemporaryDir dir;
        QVERIFY(eventlog::start(dir.path(), QStringLiteral("Spoolmar")));
        MessageBoxReporter boxes;
        setReporter(&boxes);
        QTimer::singleShot(0, [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w))
                    box->accept();
        });
        reportMessage("Could not save the file!", MsgIcon::Error);
        setReporter(nullptr);
        QVERIFY(read(dir.filePath(QStringLiteral("Spoolmar.log")))
                    .contains(QStringLiteral("warning spoolmar.errors: Could not save the file!")));
    }

    // The log is this user's alone and never written through a link (into somebody's
    // file); it lives in the user's state folder.
    void privateAndNeverThroughALink()
    {
        QTemporaryDir dir;
        const QString victim = dir.filePath(QStringLiteral("victim.txt"));
        QFile v(victim);
        QVERIFY(v.open(QIODevice::WriteOnly));
        v.write("untouched\n");
        v.close();
        const QString folder = dir.filePath(QStringLiteral("logs"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::link(victim, folder + QStringLiteral("/Spoolmar.log")));
        QVERIFY(eventlog::start(folder, QStringLiteral("Spoolmar")));
        for (int i = 0; i < 3; ++i)
            qCInfo(logLogin) << "login refused for admin";
        QCOMPARE(read(victim), QStringLiteral("untouched\n"));

        QFile::remove(folder + QStringLiteral("/Spoolmar.log"));
        qCInfo(logLogin) << "login refused for admin";
        const QFileInfo log(folder + QStringLiteral("/Spoolmar.log"));
        QVERIFY(log.exists() && !log.isSymLink());
        QCOMPARE(log.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                      QFileDevice::WriteOther),
                 QFileDevice::Permissions());

        const QByteArray state = qgetenv("XDG_STATE_HOME");
        qputenv("XDG_STATE_HOME", "/srv/state");
        QCOMPARE(eventlog::defaultFolder(QStringLiteral("Hullform")), QStringLiteral("/srv/state/Corvane/Hullform/logs"));
        qputenv("XDG_STATE_HOME", "relative");  // not absolute: ignored, as the rules say
        QCOMPARE(eventlog::defaultFolder(QStringLiteral("Hullform")),
                 QDir::homePath() + QStringLiteral("/.local/state/Corvane/Hullform/logs"));
        if (state.isNull())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", state);
    }

    // A folder that cannot be made: no log, and the program goes on.
    void noFolderNoLog()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("plain")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!eventlog::start(dir.filePath(QStringLiteral("plain/logs")), QStringLiteral("Spoolmar")));
        QVERIFY(eventlog::currentFile().isEmpty());
        qCInfo(logStartup) << "nowhere to go";
    }
};

QTEST_MAIN(TestEventLog)
#include "tst_event_log.moc"
