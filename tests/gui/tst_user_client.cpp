// The editors' side of the user hand-over: the user from the shipment editor's server,
// again when another editor connects, only from the instance that started the editor,
// and a clear failure when nobody listens.
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>
#include <cstdio>
#include <cstring>

#include "core/settings/UserMessage.h"
#include "desktop/UserDataClient.h"
#include "helpers/GuiTestSupport.h"
#include "shipment_editor/mainwindow/UserDataServer.h"

using namespace GuiTestSupport;
using spoolmar::UserDataClient;

class TestUserClient : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { initGuiTests(); }

    void takesTheUserFromTheServer()
    {
        Usuario sent = makeUser("ana", "pw", "Ana Maria", "pt_BR", "/data/ship files/", true, true, false);
        UserDataServer server;
        server.setPort(0);
        server.setMessageSource([&] { return buildUserMessage(sent); });
        QVERIFY(server.start());

        UserDataClient first;
        QCOMPARE(first.port(), quint16(4075));
        first.setPort(server.serverPort());
        first.setSecret(server.issueSecret());
        QSignalSpy received(&first, &UserDataClient::userReceived);
        first.connectToServer();
        QTRY_COMPARE(received.count(), 1);
        QVERIFY(first.user().has_value());
        QCOMPARE(first.user()->getLogin(), std::string("ana"));
        QCOMPARE(first.user()->getNomeCompleto(), std::string("Ana Maria"));
        QCOMPARE(first.user()->getIdioma(), std::string("pt_BR"));
        QCOMPARE(first.user()->getUltimaPasta(), std::string("/data/ship files/"));
        QVERIFY(first.user()->permissoes[0] && first.user()->permissoes[1] && !first.user()->permissoes[2]);

        // The user switched language meanwhile; a second editor's connection brings the
        // message to the first one again.
        sent.setIdioma("en");
        UserDataClient second;
        second.setPort(server.serverPort());
        second.setSecret(server.issueSecret());
        second.connectToServer();
        QTRY_VERIFY(second.user().has_value());
        QTRY_COMPARE(received.count(), 2);
        QCOMPARE(first.user()->getIdioma(), std::string("en"));
    }

    // Two instances of the shipment editor with different users: an editor process
    // takes its user from the one that started it (whose port and secret it was handed)
    // and from no other, whichever it reaches.
    void onlyTheStartingInstanceHandsOverItsUser()
    {
        const Usuario planner = makeUser("planner", "pw", "Paula", "en", "/p/", false, true, false);
        const Usuario admin = makeUser("admin", "pw", "Ada", "en", "/a/", true, true, true);
        UserDataServer first, second;
        for (auto* s : {&first, &second})
            s->setPort(0);
        first.setMessageSource([&] { return buildUserMessage(planner); });
        second.setMessageSource([&] { return buildUserMessage(admin); });
        QVERIFY(first.start() && second.start());
        const QByteArray firstSecret = first.issueSecret();
        const QByteArray secondSecret = second.issueSecret();

        auto runEditor = [](const QString& handOver) {
            QProcess editor;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            if (handOver.isNull())
                env.remove(QStringLiteral("SPOOLMAR_USER_HANDOVER"));
            else
                env.insert(QStringLiteral("SPOOLMAR_USER_HANDOVER"), handOver);
            editor.setProcessEnvironment(env);
            editor.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--take-user")});
            if (!editor.waitForStarted(30000))
                return QString("not started");
            // The servers answer from this event loop while the editor runs.
            for (int i = 0; i < 600 && editor.state() != QProcess::NotRunning; ++i)
                QTest::qWait(100);
            return QString::fromUtf8(editor.readAllStandardOutput()).trimmed();
        };
        const struct {
            QString handOver;
            QString taken;
        } cases[] = {
            {first.handOver(firstSecret), "planner 0 1 0"},
            {second.handOver(secondSecret), "admin 1 1 1"},
            // Another instance's secret, or a guessed one, gets nothing.
            {QStringLiteral("%1 %2").arg(second.serverPort()).arg(QString::fromLatin1(firstSecret)), "failed"},
            {QStringLiteral("%1 0123456789abcdef").arg(first.serverPort()), "failed"},
        };
        for (const auto& c : cases)
            QCOMPARE(runEditor(c.handOver), c.taken);
        // Admitted editors only: the refused ones are not kept.
        QTRY_COMPARE(first.clientCount(), 0);
    }

    // The editor wipes its secret from its environment as soon as it has read it, and the
    // same secret presented again (as one read from there would be) gets nothing.
    void aSecretIsUsedOnceAndLeavesNoTrace()
    {
        UserDataServer server;
        server.setPort(0);
        const Usuario planner = makeUser("planner", "pw", "Paula", "en", "/p/", false, true, false);
        server.setMessageSource([&] { return buildUserMessage(planner); });
        QVERIFY(server.start());
        const QByteArray secret = server.issueSecret();
        auto run = [&] {
            QProcess editor;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("SPOOLMAR_USER_HANDOVER"), server.handOver(secret));
            editor.setProcessEnvironment(env);
            editor.start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--take-user"), QStringLiteral("--environ"), QString::fromLatin1(secret)});
            if (!editor.waitForStarted(30000))
                return QString("not started");
            for (int i = 0; i < 600 && editor.state() != QProcess::NotRunning; ++i)
                QTest::qWait(100);
            return QString::fromUtf8(editor.readAllStandardOutput()).trimmed();
        };
        QCOMPARE(run(), QStringLiteral("planner 0 1 0 gone"));
        QCOMPARE(run(), QStringLiteral("failed"));
    }

    // A line whose fields were shifted by a login with blanks is not taken as a user.
    void shiftedFieldsAreNotTaken()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        connect(&server, &QTcpServer::newConnection, &server, [&] {
            while (QTcpSocket* s = server.nextPendingConnection())
                s->write("mal Mal en 1 1 1 Mal pt_BR 0 0 0 /m/");
        });
        UserDataClient client;
        client.setPort(server.serverPort());
        QSignalSpy failed(&client, &UserDataClient::connectionFailed);
        client.connectToServer();
        QTRY_COMPARE(failed.count(), 1);
        QVERIFY(!client.user().has_value());
        QCOMPARE(failed.at(0).at(0).toString(), QStringLiteral("the user data could not be read (a login with a blank?)."));
    }

    void nobodyListening()
    {
        // A port that was free a moment ago: nobody answers there.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();

        UserDataClient client;
        client.setPort(port);
        QSignalSpy failed(&client, &UserDataClient::connectionFailed);
        client.connectToServer();
        QTRY_COMPARE(failed.count(), 1);
        QVERIFY(!failed.at(0).at(0).toString().isEmpty());
        QVERIFY(!client.user().has_value());
    }
};

// An editor for the tests: takes the user as handed over in its environment and prints
// its login and rights, or "failed".
static int takeUser(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    UserDataClient client;
    QObject::connect(&client, &UserDataClient::userReceived, &app, [&] {
        const Usuario& u = *client.user();
        std::printf("%s %d %d %d", u.getLogin().c_str(), u.permissoes[0], u.permissoes[1], u.permissoes[2]);
        // Asked for: whether the secret can still be read from outside, in /proc/PID/environ.
        if (argc >= 3 && std::strcmp(argv[2], "--environ") == 0) {
            QFile env(QStringLiteral("/proc/self/environ"));
            const QByteArray all = env.open(QIODevice::ReadOnly) ? env.readAll() : QByteArray();
            const QByteArray secret = QByteArray(argv[3]);
            std::printf(" %s", all.contains(secret) ? "readable" : "gone");
        }
        std::printf("\n");
        app.exit(0);
    });
    QObject::connect(&client, &UserDataClient::connectionFailed, &app, [&] {
        std::printf("failed\n");
        app.exit(2);
    });
    client.connectToServer();
    return app.exec();
}

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--take-user") == 0)
        return takeUser(argc, argv);
    QApplication app(argc, argv);
    TestUserClient t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_user_client.moc"
