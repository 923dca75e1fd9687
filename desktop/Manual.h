#pragma once
#include <functional>

#include <QObject>
#include <QString>
#include <QUrl>

class QAction;
class QWidget;

namespace spoolmar {

// Help › Manual (F1): the program's manual, a page of HTML in the language in use,
// opened in the desktop's browser. The build keeps it beside the programs
// (manual/<lang>/<Program>.html); an installation in the desktop's help folder
// (share/help/<lang>/spoolmar/<Program>.html).
namespace manual {

// The manual's file for `program` ("Spoolmar", "Hullform", "Pipebook") in `language`
// ("en" or anything else for Portuguese), for a program in programFolder; the English
// one when the language has none; empty when neither is there.
QString file(const QString& program, const std::string& language, const QString& programFolder);

// Opens a page in the desktop's browser; false when none took it. Tests replace it.
extern std::function<bool(const QUrl&)> openUrl;

// Opens the manual of `program` for the running program in the language in use; when
// it is missing or no browser takes it, says so over `parent` and where it was looked for.
void open(QWidget* parent, const QString& program);

// The Help › Manual command of a window, with the platform's help key.
QAction* makeAction(QWidget* window, const QString& program);
// Its caption in the language in use.
void retranslate(QAction* action);

}  // namespace manual
}  // namespace spoolmar
