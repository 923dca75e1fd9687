#pragma once
#include <QtGlobal>

// What the three programs agree on: the version they show, the names of their
// single-instance locks, and the port on which the shipment editor hands out the user.
namespace spoolmar::programInfo {

// The version as shown after a title, leading blank included.
inline constexpr const char* kVersion = " 1.2.2";
// Lock of the shipment editor; the editors it starts look for it to know it runs.
inline constexpr const char* kShipmentEditorLock = "Spoolmar";
// Lock of the ship editor.
inline constexpr const char* kShipEditorLock = "ENavio";
// Lock of the structure editor.
inline constexpr const char* kStructureEditorLock = "Pipebook";
// The user-data server of the shipment editor, on the loopback address.
inline constexpr quint16 kUserDataPort = 4075;
// Environment variable through which the shipment editor tells an editor it starts where
// its user-data server listens and the secret that editor presents there: "<port> <secret>".
// Only the instance that started an editor hands it a user.
inline constexpr const char* kHandOverVariable = "SPOOLMAR_USER_HANDOVER";
// The single argument with which the shipment editor starts the editors.
inline constexpr const char* kStartArgument = "1";

}  // namespace spoolmar::programInfo
