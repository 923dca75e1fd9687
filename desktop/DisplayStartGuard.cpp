#include "desktop/DisplayStartGuard.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <QString>

#include "core/support/InstallLayout.h"
#include "core/support/Translation.h"

namespace spoolmar {

namespace {

const char* guardedProgram = "";

void startMessages(QtMsgType type, const QMessageLogContext&, const QString&)
{
    // Qt's warnings on the way (which plugin, which display) are for developers; what the
    // user needs is the one line below when the start fails.
    if (type != QtFatalMsg)
        return;
    // Asked first: preparing the catalogues sets LANGUAGE.
    const char* language = environmentLanguage();
    std::error_code ec;
    const auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (!ec)
        initTranslation(install::catalogueFolder(exe.parent_path().string()));
    setLanguage(language);
    const std::string why = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")
                                ? tr("the display could not be opened")
                                : tr("there is no display (DISPLAY and WAYLAND_DISPLAY are not set)");
    std::fprintf(stderr, "%s: %s: %s\n", guardedProgram, tr("could not start").c_str(), why.c_str());
    std::fflush(stderr);
    // Not exit(): the application object is half made and must not be torn down.
    std::_Exit(1);
}

}  // namespace

const char* environmentLanguage()
{
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v)
            return std::strncmp(v, "pt", 2) == 0 ? "pt_BR" : "en";
    }
    return "en";
}

DisplayStartGuard::DisplayStartGuard(const char* programName)
{
    guardedProgram = programName;
    previous_ = qInstallMessageHandler(startMessages);
    active_ = true;
}

DisplayStartGuard::~DisplayStartGuard() { release(); }

void DisplayStartGuard::release()
{
    if (active_)
        qInstallMessageHandler(previous_);
    active_ = false;
}

}  // namespace spoolmar
