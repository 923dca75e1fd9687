#pragma once
#include <atomic>

#include <QTcpServer>

// The user-data server's listening socket, run in a thread of its own: each connection is
// judged there, at once, by who owns its other end. Connections of another
// operating-system user are closed before the program's main thread ever sees them, so a
// flood of them costs the windows nothing; the rest are handed on as descriptors.
class PeerCheckedListener : public QTcpServer {
    Q_OBJECT
public:
    using QTcpServer::QTcpServer;
    // Connections closed because another user (or nobody known) held their other end.
    int refusedCount() const { return refused_.load(); }

signals:
    // A connection of this program's own user; the receiver owns the descriptor.
    void admitted(qintptr descriptor);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    std::atomic<int> refused_{0};
};
