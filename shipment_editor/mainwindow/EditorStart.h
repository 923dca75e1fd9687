#pragma once
#include <optional>

#include <QString>

#include "core/settings/Usuario.h"

class UserDataServer;
namespace spoolmar {
class EditorLauncher;
}

// Starts the ship editor ("Hullform") or the structure editor ("Pipebook") with the
// logged-in user handed over through the user data server.
class EditorStart {
public:
    enum class Outcome {
        Started,             // started, and it will be handed the user
        StartedWithoutUser,  // started, but no port could be opened: it opens files read-only
        Refused,             // not started: the login cannot travel to it
    };

    EditorStart(UserDataServer& server, spoolmar::EditorLauncher& launcher);
    // Tells the user why when the editor is not handed the user or not started.
    Outcome start(const QString& name, const std::optional<Usuario>& user);

private:
    UserDataServer& server_;
    spoolmar::EditorLauncher& launcher_;
};
