#include "desktop/OpenRequestChannel.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include "qtadapter/InstanceLock.h"

namespace spoolmar {

namespace {

// A request larger than this is not a list of files: the connection is dropped.
constexpr qsizetype kMaxRequest = 1 << 20;
constexpr int kWaitMs = 5000;
constexpr const char* kBuffered = "spoolmarRequest";

}  // namespace

QString openRequestSocketPath(const QString& lockName, const QString& folder)
{
    const QString dir = folder.isEmpty() ? InstanceLock::lockFolder() : folder;
    return QDir(dir).filePath(lockName + QStringLiteral(".socket"));
}

bool sendOpenRequest(const QString& socketPath, const QStringList& files)
{
    QByteArray request;
    for (const QString& f : files) {
        const QString full = QFileInfo(f).absoluteFilePath();
        // A line break cannot travel in a line; such a name cannot be a shipment we wrote.
        if (full.contains(QLatin1Char('\n')) || full.contains(QLatin1Char('\r')))
            continue;
        request += full.toUtf8() + '\n';
    }
    request += '\n';

    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(kWaitMs))
        return false;
    socket.write(request);
    if (!socket.waitForBytesWritten(kWaitMs))
        return false;
    // The running copy may be busy in a dialog: its event loop still answers.
    QByteArray answer;
    while (!answer.contains('\n')) {
        if (!socket.waitForReadyRead(kWaitMs))
            break;
        answer += socket.readAll();
    }
    socket.disconnectFromServer();
    return answer.startsWith("ok\n");
}

OpenRequestServer::OpenRequestServer(QObject* parent) : QObject(parent) {}

OpenRequestServer::~OpenRequestServer()
{
    if (server_)
        server_->close();
}

bool OpenRequestServer::listen(const QString& socketPath)
{
    if (!server_) {
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, &OpenRequestServer::accept);
    }
    if (server_->isListening())
        return true;
    QDir().mkpath(QFileInfo(socketPath).absolutePath());
    QLocalServer::removeServer(socketPath);
    return server_->listen(socketPath);
}

bool OpenRequestServer::isListening() const
{
    return server_ && server_->isListening();
}

void OpenRequestServer::accept()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        readFrom(socket);
    }
}

void OpenRequestServer::readFrom(QLocalSocket* socket)
{
    QByteArray buffered = socket->property(kBuffered).toByteArray() + socket->readAll();
    if (buffered.size() > kMaxRequest) {
        socket->abort();
        return;
    }
    // The request ends with an empty line: "\n" alone, or "\n\n" after the last file.
    const bool complete = buffered == "\n" || buffered.endsWith("\n\n");
    if (!complete) {
        socket->setProperty(kBuffered, buffered);
        return;
    }
    socket->setProperty(kBuffered, QByteArray());
    QStringList files;
    for (const QByteArray& line : buffered.split('\n'))
        if (!line.isEmpty())
            files << QString::fromUtf8(line);
    socket->write("ok\n");
    socket->flush();
    socket->disconnectFromServer();
    emit filesRequested(files);
}

}  // namespace spoolmar
