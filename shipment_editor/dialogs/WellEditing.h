#pragma once
#include <array>
#include <optional>

#include "core/records/Poco.h"

class Carregamento;
class Configuracao;
class QWidget;
struct Usuario;

namespace spoolmar::dialogs {

class TfrmWell;

// Edit Wells and Current Shipment: the shipment's ten wells as the user confirmed
// them (names and colours; ids as they were), or nothing when cancelled or without
// a shipment. The caller sets them as one undoable change and marks the shipment
// modified, even when nothing differs.
std::optional<std::array<Poco, 10>> editShipmentWells(TfrmWell& dialog, const Carregamento* shipment);

// How the template wells command ended.
enum class TemplateWellsOutcome {
    Saved,        // Ok: the wells and the freed lock were written in one save
    Cancelled,    // Cancel: the lock was freed, the wells written back as loaded
    Locked,       // someone holds the lock; the user was told (or declined to unlock)
    Unlocked,     // the user broke a lock left by someone; the dialog did not open
    Failed,       // the settings file could not be written; the user was told
};

// Settings > Edit Wells > Default: the template wells of the application settings,
// under the lock kept in the settings file. The settings are loaded again first.
//
// A lock that changed while the dialog was open (another user with every permission
// broke it, and perhaps took it) is read again from the file when the dialog is
// closed. On Ok, while the file names someone else, nothing is written: the user is
// told "You cannot edit the wells. Another user is editing." and the dialog stays
// open with the edits, to try again once the other user is done or to cancel. When
// the file names nobody (or this user) the edited wells are written with the lock
// freed. On Cancel the wells as loaded are written only while the lock is still this
// user's.
TemplateWellsOutcome editTemplateWells(TfrmWell& dialog, Configuracao& settings, const Usuario& user);

}  // namespace spoolmar::dialogs
