/*
 * Bridges the library's catalogue and language switch to Qt. Lookups return QStrings, and a
 * language change also resets Qt's default locale and replaces the translator for Qt's own
 * strings.
 */
#include "qtadapter/QtTranslation.h"

#include <QLocale>

#include "qtadapter/NumberField.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "core/support/InstallLayout.h"
#include "core/support/Translation.h"

QString qtr(const char* msgid) { return QString::fromStdString(tr(msgid)); }

void applyLanguage(const std::string& code)
{
    setLanguage(code);
    // Qt's own number widgets (spin boxes) follow the same separators as ours.
    QLocale::setDefault(spoolmar::localeOf(spoolmar::NumberStyle::current()));
    // A single translator is kept across calls and removed and deleted before another is loaded,
    // so repeated switches never stack translators.
    static QTranslator* qtStrings = nullptr;
    if (qtStrings) {
        QCoreApplication::removeTranslator(qtStrings);
        delete qtStrings;
        qtStrings = nullptr;
    }
    // Qt's strings are translated only for pt_BR and only once an application object exists; if
    // the file fails to load, they stay untranslated.
    if (currentLanguage() == "pt_BR" && QCoreApplication::instance()) {
        auto* t = new QTranslator;
        if (t->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(t);
            qtStrings = t;
        } else {
            delete t;
        }
    }
}

QString catalogueFolderOfProgram()
{
    return QString::fromStdString(
        spoolmar::install::catalogueFolder(QCoreApplication::applicationDirPath().toStdString()));
}
