#pragma once
#include <functional>
#include <string>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QThread>

class PeerCheckedListener;
class QTcpSocket;

// Hands the logged-in user to the editors this program starts: a TCP server on the
// loopback address. Each editor is started with a secret of its own (issueSecret) and
// presents it as its first line; whenever an editor has presented a secret of this
// server, the user-data message goes to every editor admitted so far. A client that
// presents no such secret, or runs under another operating-system user, is dropped
// unanswered: an editor never gets the user of an instance that did not start it. A
// secret answers once. Connections of other users are dropped at once, in the listener's
// own thread, never reaching this one; of the rest, at most kMaxWaiting wait for their
// secret, each for kSecretWaitMs at most.
class UserDataServer : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 kDefaultPort = 4075;
    static constexpr int kMaxWaiting = 16;
    static constexpr int kSecretWaitMs = 3000;

    explicit UserDataServer(QObject* parent = nullptr);
    ~UserDataServer() override;

    // Port to listen on; 0 lets the system choose (tests). Takes effect at the next start.
    void setPort(quint16 port) { port_ = port; }
    quint16 port() const { return port_; }
    // The port actually listened on, 0 when inactive.
    quint16 serverPort() const;

    // The message to send; asked again for every connection, so it follows the user's
    // language and last folder.
    void setMessageSource(std::function<std::string()> source) { source_ = std::move(source); }

    // Listens (once started it stays listening). When the port is taken (another
    // instance, another session) a port the system chooses is used instead: the editors
    // learn it from their hand-over. False when no port could be had at all.
    bool start();
    // A new secret for an editor about to be started; valid while the server lives.
    QByteArray issueSecret();
    // What an editor is handed in its environment: "<port> <secret>".
    QString handOver(const QByteArray& secret) const;
    // Stops listening and drops every connection.
    void stop();
    bool isListening() const { return listenPort_ != 0; }
    int clientCount() const;
    // Connections of this user still waiting for their secret.
    int waitingCount() const { return waiting_; }
    // Connections that reached this thread, and those closed before (another user's).
    int admittedCount() const { return admitted_; }
    int refusedCount() const;

    // Sends the message to every connected client.
    void sendUserData();

private:
    void onAdmitted(qintptr descriptor);
    void readSecret(QTcpSocket* socket);
    void drop(QTcpSocket* socket);
    void doneWaiting(QTcpSocket* socket);

    QThread listenerThread_;
    PeerCheckedListener* listener_ = nullptr;  // lives in listenerThread_
    quint16 listenPort_ = 0;
    QList<QPointer<QTcpSocket>> clients_;  // admitted: presented a secret
    QList<QByteArray> secrets_;
    std::function<std::string()> source_;
    quint16 port_ = kDefaultPort;
    int waiting_ = 0;  // connections of this user that have not presented a secret yet
    int admitted_ = 0;
};
