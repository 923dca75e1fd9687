// The server that hands the logged-in user to the editors: loopback only, the message
// to every admitted editor whenever one presents its secret, nobody else answered.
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
