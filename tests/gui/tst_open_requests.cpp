// The hand-over of files from a second start of a program to the copy that runs.
#include <QDir>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <thread>

#include "desktop/OpenRequestChannel.h"

using spoolmar::OpenRequestServer;

class TestOpenRequests : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString socketPath() const { return spoolmar::openRequestSocketPath(QStringLiteral("Spoolmar"), dir.path()); }

    // Sends from another thread, as a second process would, while this one serves.
    bool sendWhileServing(const QStringList& files)
    {
        std::atomic<bool> done{false};
        bool sent = false;
        std::thread client([&] {
            sent = spoolmar::sendOpenRequest(socketPath(), files);
            done = true;
        });
        // The client gives up by itself after its waits; serve until then.
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        client.join();
        return sent;
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void filesArriveInOrderAsFullPaths()
    {
        OpenRequestServer server;
        QVERIFY(server.listen(socketPath()));
        QSignalSpy spy(&server, &OpenRequestServer::filesRequested);
        QDir::setCurrent(dir.path());
        const QStringList files = {QStringLiteral("/data/Ship One/a.vdf"), QStringLiteral("relative/b.vdf"),
                                   QStringLiteral("/data/navio-ç.vdn")};
        QVERIFY(sendWhileServing(files));
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toStringList(),
                 QStringList({"/data/Ship One/a.vdf", dir.filePath("relative/b.vdf"), "/data/navio-ç.vdn"}));

        // A start without files only brings the running copy forward.
        QVERIFY(sendWhileServing({}));
        QCOMPARE(spy.count(), 2);
        QVERIFY(spy.at(1).at(0).toStringList().isEmpty());
    }

    void nobodyListening()
    {
        QVERIFY(!spoolmar::sendOpenRequest(dir.filePath("nobody.socket"), {QStringLiteral("/x.vdf")}));
    }

    // A socket file left by a copy that crashed does not keep the next one from listening.
    void leftoverSocketFileIsReplaced()
    {
        QFile stale(socketPath());
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        OpenRequestServer server;
        QVERIFY(server.listen(socketPath()));
        QSignalSpy spy(&server, &OpenRequestServer::filesRequested);
        QVERIFY(sendWhileServing({QStringLiteral("/a.vdf")}));
        QCOMPARE(spy.count(), 1);
    }

    // Garbage without an end is dropped once it is too long, and the server goes on.
    void oversizedRequestIsDropped()
    {
        OpenRequestServer server;
        QVERIFY(server.listen(socketPath()));
        QSignalSpy spy(&server, &OpenRequestServer::filesRequested);
        QLocalSocket raw;
        raw.connectToServer(socketPath());
        QVERIFY(raw.waitForConnected(5000));
        const QByteArray chunk(64 * 1024, 'x');
        for (int i = 0; i < 20 && raw.state() == QLocalSocket::ConnectedState; ++i) {
            raw.write(chunk);
            raw.flush();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        QTRY_COMPARE_WITH_TIMEOUT(raw.state(), QLocalSocket::UnconnectedState, 30000);
        QCOMPARE(spy.count(), 0);
        QVERIFY(sendWhileServing({QStringLiteral("/after.vdf")}));
        QCOMPARE(spy.count(), 1);
    }
};

QTEST_MAIN(TestOpenRequests)
#include "tst_open_requests.moc"
