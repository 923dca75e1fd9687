#pragma once
#include <QApplication>

namespace spoolmar {

// The application object of every program. Commands catch what they expect at their own
// boundary; an exception that still escapes one is logged, the user gets one
// "Unexpected error." box, and the program goes on.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

// What every program does first: numbers with a point whatever the system locale says,
// the catalogues found, English until the user's language is known.
void prepareProgram(const char* applicationName);

}  // namespace spoolmar
