#pragma once
#include <string>

#include <QString>

// The catalogue lookup for Qt code. Inside QObject classes plain tr() is Qt's own
// lookup, which knows nothing of our catalogues; use qtr() there.
QString qtr(const char* msgid);
inline QString qtr(const std::string& msgid) { return qtr(msgid.c_str()); }

// Switches our catalogues and Qt's own strings (standard dialog buttons) to "en" or
// "pt_BR" (anything but exactly "en" means Portuguese). Windows then call their retranslate().
void applyLanguage(const std::string& code);

// The folder of our compiled catalogues: bin/locale beside the running program in the
// build tree, share/locale in an installation.
QString catalogueFolderOfProgram();
