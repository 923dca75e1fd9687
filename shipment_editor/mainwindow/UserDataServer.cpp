#include "shipment_editor/mainwindow/UserDataServer.h"

#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>

#include <unistd.h>

#include "shipment_editor/mainwindow/PeerCheckedListener.h"

UserDataServer::UserDataServer(QObject* parent) : QObject(parent)
{
    listenerThread_.setObjectName(QStringLiteral("user data listener"));
    listener_ = new PeerCheckedListener;
    listener_->moveToThread(&listenerThread_);
    connect(listener_, &PeerCheckedListener::admitted, this, &UserDataServer::onAdmitted, Qt::QueuedConnection);
    listenerThread_.start();
}

UserDataServer::~UserDataServer()
{
    stop();
    listenerThread_.quit();
    listenerThread_.wait();
    delete listener_;  // its thread has ended: nothing of it runs any more
}

quint16 UserDataServer::serverPort() const { return listenPort_; }

int UserDataServer::refusedCount() const { return listener_->refusedCount(); }

bool UserDataServer::start()
{
    if (isListening())
        return true;
    const quint16 wanted = port_;
    quint16 got = 0;
    // The listener's socket belongs to its thread: listen there, and wait for the answer.
    QMetaObject::invokeMethod(
        listener_,
        [this, wanted, &got] {
            // Loopback only: the user's name and permissions are nobody else's business.
            if (listener_->listen(QHostAddress::LocalHost, wanted)
                || (wanted != 0 && listener_->listen(QHostAddress::LocalHost, 0)))
                got = listener_->serverPort();
        },
        Qt::BlockingQueuedConnection);
    listenPort_ = got;
    return got != 0;
}

QByteArray UserDataServer::issueSecret()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QByteArray secret;
    for (quint32 w : words)
        secret += QByteArray::number(w, 16).rightJustified(8, '0');
    secrets_.append(secret);
    return secret;
}

QString UserDataServer::handOver(const QByteArray& secret) const
{
    return QStringLiteral("%1 %2").arg(serverPort()).arg(QString::fromLatin1(secret));
}

void UserDataServer::stop()
{
    if (isListening()) {
        QMetaObject::invokeMethod(listener_, [this] { listener_->close(); }, Qt::BlockingQueuedConnection);
        listenPort_ = 0;
    }
    const auto clients = clients_;
    clients_.clear();
    for (const auto& c : clients) {
        if (c) {
            c->abort();
            c->deleteLater();
        }
    }
}

int UserDataServer::clientCount() const
{
    int n = 0;
    for (const auto& c : clients_)
        if (c && c->state() == QAbstractSocket::ConnectedState)
            ++n;
    return n;
}

void UserDataServer::onAdmitted(qintptr descriptor)
{
    // Only connections of this program's own user come this far (the listener closed the
    // rest); a bounded number of them wait for their secret.
    if (!isListening() || waiting_ >= kMaxWaiting) {
        ::close(static_cast<int>(descriptor));
        return;
    }
    auto* socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        ::close(static_cast<int>(descriptor));
        delete socket;
        return;
    }
    ++admitted_;
    ++waiting_;
    socket->setProperty("waiting", true);
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        clients_.removeAll(QPointer<QTcpSocket>(socket));
        doneWaiting(socket);
        socket->deleteLater();
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readSecret(socket); });
    // An editor presents its secret at once; a connection that stays silent is dropped.
    QTimer::singleShot(kSecretWaitMs, socket, [this, socket] {
        if (!clients_.contains(QPointer<QTcpSocket>(socket)))
            drop(socket);
    });
    readSecret(socket);
}

void UserDataServer::doneWaiting(QTcpSocket* socket)
{
    if (socket->property("waiting").toBool()) {
        socket->setProperty("waiting", false);
        --waiting_;
    }
}

void UserDataServer::drop(QTcpSocket* socket)
{
    doneWaiting(socket);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void UserDataServer::readSecret(QTcpSocket* socket)
{
    if (clients_.contains(QPointer<QTcpSocket>(socket))) {
        socket->readAll();  // nothing more is read from an admitted editor
        return;
    }
    // The secret is one short line; anything longer is not an editor of ours.
    constexpr qsizetype kMaxLine = 128;
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxLine)
            drop(socket);
        return;
    }
    const QByteArray line = socket->readLine(kMaxLine + 1).trimmed();
    // A secret answers once: one seen again (read from the editor's environment, say) is
    // no editor this instance started.
    if (line.isEmpty() || !secrets_.removeOne(line)) {
        drop(socket);
        return;
    }
    doneWaiting(socket);
    clients_.append(socket);
    socket->readAll();
    if (isListening())
        sendUserData();
}

void UserDataServer::sendUserData()
{
    if (!source_)
        return;
    // 8-bit text as stored in the users file, no line end.
    const std::string text = source_();
    if (text.empty())
        return;
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    clients_.removeAll(QPointer<QTcpSocket>());
    for (const auto& c : clients_)
        if (c && c->state() == QAbstractSocket::ConnectedState)
            c->write(bytes);
}
