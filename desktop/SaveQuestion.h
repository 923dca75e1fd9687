#pragma once
#include <QString>

class QWidget;

namespace spoolmar {

// Brings the window that holds `w` to the front: its child window in a multi-document
// frame is made active (shown again when minimized), and the frame is raised. A
// question about a document is only ever asked with that document in view.
void bringToFront(QWidget* w);

enum class SaveAnswer { Save, Discard, Cancel };

// "Do you want to save the changes to “name”?" with Save, Discard and Cancel, asked with
// the document's window in front. Escape cancels; Save is the default.
SaveAnswer askToSave(QWidget* window, const QString& documentName);

} // namespace spoolmar
