/*
 * Finds the program of the given name in programFolder, or in the installation's helper folder
 * when it is not there. It checks that the file exists and is an executable file, then starts it
 * detached through startProgram. Each failure is reported to the user with its own reason. The
 * default startProgram reads the handOver member that start sets just before calling it.
 */
#include "desktop/EditorLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include "core/support/InstallLayout.h"
#include "core/support/Reporter.h"
#include "desktop/ProgramInfo.h"
#include "qtadapter/QtTranslation.h"

namespace spoolmar {

namespace {

// Starts the program with only the start argument, with its own folder as the working directory
// and the system environment. Any hand-over variable inherited by this process is removed, and the
// given one is set only when it is not empty.
bool startDetachedWithArgument(const QString& program, const QString& handOver, qint64* pid)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments({QString::fromLatin1(programInfo::kStartArgument)});
    process.setWorkingDirectory(QFileInfo(program).absolutePath());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A hand-over this program was given itself is not passed on.
    env.remove(QString::fromLatin1(programInfo::kHandOverVariable));
    if (!handOver.isEmpty())
        env.insert(QString::fromLatin1(programInfo::kHandOverVariable), handOver);
    process.setProcessEnvironment(env);
    return process.startDetached(pid);
}

void reportNotStarted(const QString& name, const QString& reason)
{
    const QString text = qtr("Could not start %1: %2").arg(name, reason);
    reporter().report(Message{"Could not start %1: %2", text.toStdString(), MsgIcon::Error, appTitle()});
}

}  // namespace

// The lambda captures this and reads handOver when it is called; copying is deleted, so the
// captured pointer keeps referring to this launcher.
EditorLauncher::EditorLauncher()
    : programFolder(QCoreApplication::applicationDirPath()),
      startProgram([this](const QString& program, qint64* pid) { return startDetachedWithArgument(program, handOver, pid); })
{
}

bool EditorLauncher::start(const QString& name, const QString& handOver_)
{
    // Stored before startProgram runs, because the default startProgram takes it from the member
    // rather than from an argument.
    handOver = handOver_;
    QString program = QDir(programFolder).filePath(name);
    // An installation keeps the editors only Spoolmar starts out of the PATH.
    if (!QFileInfo::exists(program)) {
        const QString helper = QDir(QString::fromStdString(install::helperFolder(programFolder.toStdString()))).filePath(name);
        if (QFileInfo::exists(helper))
            program = helper;
    }
    const QFileInfo fi(program);
    if (!fi.exists()) {
        reportNotStarted(name, qtr("the program file %1 is missing.").arg(QDir::toNativeSeparators(program)));
        return false;
    }
    if (!fi.isFile() || !fi.isExecutable()) {
        reportNotStarted(name, qtr("the file %1 is not an executable program.").arg(QDir::toNativeSeparators(program)));
        return false;
    }
    // The process id is filled by startProgram but not used further here.
    qint64 pid = 0;
    if (!startProgram(program, &pid)) {
        reportNotStarted(name, qtr("the system refused to start it."));
        return false;
    }
    return true;
}

}  // namespace spoolmar
