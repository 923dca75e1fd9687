#pragma once
#include <functional>
#include <string>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>

class QTcpSocket;

// Hands the logged-in user to the editors this program starts: a TCP server on the
// loopback address that, whenever a client connects, sends the user-data message to
// every client connected at that moment. Nothing is read from the clients, and a client
// of another operating-system user is dropped unanswered.
class UserDataServer : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 kDefaultPort = 4075;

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

    // Listens (once started it stays listening). False when the port could not be taken.
    bool start();
    // Stops listening and drops every connection.
    void stop();
    bool isListening() const { return server_.isListening(); }
    int clientCount() const;

    // Sends the message to every connected client.
    void sendUserData();

private:
    void onNewConnection();

    QTcpServer server_;
    QList<QPointer<QTcpSocket>> clients_;
    std::function<std::string()> source_;
    quint16 port_ = kDefaultPort;
};
