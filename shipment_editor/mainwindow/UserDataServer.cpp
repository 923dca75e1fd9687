#include "shipment_editor/mainwindow/UserDataServer.h"

#include <QHostAddress>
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
    return server_.listen(QHostAddress::LocalHost, port_);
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
        clients_.append(socket);
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            clients_.removeAll(QPointer<QTcpSocket>(socket));
            socket->deleteLater();
        });
        // Nothing is read from the editors; throw away whatever they send.
        connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
    }
    if (server_.isListening())
        sendUserData();
}

void UserDataServer::sendUserData()
{
    if (!source_)
        return;
    // 8-bit text as stored in the users file, no line end.
    const std::string text = source_();
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    clients_.removeAll(QPointer<QTcpSocket>());
    for (const auto& c : clients_)
        if (c && c->state() == QAbstractSocket::ConnectedState)
            c->write(bytes);
}
