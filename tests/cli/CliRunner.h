#pragma once
// Runs spoolmar-cli as a user would, from a shell, for the tests of its commands.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../core/SettingsTestSupport.h"

struct CliRun {
    int code = -1;  // exit code; -1 when the program did not end normally
    std::string out, err;
};

// The text as one word of a POSIX shell command.
inline std::string shellQuote(const std::string& s)
{
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs the program with args and `input` on its standard input; standard input,
// output and error pass through files in dir. launcher, when given, starts the program
// (another user's rights, say); the files in dir are opened before it runs.
inline CliRun runCli(const std::filesystem::path& dir, const std::vector<std::string>& args,
                     const std::string& input = "", const std::vector<std::string>& launcher = {})
{
    std::string cmd;
    for (const auto& l : launcher)
        cmd += shellQuote(l) + " ";
    cmd += shellQuote(SPOOLMAR_CLI);
    for (const auto& a : args)
        cmd += " " + shellQuote(a);
    writeFileText(dir / "in.txt", input);
    cmd += " <" + shellQuote(dir / "in.txt") + " >" + shellQuote(dir / "out.txt") + " 2>" +
           shellQuote(dir / "err.txt");
    CliRun r;
    const int status = std::system(cmd.c_str());
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFileText(dir / "out.txt");
    r.err = readFileText(dir / "err.txt");
    return r;
}

// A test of the command line with a scratch folder of its own, named after the test and
// removed afterwards; cli() runs the program there.
class CliFolderTest : public ::testing::Test {
protected:
    explicit CliFolderTest(std::string prefix) : prefix_(std::move(prefix)) {}
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              (prefix_ + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    CliRun cli(const std::vector<std::string>& args) { return runCli(dir, args); }

    std::filesystem::path dir;

private:
    std::string prefix_;
};
