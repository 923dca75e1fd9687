// Every command's exit code, messages and streams: "-" for standard input and output,
// a standard input that is a pipe, output lost on a full device, and one wording for
// usage errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliRunner.h"

namespace {

namespace fs = std::filesystem;

// Inputs shared by the tests. Ship, structures, packing list and users come from the samples, and
// the shipment comes from the test data.
const std::string kData = SPOOLMAR_TEST_DATA;
const std::string kExamples = SPOOLMAR_EXAMPLES;
const std::string kShipment = kData + "/shipment_calc.vdf";
const std::string kVessel = kExamples + "/demo-vessel.vdn";
const std::string kStructures = kExamples + "/structures.xml";
const std::string kList = kExamples + "/demo-packing-list.csv";
const std::string kUsers = kExamples + "/users.dat";
// /dev/full fails every write with ENOSPC, and this is the wording expected for it.
const std::string kNoSpace = "write error: No space left on device";

// The `dir` used below belongs to CliFolderTest, which is built with this name prefix.
class Streams : public CliFolderTest {
protected:
    Streams() : CliFolderTest("spoolmar-streams-") {}

    // Runs the program with the file `input` piped into it (never a regular file on its
    // standard input) and standard output into a file, or onto /dev/full.
    CliRun piped(const std::vector<std::string>& args, const std::string& input = "", bool full = false)
    {
        // The input always comes through cat and a pipe, so the program never sees a seekable
        // file. With no input, /dev/null closes the pipe at once and gives an empty standard
        // input. Every word is shell-quoted.
        std::string cmd = "cat " + shellQuote(input.empty() ? "/dev/null" : input) + " | " + shellQuote(SPOOLMAR_CLI);
        for (const auto& a : args)
            cmd += " " + shellQuote(a);
        // Standard output goes to out.bin in the folder, or to /dev/full. Standard error always
        // goes to err.txt.
        cmd += " >" + (full ? std::string("/dev/full") : shellQuote((dir / "out.bin").string())) + " 2>" +
               shellQuote((dir / "err.txt").string());
        CliRun r;
        // bash -c makes the shell handle the pipe and redirections. std::system returns a wait
        // status, which is decoded next.
        const int status = std::system(("bash -c " + shellQuote(cmd)).c_str());
        // A program killed by a signal gives -1, which no expected code matches.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        // With /dev/full nothing was kept, so the output is left empty.
        r.out = full ? std::string() : readFileText(dir / "out.bin");
        r.err = readFileText(dir / "err.txt");
        return r;
    }

    std::string file(const char* name) const { return (dir / name).string(); }
};

// Builds a label for SCOPED_TRACE from the arguments, each followed by a space.
std::string joined(const std::vector<std::string>& args)
{
    std::string s;
    for (const auto& a : args)
        s += a + " ";
    return s;
}

// Counts newline characters, so a last line without a newline is not counted.
size_t lines(const std::string& text)
{
    size_t n = 0;
    for (char c : text)
        n += c == '\n';
    return n;
}

// What each command writes on standard output, read from "-" where it reads a file.
TEST_F(Streams, DashIsStandardInputAndOutputForEveryCommand)
{
    struct Case {
        std::vector<std::string> args;
        std::string input;  // piped into the program
        std::string out;    // standard output starts with this
    };
    // "-", /dev/stdin and /dev/fd/0 must all read the piped input. "-" after -o or as the resave
    // target means standard output. The draw and report prefixes are the PNG signature and the PDF
    // header.
    const Case cases[] = {
        {{"check", "-"}, kShipment, "shipment \""},
        {{"check", "/dev/stdin"}, kVessel, "ship \""},
        {{"check", "/dev/fd/0"}, kStructures, "structures database: "},
        {{"resave", "-", "-"}, kShipment, "<Carregamento "},
        {{"resave", kVessel, "-"}, "", "<SpoolmarShip "},
        {{"calc", "-"}, kShipment, "{\"nome\":"},
        {{"fit", "-", "--structure", "P100"}, kShipment, "{\"est\":"},
        {{"fit", kShipment, "--structure", "FL-6-PRD", "--structures", "-"}, kStructures, "{\"est\":\"FL-6-PRD\""},
        {{"draw", "-", "--container", "0", "-o", "-"}, kShipment, "\x89PNG\r\n"},
        {{"report", "-", "-o", "-", "--side-view", "none"}, kShipment, "%PDF-"},
        {{"plan", "-", "--sections", kList, "--structures", kStructures, "-o", "-", "--seconds", "1"}, kVessel,
         "<Carregamento "},
        {{"plan", kVessel, "--sections", "-", "--structures", kStructures, "-o", "-", "--seconds", "1"}, kList,
         "<Carregamento "},
        {{"packing-list", "-", "-o", "-"}, kShipment, "section,"},
        {{"packing-list", "-"}, kShipment, "section,"},
        {{"users", "list", "-"}, kUsers, "LOGIN "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(joined(k.args));
        const CliRun r = piped(k.args, k.input);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out.substr(0, k.out.size()), k.out);
        // No file of that name is left behind.
        EXPECT_FALSE(fs::exists(dir / "-"));
    }
    // With the file on standard output, what is said about it goes to standard error.
    const CliRun plan = piped({"plan", kVessel, "--sections", kList, "--structures", kStructures, "-o", "-",
                               "--seconds", "1"});
    EXPECT_NE(plan.err.find("{\"stowed\":"), std::string::npos) << plan.err;
    const CliRun report = piped({"report", kShipment, "-o", "-", "--side-view", "none"});
    // The report's message about its output starts with the name "standard output" in place of a
    // path.
    EXPECT_EQ(report.err.rfind("standard output: ", 0), 0u) << report.err;
}

TEST_F(Streams, StandardInputIsCheckedAsStrictlyAsAFile)
{
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string says;
    };
    const std::string bad = kData + "/shipment_truncated.vdf";
    // An empty input and a CSV both fail the root check. A truncated shipment fails with the
    // shipment message. users list names the source as "standard input".
    const Case cases[] = {
        {{"check", "-"}, "", "spoolmar-cli check: Not a ship, shipment or structures file! standard input: "},
        {{"calc", "-"}, bad, "spoolmar-cli calc: Corrupted or invalid Shipment File! standard input: "},
        {{"check", "-"}, kList, "spoolmar-cli check: Not a ship, shipment or structures file! standard input: "},
        {{"users", "list", "-"}, kList, "spoolmar-cli users list: standard input: "},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(joined(k.args));
        const CliRun r = piped(k.args, k.input);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind(k.says, 0), 0u) << r.err;
        // Each failure is one line on standard error and nothing on standard output.
        EXPECT_EQ(lines(r.err), 1u) << r.err;
    }
}

// Output that cannot be written is an error, said once, whatever the command.
TEST_F(Streams, LostOutputIsAWriteError)
{
    const std::string pdf = file("r.pdf"), csv = file("l.csv"), plan = file("p.vdf");
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string command;
    };
    // Help and version text is reported under the bare program name. The other commands are
    // reported under the program and command words.
    const Case cases[] = {
        {{"--help"}, "", "spoolmar-cli"},
        {{"--version"}, "", "spoolmar-cli"},
        {{"help", "plan"}, "", "spoolmar-cli"},
        {{"fit", "--help"}, "", "spoolmar-cli"},
        {{"check", kShipment}, "", "spoolmar-cli check"},
        {{"resave", kShipment, "-"}, "", "spoolmar-cli resave"},
        {{"calc", kShipment}, "", "spoolmar-cli calc"},
        {{"calc", "-"}, kShipment, "spoolmar-cli calc"},
        {{"fit", kShipment, "--structure", "P100"}, "", "spoolmar-cli fit"},
        {{"draw", kShipment, "--container", "0", "-o", "-"}, "", "spoolmar-cli draw"},
        {{"report", kShipment, "-o", pdf, "--side-view", "none"}, "", "spoolmar-cli report"},
        {{"plan", kVessel, "--sections", kList, "--structures", kStructures, "-o", plan, "--seconds", "1"}, "",
         "spoolmar-cli plan"},
        {{"packing-list", kShipment}, "", "spoolmar-cli packing-list"},
        {{"packing-list", kShipment, "-o", "-"}, "", "spoolmar-cli packing-list"},
        {{"users", "list", kUsers}, "", "spoolmar-cli users list"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(joined(k.args));
        const CliRun r = piped(k.args, k.input, /*full=*/true);
        EXPECT_EQ(r.code, 1);
        // The whole of standard error must be that single line, with nothing else written after
        // the failed write.
        EXPECT_EQ(r.err, k.command + ": " + kNoSpace + "\n");
    }
    // Files are written before anything is said about them: the report and the plan are
    // there although their summaries were lost.
    EXPECT_GT(fs::file_size(pdf), 0u);
    EXPECT_GT(fs::file_size(plan), 0u);
    // Nothing on standard output, nothing lost: a command that says nothing there is fine.
    const CliRun quiet = piped({"-q", "packing-list", kShipment, "-o", csv}, "", true);
    EXPECT_EQ(quiet.code, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "");
}

// Usage errors: exit 2, the mistake named on the first line (an unknown option before
// anything it leaves missing), where to read the usage on the second.
TEST_F(Streams, UsageErrorsOfEveryCommandSaidOneWay)
{
    // No usage-error case may create this users file, which is checked after the loop.
    const std::string users = file("u.dat");
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // "--into=x" is reported without its value. "--struct" and "--pass" each begin more than one
    // option name. In the plan case, --bogus is reported although --sections is also missing.
    // users add with a piped standard input has no terminal to read a password from.
    const Case cases[] = {
        {{"--bogus"}, "spoolmar-cli: unknown option '--bogus'"},
        {{"-x", "check", kShipment}, "spoolmar-cli: unknown option '-x'"},
        {{"help", "frobnicate"}, "spoolmar-cli: unknown command 'frobnicate'"},
        {{"help", "users", "nope"}, "spoolmar-cli users: unknown command 'nope'"},
        {{"check", kShipment, "--bogus"}, "spoolmar-cli check: unknown option '--bogus'"},
        {{"resave", kShipment, "--into=x"}, "spoolmar-cli resave: unknown option '--into'"},
        {{"calc", "--fast", kShipment}, "spoolmar-cli calc: unknown option '--fast'"},
        {{"fit", kShipment, "--colour", "red"}, "spoolmar-cli fit: unknown option '--colour'"},
        {{"fit", kShipment, "--struct", "P100"}, "spoolmar-cli fit: option '--struct' is ambiguous"},
        {{"fit", kShipment, "--structure", "P100", "--top-laps", "-1"}, "spoolmar-cli fit: --top-laps: must be"},
        {{"draw", kShipment, "--container", "0"}, "spoolmar-cli draw: --output is required"},
        {{"draw", kShipment, "-o", "-", "--cont"}, "spoolmar-cli draw: --container needs a value"},
        {{"report", kShipment, "-o", "x.pdf", "--paper", "A3"}, "spoolmar-cli report: --paper: must be A4 or Letter"},
        {{"report", kShipment, "-o", "x.pdf", "--output", "y.pdf"}, "spoolmar-cli report: --output may be given once"},
        {{"plan", kVessel, "--sections", kList, "-o", "x.vdf", "--seconds", "0"},
         "spoolmar-cli plan: --seconds: must be a number of seconds from 0.001 to 86400"},
        {{"plan", kVessel, "-o", "x.vdf", "--bogus"}, "spoolmar-cli plan: unknown option '--bogus'"},
        {{"packing-list", kShipment, "--tabs"}, "spoolmar-cli packing-list: unknown option '--tabs'"},
        {{"users", "--bogus"}, "spoolmar-cli users: unknown option '--bogus'"},
        {{"users", "add", users, "maria"}, "spoolmar-cli users add: no terminal to ask the password on"},
        {{"users", "add", users, "maria", "--password-stdin", "--perm", "2,2,2"},
         "spoolmar-cli users add: --perm: must be three flags"},
        {{"users", "add", users, "maria", "--password", "x", "--password-stdin"}, "spoolmar-cli users add: --password"},
        {{"users", "add", users, "two words", "--password-stdin"}, "spoolmar-cli users add: "},
        {{"users", "passwd", users, "maria", "--pass", "x"}, "spoolmar-cli users passwd: option '--pass' is ambiguous"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(joined(k.args));
        // The packing list is piped in so that standard input is never a terminal and never empty.
        const CliRun r = piped(k.args, kList);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind(k.says, 0), 0u) << r.err;
        // This is a fatal assertion, so the second line below is only split out of a message with
        // exactly two lines.
        ASSERT_EQ(lines(r.err), 2u) << r.err;
        // The command is the text before the first colon, for example "spoolmar-cli users add",
        // which then names the help in the hint.
        const std::string command = k.says.substr(0, k.says.find(':'));
        EXPECT_EQ(r.err.substr(r.err.find('\n') + 1), "Try '" + command + " --help' for more information.\n");
    }
    EXPECT_FALSE(fs::exists(users));
}

TEST_F(Streams, ShortenedOptionsQuietAndVerbose)
{
    // A beginning that names one option is that option, its value after "=" or apart.
    const CliRun csv = piped({"packing-list", kShipment, "--semi"});
    EXPECT_EQ(csv.code, 0) << csv.err;
    EXPECT_EQ(csv.out.rfind("section;", 0), 0u);
    // --bottom=2 gives its value after "=", while --acc and --cont give theirs as the next word,
    // and each prefix names a single option.
    const CliRun fit = piped({"fit", kShipment, "--structure=P100", "--bottom=2", "--acc", "10", "--cont", "R1"});
    EXPECT_EQ(fit.code, 0) << fit.err;
    // A value that looks like an option is still the value.
    const CliRun value = piped({"fit", kShipment, "--structure", "--full"});
    // The run fails on loading (exit 1), not on usage (exit 2), because "--full" was taken as the
    // structure code.
    EXPECT_EQ(value.code, 1) << value.err;
    EXPECT_NE(value.err.find("no structure '--full'"), std::string::npos) << value.err;

    // -q: only what went wrong; -v: also the files read and written, on standard error.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-q", "check", kShipment},
                                                 std::vector<std::string>{"check", "--quiet", kShipment}}) {
        const CliRun r = piped(args);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
    }
    // -v placed after the command still applies. Reading "-" is announced as "standard input", and
    // the written file by its path.
    const CliRun verbose = piped({"resave", "-v", "-", file("copy.vdf")}, kShipment);
    EXPECT_EQ(verbose.code, 0) << verbose.err;
    EXPECT_NE(verbose.err.find("spoolmar-cli resave: reading standard input"), std::string::npos) << verbose.err;
    EXPECT_NE(verbose.err.find("spoolmar-cli resave: writing " + file("copy.vdf")), std::string::npos);
    EXPECT_EQ(readFileText(file("copy.vdf")).rfind("<Carregamento ", 0), 0u);

    // help COMMAND is COMMAND --help.
    for (const std::vector<std::string>& words : {std::vector<std::string>{"plan"},
                                                  std::vector<std::string>{"users", "add"}}) {
        // "help" followed by the words, and the words followed by --help, must print the same
        // text. This holds for a subcommand two words deep as well.
        std::vector<std::string> asked = {"help"}, flagged = words;
        asked.insert(asked.end(), words.begin(), words.end());
        flagged.push_back("--help");
        const CliRun a = piped(asked), b = piped(flagged);
        EXPECT_EQ(a.code, 0);
        EXPECT_EQ(a.out, b.out);
        EXPECT_NE(a.out.find("-h, --help"), std::string::npos);
    }
}

TEST_F(Streams, PasswordsStayOffTheCommandLine)
{
    const std::string users = file("u.dat");
    const std::string pw = file("pw.txt");
    // The password file holds more than one line. Only success and a silent standard error are
    // checked.
    writeFileText(pw, "s3cret\nignored\n");
    CliRun r = piped({"users", "add", users, "maria", "--password-stdin"}, pw);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Nothing on standard input: nothing to set.
    r = piped({"users", "passwd", users, "maria", "--password-stdin"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "spoolmar-cli users passwd: no password on standard input\n");
    // Still taken on the command line, with a warning that -q silences.
    r = piped({"users", "add", users, "jo", "--password", "x"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err.rfind("spoolmar-cli users add: warning: --password shows the password", 0), 0u) << r.err;
    // -q placed before the command removes the --password warning and leaves standard error empty.
    r = piped({"-q", "users", "passwd", users, "jo", "--password", "y"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
}

}  // namespace
