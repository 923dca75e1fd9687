/*
 * Runs the program's check and resave commands on sample and broken files and compares exit code,
 * standard output and standard error with exact text. The fixture gives each test its own new
 * temporary directory, created in SetUp and removed in TearDown. Every run goes through runCli
 * with that directory. Exit code 0 means success, 1 means a file that could not be read or
 * written, and 2 means wrong use of the command line. Output files are written into the directory,
 * so tests never touch the sample files.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CliRunner.h"

namespace fs = std::filesystem;

namespace {

class CliFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp rewrites the trailing XXXXXX in place, so the template must live in a writable
        // std::string whose buffer is passed through data().
        std::string tmpl = (fs::temp_directory_path() / "spoolmar-cli-XXXXXX").string();
        // mkdtemp returns null on failure. A fatal assertion in SetUp keeps the test body from
        // running without a directory.
        ASSERT_TRUE(mkdtemp(tmpl.data()));
        dir = tmpl;
    }
    void TearDown() override
    {
        // The error_code overload of remove_all reports failure instead of throwing, so a
        // directory that cannot be removed never fails or aborts the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    CliRun cli(const std::vector<std::string>& args) { return runCli(dir, args); }

    // SPOOLMAR_TEST_DATA holds the broken and edge-case inputs, and SPOOLMAR_EXAMPLES the sample
    // library files. Both are macros given to the build.
    static std::string data(const std::string& name) { return std::string(SPOOLMAR_TEST_DATA) + "/" + name; }
    static std::string example(const std::string& name) { return std::string(SPOOLMAR_EXAMPLES) + "/" + name; }
    // When there is no newline, find returns npos and substr keeps the whole string.
    static std::string firstLine(const std::string& s) { return s.substr(0, s.find('\n')); }

    fs::path dir;
};

} // namespace

TEST_F(CliFiles, CheckSummarisesValidFiles)
{
    const struct {
        std::string file;
        const char* summary;
    } cases[] = {
        {example("demo-vessel.vdn"),
         "ship \"Atlantic Kestrel\": containers 5, reel types 3, groups 2, outline points 26\n"},
        {example("demo-shipment.vdf"), "shipment \"Campos Basin campaign, trip 3\" on ship \"Atlantic Kestrel\": "
                                       "containers 5, reel types 3, groups 2, sections 17, structures 12\n"},
        {example("structures.xml"), "structures database: structures 14\n"},
        {data("structures_empty.xml"), "structures database: structures 0\n"},
    };
    // A valid file gives exit 0, exactly one summary line and nothing on standard error. An empty
    // structures database counts as valid, with 0 structures.
    for (const auto& c : cases) {
        const CliRun r = cli({"check", c.file});
        EXPECT_EQ(r.code, 0) << c.file << "\n" << r.err;
        EXPECT_EQ(r.out, c.summary);
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(CliFiles, CheckReportsBadFilesWithTheirMessage)
{
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"ship_truncated.vdn", "Corrupted or invalid ship file!"},
        {"ship_kind3.vdn", "Corrupted or invalid ship file!"},
        {"ship_missing_attribute.vdn", "Corrupted or invalid ship file!"},
        {"no_such_file.vdn", "Corrupted or invalid ship file!"},
        {"shipment_missing_structure.vdf", "Corrupted or invalid Shipment File!"},
        {"shipment_well_out_of_range.vdf", "Corrupted or invalid Shipment File!"},
        {"shipment_truncated.vdf", "Corrupted or invalid Shipment File!"},
        {"structures_two_commas.xml", "Corrupted or invalid structures file!"},
        {"structures_not_xml.xml", "Corrupted or invalid structures file!"},
        // The root decides, not the extension.
        {"ship_wrong_root.vdn", "Corrupted or invalid Shipment File!"},
        {"structures_wrong_root.xml", "Not a ship, shipment or structures file!"},
    };
    for (const auto& c : cases) {
        // The file is read before the run so that its contents can be compared after it.
        const std::string before = readFileText(data(c.file));
        const CliRun r = cli({"check", data(c.file)});
        EXPECT_EQ(r.code, 1) << c.file;
        // One line: the program, the command, the message, then the file and the detail.
        EXPECT_EQ(r.err.rfind(std::string("spoolmar-cli check: ") + c.message + " " + data(c.file) + ": ", 0), 0u)
            << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        // The bare file name must show up in the detail after the prefix.
        EXPECT_NE(r.err.find(c.file), std::string::npos) << "the detail names the file: " << r.err;
        EXPECT_EQ(r.out, "") << c.file;
        EXPECT_EQ(readFileText(data(c.file)), before) << "check never writes";
    }
}

TEST_F(CliFiles, ResaveOfALibraryFileGivesTheSameBytes)
{
    // Reading and saving again a sample file must give byte-identical output.
    for (const char* name : {"demo-vessel.vdn", "demo-shipment.vdf", "structures.xml"}) {
        const std::string out = (dir / name).string();
        const CliRun r = cli({"resave", example(name), out});
        EXPECT_EQ(r.code, 0) << name << "\n" << r.err;
        EXPECT_EQ(readFileText(out), readFileText(example(name))) << name;
    }
    // A ship's labels are kept as they are in the file, not placed again.
    const std::string out = (dir / "lenient.vdn").string();
    ASSERT_EQ(cli({"resave", data("ship_lenient.vdn"), out}).code, 0);
    EXPECT_NE(readFileText(out).find("vx=\"1\" vy=\"2\""), std::string::npos);
    EXPECT_NE(readFileText(out).find("<SpoolmarShip lock=\"maria\">"), std::string::npos);
}

TEST_F(CliFiles, ResaveWritesNothingOnFailure)
{
    const std::string out = (dir / "out.vdf").string();
    // A shipment that fails to load must leave the output path absent.
    CliRun r = cli({"resave", data("shipment_missing_structure.vdf"), out});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(firstLine(r.err).rfind("spoolmar-cli resave: Corrupted or invalid Shipment File! ", 0), 0u) << r.err;
    EXPECT_FALSE(fs::exists(out));

    // An output that cannot be written: a path through a plain file.
    std::ofstream(dir / "plain") << "x";
    // The output path goes through a regular file, so opening it fails with ENOTDIR, "Not a
    // directory".
    r = cli({"resave", example("demo-vessel.vdn"), (dir / "plain" / "x.vdn").string()});
    EXPECT_EQ(r.code, 1);
    // It says why, in the words every program uses for a save that did not happen.
    EXPECT_EQ(r.err, "spoolmar-cli resave: Could not write " + (dir / "plain" / "x.vdn").string() +
                         " (Not a directory).\nThe file on disk is as it was.\n");
}

TEST_F(CliFiles, UsageErrors)
{
    // Too few or too many positional arguments for each command give exit 2 and the hint for that
    // command's help.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"check"}, {"check", "a", "b"}, {"resave", "a"}, {"resave", "a", "b", "c"}}) {
        const CliRun r = cli(args);
        EXPECT_EQ(r.code, 2) << args[0] << " with " << args.size() - 1 << " arguments";
        EXPECT_NE(r.err.find("Try 'spoolmar-cli " + args[0] + " --help'"), std::string::npos) << r.err;
    }
}
