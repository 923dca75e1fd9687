#pragma once
#include <string>
#include <vector>

#include <QByteArray>
#include <QString>

#include "../../core/UserTestSupport.h"
#include "core/settings/Usuario.h"

// Small fixtures shared by the window tests.
namespace GuiTestSupport {

using ::makeUser;
// Writes the records, in order, as a users file.
void writeUsersFile(const QString& path, const std::vector<Usuario>& users);
QByteArray fileBytes(const QString& path);
bool writeText(const QString& path, const QByteArray& text);

// Catalogues, English, and message boxes for the library's messages; once per test program.
void initGuiTests();

} // namespace GuiTestSupport
