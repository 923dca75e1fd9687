// The command line of every command: help on standard output with exit 0, usage errors
// with exit 2 and refused data with exit 1, each error said once, with the program's name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliRunner.h"

namespace {

class CommandLine : public CliFolderTest {
protected:
    CommandLine() : CliFolderTest("spoolmar-cmdline-") {}
    const std::string shipment = std::string(SPOOLMAR_TEST_DATA) + "/shipment_calc.vdf";
    // A users file from the examples, for the users commands that need one.
    const std::string users = std::string(SPOOLMAR_EXAMPLES) + "/users.dat";
};

// Counts occurrences that may overlap, since the search resumes one character after each hit: "aa"
// in "aaa" counts 2.
size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST_F(CommandLine, HelpOfEveryCommandOnStandardOutput)
{
    // The empty word list stands for the program alone, so the top-level help is tested too.
    const std::vector<std::vector<std::string>> commands = {
        {},       {"check"},        {"resave"},        {"calc"},       {"fit"},          {"draw"},
        {"report"}, {"users"},      {"users", "list"}, {"users", "add"}, {"users", "passwd"}, {"users", "set"},
        {"users", "remove"}};
    for (const auto& words : commands) {
        for (const char* flag : {"--help", "-h"}) {
            std::vector<std::string> args = words;
            args.push_back(flag);
            // The name the usage line must carry, such as spoolmar-cli users add.
            std::string name = "spoolmar-cli";
            for (const auto& w : words)
                name += " " + w;
            SCOPED_TRACE(name + " " + flag);
            const CliRun r = cli(args);
            EXPECT_EQ(r.code, 0);
            EXPECT_EQ(r.err, "");
            // The first usage line found must be the command's own. Both finds give npos when
            // there is none, so the next check requires it to be there.
            EXPECT_EQ(r.out.find("usage: " + name + " "), r.out.find("usage: ")) << r.out;
            EXPECT_NE(r.out.find("usage: " + name + " "), std::string::npos) << r.out;
        }
    }
    const CliRun v = cli({"--version"});
    EXPECT_EQ(v.code, 0);
    // The output must start with the program's name and a version beginning with 1.
    EXPECT_EQ(v.out.rfind("spoolmar-cli 1.", 0), 0u) << v.out;
}

TEST_F(CommandLine, ErrorsSaidOnceWithTheirExitCode)
{
    const std::string png = (dir / "out.png").string(), pdf = (dir / "out.pdf").string();
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string says;  // the start of the error line
    };
    // Exit 2 is for a malformed command line, including a number that overflows such as 1e999 and
    // a fractional width. Exit 1 is for a refused file or data, such as a shipment read as a users
    // file.
    const Case cases[] = {
        // Usage errors: the command line itself.
        {{}, 2, "spoolmar-cli: a command is needed"},
        {{"frobnicate"}, 2, "spoolmar-cli: unknown command 'frobnicate'"},
        {{"--version", "extra"}, 2, "spoolmar-cli: --version takes no other argument"},
        {{"check"}, 2, "spoolmar-cli check: FILE is required"},
        {{"check", shipment, "--fast"}, 2, "spoolmar-cli check: unknown option '--fast'"},
        {{"resave", shipment}, 2, "spoolmar-cli resave: OUT is required"},
        {{"calc", shipment, "extra"}, 2, "spoolmar-cli calc: unexpected argument 'extra'"},
        {{"fit", shipment, "--structure", "P100", "--bottom-laps", "x"}, 2, "spoolmar-cli fit: --bottom-laps: must be"},
        {{"fit", shipment, "--structure", "P100", "--accessories", "1e999"}, 2, "spoolmar-cli fit: --accessories: must be"},
        {{"draw", shipment, "--container", "R1", "-o", png, "--width", "1.5"}, 2, "spoolmar-cli draw: --width: must be"},
        {{"draw", shipment, "-o", png}, 2, "spoolmar-cli draw: --container is required"},
        {{"report", shipment, "-o", pdf, "--copies", "0"}, 2, "spoolmar-cli report: --copies: must be"},
        {{"report", shipment, "-o"}, 2, "spoolmar-cli report: --output needs a value"},
        {{"users"}, 2, "spoolmar-cli users: a command is needed"},
        {{"users", "add", users}, 2, "spoolmar-cli users add: LOGIN is required"},
        {{"users", "set", users, "planner", "--password", "x"}, 2, "spoolmar-cli users set: unknown option '--password'"},
        {{"users", "set", users, "planner", "--lang", "fr"}, 2, "spoolmar-cli users set: --lang: must be en or pt_BR"},
        // Refused: the file or the data in it.
        {{"calc", (dir / "none.vdf").string()}, 1, "spoolmar-cli calc: Corrupted or invalid Shipment File!"},
        {{"draw", shipment, "--container", "Nowhere", "-o", png}, 1, "spoolmar-cli draw: the ship has no container"},
        {{"fit", shipment, "--structure", "NOPE"}, 1, "spoolmar-cli fit: no structure 'NOPE'"},
        {{"users", "list", shipment}, 1, "spoolmar-cli users list: "},
    };
    for (const Case& k : cases) {
        std::string line;
        // The arguments joined with spaces name the case in a failure.
        for (const auto& a : k.args)
            line += a + " ";
        SCOPED_TRACE(line);
        const CliRun r = cli(k.args);
        EXPECT_EQ(r.code, k.code);
        // Errors never go to standard output.
        EXPECT_EQ(r.out, "");
        // rfind from position 0 checks that the error text starts with the expected line.
        EXPECT_EQ(r.err.rfind(k.says, 0), 0u) << r.err;
        // One error line; a usage error adds where to find the usage.
        EXPECT_EQ(count(r.err, "spoolmar-cli"), k.code == 2 ? 2u : 1u) << r.err;
        EXPECT_EQ(count(r.err, "\n"), k.code == 2 ? 2u : 1u) << r.err;
    }
}

TEST_F(CommandLine, DrawingSaysNothingAboutTheSession)
{
    // As under cron or ssh: no runtime folder, no display.
    const std::string png = (dir / "out.png").string();
    // A first run with the full environment must succeed, so that a failure below points at the
    // missing variables.
    const CliRun r = runCli(dir, {"draw", shipment, "--container", "0", "-o", png});
    ASSERT_EQ(r.code, 0) << r.err;
    // env -u drops the three variables for this run only, and only standard error is captured.
    const std::string cmd = "env -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY " + shellQuote(SPOOLMAR_CLI) +
                            " draw " + shellQuote(shipment) + " --container 0 -o " + shellQuote(png) + " 2>" +
                            shellQuote((dir / "err.txt").string());
    // std::system returns 0 only when the shell ran and the command exited with 0.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // No warning about the missing runtime folder or display may reach standard error.
    EXPECT_EQ(readFileText(dir / "err.txt"), "");
}

}  // namespace
