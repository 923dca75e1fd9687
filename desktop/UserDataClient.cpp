#include "desktop/UserDataClient.h"

#include <QHostAddress>

#include <cstdlib>
#include <cstring>

#include "core/settings/LoopbackPeer.h"
#include "core/settings/UserMessage.h"
#include "desktop/SettingsNoticeText.h"
#include "qtadapter/QtTranslation.h"

namespace spoolmar {

UserDataClient::UserDataClient(QObject* parent) : QObject(parent)
{
    // Taken once, and not left for programs this one may start: they are not ours to vouch for.
    static const QByteArray handOver = [] {
        const QByteArray v = qgetenv(programInfo::kHandOverVariable);
        // Wiped where it lies, not only taken out of the list: the process's first
        // environment stays readable in /proc/PID/environ for the program's whole run.
        if (char* raw = std::getenv(programInfo::kHandOverVariable))
            std::memset(raw, 'x', std::strlen(raw));
        qunsetenv(programInfo::kHandOverVariable);
        return v;
    }();
    const QList<QByteArray> parts = handOver.split(' ');
    bool ok = false;
    const uint port = parts.size() == 2 ? parts[0].toUInt(&ok) : 0;
    if (ok && port > 0 && port <= 0xFFFF && !parts[1].isEmpty()) {
        port_ = static_cast<quint16>(port);
        secret_ = parts[1];
    }
    connect(&socket_, &QTcpSocket::connected, this, [this] {
        // An empty line without a secret: the server answers only the editors it started.
        socket_.write(secret_ + '\n');
    });
    connect(&socket_, &QTcpSocket::readyRead, this, &UserDataClient::onReadyRead);
    connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // Losing the server after the user arrived changes nothing for the editor.
        if (user_)
            return;
        if (error == QAbstractSocket::RemoteHostClosedError)
            emit connectionFailed(secret_.isEmpty()
                                      ? qtr("this program was not started by the shipment editor.")
                                      : qtr("the shipment editor that answered is not the one that started this "
                                            "program."));
        else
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
    // A login with a blank would shift every field: such a line is not taken.
    const std::string text = data.toStdString();
    if (!userMessageWellFormed(text)) {
        socket_.abort();
        if (!user_)
            emit connectionFailed(qtr("the user data could not be read (a login with a blank?)."));
        return;
    }
    Usuario u;
    if (!parseUserMessage(text, u))
        reportSettingsNotice({SettingsFault::UserRightsUnread, {}, {}});
    user_ = u;
    emit userReceived();
}

}  // namespace spoolmar
