#pragma once
#include <functional>
#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "desktop/UserDataClient.h"

namespace spoolmar::pipebook {

class TfrmEstruturas;

// How the program was started: by the shipment editor (the start argument) or on its
// own, and the database file named on the command line.
struct StartOptions {
    bool fromShipmentEditor = false;
    QString file;
};
// Arguments after the program's name: "1" is the shipment editor's start argument; the
// first other argument that is not an option names the database.
StartOptions parseArguments(const QStringList& args);

// The start of the structure editor once its window shows. Started by the shipment
// editor, it first takes the logged-in user from the shipment editor's server (their
// language, their name on the lock and their right to edit); on its own, or when no
// user comes, it asks for a login against the users file, and without one the database
// opens read-only under the account's name: never more than a user holds. Then the
// database opens: the file given, else the one of the folder settings.
class StartUp : public QObject {
    Q_OBJECT
public:
    StartUp(TfrmEstruturas& window, StartOptions options, QString settingsDatabase, QObject* parent = nullptr);

    void run();
    // The user-data connection, so tests can aim it at a server of their own.
    UserDataClient& client() { return client_; }
    // How long to wait for the user before going on without one.
    int waitMs = 8000;
    // The login asked when no user was handed over; none when cancelled. Without it the
    // database opens read-only.
    std::function<std::optional<Usuario>()> askLogin;

signals:
    // The database has been opened (or a new one started).
    void finished();

private:
    void userArrived();
    void noUser(const QString& reason);
    void loginOrReadOnly();
    void openDatabase();

    TfrmEstruturas& window_;
    StartOptions options_;
    QString settingsDatabase_;
    UserDataClient client_;
    QTimer timeout_;
    bool done_ = false;
};

// The name of the account running the program, for the lock when no user was handed over.
QString accountName();

}  // namespace spoolmar::pipebook
