#pragma once
#include <vector>

#include <QByteArray>
#include <QString>

#include "core/records/Estrutura.h"

// Small fixtures shared by the structure editor's tests.
namespace PipebookTestSupport {

// Catalogues, English, the editor's title and message boxes; once per test program.
void initTests();
// A structure with every field set; n varies the figures.
Estrutura structure(const std::string& cod, double n = 1);
// Writes the structures as a database file through the library.
bool writeDatabase(const QString& path, const std::vector<Estrutura>& list);
// Reads a database file through the library; false when it does not read.
bool readDatabase(const QString& path, std::vector<Estrutura>& list);
QByteArray fileBytes(const QString& path);

} // namespace PipebookTestSupport
