#pragma once
#include <string>

#include "core/support/Reporter.h"

// Messages of the library go to standard error, one line each.
class CliReporter : public Reporter {
public:
    void report(const Message& m) override;
    int count = 0;
};

// English catalogue from the locale folder beside the program.
void initCliTranslation(const char* argv0);
