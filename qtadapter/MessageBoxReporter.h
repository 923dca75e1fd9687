#pragma once
#include <QWidget>
#include <QPointer>

#include "core/support/Reporter.h"

// Shows the library's messages in modal message boxes over the given window.
class MessageBoxReporter : public Reporter {
public:
    explicit MessageBoxReporter(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    void report(const Message& m) override;

private:
    QPointer<QWidget> parent_;
};
