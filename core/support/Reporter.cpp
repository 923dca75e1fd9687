/*
 * Routes user messages through one process-wide reporter. reportMessage translates the id and adds
 * the application title as caption. reporter() returns the installed reporter or, when none is
 * installed, a fallback that prints the text to standard error.
 */
#include "core/support/Reporter.h"

#include <cstdio>

#include "core/support/Translation.h"

namespace {

class StderrReporter : public Reporter {
public:
    void report(const Message& m) override
    {
        std::fprintf(stderr, "%s\n", m.text.c_str());
    }
};

StderrReporter defaultReporter;
Reporter* current = nullptr;
std::string title = "Spoolmar";

} // namespace

void setReporter(Reporter* r) { current = r; }

Reporter& reporter() { return current ? *current : defaultReporter; }

void setAppTitle(const std::string& t) { title = t; }

const std::string& appTitle() { return title; }

void reportMessage(const char* msgid, MsgIcon icon)
{
    // The detail line is left empty here.
    reporter().report(Message{msgid, tr(msgid), icon, appTitle()});
}
