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
}
