// The server that hands the logged-in user to the editors: loopback only, the message
// to every admitted editor whenever one presents its secret, nobody else answered.
#include <QHostAddress>
#include <QDir>
#include <QElapsedTimer>
#include <QNetworkInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QtTest>

#include <unistd.h>

#include "core/settings/UserMessage.h"
#include "helpers/GuiTestSupport.h"
#include "shipment_editor/mainwindow/UserDataServer.h"

using namespace GuiTestSupport;

class TestUserServer : public QObject {
    Q_OBJECT

    static std::unique_ptr<QTcpSocket> connectTo(quint16 port, const QByteArray& secret = {})
    {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QHostAddress::LocalHost, port);
        if (!secret.isNull())
            s->write(secret + '\n');
        return s;
    }

private slots:
    void initTestCase() { initGuiTests(); }

    void inactiveUntilStarted()
    {
        UserDataServer server;
        QCOMPARE(server.port(), quint16(4075));
        QVERIFY(!server.isListening());
        QCOMPARE(server.serverPort(), quint16(0));
    }

    void everyClientGetsTheMessageAtEachConnection()
    {
        const Usuario ana = makeUser("ana", "pw", "Ana Maria", "pt_BR", "/data/ship files/", true, false, true);
        const QByteArray expected = "ana Ana%Maria pt_BR 1 0 1 /data/ship%files/";

        UserDataServer server;
        server.setPort(0);
        server.setMessageSource([&] { return buildUserMessage(ana); });
        QVERIFY(server.start());
        QVERIFY(server.start());  // a second start keeps the same listening server
        const quint16 port = server.serverPort();
        QVERIFY(port != 0);

        auto first = connectTo(port, server.issueSecret());
        QTRY_COMPARE(first->bytesAvailable(), qint64(expected.size()));
        QCOMPARE(first->readAll(), expected);

        // The second editor's connection sends the message to both.
        auto second = connectTo(port, server.issueSecret());
        QTRY_COMPARE(second->bytesAvailable(), qint64(expected.size()));
        QTRY_COMPARE(first->bytesAvailable(), qint64(expected.size()));
        QCOMPARE(second->readAll(), expected);
        QCOMPARE(first->readAll(), expected);

        // Whatever a client sends is ignored; a client that leaves is dropped.
        first->write("hello");
        first->disconnectFromHost();
        QTRY_COMPARE(server.clientCount(), 1);
        auto third = connectTo(port, server.issueSecret());
        QTRY_COMPARE(third->bytesAvailable(), qint64(expected.size()));
        QTRY_COMPARE(second->bytesAvailable(), qint64(expected.size()));

        // Stopping drops the connections and refuses new ones.
        server.stop();
        QVERIFY(!server.isListening());
        QTRY_COMPARE(second->state(), QAbstractSocket::UnconnectedState);
        auto late = connectTo(port);
        QTRY_COMPARE(late->state(), QAbstractSocket::UnconnectedState);
    }

    // Only an editor that presents a secret of this server is answered: without one, with
    // another's, or with too long a line, the connection is dropped unanswered and the
    // admitted editors get nothing more.
    void clientsWithoutASecretAreDropped()
    {
        UserDataServer server, other;
        server.setPort(0);
        other.setPort(0);
        server.setMessageSource([] { return std::string("ana Ana en 1 1 1 /a/"); });
        QVERIFY(server.start() && other.start());
        auto admitted = connectTo(server.serverPort(), server.issueSecret());
        QTRY_VERIFY(admitted->bytesAvailable() > 0);
        admitted->readAll();

        const QByteArray refused[] = {QByteArray(""), other.issueSecret(), QByteArray("0123"),
                                      QByteArray(4096, 'x')};
        for (const QByteArray& secret : refused) {
            auto c = connectTo(server.serverPort(), secret);
            QTRY_COMPARE(c->state(), QAbstractSocket::UnconnectedState);
            QCOMPARE(c->bytesAvailable(), qint64(0));
        }
        QCOMPARE(server.clientCount(), 1);
        QCOMPARE(admitted->bytesAvailable(), qint64(0));
        // The hand-over names the port and the secret.
        const QByteArray secret = server.issueSecret();
        QCOMPARE(server.handOver(secret), QStringLiteral("%1 %2").arg(server.serverPort()).arg(QString(secret)));
    }

    // A secret answers once: one read from an editor's environment and presented again
    // gets nothing.
    void aSecretAnswersOnce()
    {
        UserDataServer server;
        server.setPort(0);
        server.setMessageSource([] { return std::string("ana Ana en 1 1 1 /a/"); });
        QVERIFY(server.start());
        const QByteArray secret = server.issueSecret();
        auto first = connectTo(server.serverPort(), secret);
        QTRY_VERIFY(first->bytesAvailable() > 0);
        auto again = connectTo(server.serverPort(), secret);
        QTRY_COMPARE(again->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(again->bytesAvailable(), qint64(0));
        QCOMPARE(server.clientCount(), 1);
    }

    // Connections that never present a secret are closed after a short time, and only a
    // few are held at once: open files do not pile up.
    void silentConnectionsAreBoundedAndClosed()
    {
        UserDataServer server;
        server.setPort(0);
        server.setMessageSource([] { return std::string("ana Ana en 1 1 1 /a/"); });
        QVERIFY(server.start());
        std::vector<std::unique_ptr<QTcpSocket>> silent;
        for (int i = 0; i < 60; ++i)
            silent.push_back(connectTo(server.serverPort()));
        // The program holds no more than the bound at any moment (the rest are dropped).
        int most = 0;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 1000) {
            QTest::qWait(10);
            most = std::max(most, server.waitingCount());
        }
        QVERIFY2(most > 0 && most <= UserDataServer::kMaxWaiting, qPrintable(QString::number(most)));
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(silent.begin(), silent.end(),
                                             [](const auto& s) { return s->state() == QAbstractSocket::UnconnectedState; }),
                                 UserDataServer::kSecretWaitMs + 10000);
        QCOMPARE(server.waitingCount(), 0);
        // An editor is answered again once they are gone.
        auto editor = connectTo(server.serverPort(), server.issueSecret());
        QTRY_VERIFY(editor->bytesAvailable() > 0);
    }

    // Another operating-system user floods the port: each of its connections is dropped at
    // once, the program's open files stay few, and an editor is still answered at once.
    void anotherUsersFloodIsDroppedAtOnce()
    {
        if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
            QSKIP("needs root and setpriv to act as nobody");
        UserDataServer server;
        server.setPort(0);
        server.setMessageSource([] { return std::string("ana Ana en 1 1 1 /a/"); });
        QVERIFY(server.start());
        const auto openFiles = [] { return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size(); };
        const qsizetype before = openFiles();
        // 300 connections, held open by nobody for a few seconds, bounded in count and time;
        // the script counts how many were closed by the other end (read gives end of file).
        const QString script = QStringLiteral(
            "fds=(); for i in $(seq 300); do exec {fd}<>/dev/tcp/127.0.0.1/%1 || break; fds+=($fd); done; "
            "sleep 1; closed=0; for fd in \"${fds[@]}\"; do if read -t 0.05 -u $fd x; then :; else "
            "[ $? -le 128 ] && closed=$((closed+1)); fi; done; echo $closed; sleep 2")
                                   .arg(server.serverPort());
        QProcess flood;
        flood.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                                 QStringLiteral("--clear-groups"), QStringLiteral("bash"),
                                                 QStringLiteral("-c"), script});
        QVERIFY(flood.waitForStarted());
        QElapsedTimer t;
        t.start();
        qsizetype most = 0;
        std::unique_ptr<QTcpSocket> editor;
        qint64 asked = -1, answered = -1;
        while (flood.state() != QProcess::NotRunning && t.elapsed() < 8000) {
            QTest::qWait(20);
            most = std::max(most, openFiles());
            // The editor's own hand-over, in the middle of the flood.
            if (!editor && t.elapsed() > 300) {
                editor = connectTo(server.serverPort(), server.issueSecret());
                asked = t.elapsed();
            }
            if (editor && answered < 0 && editor->bytesAvailable() > 0)
                answered = t.elapsed();
        }
        // Finished already when the loop ended on it (waitForFinished then says false).
        QVERIFY(flood.state() == QProcess::NotRunning || flood.waitForFinished(10000));
        const int closed = flood.readAllStandardOutput().trimmed().toInt();
        QCOMPARE(closed, 300);
        QVERIFY2(most - before < 40, qPrintable(QStringLiteral("%1 -> %2").arg(before).arg(most)));
        QVERIFY(asked >= 0);
        QTRY_VERIFY(editor->bytesAvailable() > 0 || answered >= 0);
        // Not one of nobody's connections reached the program's main thread: the listener's
        // thread closed them all; only the editor's own came through.
        QCOMPARE(server.refusedCount(), 300);
        QCOMPARE(server.admittedCount(), 1);
    }

    void listensOnLoopbackOnly()
    {
        UserDataServer server;
        server.setPort(0);
        QVERIFY(server.start());
        const QList<QHostAddress> mine = QNetworkInterface::allAddresses();
        for (const QHostAddress& a : mine) {
            if (a.isLoopback() || a.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            QTcpSocket s;
            s.connectToHost(a, server.serverPort());
            QVERIFY2(!s.waitForConnected(2000), qPrintable(a.toString()));
        }
    }

    // A second instance finds the port taken and listens on another: its editors are
    // told which.
    void portTakenFallsBackToAnother()
    {
        UserDataServer a, b;
        a.setPort(0);
        QVERIFY(a.start());
        b.setPort(a.serverPort());
        QVERIFY(b.start());
        QVERIFY(b.serverPort() != 0 && b.serverPort() != a.serverPort());
    }
};

QTEST_MAIN(TestUserServer)
#include "tst_user_server.moc"
