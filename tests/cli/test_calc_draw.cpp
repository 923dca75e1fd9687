#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "CliRunner.h"
#include "JsonReader.h"

namespace {

namespace fs = std::filesystem;

class CalcDrawCli : public CliFolderTest {
protected:
    CalcDrawCli() : CliFolderTest("spoolmar-calc-") {}

    const std::string calcFile = std::string(SPOOLMAR_TEST_DATA) + "/shipment_calc.vdf";
};

TEST_F(CalcDrawCli, CalcPrintsTheFiguresOfEveryContainer)
{
    const CliRun r = cli({"calc", calcFile});
    ASSERT_EQ(r.code, 0) << r.err;
    Json j;
    ASSERT_TRUE(JsonReader(r.out).parse(j)) << r.out;
    EXPECT_EQ(j["nome"].s, "Calc \"trip\"");
    const Json& cs = j["containers"];
    ASSERT_EQ(cs.items.size(), 3u);

    // Reel: ten turns of 100 and one in the second layer (hand-computed).
    EXPECT_EQ(cs[0]["nome"].s, "R1");
    EXPECT_EQ(cs[0]["tipo"].n, 0);
    EXPECT_EQ(cs[0]["descr"].s, "Drum 3000");
    EXPECT_EQ(cs[0]["pctVol"].n, 115000.0 * 100 / 1050000);  // shortest form reads back exactly
    EXPECT_EQ(cs[0]["altura"].n, 200);
    EXPECT_EQ(cs[0]["peso"].n, 380);
    EXPECT_EQ(cs[0]["cap"].n, 50000);
    ASSERT_EQ(cs[0]["tramos"].items.size(), 1u);
    EXPECT_EQ(cs[0]["tramos"][0]["num"].s, "R-1");
    EXPECT_EQ(cs[0]["tramos"][0]["est"].s, "P100");
    EXPECT_EQ(cs[0]["tramos"][0]["comp"].n, 38);
    EXPECT_TRUE(cs[0]["tramos"][0]["mbrExcedido"].b);
    EXPECT_EQ(cs[0]["limite"].kind, Json::Null);

    // Basket with quotes and a backslash in its name: one full row and one coil.
    EXPECT_EQ(cs[1]["nome"].s, "Bask \"A\" \\ x");
    EXPECT_EQ(cs[1]["tipo"].n, 1);
    EXPECT_EQ(cs[1]["altura"].n, 1000);
    EXPECT_EQ(cs[1]["pctVol"].n, 1750000.0 * 100 / 9e6);
    EXPECT_EQ(cs[1]["limite"].s, "peso");  // 26 t on a 1 kg capacity

    // Empty carousel.
    EXPECT_EQ(cs[2]["tipo"].n, 2);
    EXPECT_EQ(cs[2]["pctVol"].n, 0);
    EXPECT_TRUE(cs[2]["tramos"].items.empty());
    EXPECT_EQ(cs[2]["limite"].kind, Json::Null);

    EXPECT_EQ(j["pesoTotal"].n, 380 + 26000 + 9002);  // with the containers' own weight (9000 + 1 + 1)
    EXPECT_DOUBLE_EQ(j["volumeTotal"].n, cs[0]["volume"].n + cs[1]["volume"].n);
    EXPECT_DOUBLE_EQ(j["pctVolMedio"].n, (cs[0]["pctVol"].n + cs[1]["pctVol"].n) / 3);
}

// The output is JSON text that other programs compare as text: names and figures are
// written exactly as the JSON library writes them (escapes, non-ASCII as it stands,
// exponents with two digits), whether or not they need an escape.
TEST_F(CalcDrawCli, CalcWritesNamesAndFiguresAsTheJsonLibraryDoes)
{
    struct Case { std::string nome, num, comp; std::string json; };
    const Case cases[] = {
        {"Plain", "R-1", "38", R"("nome":"Plain")" "\n" R"("num":"R-1","est":"P100","comp":38,)"},
        {"a&#9;b&#10;c&#13;d", "R&quot;1\\", "0.1",
         R"("nome":"a\tb\nc\rd")" "\n" R"("num":"R\"1\\","est":"P100","comp":0.1,)"},
        {"Descarga \xC3\xA7\xC3\xA3o \x7F", "\xE2\x82\xAC", "0.00001",
         "\"nome\":\"Descarga \xC3\xA7\xC3\xA3o \x7F\"\n\"num\":\"\xE2\x82\xAC\",\"est\":\"P100\",\"comp\":1e-05,"},
        {"x", "1", "12345.25", R"("nome":"x")" "\n" R"("num":"1","est":"P100","comp":12345.25,)"},
    };
    const std::string original = readFileText(calcFile);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.nome);
        std::string text = original;
        text.replace(text.find("Calc &quot;trip&quot;"), std::string("Calc &quot;trip&quot;").size(), k.nome);
        const std::string section = R"(comp="38" poco="0" num="R-1")";
        text.replace(text.find(section), section.size(), "comp=\"" + k.comp + "\" poco=\"0\" num=\"" + k.num + "\"");
        std::ofstream(dir / "names.vdf") << text;
        const CliRun r = cli({"calc", (dir / "names.vdf").string()});
        ASSERT_EQ(r.code, 0) << r.err;
        const size_t cut = k.json.find('\n');
        EXPECT_EQ(r.out.rfind("{" + k.json.substr(0, cut) + ",\"pesoTotal\":", 0), 0u) << r.out;
        EXPECT_NE(r.out.find("\"tramos\":[{" + k.json.substr(cut + 1)), std::string::npos) << r.out;
        EXPECT_EQ(r.out.back(), '\n');
    }
}

TEST_F(CalcDrawCli, CalcOfAShipWithoutContainersHasNoMean)
{
    std::string text = readFileText(calcFile);
    const auto a = text.find("<Containers>"), b = text.find("</Containers>");
    text.replace(a, b - a, "<Containers>\n\t\t");
    const auto t1 = text.find("<Tramos>"), t2 = text.find("</Tramos>");
    text.replace(t1, t2 - t1, "<Tramos>\n\t");
    std::ofstream(dir / "empty.vdf") << text;
    const CliRun r = cli({"calc", (dir / "empty.vdf").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    Json j;
    ASSERT_TRUE(JsonReader(r.out).parse(j)) << r.out;
    EXPECT_EQ(j["pctVolMedio"].kind, Json::Null);
    EXPECT_TRUE(j["containers"].items.empty());
}

TEST_F(CalcDrawCli, InvalidFilesFailWithTheMessageOnly)
{
    std::ofstream(dir / "junk.vdf") << "<Carregamento nome=";
    for (const std::string& f : {(dir / "junk.vdf").string(), (dir / "missing.vdf").string(),
                                 std::string(SPOOLMAR_TEST_DATA) + "/ship_lenient.vdn"}) {
        SCOPED_TRACE(f);
        const CliRun calc = cli({"calc", f});
        EXPECT_EQ(calc.code, 1);
        EXPECT_TRUE(calc.out.empty());
        EXPECT_NE(calc.err.find("Corrupted or invalid Shipment File!"), std::string::npos) << calc.err;
        const CliRun draw = cli({"draw", f, "--container", "0", "-o", (dir / "x.png").string()});
        EXPECT_EQ(draw.code, 1);
        EXPECT_FALSE(fs::exists(dir / "x.png"));
    }
}

// Width and height of a PNG from its header.
std::pair<uint32_t, uint32_t> pngSize(const std::string& bytes)
{
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0};
    auto be = [&](size_t at) {
        return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
               (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
    };
    return {be(16), be(20)};
}

TEST_F(CalcDrawCli, DrawWritesAPngOfTheRequestedSize)
{
    // The container by index or by name, as fit takes it (letter case ignored).
    struct Case { std::vector<std::string> extra; std::string container; uint32_t w, h; };
    const Case cases[] = {
        {{}, "0", 1500, 1000},
        {{"--width", "640", "--height", "480"}, "1", 640, 480},
        {{"--height", "1200"}, "2", 1500, 1200},
        {{"--width", "300", "--height", "200"}, "r1", 300, 200},
    };
    for (const Case& k : cases) {
        const fs::path out = dir / ("c" + k.container + ".png");
        std::vector<std::string> args{"draw", calcFile, "--container", k.container, "-o", out.string()};
        args.insert(args.end(), k.extra.begin(), k.extra.end());
        const CliRun r = cli(args);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(r.out.empty());
        EXPECT_EQ(pngSize(readFileText(out)), std::make_pair(k.w, k.h));
    }
}

TEST_F(CalcDrawCli, DrawRejectsBadArguments)
{
    const std::string out = (dir / "bad.png").string();
    struct Case { std::vector<std::string> args; int code; const char* says; };
    const Case cases[] = {
        {{"draw", calcFile, "--container", "3", "-o", out}, 1, "no container '3'"},
        {{"draw", calcFile, "--container", "-1", "-o", out}, 1, "no container '-1'"},
        {{"draw", calcFile, "--container", "x", "-o", out}, 1, "no container 'x'"},
        {{"draw", calcFile, "--container", "0"}, 2, "--output is required"},
        {{"draw", calcFile, "-o", out}, 2, "--container is required"},
        {{"draw", calcFile, "--container", "0", "--width", "0", "-o", out}, 2, "--width"},
        {{"draw", calcFile, "--container", "0", "--height", "99999", "-o", out}, 2, "--height"},
        {{"draw", calcFile, "--container", "0", "--frobnicate", "-o", out}, 2, "unknown option"},
        {{"draw", calcFile, "--container"}, 2, "needs a value"},
    };
    for (const Case& k : cases) {
        const CliRun r = cli(k.args);
        EXPECT_EQ(r.code, k.code) << k.says;
        EXPECT_NE(r.err.find(k.says), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(out)) << k.says;
    }
}

} // namespace

// Sections on no container yet are counted apart and weigh on no container.
TEST_F(CalcDrawCli, CalcCountsTheSectionsNotYetStowed)
{
    std::string text = readFileText(calcFile);
    const auto a = text.find("<Tramo "), b = text.find('\n', a);
    text.insert(text.find("</Carregamento>"), "\t<NaoEstivados>\n\t\t" + text.substr(a, b - a) + "\n\t</NaoEstivados>\n");
    std::ofstream(dir / "unstowed.vdf") << text;
    ASSERT_EQ(cli({"check", (dir / "unstowed.vdf").string()}).code, 0);
    const CliRun r = cli({"calc", (dir / "unstowed.vdf").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    Json j;
    ASSERT_TRUE(JsonReader(r.out).parse(j)) << r.out;
    EXPECT_EQ(j["naoEstivados"].n, 1);
    EXPECT_EQ(j["pesoTotal"].n, 380 + 26000 + 9002);  // with the containers' own weight (9000 + 1 + 1)
}
