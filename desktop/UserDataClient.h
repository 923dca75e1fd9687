#pragma once
#include <optional>

#include <QByteArray>
#include <QObject>
#include <QTcpSocket>

#include "core/settings/Usuario.h"
#include "desktop/ProgramInfo.h"

namespace spoolmar {

// The editors' side of the user hand-over: connects to the shipment editor's user-data
// server on the loopback address and takes the logged-in user from the message it
// sends. The server sends the message again whenever another editor connects, so
// the user (and its language) may arrive more than once. Messages are taken only from
// a server of the same operating-system user, and only from the instance that started
// this program: it is found through the hand-over in the environment (port and secret),
// and the secret is presented as the first line.
class UserDataClient : public QObject {
    Q_OBJECT
public:
    explicit UserDataClient(QObject* parent = nullptr);

    // Port of the server; tests use a server of their own on a free port.
    void setPort(quint16 port) { port_ = port; }
    quint16 port() const { return port_; }
    // The secret presented to the server; from the hand-over, else none.
    void setSecret(const QByteArray& secret) { secret_ = secret; }
    const QByteArray& secret() const { return secret_; }

    // Connects to 127.0.0.1 at the port. The result arrives as userReceived or
    // connectionFailed.
    void connectToServer();
    void disconnectFromServer();

    // The user of the last message, once one has arrived.
    const std::optional<Usuario>& user() const { return user_; }
    bool isConnected() const { return socket_.state() == QAbstractSocket::ConnectedState; }

signals:
    // A message arrived and was read into user().
    void userReceived();
    // The connection could not be made or was lost before a message arrived.
    void connectionFailed(const QString& reason);

private:
    void onReadyRead();

    QTcpSocket socket_;
    quint16 port_ = programInfo::kUserDataPort;
    QByteArray secret_;
    std::optional<Usuario> user_;
    bool serverChecked_ = false;  // the server's socket belongs to our own user
};

}  // namespace spoolmar
