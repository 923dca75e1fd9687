/*
 * Starts another editor program by name for the logged-in user. A login that userMessageSendable
 * rejects is refused before anything is launched. Otherwise the user data server is started so
 * that a hand-over built from a freshly issued secret goes to the launcher. When the server cannot
 * start, the editor is still launched, with an empty hand-over and a warning.
 */
#include "shipment_editor/mainwindow/EditorStart.h"

#include "core/settings/UserMessage.h"
#include "desktop/EditorLauncher.h"
#include "qtadapter/QtTranslation.h"
#include "qtadapter/ReportText.h"
#include "shipment_editor/mainwindow/UserDataServer.h"

EditorStart::EditorStart(UserDataServer& server, spoolmar::EditorLauncher& launcher)
    : server_(server), launcher_(launcher)
{
}

EditorStart::Outcome EditorStart::start(const QString& name, const std::optional<Usuario>& user)
{
    // A login with a blank would reach the editor as another user with other rights.
    if (user && !userMessageSendable(*user)) {
        reportText("The login \"%1\" contains a blank and cannot be handed to the editors.\nAsk the keeper of the "
                   "users file to give it a login without blanks.",
                   qtr("The login \"%1\" contains a blank and cannot be handed to the editors.\nAsk the keeper of "
                       "the users file to give it a login without blanks.")
                       .arg(QString::fromStdString(user->getLogin())),
                   MsgIcon::Error);
        return Outcome::Refused;
    }
    QString handOver;
    Outcome outcome = Outcome::Started;
    // A secret is issued only once the server is running; if it fails, handOver stays an empty
    // string.
    if (server_.start()) {
        handOver = server_.handOver(server_.issueSecret());
    } else {
        outcome = Outcome::StartedWithoutUser;
        reportText("No port could be opened on this computer to hand your user to %1; it will open files read-only.",
                   qtr("No port could be opened on this computer to hand your user to %1; it will open files "
                       "read-only.")
                       .arg(name),
                   MsgIcon::Warning);
    }
    // Reached on both paths, so only Refused means nothing was launched.
    launcher_.start(name, handOver);
    return outcome;
}
