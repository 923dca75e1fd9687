#include "shipment_editor/mainwindow/UserDataServer.h"

#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpSocket>

#include "core/settings/LoopbackPeer.h"

UserDataServer::UserDataServer(QObject* parent) : QObject(parent)
{
    connect(&server_, &QTcpServer::newConnection, this, &UserDataServer::onNewConnection);
}

UserDataServer::~UserDataServer() { stop(); }

quint16 UserDataServer::serverPort() const
{
    return server_.isListening() ? server_.serverPort() : 0;
}

bool UserDataServer::start()
{
    if (server_.isListening())
        return true;
    // Loopback only: the user's name and permissions are nobody else's business.
    if (server_.listen(QHostAddress::LocalHost, port_))
        return true;
    return port_ != 0 && server_.listen(QHostAddress::LocalHost, 0);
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
    if (server_.isListening())
        server_.close();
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

void UserDataServer::onNewConnection()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // The message holds the user's name and rights: only programs of the same
        // operating-system user get it.
        if (!spoolmar::peer::peerIsSameUser(socket->localPort(), socket->peerPort())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            clients_.removeAll(QPointer<QTcpSocket>(socket));
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readSecret(socket); });
        readSecret(socket);
    }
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
        if (socket->bytesAvailable() > kMaxLine) {
            socket->abort();
            socket->deleteLater();
        }
        return;
    }
    const QByteArray line = socket->readLine(kMaxLine + 1).trimmed();
    if (line.isEmpty() || !secrets_.contains(line)) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    clients_.append(socket);
    socket->readAll();
    if (server_.isListening())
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
