#pragma once
#include <vector>

#include "core/support/Reporter.h"

// Installs itself as the process reporter for the life of the object and keeps every message.
class CaptureReporter : public Reporter {
public:
    CaptureReporter() { setReporter(this); }
    ~CaptureReporter() override { setReporter(nullptr); }
    void report(const Message& m) override { messages.push_back(m); }
    std::vector<Message> messages;
};
