/*
 * Prepares the shared state for the window tests and offers small file helpers. initGuiTests
 * points the XDG state and config folders at a temporary folder owned by this process, loads the
 * catalogues in English, and sends library messages to message boxes. The file helpers report
 * failure only through their result, except writeUsersFile, which stops the program.
 */
#include "helpers/GuiTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include "core/support/Reporter.h"
#include "core/support/Translation.h"
#include "qtadapter/MessageBoxReporter.h"
#include "qtadapter/QtTranslation.h"
#include "shipment_editor/mainwindow/AppInfo.h"

namespace GuiTestSupport {

void writeUsersFile(const QString& path, const std::vector<Usuario>& users)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    for (const Usuario& u : users) {
        const auto bytes = u.toFileBytes();
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // A missing or unreadable file gives an empty array, so a test cannot tell it apart from an
    // empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    // Gives false both when the open fails and when fewer bytes are written than given.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

void initGuiTests()
{
    // The user's own state and settings (failed-login counts, preferences, logs) of this
    // test process alone: nothing from an earlier run, nothing left in the real home.
    static QTemporaryDir own;
    qputenv("XDG_STATE_HOME", (own.path() + QStringLiteral("/state")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (own.path() + QStringLiteral("/config")).toLocal8Bit());
    initTranslation(SPOOLMAR_LOCALE_DIR);
    applyLanguage("en");
    setAppTitle(AppInfo::title());
    // Static so the address handed to setReporter stays valid for the whole test program.
    static MessageBoxReporter boxes;
    setReporter(&boxes);
}

} // namespace GuiTestSupport
