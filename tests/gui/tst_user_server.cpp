// The server that hands the logged-in user to the editors: loopback only, the message
// to every client at each new connection, nothing read.
#include <QHostAddress>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QtTest>

#include "core/settings/UserMessage.h"
#include "helpers/GuiTestSupport.h"
#include "shipment_editor/mainwindow/UserDataServer.h"

using namespace GuiTestSupport;

class TestUserServer : public QObject {
    Q_OBJECT

    static std::unique_ptr<QTcpSocket> connectTo(quint16 port)
    {
        auto s = std::make_unique<QTcpSocket>();
        s->connectToHost(QHostAddress::LocalHost, port);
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

        auto first = connectTo(port);
        QTRY_COMPARE(first->bytesAvailable(), qint64(expected.size()));
        QCOMPARE(first->readAll(), expected);

        // The second editor's connection sends the message to both.
        auto second = connectTo(port);
        QTRY_COMPARE(second->bytesAvailable(), qint64(expected.size()));
        QTRY_COMPARE(first->bytesAvailable(), qint64(expected.size()));
        QCOMPARE(second->readAll(), expected);
        QCOMPARE(first->readAll(), expected);

        // Whatever a client sends is ignored; a client that leaves is dropped.
        first->write("hello");
        first->disconnectFromHost();
        QTRY_COMPARE(server.clientCount(), 1);
        auto third = connectTo(port);
        QTRY_COMPARE(third->bytesAvailable(), qint64(expected.size()));
        QTRY_COMPARE(second->bytesAvailable(), qint64(expected.size()));

        // Stopping drops the connections and refuses new ones.
        server.stop();
        QVERIFY(!server.isListening());
        QTRY_COMPARE(second->state(), QAbstractSocket::UnconnectedState);
        auto late = connectTo(port);
        QTRY_COMPARE(late->state(), QAbstractSocket::UnconnectedState);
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

    void portTakenIsReported()
    {
        UserDataServer a, b;
        a.setPort(0);
        QVERIFY(a.start());
        b.setPort(a.serverPort());
        QVERIFY(!b.start());
    }
};

QTEST_MAIN(TestUserServer)
#include "tst_user_server.moc"
