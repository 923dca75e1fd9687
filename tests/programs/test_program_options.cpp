// The desktop programs' own command line, run as from a terminal with no display: help
// and version answer at once and touch nothing; an unknown option is a usage error.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int code = -1;
    std::string out, err;
};

std::string quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string readAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs program with no display and a HOME of its own; home must stay empty afterwards.
ProgramRun runWithoutDisplay(const fs::path& scratch, const std::string& program, const std::vector<std::string>& args)
{
    const fs::path home = scratch / "home";
    fs::create_directories(home);
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME=" + quote(home.string()) +
                      " XDG_RUNTIME_DIR=" + quote(home.string()) + " XDG_DATA_HOME=" +
                      quote((home / "data").string()) + " " + quote(program);
    for (const auto& a : args)
        cmd += " " + quote(a);
    cmd += " </dev/null >" + quote((scratch / "out").string()) + " 2>" + quote((scratch / "err").string());
    const int status = std::system(cmd.c_str());
    ProgramRun r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readAll(scratch / "out");
    r.err = readAll(scratch / "err");
    return r;
}

TEST(ProgramOptions, AnsweredWithoutDisplayOrData)
{
    const fs::path scratch = fs::temp_directory_path() / ("spoolmar-options-" + std::to_string(::getpid()));
    struct Case {
        std::string program;
        std::vector<std::string> args;
        int code;
        std::string out, err;  // expected in standard output / error ("" = must be empty)
    };
    std::vector<Case> table;
    for (const auto& [name, path] : {std::pair<std::string, std::string>{"Spoolmar", SPOOLMAR_BIN},
                                     {"Hullform", HULLFORM_BIN},
                                     {"Pipebook", PIPEBOOK_BIN}}) {
        table.push_back({path, {"--help"}, 0, "Usage: " + name, ""});
        table.push_back({path, {"-h"}, 0, "Usage: " + name, ""});
        table.push_back({path, {"--version"}, 0, name + " 1.", ""});
        // Help wins wherever it stands, also after a file or the start argument.
        table.push_back({path, {"1", "file.xml", "--help"}, 0, "--version", ""});
        table.push_back({path, {"-platform", "offscreen", "--version"}, 0, name + " 1.", ""});
        table.push_back({path, {"--bogus"}, 2, "", name + ": unknown option '--bogus'"});
        table.push_back({path, {"-x", "--help"}, 2, "", "Try '" + name + " --help'"});
    }
    for (const Case& k : table) {
        SCOPED_TRACE(k.program + " " + (k.args.empty() ? "" : k.args.back()));
        fs::remove_all(scratch);
        const ProgramRun r = runWithoutDisplay(scratch, k.program, k.args);
        EXPECT_EQ(r.code, k.code);
        if (k.out.empty())
            EXPECT_EQ(r.out, "");
        else
            EXPECT_NE(r.out.find(k.out), std::string::npos) << r.out;
        if (k.err.empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_NE(r.err.find(k.err), std::string::npos) << r.err;
            // Said once.
            EXPECT_EQ(r.err.find(k.err), r.err.rfind(k.err)) << r.err;
        }
        // No profile copied, no lock or socket made.
        EXPECT_TRUE(fs::is_empty(scratch / "home"));
    }
    fs::remove_all(scratch);
}

}  // namespace
