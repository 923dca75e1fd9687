#pragma once
#include <QApplication>

namespace spoolmar {

// The application object of every program: an error raised inside a command is shown in
// an error box with the application title, and the program goes on.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

// What every program does first: numbers with a point whatever the system locale says,
// the catalogues found, English until the user's language is known.
void prepareProgram(const char* applicationName);

}  // namespace spoolmar
