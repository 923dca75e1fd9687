#include "tools/cli/CliSupport.h"

#include <cstdio>
#include <filesystem>

#include "core/support/InstallLayout.h"
#include "core/support/Translation.h"

void CliReporter::report(const Message& m)
{
    ++count;
    std::fprintf(stderr, "%s\n", m.text.c_str());
}

void initCliTranslation(const char* argv0)
{
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec)
        exe = std::filesystem::absolute(argv0, ec);
    initTranslation(spoolmar::install::catalogueFolder(exe.parent_path().string()));
    setLanguage("en");
}
