#pragma once
#include <QIcon>

// The main window's toolbar pictures, drawn here so they scale cleanly and share
// one look: dark outlines, soft fills, one accent colour each.
namespace ToolbarIcons {
QIcon novo();              // a blank sheet with a folded corner and a plus
QIcon abrir();             // an open folder
QIcon salvar();            // a diskette
QIcon imprimir();          // a printer with a sheet
QIcon editarPocos();       // a wellhead on the sea floor
QIcon editorNavios();      // a vessel with a reel on deck
QIcon editorEstruturas();  // the cross-section of a flexible pipe
QIcon programa();          // the program: a reel of pipe

// Editing of the rows of a table, and undo and redo.
QIcon addRow();            // a table row with a plus
QIcon duplicateRow();      // two rows, one over the other
QIcon editRow();           // a row with a pencil
QIcon removeRow();         // a row with a minus
QIcon undo();              // an arrow turning back to the left
QIcon redo();              // the same arrow turning right
}
