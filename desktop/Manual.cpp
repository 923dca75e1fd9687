/*
 * Finds the program's HTML manual and opens it in the desktop's browser, or warns the user. file()
 * walks the languages, and within each one tries the build's manual folder before the installed
 * help folder, returning the first file that exists. open() calls it with the language in use and
 * the executable's folder, hands the result to the replaceable openUrl, and shows a warning on
 * either failure. makeAction() binds a window-wide help-key action to open().
 */
#include "desktop/Manual.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>

#include "core/support/InstallLayout.h"
#include "core/support/Reporter.h"
#include "core/support/Translation.h"
#include "desktop/ActionHint.h"
#include "desktop/StandardKeys.h"
#include "qtadapter/QtTranslation.h"

namespace spoolmar::manual {

namespace {

// Two paths per language, in the order they are tried. For "Hullform" in "en" they are
// <programFolder>/manual/en/Hullform.html, then help/en/spoolmar/Hullform.html under the data
// folder that install::dataFolder derives from programFolder.
QStringList candidates(const QString& program, const QString& lang, const QString& programFolder)
{
    const QString name = program + QStringLiteral(".html");
    const QString data = QString::fromStdString(install::dataFolder(programFolder.toStdString()));
    return {QDir(programFolder).filePath(QStringLiteral("manual/%1/%2").arg(lang, name)),
            QDir(data).filePath(QStringLiteral("help/%1/spoolmar/%2").arg(lang, name))};
}

}  // namespace

std::function<bool(const QUrl&)> openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

QString file(const QString& program, const std::string& language, const QString& programFolder)
{
    // English is always tried last. Any other language is tried first as pt_BR, so "de" and
    // "pt_BR" both look for Portuguese before English.
    QStringList langs{QStringLiteral("en")};
    if (language != "en")
        langs.prepend(QStringLiteral("pt_BR"));
    for (const QString& lang : langs)
        for (const QString& path : candidates(program, lang, programFolder))
            if (QFileInfo(path).isFile())
                return QFileInfo(path).absoluteFilePath();
    return {};
}

void open(QWidget* parent, const QString& program)
{
    const QString folder = QCoreApplication::applicationDirPath();
    const QString path = file(program, currentLanguage(), folder);
    QString problem;
    if (path.isEmpty()) {
        // The message lists only the paths of the language in use, the same language file() tries
        // first.
        const QString lang = currentLanguage() == "en" ? QStringLiteral("en") : QStringLiteral("pt_BR");
        problem = qtr("The manual is not installed. It was looked for in:") + QLatin1Char('\n') +
                  candidates(program, lang, folder).join(QLatin1Char('\n'));
    } else if (!openUrl || !openUrl(QUrl::fromLocalFile(path))) {
        // An empty openUrl counts as a browser that refused, the same as a false return.
        problem = qtr("No web browser opened the manual. Open this file in one:") + QLatin1Char('\n') +
                  QDir::toNativeSeparators(path);
    }
    if (problem.isEmpty())
        return;
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(appTitle()), problem, QMessageBox::Ok, parent);
    // Selectable so the user can copy a path out of the message.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

QAction* makeAction(QWidget* window, const QString& program)
{
    auto* a = new QAction(window);
    a->setObjectName(QStringLiteral("ActManual"));
    setStandardKeys(a, QKeySequence::HelpContents);
    // F1 anywhere in the window, also over a page that has the focus.
    a->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(a, &QAction::triggered, window, [window, program] { open(window, program); });
    retranslate(a);
    return a;
}

void retranslate(QAction* action)
{
    action->setText(qtr("&Manual"));
    action->setStatusTip(qtr("Opens this program's manual in the web browser"));
    setHintFromText(action);
}

}  // namespace spoolmar::manual
