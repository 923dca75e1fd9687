/*
 * Tests the calc and draw commands of spoolmar-cli on a shipment file from the test data, each run
 * in a scratch folder that the fixture makes and removes. Calc tests parse the printed JSON
 * against hand-worked figures or match its exact text. Variants of the shipment are made by
 * editing its text and writing it into the folder. Draw tests read the size from the written PNG's
 * header, and on bad input both commands must exit with 1 or 2 and write no picture.
 */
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
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

class CalcDrawCli : public CliFolderTest {
protected:
    CalcDrawCli() : CliFolderTest("spoolmar-calc-") {}

    // The shipment has three containers, as the first test reads them: reel R1 with one section, a
    // basket, and an empty carousel.
    const std::string calcFile = std::string(SPOOLMAR_TEST_DATA) + "/shipment_calc.vdf";
};

TEST_F(CalcDrawCli, CalcPrintsTheFiguresOfEveryContainer)
{
    const CliRun r = cli({"calc", calcFile});
    ASSERT_EQ(r.code, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    EXPECT_EQ(j.at("nome").get<std::string>(), "Calc \"trip\"");
    const nlohmann::json& cs = j.at("containers");
    ASSERT_EQ(cs.size(), 3u);

    // Reel: ten turns of 100 and one in the second layer (hand-computed).
    EXPECT_EQ(cs.at(0).at("nome").get<std::string>(), "R1");
    EXPECT_EQ(cs.at(0).at("tipo").get<double>(), 0);
    EXPECT_EQ(cs.at(0).at("descr").get<std::string>(), "Drum 3000");
    EXPECT_EQ(cs.at(0).at("pctVol").get<double>(), 115000.0 * 100 / 1050000);  // shortest form reads back exactly
    EXPECT_EQ(cs.at(0).at("altura").get<double>(), 200);
    EXPECT_EQ(cs.at(0).at("peso").get<double>(), 380);
    EXPECT_EQ(cs.at(0).at("cap").get<double>(), 50000);
    ASSERT_EQ(cs.at(0).at("tramos").size(), 1u);
    EXPECT_EQ(cs.at(0).at("tramos").at(0).at("num").get<std::string>(), "R-1");
    EXPECT_EQ(cs.at(0).at("tramos").at(0).at("est").get<std::string>(), "P100");
    EXPECT_EQ(cs.at(0).at("tramos").at(0).at("comp").get<double>(), 38);
    EXPECT_TRUE(cs.at(0).at("tramos").at(0).at("mbrExcedido").get<bool>());
    // R1 stays within its capacities, so limite is null even though its section has mbrExcedido
    // set.
    EXPECT_TRUE(cs.at(0).at("limite").is_null());

    // Basket with quotes and a backslash in its name: one full row and one coil.
    EXPECT_EQ(cs.at(1).at("nome").get<std::string>(), "Bask \"A\" \\ x");
    EXPECT_EQ(cs.at(1).at("tipo").get<double>(), 1);
    EXPECT_EQ(cs.at(1).at("altura").get<double>(), 1000);
    EXPECT_EQ(cs.at(1).at("pctVol").get<double>(), 1750000.0 * 100 / 9e6);
    EXPECT_EQ(cs.at(1).at("limite").get<std::string>(), "peso");  // 26 t on a 1 kg capacity

    // Empty carousel.
    EXPECT_EQ(cs.at(2).at("tipo").get<double>(), 2);
    EXPECT_EQ(cs.at(2).at("pctVol").get<double>(), 0);
    EXPECT_TRUE(cs.at(2).at("tramos").empty());
    EXPECT_TRUE(cs.at(2).at("limite").is_null());

    EXPECT_EQ(j.at("pesoTotal").get<double>(), 380 + 26000 + 9002);  // with the containers' own weight (9000 + 1 + 1)
    // The carousel is empty, so the total volume is that of the first two, while the mean below
    // still divides by all three.
    EXPECT_DOUBLE_EQ(j.at("volumeTotal").get<double>(), cs.at(0).at("volume").get<double>() + cs.at(1).at("volume").get<double>());
    EXPECT_DOUBLE_EQ(j.at("pctVolMedio").get<double>(), (cs.at(0).at("pctVol").get<double>() + cs.at(1).at("pctVol").get<double>()) / 3);
}

// The output is JSON text that other programs compare as text: names and figures are
// written exactly as the JSON library writes them (escapes, non-ASCII as it stands,
// exponents with two digits), whether or not they need an escape.
TEST_F(CalcDrawCli, CalcWritesNamesAndFiguresAsTheJsonLibraryDoes)
{
    struct Case { std::string nome, num, comp; std::string json; };
    // The cases are plain text; XML entities that become tab, line feed, carriage return and a
    // quote, written back as escapes with the backslash doubled; non-ASCII bytes and a 0x7F byte
    // passed through unchanged, with 0.00001 printed as 1e-05; and a fractional length printed in
    // full.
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
        // find takes the first occurrence: the ship's name in its escaped form, then the section
        // whose attributes stand in exactly this order.
        text.replace(text.find("Calc &quot;trip&quot;"), std::string("Calc &quot;trip&quot;").size(), k.nome);
        const std::string section = R"(comp="38" poco="0" num="R-1")";
        text.replace(text.find(section), section.size(), "comp=\"" + k.comp + "\" poco=\"0\" num=\"" + k.num + "\"");
        std::ofstream(dir / "names.vdf") << text;
        const CliRun r = cli({"calc", (dir / "names.vdf").string()});
        ASSERT_EQ(r.code, 0) << r.err;
        // The newline splits the expected text into the ship part and the section part.
        const size_t cut = k.json.find('\n');
        // The output must start with the ship's name followed directly by pesoTotal, which fixes
        // the order of the keys.
        EXPECT_EQ(r.out.rfind("{" + k.json.substr(0, cut) + ",\"pesoTotal\":", 0), 0u) << r.out;
        EXPECT_NE(r.out.find("\"tramos\":[{" + k.json.substr(cut + 1)), std::string::npos) << r.out;
        EXPECT_EQ(r.out.back(), '\n');
    }
}

TEST_F(CalcDrawCli, CalcOfAShipWithoutContainersHasNoMean)
{
    std::string text = readFileText(calcFile);
    // Everything from <Containers> up to its closing tag is replaced by the opening tag and
    // indentation, leaving the list empty; the same is done to <Tramos>.
    const auto a = text.find("<Containers>"), b = text.find("</Containers>");
    text.replace(a, b - a, "<Containers>\n\t\t");
    const auto t1 = text.find("<Tramos>"), t2 = text.find("</Tramos>");
    text.replace(t1, t2 - t1, "<Tramos>\n\t");
    std::ofstream(dir / "empty.vdf") << text;
    const CliRun r = cli({"calc", (dir / "empty.vdf").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    // With no containers there is nothing to average, and the mean is printed as null.
    EXPECT_TRUE(j.at("pctVolMedio").is_null());
    EXPECT_TRUE(j.at("containers").empty());
}

TEST_F(CalcDrawCli, InvalidFilesFailWithTheMessageOnly)
{
    std::ofstream(dir / "junk.vdf") << "<Carregamento nome=";
    for (const std::string& f : {(dir / "junk.vdf").string(), (dir / "missing.vdf").string(),
                                 std::string(SPOOLMAR_TEST_DATA) + "/ship_lenient.vdn"}) {
        SCOPED_TRACE(f);
        const CliRun calc = cli({"calc", f});
        // Each case must exit with 1, print nothing on standard output, and put only the message
        // on standard error.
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
    // A PNG starts with an 8-byte signature whose bytes 1 to 3 are PNG, then the IHDR chunk, with
    // width and height big-endian at offsets 16 and 20. Shorter or other data gives {0, 0}, which
    // matches no expected size.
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
    // With no width or height the picture is 1500 by 1000, and a single option changes only its
    // own side: --height 1200 keeps width 1500. The name r1 finds container R1.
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
    // Index 3 is past the three containers, and -1 and x name none, so these exit with 1. A
    // missing or out-of-range option is a usage error with exit 2.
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
        // No failure leaves a file at the output path.
        EXPECT_FALSE(fs::exists(out)) << k.says;
    }
}

} // namespace

// Sections on no container yet are counted apart and weigh on no container.
TEST_F(CalcDrawCli, CalcCountsTheSectionsNotYetStowed)
{
    std::string text = readFileText(calcFile);
    // The first <Tramo line, up to its newline, is copied whole.
    const auto a = text.find("<Tramo "), b = text.find('\n', a);
    // The copy goes into a NaoEstivados block just before the closing tag of the shipment.
    text.insert(text.find("</Carregamento>"), "\t<NaoEstivados>\n\t\t" + text.substr(a, b - a) + "\n\t</NaoEstivados>\n");
    std::ofstream(dir / "unstowed.vdf") << text;
    // check must accept the edited file before calc is judged on it.
    ASSERT_EQ(cli({"check", (dir / "unstowed.vdf").string()}).code, 0);
    const CliRun r = cli({"calc", (dir / "unstowed.vdf").string()});
    ASSERT_EQ(r.code, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    EXPECT_EQ(j.at("naoEstivados").get<double>(), 1);
    // The total weight matches that of the first test, since the extra section counts towards no
    // container.
    EXPECT_EQ(j.at("pesoTotal").get<double>(), 380 + 26000 + 9002);  // with the containers' own weight (9000 + 1 + 1)
}
