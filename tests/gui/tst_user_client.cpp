// The editors' side of the user hand-over: the user from the shipment editor's server,
// again when another editor connects, and a clear failure when nobody listens.
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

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
        second.connectToServer();
        QTRY_VERIFY(second.user().has_value());
        QTRY_COMPARE(received.count(), 2);
        QCOMPARE(first.user()->getIdioma(), std::string("en"));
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

QTEST_MAIN(TestUserClient)
#include "tst_user_client.moc"
