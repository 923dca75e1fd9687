// spoolmar-cli report: the PDF's text against the shipment's own figures, the page
// images, and the errors that must leave nothing behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "../core/SectionLengths.h"
#include "CliRunner.h"
#include "core/support/LocalNumber.h"
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// The report rounds half away from zero on the value as stored (74.55 t is 74.6 t), as
// every figure shown does; printf would round the binary value (74.5).
std::string fixed(double v, int decimals) { return spoolmar::showFixed(v, decimals, spoolmar::NumberStyle::of("en")); }

bool havePdfToText() { return std::system("command -v pdftotext >/dev/null 2>&1") == 0; }

class ReportCli : public CliFolderTest {
protected:
    ReportCli() : CliFolderTest("spoolmar-report-") {}

    // The PDF's text, page by page in reading order.
    std::string pdfText(const fs::path& pdf)
    {
        const fs::path txt = dir / "pdf.txt";
        const std::string cmd = "pdftotext -layout " + shellQuote(pdf.string()) + " " + shellQuote(txt.string());
        if (std::system(cmd.c_str()) != 0)
            return {};
        return readFileText(txt);
    }

    // Footer numbers ("3/6") in the order the pages come.
    static std::vector<std::string> pageNumbers(const std::string& text)
    {
        std::vector<std::string> out;
        std::istringstream in(text);
        std::string word;
        while (in >> word) {
            const auto slash = word.find('/');
            if (slash != std::string::npos && slash > 0 && slash + 1 < word.size() &&
                word.find_first_not_of("0123456789/") == std::string::npos)
                out.push_back(word);
        }
        return out;
    }

    // Everything in dir but the runner's own files.
    std::vector<std::string> leftovers(const fs::path& where)
    {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(where)) {
            const std::string name = e.path().filename().string();
            if (name != "in.txt" && name != "out.txt" && name != "err.txt" && name != "pictures" && name != "taken")
                out.push_back(e.path().string());
        }
        return out;
    }

    const std::string demo = std::string(SPOOLMAR_EXAMPLES) + "/demo-shipment.vdf";
};

}  // namespace

TEST_F(ReportCli, PdfHoldsEverySectionAndTheTotalsOfCalc)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const CliRun calc = cli({"calc", demo});
    ASSERT_EQ(calc.code, 0) << calc.err;
    const nlohmann::json j = nlohmann::json::parse(calc.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded());

    const fs::path pdf = dir / "report.pdf";
    const CliRun r = cli({"report", demo, "-o", pdf.string(), "--png", (dir / "pages").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string text = pdfText(pdf);
    ASSERT_FALSE(text.empty());

    EXPECT_NE(text.find("Gross Weight (with safety factors): " + fixed(j.at("pesoTotal").get<double>() / 1000, 1) + "t"),
              std::string::npos);
    EXPECT_NE(text.find("Total Volume: " + fixed(j.at("volumeTotal").get<double>(), 2) + "m\u00b3 (" + fixed(j.at("pctVolMedio").get<double>(), 2) + "%)"),
              std::string::npos);
    const nlohmann::json& cs = j.at("containers");
    for (const nlohmann::json& c : cs) {
        SCOPED_TRACE(c.at("nome").get<std::string>());
        EXPECT_NE(text.find(c.at("nome").get<std::string>() + " - " + c.at("descr").get<std::string>()), std::string::npos);
        EXPECT_NE(text.find("Weight: " + fixed(c.at("peso").get<double>() / 1000, 1) + "/" + fixed(c.at("cap").get<double>() / 1000, 1) + "t"),
                  std::string::npos);
        for (const nlohmann::json& t : c.at("tramos"))
            EXPECT_NE(text.find(t.at("num").get<std::string>()), std::string::npos) << t.at("num").get<std::string>();
    }
    // The tables, then a side view per container (more where its labels continue),
    // numbered over the whole report, as many as the command says it wrote.
    size_t n = 0;
    ASSERT_EQ(std::sscanf(r.out.c_str() + r.out.find(": ") + 2, "%zu page", &n), 1) << r.out;
    EXPECT_GT(n, cs.size());
    std::vector<std::string> expected;
    for (size_t i = 1; i <= n; ++i)
        expected.push_back(std::to_string(i) + "/" + std::to_string(n));
    EXPECT_EQ(pageNumbers(text), expected);
    // The preview's pages are the PDF's pages.
    size_t images = 0;
    for (const auto& e : fs::directory_iterator(dir / "pages"))
        images += e.path().extension() == ".png";
    EXPECT_EQ(images, n);
}

// The PDF names its title and who issued it in its metadata, with markup in a name kept as text.
TEST_F(ReportCli, PdfMetadataNamesTitleAndAuthor)
{
    const fs::path pdf = dir / "signed.pdf";
    const CliRun r = cli({"report", demo, "-o", pdf.string(), "--author", "Ana <Souza> & Cia"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string bytes = readFileText(pdf);
    EXPECT_NE(bytes.find("<dc:creator><rdf:Seq><rdf:li>Ana &lt;Souza&gt; &amp; Cia</rdf:li></rdf:Seq></dc:creator>"),
              std::string::npos);
    EXPECT_NE(bytes.find("<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Campos Basin campaign, trip 3</rdf:li>"),
              std::string::npos);
    EXPECT_NE(bytes.find("<xmp:CreatorTool>Spoolmar</xmp:CreatorTool>"), std::string::npos);
}

// The accessory pictograms of the tables and the legend are drawn as shapes: the only
// picture the PDF holds is the maker's logo of the footer, stored once.
TEST_F(ReportCli, PdfHoldsNoPictureButTheLogo)
{
    const fs::path pdf = dir / "shapes.pdf";
    const CliRun r = cli({"report", demo, "-o", pdf.string(), "--side-view", "none"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string bytes = readFileText(pdf);
    // Image objects: "/Subtype /Image", with or without blanks between.
    size_t count = 0;
    for (size_t at = bytes.find("/Subtype"); at != std::string::npos; at = bytes.find("/Subtype", at + 1)) {
        size_t p = at + 8;
        while (p < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[p])))
            ++p;
        if (bytes.compare(p, 6, "/Image") == 0 &&
            (p + 6 == bytes.size() || !std::isalnum(static_cast<unsigned char>(bytes[p + 6]))))
            ++count;
    }
    EXPECT_EQ(count, 1u);
}

// The demo, and loads made from it by giving every section another length: calc, the
// packing list and the report's text give each container the same weight, height,
// clearance and bent sections, as each prints them.
TEST_F(ReportCli, CalcPackingListAndReportShowTheSameFigures)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const std::string original = readFileText(demo);
    std::mt19937 random(35);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        std::string text = original;
        if (round > 0) {
            // Each stowed or waiting section gets a length between 1 and 4000 m.
            const std::string out = withSectionLengths(
                text, [&] { return fixed(std::uniform_real_distribution<double>(1, 4000)(random), 1); });
            ASSERT_NE(out, text);
            text = out;
        }
        const fs::path file = dir / "load.vdf";
        writeFileText(file, text);

        const CliRun calc = cli({"calc", file.string()});
        ASSERT_EQ(calc.code, 0) << calc.err;
        const nlohmann::json j = nlohmann::json::parse(calc.out, nullptr, false);
        ASSERT_FALSE(j.is_discarded());
        const CliRun list = cli({"packing-list", file.string()});
        ASSERT_EQ(list.code, 0) << list.err;
        const fs::path pdf = dir / "load.pdf";
        ASSERT_EQ(cli({"report", file.string(), "-o", pdf.string()}).code, 0);
        const std::string report = pdfText(pdf);
        ASSERT_FALSE(report.empty());

        // The packing list: weight (with the safety factor) and the bend flag of each section.
        std::map<std::string, double> weightOf;            // by container
        std::map<std::string, std::string> bentOf;          // by section number
        std::istringstream rows(list.out);
        std::string row;
        std::getline(rows, row);  // the names of the columns
        while (std::getline(rows, row)) {
            if (!row.empty() && row.back() == '\r')
                row.pop_back();
            std::vector<std::string> f;
            std::string cell;
            bool quoted = false;
            for (char ch : row) {
                if (ch == '"')
                    quoted = !quoted;
                else if (ch == ',' && !quoted) {
                    f.push_back(cell);
                    cell.clear();
                } else
                    cell += ch;
            }
            f.push_back(cell);
            // ... sequence, container, prefer, weight_kg, mbr_exceeded.
            ASSERT_EQ(f.size(), 17u) << row;
            weightOf[f[13]] += std::stod(f[15]);
            bentOf[f[0]] = f[16];
        }
        EXPECT_NE(report.find("Gross Weight (with safety factors): " + fixed(j.at("pesoTotal").get<double>() / 1000, 1) + "t"),
                  std::string::npos);
        for (const nlohmann::json& c : j.at("containers")) {
            SCOPED_TRACE(c.at("nome").get<std::string>());
            const double peso = c.at("peso").get<double>();
            EXPECT_NEAR(weightOf[c.at("nome").get<std::string>()], peso, 1e-6 * std::max(1.0, peso));
            EXPECT_NE(report.find("Weight: " + fixed(peso / 1000, 1) + "/" + fixed(c.at("cap").get<double>() / 1000, 1) + "t"),
                      std::string::npos);
            EXPECT_NE(report.find("Height: " + fixed(c.at("altura").get<double>() / 1000, 2) + "m"), std::string::npos);
            if (c.contains("folga")) {
                // Wound below the deck there is no clearance: null in calc, "invalid" on the page.
                const nlohmann::json& folga = c.at("folga");
                EXPECT_TRUE(folga.is_null() || (folga.is_number() && folga.get<double>() >= 0));
                const std::string shown = folga.is_null() ? "invalid" : fixed(folga.get<double>() / 1000, 2) + "m";
                EXPECT_NE(report.find("Clearance: " + shown), std::string::npos) << shown;
            }
            for (const nlohmann::json& t : c.at("tramos"))
                EXPECT_EQ(bentOf[t.at("num").get<std::string>()], t.at("mbrExcedido").get<bool>() ? "yes" : "no") << t.at("num").get<std::string>();
        }
    }
}

TEST_F(ReportCli, CopiesRepeatTheReportNumberedFromOne)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const fs::path pdf = dir / "copies.pdf";
    // Empty names between and after the commas name nothing.
    const CliRun r = cli({"report", demo, "-o", pdf.string(), "--table", "reel 1,,Basket A,", "--side-view", "none",
                          "--copies", "3"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string text = pdfText(pdf);
    EXPECT_EQ(pageNumbers(text), (std::vector<std::string>{"1/1", "1/1", "1/1"}));
    EXPECT_NE(text.find("Reel 1 - "), std::string::npos);
    EXPECT_NE(text.find("Basket A - "), std::string::npos);
    EXPECT_EQ(text.find("Reel 2 - "), std::string::npos);
    EXPECT_EQ(text.find("CONTAINER INFO"), std::string::npos);
}

TEST_F(ReportCli, PortugueseReportAndPageImages)
{
    const fs::path pdf = dir / "pt.pdf";
    const fs::path pngs = dir / "pages";
    // Pages of a longer report made earlier into the same folder.
    fs::create_directories(pngs);
    writeFileText(pngs / "page-002.png", "old");
    writeFileText(pngs / "page-003.png", "old");
    writeFileText(pngs / "notes.txt", "kept");
    // A display that does not exist does not matter.
    const std::string platform = std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "";
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("DISPLAY", ":9999", 1);
    const CliRun r = cli({"report", demo, "-o", pdf.string(), "--table", "none", "--side-view", "Carousel",
                          "--lang", "pt_BR", "--png", pngs.string(), "--paper", "Letter"});
    for (const auto& [name, value] : {std::pair{"QT_QPA_PLATFORM", platform}, std::pair{"DISPLAY", display}}) {
        if (value.empty())
            unsetenv(name);
        else
            setenv(name, value.c_str(), 1);
    }
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_TRUE(fs::exists(pdf));
    ASSERT_TRUE(fs::exists(pngs / "page-001.png"));
    // Not this run's: left as they were, and named.
    EXPECT_EQ(readFileText(pngs / "page-002.png"), "old");
    EXPECT_EQ(readFileText(pngs / "page-003.png"), "old");
    EXPECT_NE(r.err.find("page-002.png and the pages after it are not of this report"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(pngs / "notes.txt"));
    // Letter at the screen's 96 pixels per inch; the PNG header holds width and height.
    std::ifstream png(pngs / "page-001.png", std::ios::binary);
    unsigned char h[24] = {};
    png.read(reinterpret_cast<char*>(h), sizeof h);
    EXPECT_EQ((h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19], 816);
    EXPECT_EQ((h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23], 1056);
    if (havePdfToText()) {
        const std::string text = pdfText(pdf);
        EXPECT_NE(text.find("INFORMAÇÕES DO CONTÊINER"), std::string::npos);
        EXPECT_NE(text.find("Peso bruto (com fatores de segurança): "), std::string::npos);
    }
}

TEST_F(ReportCli, PortugueseAwayFromItsCataloguesSaysItWritesEnglish)
{
    // The program copied to a folder with no catalogues beside it or above it.
    const fs::path bin = dir / "bin";
    fs::create_directories(bin);
    const fs::path exe = bin / "spoolmar-cli";
    fs::copy_file(SPOOLMAR_CLI, exe);
    const std::string warning = "the report is written in English";
    auto run = [&](const std::string& program, const std::string& lang) {
        const std::string cmd = shellQuote(program) + " report " + shellQuote(demo) + " -o " +
                                shellQuote((dir / "r.pdf").string()) + " --table none --lang " + lang + " 2>" +
                                shellQuote((dir / "err.txt").string()) + " >/dev/null";
        const int status = std::system(cmd.c_str());
        return std::pair{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFileText(dir / "err.txt")};
    };
    struct Case {
        std::string program, lang;
        bool warned;
    } cases[] = {{exe.string(), "pt_BR", true}, {exe.string(), "en", false}, {SPOOLMAR_CLI, "pt_BR", false}};
    for (const Case& c : cases) {
        const auto [code, err] = run(c.program, c.lang);
        EXPECT_EQ(code, 0) << c.program << " " << c.lang << ": " << err;
        const size_t at = err.find(warning);
        EXPECT_EQ(at != std::string::npos, c.warned) << c.program << " " << c.lang << ": " << err;
        if (at != std::string::npos) {
            EXPECT_EQ(err.find(warning, at + 1), std::string::npos) << "said once: " << err;
        }
    }
}

TEST_F(ReportCli, ErrorsExitOneAndLeaveNothingBehind)
{
    const fs::path out = dir / "out.pdf";
    const fs::path pictures = dir / "pictures";
    fs::create_directories(pictures);
    writeFileText(pictures / "wide.png", "not really a picture");
    writeFileText(pictures / "logo.gif", "GIF89a");
    writeFileText(dir / "taken", "a file where the page folder should be");
    // Named like pictures, never read: they would block the report for ever.
    ASSERT_EQ(::mkfifo((pictures / "pipe.png").c_str(), 0600), 0);
    fs::create_symlink(pictures / "pipe.png", pictures / "to-pipe.png");
    struct Case {
        const char* what;
        std::vector<std::string> extra;
        std::string message;
        fs::path output;
        int code = 1;  // 2: the value itself is wrong, whatever the file
    };
    const Case cases[] = {
        {"unknown container", {"--table", "Reel 1,Reel 9"}, "no container named 'Reel 9'", out},
        {"no container at all", {"--table", "none", "--side-view", "none"}, "no container chosen", out},
        {"zero copies", {"--copies", "0"}, "--copies: must be a whole number from 1 to 100000", out, 2},
        {"copies not a number", {"--copies", "two"}, "not 'two'", out, 2},
        {"too many copies", {"--copies", "100001"}, "--copies: must be", out, 2},
        {"missing image", {"--image", (pictures / "none.png").string()}, "cannot read the image", out},
        {"undecodable image", {"--image", (pictures / "wide.png").string()}, "is not a BMP, JPEG or PNG picture", out},
        {"image of another type", {"--image", (pictures / "logo.gif").string()}, ".bmp, .jpg or .png", out},
        {"image that is a pipe", {"--image", (pictures / "pipe.png").string()}, "cannot read the image", out},
        {"image linked to a pipe", {"--image", (pictures / "to-pipe.png").string()}, "cannot read the image", out},
        {"bad paper", {"--paper", "A3"}, "--paper: must be A4 or Letter", out, 2},
        {"bad language", {"--lang", "fr"}, "--lang: must be en or pt_BR", out, 2},
        {"unwritable output", {}, "Could not write", dir / "no-such-folder" / "out.pdf"},
        {"page folder is a file", {"--png", (dir / "taken").string()}, "Not a directory", out},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"report", demo, "-o", c.output.string()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const CliRun r = cli(args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.err.rfind("spoolmar-cli report: ", 0), 0u) << r.err;
        EXPECT_EQ(leftovers(dir), std::vector<std::string>{}) << "nothing written";
    }
    const CliRun usage = cli({"report", demo});
    EXPECT_EQ(usage.code, 2);
    const CliRun missing = cli({"report", dir.string() + "/missing.vdf", "-o", out.string()});
    EXPECT_EQ(missing.code, 1);
    EXPECT_FALSE(fs::exists(out));
}

// The report never destroys what it is given: its own inputs, pipes, devices, links to
// them, a full disk. Each refusal exits 1 and leaves every file as it was.
TEST_F(ReportCli, OutputsNeverReplaceInputsPipesOrDevices)
{
    const fs::path shipment = dir / "in.vdf";
    fs::copy_file(demo, shipment);
    const std::string shipmentBytes = readFileText(shipment);
    const fs::path logo = dir / "logo.png";
    writeFileText(logo, "the customer's picture");  // refused before it is ever read
    const std::string logoBytes = readFileText(logo);
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink(dir / "fifo", dir / "to-fifo.pdf");
    fs::create_symlink("/dev/null", dir / "to-null.pdf");
    fs::create_symlink(shipment, dir / "to-shipment.pdf");
    fs::create_directory(dir / "pages");
    ASSERT_EQ(::mkfifo((dir / "pages" / "page-002.png").c_str(), 0600), 0);

    const std::string sameFile = "also a file being read";
    const std::string notAFile = "is not a regular file";
    struct Case {
        const char* what;
        std::string output;
        std::vector<std::string> extra;
        std::string message;
    };
    const Case cases[] = {
        {"the shipment itself", shipment.string(), {}, sameFile},
        {"the shipment by another name", (dir / "." / "in.vdf").string(), {}, sameFile},
        {"a link to the shipment", (dir / "to-shipment.pdf").string(), {}, sameFile},
        {"the image", logo.string(), {"--image", logo.string()}, sameFile},
        {"a pipe", (dir / "fifo").string(), {}, notAFile},
        {"a link to a pipe", (dir / "to-fifo.pdf").string(), {}, notAFile},
        {"a link to a device", (dir / "to-null.pdf").string(), {}, notAFile},
        {"a full device", "/dev/full", {}, notAFile},
        {"a folder", dir.string(), {}, notAFile},
        {"a page that is a pipe", (dir / "out.pdf").string(), {"--png", (dir / "pages").string()}, notAFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"report", shipment.string(), "-o", c.output};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const CliRun r = cli(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(readFileText(shipment), shipmentBytes);
        EXPECT_EQ(readFileText(logo), logoBytes);
        EXPECT_EQ(fs::status(dir / "fifo").type(), fs::file_type::fifo);
        EXPECT_EQ(fs::status(dir / "pages" / "page-002.png").type(), fs::file_type::fifo);
        EXPECT_FALSE(fs::exists(dir / "out.pdf"));
        EXPECT_FALSE(fs::exists(dir / "pages" / "page-001.png"));
    }
}

// A run removes nothing it did not write, and a page name that would land on one of its
// inputs or on its own report is refused before anything is written.
TEST_F(ReportCli, PagesNeverTakeAnotherFilesPlace)
{
    const fs::path pages = dir / "pages";
    fs::create_directories(pages);
    // Beyond the demo's pages, as an earlier, longer report would have left it.
    const fs::path foreign = pages / "page-099.png";
    writeFileText(foreign, "somebody's picture");
    const CliRun ok = cli({"report", demo, "-o", (dir / "r.pdf").string(), "--png", pages.string()});
    ASSERT_EQ(ok.code, 0) << ok.err;
    ASSERT_TRUE(fs::exists(pages / "page-003.png"));
    EXPECT_EQ(readFileText(foreign), "somebody's picture");

    // The shipment itself, the report of the same run: each would be a page of it.
    fs::remove(dir / "r.pdf");
    for (const auto& e : fs::directory_iterator(pages))
        if (e.path() != foreign)
            fs::remove(e.path());
    const fs::path shipment = pages / "page-001.png";
    fs::copy_file(demo, shipment);
    const std::string shipmentBytes = readFileText(shipment);
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {"a page on the shipment", {"report", shipment.string(), "-o", (dir / "r.pdf").string(), "--png", pages.string()},
         "also a file being read"},
        {"a page on the report", {"report", demo, "-o", (pages / "page-003.png").string(), "--png", pages.string()},
         "would replace the report"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(readFileText(shipment), shipmentBytes);
        EXPECT_EQ(readFileText(foreign), "somebody's picture");
        EXPECT_FALSE(fs::exists(dir / "r.pdf"));
        EXPECT_FALSE(fs::exists(pages / "page-002.png"));
        EXPECT_FALSE(fs::exists(pages / "page-003.png"));
    }
}

// The container drawing follows the same rule: never over the shipment it is drawn from.
TEST_F(ReportCli, DrawingNeverReplacesItsShipment)
{
    const fs::path shipment = dir / "in.vdf";
    fs::copy_file(demo, shipment);
    const std::string before = readFileText(shipment);
    fs::create_symlink(shipment, dir / "to-shipment.png");
    for (const fs::path& out : {shipment, dir / "to-shipment.png"}) {
        const CliRun r = cli({"draw", shipment.string(), "--container", "0", "-o", out.string()});
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("also a file being read"), std::string::npos) << r.err;
        EXPECT_TRUE(readFileText(shipment) == before);
    }
}

// A full disk: no report, no pages, and no empty folder made for them.
TEST_F(ReportCli, FullDiskLeavesNothingBehind)
{
    const fs::path small = dir / "small";
    fs::create_directory(small);
    if (::geteuid() != 0 || ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    writeFileText(small / "old.pdf", "old report");
    writeFileText(small / "filler", std::string(56 * 1024, 'f'));  // a few kilobytes stay free
    for (const bool pagesToo : {false, true}) {
        SCOPED_TRACE(pagesToo ? "with pages" : "the report alone");
        std::vector<std::string> args = {"report", demo, "-o", (small / "old.pdf").string()};
        if (pagesToo)
            args.insert(args.end(), {"--png", (small / "made" / "pages").string()});
        const CliRun r = cli(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("Could not write"), std::string::npos) << r.err;
        EXPECT_TRUE(readFileText(small / "old.pdf") == "old report");
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(small))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"filler", "old.pdf"}));
    }
    ::umount(small.c_str());
}

TEST_F(ReportCli, LandscapeSummaryAndPicturesReadByContent)
{
    // Landscape pages are as wide as the sheet is long; the summary comes first.
    const fs::path pdf = dir / "wide.pdf";
    const fs::path pngs = dir / "wide";
    const CliRun r = cli({"report", demo, "-o", pdf.string(), "--orientation", "landscape", "--paper", "Letter",
                          "--summary", "--side-view", "none", "--png", pngs.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream png(pngs / "page-001.png", std::ios::binary);
    unsigned char h[24] = {};
    png.read(reinterpret_cast<char*>(h), sizeof h);
    EXPECT_EQ((h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19], 1056);
    EXPECT_EQ((h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23], 816);
    if (havePdfToText()) {
        const std::string text = pdfText(pdf);
        const size_t summary = text.find("Summary of the shipment");
        ASSERT_NE(summary, std::string::npos);
        EXPECT_LT(summary, text.find("Reel 1 - RT"));
        EXPECT_NE(text.find("Whole shipment"), std::string::npos);
    }

    // A picture is taken for what it holds: a BMP named .png is read; one far too large
    // is refused, saying so.
    const fs::path pictures = dir / "pictures";
    fs::create_directories(pictures);
    std::string bmp(54 + 100 * 100 * 3, '\0');
    auto put32 = [&bmp](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<uint32_t>(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, 100);
    put32(22, 100);
    bmp[26] = 1;
    bmp[28] = 24;
    writeFileText(pictures / "logo.png", bmp);
    const CliRun named = cli({"report", demo, "-o", (dir / "logo.pdf").string(), "--image",
                              (pictures / "logo.png").string(), "--side-view", "none"});
    EXPECT_EQ(named.code, 0) << named.err;
    put32(18, 5000);
    put32(22, 5000);
    writeFileText(pictures / "huge.bmp", bmp);
    const CliRun huge = cli({"report", demo, "-o", (dir / "huge.pdf").string(), "--image",
                             (pictures / "huge.bmp").string()});
    EXPECT_EQ(huge.code, 1);
    EXPECT_NE(huge.err.find("is too large (5000 x 5000 pixels"), std::string::npos) << huge.err;
    EXPECT_FALSE(fs::exists(dir / "huge.pdf"));
}

// The cover comes first when the shipment has cover data or --cover asks for it;
// --no-cover leaves it out; both at once is a usage error that writes nothing.
TEST_F(ReportCli, CoverPageByDataOrFlag)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    std::string withCover = readFileText(demo);
    const size_t end = withCover.rfind("</Carregamento>");
    ASSERT_NE(end, std::string::npos);
    withCover.insert(end, "\t<Capa cliente=\"Petro Offshore\" documento=\"SPM-REP-0042\" revisao=\"B\" "
                          "emissao=\"2026-12-14\">\n\t\t<Revisao num=\"A\" data=\"2026-11-30\" autor=\"A. Souza\" "
                          "descricao=\"First issue\"/>\n\t</Capa>\n");
    const fs::path covered = dir / "covered.vdf";
    writeFileText(covered, withCover);

    const struct {
        const char* what;
        std::string file;
        std::vector<std::string> flags;
        bool cover;
    } cases[] = {
        {"no cover data", demo, {}, false},
        {"no cover data, --cover", demo, {"--cover"}, true},
        {"cover data", covered.string(), {}, true},
        {"cover data, --no-cover", covered.string(), {"--no-cover"}, false},
    };
    for (const auto& c : cases) {
        const fs::path pdf = dir / "cover.pdf";
        std::vector<std::string> args = {"report", c.file, "-o", pdf.string(), "--side-view", "none"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        const CliRun r = cli(args);
        ASSERT_EQ(r.code, 0) << c.what << ": " << r.err;
        const std::string text = pdfText(pdf);
        const size_t history = text.find("Revision history");
        EXPECT_EQ(history != std::string::npos, c.cover) << c.what;
        if (c.cover) {
            EXPECT_LT(history, text.find("Reel 1 - RT")) << c.what;
        }
        if (c.file == covered.string() && c.cover) {
            EXPECT_NE(text.find("SPM-REP-0042"), std::string::npos);
            EXPECT_NE(text.find("First issue"), std::string::npos);
        }
    }

    // The cover alone is a report; in Portuguese, its own words.
    const fs::path alone = dir / "alone.pdf";
    const CliRun pt = cli({"report", covered.string(), "-o", alone.string(), "--table", "none", "--side-view",
                           "none", "--lang", "pt_BR"});
    ASSERT_EQ(pt.code, 0) << pt.err;
    const std::string ptText = pdfText(alone);
    EXPECT_NE(ptText.find("Histórico de revisões"), std::string::npos) << ptText;
    EXPECT_EQ(pageNumbers(ptText), std::vector<std::string>{"1/1"});

    const fs::path both = dir / "both.pdf";
    const CliRun conflict = cli({"report", covered.string(), "-o", both.string(), "--cover", "--no-cover"});
    EXPECT_NE(conflict.code, 0);
    EXPECT_FALSE(fs::exists(both));

    // A cover that breaks a rule is refused with the reason, and nothing is written.
    std::string badDate = withCover;
    badDate.replace(badDate.find("2026-12-14"), 10, "2026-02-30");
    writeFileText(dir / "bad.vdf", badDate);
    const fs::path bad = dir / "bad.pdf";
    const CliRun refused = cli({"report", (dir / "bad.vdf").string(), "-o", bad.string()});
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("emissao: not a date"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(bad));
}
