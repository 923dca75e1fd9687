/*
 * Runs the structure editor's start. run either waits for the user-data client under a single-shot
 * timer or goes straight to a login. userArrived and noUser race between the client's signals and
 * the timer, and done_ lets only the first of them reach openDatabase. A missing user falls
 * through loginOrReadOnly to the account name, the same call run makes first. openDatabase then
 * opens a file in the window and emits finished.
 */
#include "pipebook/app/StartUp.h"

#include <pwd.h>
#include <unistd.h>

#include "desktop/ProgramInfo.h"
#include "pipebook/mainwindow/TfrmEstruturas.h"
#include "qtadapter/EventLog.h"
#include "qtadapter/QtTranslation.h"
#include "qtadapter/ReportText.h"

namespace spoolmar::pipebook {

StartOptions parseArguments(const QStringList& args)
{
    StartOptions o;
    // Only the first non-option argument names the file, and the start argument may come anywhere:
    // for x.db, 1, y.db the file is x.db and fromShipmentEditor is true.
    for (const QString& a : args) {
        if (a == QLatin1String(programInfo::kStartArgument))
            o.fromShipmentEditor = true;
        else if (o.file.isEmpty() && !a.startsWith(QLatin1Char('-')))
            o.file = a;
    }
    return o;
}

QString accountName()
{
    for (const char* var : {"USER", "LOGNAME", "USERNAME"}) {
        const QString v = qEnvironmentVariable(var);
        if (!v.isEmpty())
            return v;
    }
    // Started without a login shell's environment: ask the system.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    // Empty when neither the environment nor the password database gives a name.
    return {};
}

StartUp::StartUp(TfrmEstruturas& window, StartOptions options, QString settingsDatabase, QObject* parent)
    : QObject(parent), window_(window), options_(std::move(options)), settingsDatabase_(std::move(settingsDatabase))
{
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] { noUser(qtr("the shipment editor did not answer.")); });
    connect(&client_, &UserDataClient::userReceived, this, &StartUp::userArrived);
    // A failed connection and a timeout both end in noUser, each with its own reason.
    connect(&client_, &UserDataClient::connectionFailed, this, &StartUp::noUser);
}

void StartUp::run()
{
    // Nothing may be changed until a user with the right to is known.
    window_.setLocalUser(accountName(), false);
    if (!options_.fromShipmentEditor) {
        loginOrReadOnly();
        return;
    }
    // The timer starts before the connection, so a server that never answers still ends the wait
    // after waitMs.
    timeout_.start(waitMs);
    client_.connectToServer();
}

void StartUp::userArrived()
{
    // The server sends the user again whenever another editor connects; the user was
    // taken once, and a language chosen here since stays.
    if (done_ || !client_.user())
        return;
    // Once a user is taken, the wait is over, and a late timeout must not report a missing user.
    timeout_.stop();
    const Usuario user = *client_.user();
    // Nothing more is wanted from the shipment editor.
    client_.disconnectFromServer();
    window_.setUser(user);
    openDatabase();
}

void StartUp::noUser(const QString& reason)
{
    if (done_)
        return;
    // done_ is set only when the database opens, after the login below; stopping both sources here
    // keeps them from calling noUser again meanwhile.
    timeout_.stop();
    client_.disconnectFromServer();
    reportText("The user could not be taken from the shipment editor: %1\nLog in to change the structures database, "
               "or it is opened read-only.",
               qtr("The user could not be taken from the shipment editor: %1\nLog in to change the structures "
                   "database, or it is opened read-only.")
                   .arg(reason),
               MsgIcon::Warning);
    loginOrReadOnly();
}

void StartUp::loginOrReadOnly()
{
    // Without askLogin set, the start goes straight to read-only, as it does for a cancelled
    // login.
    const std::optional<Usuario> user = askLogin ? askLogin() : std::nullopt;
    if (user) {
        qCInfo(logLogin).noquote() << "user" << QString::fromStdString(user->getLogin()) << "logged in";
        window_.setUser(*user);
    } else {
        qCInfo(logLogin) << "no user logged in; the database opens read-only";
        window_.setLocalUser(accountName(), false);
    }
    openDatabase();
}

void StartUp::openDatabase()
{
    // Set before the window opens the file, so any user, failure or timeout that arrives later is
    // ignored.
    done_ = true;
    window_.openAtStart(options_.file.isEmpty() ? settingsDatabase_ : options_.file);
    emit finished();
}

}  // namespace spoolmar::pipebook
