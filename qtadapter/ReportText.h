#pragma once
#include <QString>

#include "core/support/Reporter.h"

// Reports a message whose translated text the caller has completed (placeholders filled
// in), with the application title as caption. msgid is the untranslated id.
void reportText(const char* msgid, const QString& text, MsgIcon icon);
