// Numbers between spoolmar-cli and people: a packing list in a Brazilian
// spreadsheet's form comes back to the millimetre, and messages follow the
// environment's language while JSON keeps its fixed form.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CliRunner.h"
#include <nlohmann/json.hpp>
#include "core/support/LocalNumber.h"

namespace {

namespace fs = std::filesystem;
using namespace spoolmar;

// Fixture for the number and language tests: each test gets its own folder, and plan() and
// lengths() run the tool against the shared demo vessel and structures database.
class NumbersCli : public CliFolderTest {
protected:
    NumbersCli() : CliFolderTest("spoolmar-numbers-cli-") {}

    // The plan arguments every test here uses, with a 20-second bound so that both plans of one
    // test are run under the same setting.
    std::vector<std::string> plan(const fs::path& list, const fs::path& out)
    {
        return {"plan", vessel, "--sections", list.string(), "--structures", structures, "-o", out.string(),
                "--seconds", "20"};
    }

    // Section number to length in whole millimetres, as calc reports them.
    std::map<std::string, long long> lengths(const fs::path& file)
    {
        // The JSON is parsed without exceptions, so bad output fails the check below instead of
        // aborting the test. Each comp in metres becomes whole millimetres: 579.724 m gives
        // 579724.
        const CliRun r = cli({"calc", file.string()});
        EXPECT_EQ(r.code, 0) << r.err;
        const nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << r.out;
        std::map<std::string, long long> out;
        for (const nlohmann::json& c : j.at("containers"))
            for (const nlohmann::json& t : c.at("tramos"))
                out[t.at("num").get<std::string>()] = std::llround(t.at("comp").get<double>() * 1000);
        return out;
    }

    const std::string examples = SPOOLMAR_EXAMPLES;
    const std::string vessel = examples + "/demo-vessel.vdn";
    const std::string structures = examples + "/structures.xml";
};

// What a Brazilian spreadsheet saves after opening a semicolon list: every number
// with a decimal comma formatted with three decimals and thousands points.
std::string asBrazilianSpreadsheetSaves(const std::string& text)
{
    // Splits the text on semicolons and line ends outside quotes, and rewrites only the fields
    // that read as a number and contain a comma. Names, blanks and integers such as a sequence
    // stay byte for byte as written.
    const NumberStyle brazil = NumberStyle::of("pt_BR");
    std::string saved, field;
    auto flush = [&] {
        const TypedReading r = readTyped(field, NumberKind::Weight, brazil);
        saved += r.value && field.find(',') != std::string::npos ? showFixed(*r.value, 3, brazil, true) : field;
        field.clear();
    };
    bool quoted = false;
    for (char ch : text) {
        if (ch == '"')
            quoted = !quoted;
        if (!quoted && (ch == ';' || ch == '\r' || ch == '\n')) {
            flush();
            saved += ch;
        } else {
            field += ch;
        }
    }
    // The last field, when the text does not end in a line break, is only written out here.
    flush();
    return saved;
}

TEST_F(NumbersCli, SemicolonListSavedByABrazilianSpreadsheetPlansBackToTheMillimetre)
{
    // The demo list with lengths in millimetres: 580 becomes 579.863 and so on.
    std::istringstream demo(readFileText(examples + "/demo-packing-list.csv"));
    std::string line, list;
    int row = 0;
    while (std::getline(demo, line)) {
        if (row++ > 0) {
            const size_t a = line.find(',', line.find(',') + 1);
            const size_t b = line.find(',', a + 1);
            // row was already incremented by the check above, so the first data row has row 2: 580
            // - 0.137*2 - 0.002 = 579.724. The row%7 term gives lengths that differ from row to
            // row. a and b are the second and third commas, so only the third field changes; this
            // assumes no quoted comma comes before it.
            const double metres = std::stod(line.substr(a + 1, b - a - 1)) - 0.137 * (row % 7) - 0.001 * row;
            line = line.substr(0, a + 1) + showEditable(metres, NumberStyle::of("en")) + line.substr(b);
        }
        list += line + "\n";
    }
    const fs::path english = dir / "list.csv";
    writeFileText(english, list);
    const fs::path planned = dir / "planned.vdf";
    const CliRun first = cli(plan(english, planned));
    ASSERT_EQ(first.code, 0) << first.err;
    const auto before = lengths(planned);
    // All 60 demo sections are needed, because the comparison after the round trip covers every
    // one of them.
    ASSERT_EQ(before.size(), 60u);

    const fs::path semicolons = dir / "loading.csv";
    const CliRun exported = cli({"packing-list", planned.string(), "--semicolon", "-o", semicolons.string()});
    ASSERT_EQ(exported.code, 0) << exported.err;
    const std::string text = readFileText(semicolons);
    // The demo's first section, 580 m less 0.274 and 0.002.
    EXPECT_NE(text.find(";579,724;"), std::string::npos) << text.substr(0, 400);
    EXPECT_EQ(text.find("579.724"), std::string::npos);

    const fs::path resaved = dir / "resaved.csv";
    writeFileText(resaved, asBrazilianSpreadsheetSaves(text));
    // At least one length of a thousand metres or more must come back grouped, or the thousands
    // points would go untested.
    ASSERT_NE(readFileText(resaved).find("1.009,"), std::string::npos) << readFileText(resaved).substr(0, 600);
    const fs::path again = dir / "again.vdf";
    const CliRun second = cli(plan(resaved, again));
    ASSERT_EQ(second.code, 0) << second.err;
    // Equal maps mean that no section was lost, added or moved by even a millimetre after the list
    // went through the Brazilian form.
    EXPECT_EQ(lengths(again), before);

    // Read with points, the same file is refused by line and column, not misread.
    const fs::path wrong = dir / "wrong.vdf";
    std::vector<std::string> args = plan(resaved, wrong);
    // Forcing the point as decimal mark on a file written with commas must fail at the first data
    // row, not silently read other lengths.
    args.insert(args.end(), {"--decimal", "point"});
    const CliRun refused = cli(args);
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("Line 2, column length_m"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(wrong));
}

TEST_F(NumbersCli, MessagesFollowTheEnvironmentAndJsonStaysFixed)
{
    const fs::path list = dir / "bad.csv";
    // The row is refused by its length_m column; only the language of the message is tested, in
    // every case below.
    writeFileText(list, "section;structure;length_m;well;filled\nA;FL-4-PRD;1.500;;no\n");
    const fs::path out = dir / "out.vdf";
    struct Case {
        std::vector<std::string> env;
        const char* expected;
    };
    // The env vectors check the order of precedence: LC_ALL over LC_MESSAGES over LANG. With
    // LC_ALL=C the message is English even though LANG asks for Portuguese, and with all three
    // unset it falls back to English.
    const Case cases[] = {
        {{"env", "-u", "LC_ALL", "-u", "LC_MESSAGES", "LANG=pt_BR.UTF-8"}, "Linha 2, coluna length_m"},
        {{"env", "-u", "LC_ALL", "LC_MESSAGES=pt_BR.UTF-8", "LANG=en_US.UTF-8"}, "Linha 2, coluna length_m"},
        {{"env", "LC_ALL=C", "LANG=pt_BR.UTF-8"}, "Line 2, column length_m"},
        {{"env", "-u", "LC_ALL", "-u", "LC_MESSAGES", "-u", "LANG"}, "Line 2, column length_m"},
    };
    for (const Case& c : cases) {
        const CliRun r = runCli(dir, plan(list, out), "", c.env);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.env.back() << "\n" << r.err;
        EXPECT_FALSE(fs::exists(out));
    }
    // The command line's own sentences, not only the library's, are in the user's language.
    const std::string demo = examples + "/demo-shipment.vdf";
    // Exit code 2 marks a command line that is wrong; exit code 1 marks a file or a name that
    // cannot be used.
    const struct {
        std::vector<std::string> args;
        int code;
        const char* english;
        const char* portuguese;
    } own[] = {
        {{"fit", demo, "--structure", "NO-SUCH"}, 1, "no structure 'NO-SUCH' in the shipment",
         "nenhuma estrutura 'NO-SUCH' no carregamento"},
        {{"draw", demo, "--container", "Reel 99", "-o", (dir / "x.png").string()}, 1, "the ship has no container 'Reel 99'",
         "o navio não tem contêiner 'Reel 99'"},
        {{"calc", demo, "--frobnicate"}, 2, "unknown option '--frobnicate'", "opção desconhecida '--frobnicate'"},
        {{"plan", "--seconds", "0"}, 2, "must be a number of seconds from", "deve ser um número de segundos de"},
        {{"calc"}, 2, "Try 'spoolmar-cli calc --help' for more information.",
         "Tente 'spoolmar-cli calc --help' para mais informações."},
    };
    for (const auto& c : own) {
        // LC_ALL and LC_MESSAGES are unset in both runs, so LANG alone decides the language.
        const CliRun en = runCli(dir, c.args, "", {"env", "-u", "LC_ALL", "-u", "LC_MESSAGES", "LANG=en_US.UTF-8"});
        const CliRun pt = runCli(dir, c.args, "", {"env", "-u", "LC_ALL", "-u", "LC_MESSAGES", "LANG=pt_BR.UTF-8"});
        EXPECT_EQ(en.code, c.code) << c.english << "\n" << en.err;
        EXPECT_EQ(pt.code, c.code) << c.portuguese << "\n" << pt.err;
        EXPECT_NE(en.err.find(c.english), std::string::npos) << en.err;
        EXPECT_NE(pt.err.find(c.portuguese), std::string::npos) << pt.err;
    }
    // The refused draw must not leave a picture behind.
    EXPECT_FALSE(fs::exists(dir / "x.png"));

    // JSON in Portuguese surroundings still reads as JSON, with points.
    const CliRun calc = runCli(dir, {"calc", examples + "/demo-shipment.vdf"}, "",
                               {"env", "-u", "LC_ALL", "LANG=pt_BR.UTF-8"});
    ASSERT_EQ(calc.code, 0) << calc.err;
    const nlohmann::json j = nlohmann::json::parse(calc.out, nullptr, false);
    EXPECT_FALSE(j.is_discarded());
}

}  // namespace
