#include "shipment_editor/mainwindow/UserDataServer.h"

#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>

#include <unistd.h>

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
    // Connections not yet taken wait in the system's queue, not in this program.
    server_.setMaxPendingConnections(kMaxWaiting);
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
    // Every connection waiting now is judged with one look at the kernel's socket table:
    // a flood of connections costs one read per batch, not one per connection.
    QList<QTcpSocket*> arrived;
    while (QTcpSocket* socket = server_.nextPendingConnection())
        arrived.append(socket);
    if (arrived.isEmpty())
        return;
    const std::string tables = spoolmar::peer::loopbackTables();
    for (QTcpSocket* socket : arrived) {
        // The message holds the user's name and rights: only programs of the same
        // operating-system user get it; anybody else is dropped at once.
        const auto owner = spoolmar::peer::findOwner(tables, socket->peerPort(), socket->localPort());
        if (!owner || *owner != static_cast<unsigned>(::geteuid()) || waiting_ >= kMaxWaiting) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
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
