#pragma once
#include <QtGlobal>

namespace spoolmar {

// While it lives, a window system that cannot be started (no display, a platform plugin
// that does not load) ends the program with exit code 1 and one line in the user's
// language, taken from the environment, instead of Qt's abort. Made just before the
// application object and released once it stands.
class DisplayStartGuard {
public:
    explicit DisplayStartGuard(const char* programName);
    ~DisplayStartGuard();
    DisplayStartGuard(const DisplayStartGuard&) = delete;
    DisplayStartGuard& operator=(const DisplayStartGuard&) = delete;

    // The application stands: Qt's messages go where they went before.
    void release();

private:
    QtMessageHandler previous_ = nullptr;
    bool active_ = false;
};

// The language of the environment (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, the first one
// set): "pt_BR" for Portuguese, else "en".
const char* environmentLanguage();

}  // namespace spoolmar
