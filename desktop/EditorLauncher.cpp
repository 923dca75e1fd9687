#include "desktop/EditorLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "core/support/Reporter.h"
#include "desktop/ProgramInfo.h"
#include "qtadapter/QtTranslation.h"

namespace spoolmar {

namespace {

bool startDetachedWithArgument(const QString& program, qint64* pid)
{
    return QProcess::startDetached(program, {QString::fromLatin1(programInfo::kStartArgument)},
                                   QFileInfo(program).absolutePath(), pid);
}

void reportNotStarted(const QString& name, const QString& reason)
{
    const QString text = qtr("Could not start %1: %2").arg(name, reason);
    reporter().report(Message{"Could not start %1: %2", text.toStdString(), MsgIcon::Error, appTitle()});
}

}  // namespace

EditorLauncher::EditorLauncher()
    : programFolder(QCoreApplication::applicationDirPath()), startProgram(startDetachedWithArgument)
{
}

bool EditorLauncher::start(const QString& name)
{
    const QString program = QDir(programFolder).filePath(name);
    const QFileInfo fi(program);
    if (!fi.exists()) {
        reportNotStarted(name, qtr("the program file %1 is missing.").arg(QDir::toNativeSeparators(program)));
        return false;
    }
    if (!fi.isFile() || !fi.isExecutable()) {
        reportNotStarted(name, qtr("the file %1 is not an executable program.").arg(QDir::toNativeSeparators(program)));
        return false;
    }
    qint64 pid = 0;
    if (!startProgram(program, &pid)) {
        reportNotStarted(name, qtr("the system refused to start it."));
        return false;
    }
    return true;
}

}  // namespace spoolmar
