#pragma once
#include <string>

enum class MsgIcon { None, Error, Warning, Information };

// A message for the user: the untranslated id, the text as shown, the icon,
// the caption of the box and an optional second line under the text (what the
// message is about, e.g. the field it refuses).
struct Message {
    std::string id;
    std::string text;
    MsgIcon icon = MsgIcon::Error;
    std::string caption;
    std::string detail = {};
};

// The library never shows a window: it hands its messages to the reporter of
// the running program (message boxes) or of a test (captured).
class Reporter {
public:
    virtual ~Reporter() = default;
    virtual void report(const Message& m) = 0;
};

// Installs the process-wide reporter (nullptr restores the default, which
// writes to standard error). The caller keeps ownership.
void setReporter(Reporter* r);
Reporter& reporter();

// The application title, caption of every message box.
void setAppTitle(const std::string& title);
const std::string& appTitle();

// Translates the id and reports it with the application title as caption.
void reportMessage(const char* msgid, MsgIcon icon);
