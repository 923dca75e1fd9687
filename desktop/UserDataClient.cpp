#include "desktop/UserDataClient.h"

#include <QHostAddress>

#include "core/settings/UserMessage.h"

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
    Usuario u;
    parseUserMessage(data.toStdString(), u);
    user_ = u;
    emit userReceived();
}

}  // namespace spoolmar
