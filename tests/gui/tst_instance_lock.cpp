#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "qtadapter/InstanceLock.h"

// A second process for the tests: takes the named lock in the folder, says "locked", then
// either dies at once without releasing it ("die") or holds it until its input closes.
static int holdLock(const char* name, const char* folder, bool die)
{
    InstanceLock lock(QString::fromUtf8(name), QString::fromUtf8(folder));
    if (!lock.tryAcquire()) {
        std::puts("busy");
        return 3;
    }
    std::puts("locked");
    std::fflush(stdout);
    if (die)
        std::_Exit(0);  // as a crash: nothing is cleaned up
    while (std::getchar() != EOF) {
    }
    return 0;
}

class TestInstanceLock : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;

    QString folder() const { return dir.path(); }

    // Starts a holder; returns once it reported, with what it said.
    QString startHolder(QProcess& p, const QString& name, bool die)
    {
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--hold"), name, folder(), die ? QStringLiteral("die") : QStringLiteral("hold")});
        if (!p.waitForStarted(30000) || !p.waitForReadyRead(30000))
            return {};
        return QString::fromUtf8(p.readLine()).trimmed();
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void sameProcessHoldsItOnce()
    {
        InstanceLock a(QStringLiteral("Spoolmar"), folder());
        InstanceLock b(QStringLiteral("Spoolmar"), folder());
        QVERIFY(!InstanceLock::exists(QStringLiteral("Spoolmar"), folder()));
        QVERIFY(a.tryAcquire());
        QVERIFY(a.isHeld());
        QVERIFY(a.tryAcquire());  // taking it again is harmless
        QVERIFY(!b.tryAcquire());
        QVERIFY(InstanceLock::exists(QStringLiteral("Spoolmar"), folder()));
        // The other program's lock is a different name.
        QVERIFY(!InstanceLock::exists(QStringLiteral("ENavio"), folder()));
        a.release();
        QVERIFY(!a.isHeld());
        QVERIFY(!InstanceLock::exists(QStringLiteral("Spoolmar"), folder()));
        QVERIFY(b.tryAcquire());
        b.release();
        a.release();  // not held: nothing happens
    }

    void liveProcessKeepsItUntilItEnds()
    {
        QProcess holder;
        QCOMPARE(startHolder(holder, QStringLiteral("ENavio"), false), QStringLiteral("locked"));
        QVERIFY(InstanceLock::exists(QStringLiteral("ENavio"), folder()));
        InstanceLock mine(QStringLiteral("ENavio"), folder());
        QVERIFY(!mine.tryAcquire());
        // Asking must not disturb the holder's lock.
        QVERIFY(InstanceLock::exists(QStringLiteral("ENavio"), folder()));
        QVERIFY(QFile::exists(InstanceLock::lockFilePath(QStringLiteral("ENavio"), folder())));

        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(30000));
        QCOMPARE(holder.exitCode(), 0);
        QVERIFY(!InstanceLock::exists(QStringLiteral("ENavio"), folder()));
        QVERIFY(mine.tryAcquire());
    }

    void crashedProcessDoesNotLeaveItStuck()
    {
        QProcess holder;
        QCOMPARE(startHolder(holder, QStringLiteral("Spoolmar"), true), QStringLiteral("locked"));
        QVERIFY(holder.waitForFinished(30000));
        const QString path = InstanceLock::lockFilePath(QStringLiteral("Spoolmar"), folder());
        QVERIFY(QFile::exists(path));  // left behind
        QVERIFY(!InstanceLock::exists(QStringLiteral("Spoolmar"), folder()));
        InstanceLock mine(QStringLiteral("Spoolmar"), folder());
        QVERIFY(mine.tryAcquire());
    }

    // Without a session runtime folder, sessions on other displays each have their own
    // instance: a copy on display :8 is not held off by the one on :7.
    void withoutRuntimeFolderTheDisplayTellsSessionsApart()
    {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray display = qgetenv("DISPLAY");
        const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
        qunsetenv("XDG_RUNTIME_DIR");
        qunsetenv("WAYLAND_DISPLAY");
        const QString name = QStringLiteral("Probe%1").arg(QCoreApplication::applicationPid());

        QProcess onSeven;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":7"));
        onSeven.setProcessEnvironment(env);
        onSeven.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold"), name, QString(), QStringLiteral("hold")});
        QVERIFY(onSeven.waitForStarted(30000) && onSeven.waitForReadyRead(30000));
        QCOMPARE(QString::fromUtf8(onSeven.readLine()).trimmed(), QStringLiteral("locked"));

        qputenv("DISPLAY", ":8");
        const QString folderEight = InstanceLock::lockFolder();
        {
            InstanceLock mine(name);
            QVERIFY(mine.tryAcquire());
        }
        qputenv("DISPLAY", ":7");
        QVERIFY(InstanceLock::lockFolder() != folderEight);
        {
            InstanceLock mine(name);
            QVERIFY(!mine.tryAcquire());
        }
        onSeven.closeWriteChannel();
        QVERIFY(onSeven.waitForFinished(30000));

        // A session runtime folder is the session's own: used as it is.
        qputenv("XDG_RUNTIME_DIR", folder().toLocal8Bit());
        QCOMPARE(InstanceLock::lockFolder(), folder());

        auto restore = [](const char* var, const QByteArray& v) {
            if (v.isNull())
                qunsetenv(var);
            else
                qputenv(var, v);
        };
        restore("XDG_RUNTIME_DIR", runtime);
        restore("DISPLAY", display);
        restore("WAYLAND_DISPLAY", wayland);
    }

    // With no session runtime folder and a temporary folder shared by every account,
    // another user (nobody) makes the folders first: they are never used.
    void foldersOfAnotherUserAreNeverUsed()
    {
        if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("needs root and setpriv to act as nobody");
        QTemporaryDir shared;
        QVERIFY(::chmod(QFile::encodeName(shared.path()).constData(), 01777) == 0);
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray display = qgetenv("DISPLAY");
        const QByteArray tmpdir = qgetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("DISPLAY", ":43");
        qputenv("TMPDIR", shared.path().toLocal8Bit());
        // What nobody makes first: Qt's own runtime folder, the session folders, and a link.
        const QString script = QStringLiteral(
            "cd '%1' && umask 0 && mkdir runtime-root session-_43 session-_43-0 && ln -s session-_43 session-_43-0-2")
                                   .arg(shared.path());
        QCOMPARE(QProcess::execute(QStringLiteral("setpriv"), {QStringLiteral("--reuid=nobody"),
                                                               QStringLiteral("--regid=nogroup"),
                                                               QStringLiteral("--clear-groups"), QStringLiteral("sh"),
                                                               QStringLiteral("-c"), script}),
                 0);
        const QString dir = InstanceLock::lockFolder();
        struct stat st {};
        QVERIFY(::lstat(QFile::encodeName(dir).constData(), &st) == 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(st.st_uid, ::geteuid());
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
        for (const char* theirs : {"session-_43", "session-_43-0", "session-_43-0-2", "runtime-root"})
            QVERIFY2(!dir.startsWith(shared.path() + QLatin1Char('/') + QLatin1String(theirs) + QLatin1Char('/'))
                         && dir != shared.path() + QLatin1Char('/') + QLatin1String(theirs),
                     qPrintable(dir));
        // The same folder again, and a lock can be taken in it.
        QCOMPARE(InstanceLock::lockFolder(), dir);
        {
            InstanceLock mine(QStringLiteral("Probe"));
            QVERIFY(mine.tryAcquire());
            QVERIFY(mine.fileName().startsWith(dir));
        }
        auto restore = [](const char* var, const QByteArray& v) {
            if (v.isNull())
                qunsetenv(var);
            else
                qputenv(var, v);
        };
        restore("XDG_RUNTIME_DIR", runtime);
        restore("DISPLAY", display);
        restore("TMPDIR", tmpdir);
    }

    void defaultFolderIsUsable()
    {
        QVERIFY(!InstanceLock::lockFolder().isEmpty());
        QVERIFY(InstanceLock::lockFilePath(QStringLiteral("ENavio")).endsWith(QStringLiteral("/ENavio.lock")));
    }
};

int main(int argc, char** argv)
{
    if (argc >= 5 && std::strcmp(argv[1], "--hold") == 0)
        return holdLock(argv[2], argv[3], std::strcmp(argv[4], "die") == 0);
    QCoreApplication app(argc, argv);
    TestInstanceLock t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_instance_lock.moc"
