#pragma once

class QAction;

namespace spoolmar {

// Sets an action's tool tip from its caption: without the accelerator mark and the
// closing dots, with the shortcut after it, as "Save (Ctrl+S)". Call it again after the
// caption or the language changes.
void setHintFromText(QAction* action);

}  // namespace spoolmar
