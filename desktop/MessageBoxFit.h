#pragma once
#include <QObject>

namespace spoolmar {

// Widens every message box so that its caption, the program's long title, is not cut
// by the window manager ("Spoolmar - …itor v 1.2.2"): a box is only as wide as its
// text, and the title bar's caption is drawn in a bolder, larger font. Installed on
// the application once.
class MessageBoxFit : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace spoolmar
