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
#include <tuple>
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
// env: more settings of the environment ("LANG=pt_BR.UTF-8").
ProgramRun runWithoutDisplay(const fs::path& scratch, const std::string& program, const std::vector<std::string>& args,
                             const std::string& env = "")
{
    const fs::path home = scratch / "home";
    fs::create_directories(home);
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LANGUAGE -u LC_ALL -u LC_MESSAGES " +
                      env + " HOME=" + quote(home.string()) +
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

// Started without a display to show windows on: one line in the language of the
// environment and exit code 1, never Qt's abort; nothing is touched.
TEST(ProgramOptions, NoDisplayEndsWithExitOneInTheUsersLanguage)
{
    const fs::path scratch = fs::temp_directory_path() / ("spoolmar-nodisplay-" + std::to_string(::getpid()));
    struct Case {
        std::string env, err;
    };
    const Case cases[] = {
        {"LANG=C.UTF-8", "could not start: there is no display (DISPLAY and WAYLAND_DISPLAY are not set)\n"},
        {"LANG=en_GB.UTF-8", "could not start: there is no display (DISPLAY and WAYLAND_DISPLAY are not set)\n"},
        {"LANG=pt_BR.UTF-8", "n\u00e3o foi poss\u00edvel iniciar: n\u00e3o h\u00e1 tela (DISPLAY e WAYLAND_DISPLAY "
                             "n\u00e3o est\u00e3o definidas)\n"},
        {"LANG=C LC_MESSAGES=pt_BR.UTF-8", "n\u00e3o foi poss\u00edvel iniciar: "},
        // A display that is named but not there.
        {"LANG=C.UTF-8 DISPLAY=:97", "could not start: the display could not be opened\n"},
    };
    for (const auto& [name, path, args] :
         {std::tuple<std::string, std::string, std::vector<std::string>>{"Spoolmar", SPOOLMAR_BIN, {}},
          {"Hullform", HULLFORM_BIN, {"1"}},
          {"Pipebook", PIPEBOOK_BIN, {}}}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(name + " " + k.env);
            fs::remove_all(scratch);
            const ProgramRun r = runWithoutDisplay(scratch, path, args, k.env);
            EXPECT_EQ(r.code, 1);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(r.err.rfind(name + ": " + k.err, 0), 0u) << r.err;
            EXPECT_TRUE(fs::is_empty(scratch / "home"));
        }
        // Help that cannot be written is an error too.
        const std::string cmd = "env -u DISPLAY " + quote(path) + " --help >/dev/full 2>" + quote((scratch / "err").string());
        const int status = std::system(cmd.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
        EXPECT_EQ(readAll(scratch / "err"), name + ": write error: No space left on device\n");
    }
    fs::remove_all(scratch);
}

}  // namespace
