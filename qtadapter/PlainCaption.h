#pragma once
#include <QString>

// A caption as a message names it: without the mark of its mnemonic ("&Length" is
// "Length", "&&" one "&"). Dialogs give their captions mnemonics when shown; messages
// built from a caption must not show the mark.
QString plainCaption(const QString& caption);
