#pragma once
#include <QString>

#include "core/support/Reporter.h"

// Reports a message whose translated text the caller has completed (placeholders filled
// in), with the application title as caption. msgid is the untranslated id.
void reportText(const char* msgid, const QString& text, MsgIcon icon);

// Reports a refused form value: the message as its own text, the field's caption (as the
// form shows it) on the line under it.
void reportFieldMessage(const char* msgid, const QString& caption, MsgIcon icon);
