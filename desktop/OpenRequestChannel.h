#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// Hands files named on the command line of a second copy of a program to the copy that
// runs already (the one holding the single-instance lock), through a local socket in the
// user's runtime folder. A request is the files' full paths, one per line in UTF-8, ended
// by an empty line; the running copy answers "ok" once it has taken them.
namespace spoolmar {

// The socket of the program whose single-instance lock is `lockName`, beside that lock.
QString openRequestSocketPath(const QString& lockName, const QString& folder = {});

// Sends the files (made full paths here) to the running copy and waits for its answer.
// False when nobody listens or no answer came.
bool sendOpenRequest(const QString& socketPath, const QStringList& files);

// The running copy's side. Only the holder of the single-instance lock may listen, so a
// socket file left by a copy that crashed is removed first.
class OpenRequestServer : public QObject {
    Q_OBJECT
public:
    explicit OpenRequestServer(QObject* parent = nullptr);
    ~OpenRequestServer() override;
    bool listen(const QString& socketPath);
    bool isListening() const;

signals:
    // The files of one request, in their order; empty when the copy was only started again.
    void filesRequested(const QStringList& files);

private:
    void accept();
    void readFrom(QLocalSocket* socket);

    QLocalServer* server_ = nullptr;
};

}  // namespace spoolmar
