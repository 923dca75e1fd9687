#include "desktop/UserDataClient.h"

#include <QHostAddress>

#include "core/settings/LoopbackPeer.h"
#include "core/settings/UserMessage.h"
#include "qtadapter/QtTranslation.h"

namespace spoolmar {

UserDataClient::UserDataClient(QObject* parent) : QObject(parent)
{
    connect(&socket_, &QTcpSocket::readyRead, this, &UserDataClient::onReadyRead);
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        // Losing the server after the user arrived changes nothing for the editor.
        if (!user_)
            emit connectionFailed(socket_.errorString());
    });
}

void UserDataClient::connectToServer()
{
    socket_.abort();
    serverChecked_ = false;
    socket_.connectToHost(QHostAddress::LocalHost, port_);
}

void UserDataClient::disconnectFromServer() { socket_.abort(); }

void UserDataClient::onReadyRead()
{
    // The server writes each message at once and nothing else; what one read brings is
    // one message.
    const QByteArray data = socket_.readAll();
    if (data.isEmpty())
        return;
    // Rights are taken only from a server of this program's own user: anybody else
    // could listen on the port first and hand out every right.
    if (!serverChecked_) {
        if (!spoolmar::peer::peerIsSameUser(socket_.localPort(), socket_.peerPort())) {
            socket_.abort();
            if (!user_)
                emit connectionFailed(qtr("the user data came from a program of another user."));
            return;
        }
        serverChecked_ = true;
    }
    Usuario u;
    parseUserMessage(data.toStdString(), u);
    user_ = u;
    emit userReceived();
}

}  // namespace spoolmar
