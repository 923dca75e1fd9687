#pragma once
#ifdef SPOOLMAR_HAVE_QT
#include <memory>

#include <QGuiApplication>

// The Qt application that draw and report need for fonts and painting, without a display:
// the off-screen platform whatever the environment names, and Qt's own notices that are
// not the user's concern (a missing runtime folder under cron or ssh) kept off the terminal.
std::unique_ptr<QGuiApplication> startOffscreenQt();
#endif
