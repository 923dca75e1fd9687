#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CliRunner.h"
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

class FitCli : public ::testing::Test {
protected:
    CliRun cli(std::vector<std::string> args)
    {
        args.insert(args.begin(), "fit");
        return runCli(dir, args);
    }

    // Runs a fit that must succeed and reads its answer.
    nlohmann::json fit(const std::vector<std::string>& args)
    {
        const CliRun r = cli(args);
        EXPECT_EQ(r.code, 0) << r.err;
        const nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << r.out;
        return j;
    }

    TempFolder tmp;
    const fs::path dir{tmp.path()};
    // R1: a reel of flange depth 1000 and width 1050 holding 38 m of P100 (ten
    // turns of 100 in layer one, one in layer two); a basket and an empty
    // carousel of 1 kg capacity.
    const std::string calcFile = std::string(SPOOLMAR_TEST_DATA) + "/shipment_calc.vdf";
};

TEST_F(FitCli, AnswersForEveryContainer)
{
    const nlohmann::json j = fit({calcFile, "--structure", "p100"});
    EXPECT_EQ(j.at("est").get<std::string>(), "P100");
    EXPECT_FALSE(j.at("cheia").get<bool>());
    const nlohmann::json& cs = j.at("containers");
    ASSERT_EQ(cs.size(), 3u);

    // Nine more turns of 4398 mm in layer two, then layers three to nine; the
    // first turn of layer ten reaches the rim: 523352 mm.
    EXPECT_EQ(cs.at(0).at("nome").get<std::string>(), "R1");
    EXPECT_EQ(cs.at(0).at("maxComp").get<double>(), 523.3);
    EXPECT_EQ(cs.at(0).at("limite").get<std::string>(), "altura");
    EXPECT_FALSE(cs.at(0).at("mbrExcedido").get<bool>());

    // Over its capacity already, and a capacity that 0.1 m fills.
    EXPECT_EQ(cs.at(1).at("nome").get<std::string>(), "Bask \"A\" \\ x");
    EXPECT_EQ(cs.at(1).at("maxComp").get<double>(), 0);
    EXPECT_EQ(cs.at(1).at("limite").get<std::string>(), "peso");
    EXPECT_EQ(cs.at(2).at("maxComp").get<double>(), 0);
    EXPECT_EQ(cs.at(2).at("limite").get<std::string>(), "peso");
}

TEST_F(FitCli, FillingLostLapsAndNamedContainers)
{
    struct Case {
        std::vector<std::string> extra;
        double maxComp;
        bool cheia;
    };
    const Case cases[] = {
        // Full, P100 weighs twice as much; the weight is far from the 50 t.
        {{"--full"}, 523.3, true},
        {{"--empty"}, 523.3, false},
        // Two bottom laps take two of the nine places left in layer two.
        {{"--bottom-laps", "2"}, 514.5, false},
        // A top lap takes the last place of layer nine from a turn of 8796 mm.
        {{"--bottom-laps", "2", "--top-laps", "1"}, 505.7, false},
        // Accessories weigh, but the height is what stops this light pipe.
        {{"--accessories", "1000"}, 523.3, false},
        {{"--accessories", "0"}, 523.3, false},
    };
    for (const Case& k : cases) {
        std::vector<std::string> args{calcFile, "--structure", "P100", "--container", "r1"};
        args.insert(args.end(), k.extra.begin(), k.extra.end());
        const nlohmann::json j = fit(args);
        EXPECT_EQ(j.at("cheia").get<bool>(), k.cheia);
        ASSERT_EQ(j.at("containers").size(), 1u);
        EXPECT_EQ(j.at("containers").at(0).at("nome").get<std::string>(), "R1");
        EXPECT_EQ(j.at("containers").at(0).at("maxComp").get<double>(), k.maxComp) << k.extra.front();
    }

    // Named containers come in the order given; a thick pipe is bent on the hub.
    const nlohmann::json j = fit({calcFile, "--structure", "P500", "--container", "C", "--container", "R1"});
    ASSERT_EQ(j.at("containers").size(), 2u);
    EXPECT_EQ(j.at("containers").at(0).at("nome").get<std::string>(), "C");
    EXPECT_EQ(j.at("containers").at(1).at("nome").get<std::string>(), "R1");
    EXPECT_TRUE(j.at("containers").at(1).at("mbrExcedido").get<bool>());
}

TEST_F(FitCli, StructureFromADatabase)
{
    writeFileText(dir / "structures.xml",
                  "<Haulmark_Structures>\n\t<Estruturas>\n"
                  "\t\t<Estrutura cod=\"NEW-1\" fab=\"\" diamExt=\"100\" diamInt=\"50\" pCheia=\"20\" pVazia=\"10\" "
                  "pCheiaAg=\"0\" pVaziaAg=\"0\" mbr=\"0\" tipo=\"0\">\n\t\t\t<descr />\n\t\t\t<obs />\n"
                  "\t\t</Estrutura>\n"
                  "\t\t<Estrutura cod=\"P100\" fab=\"\" diamExt=\"100\" diamInt=\"50\" pCheia=\"1000\" pVazia=\"1000\" "
                  "pCheiaAg=\"0\" pVaziaAg=\"0\" mbr=\"0\" tipo=\"0\">\n\t\t\t<descr />\n\t\t\t<obs />\n"
                  "\t\t</Estrutura>\n\t</Estruturas>\n</Haulmark_Structures>\n");
    const std::string db = (dir / "structures.xml").string();

    // Only in the database: the same data as P100 gives the same room.
    nlohmann::json j = fit({calcFile, "--structure", "new-1", "--structures", db, "--container", "R1"});
    EXPECT_EQ(j.at("est").get<std::string>(), "NEW-1");
    EXPECT_EQ(j.at("containers").at(0).at("maxComp").get<double>(), 523.3);

    // In both: the database's data, as a section added now would take it
    // (1000 kg/m against 50 t with 380 kg on board).
    j = fit({calcFile, "--structure", "P100", "--structures", db, "--container", "R1"});
    EXPECT_EQ(j.at("containers").at(0).at("maxComp").get<double>(), 49.6);
    EXPECT_EQ(j.at("containers").at(0).at("limite").get<std::string>(), "peso");
    // Accessories of 1000 kg leave a metre less of it; a fraction of a kg counts too.
    j = fit({calcFile, "--structure", "P100", "--structures", db, "--container", "R1", "--accessories", "1000"});
    EXPECT_EQ(j.at("containers").at(0).at("maxComp").get<double>(), 48.6);
    EXPECT_EQ(j.at("containers").at(0).at("limite").get<std::string>(), "peso");
    j = fit({calcFile, "--structure", "P100", "--structures", db, "--container", "R1", "--accessories", "20.5"});
    EXPECT_EQ(j.at("containers").at(0).at("maxComp").get<double>(), 49.5);
}

TEST_F(FitCli, FailsClearly)
{
    const std::string db = (dir / "none.xml").string();
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {{calcFile, "--structure", "NOPE"}, 1, "no structure 'NOPE' in the shipment"},
        {{calcFile, "--structure", "NOPE", "--structures", std::string(SPOOLMAR_TEST_DATA) + "/structures_comma.xml"},
         1, "or in"},
        {{calcFile, "--structure", "P100", "--structures", db}, 1, "Structures file not found!"},
        {{calcFile, "--structure", "P100", "--structures", std::string(SPOOLMAR_TEST_DATA) + "/structures_not_xml.xml"},
         1, "Corrupted or invalid structures file!"},
        {{calcFile, "--structure", "P100", "--container", "R9"}, 1, "no container 'R9'"},
        {{(dir / "missing.vdf").string(), "--structure", "P100"}, 1, "Corrupted or invalid Shipment File!"},
        {{calcFile}, 2, "--structure is required"},
        {{"--structure", "P100"}, 2, "FILE.vdf is required"},
        {{calcFile, calcFile, "--structure", "P100"}, 2, "unexpected argument"},
        {{calcFile, "--structure", "P100", "--full", "--empty"}, 2, "--full excludes --empty"},
        {{calcFile, "--structure", "P100", "--bottom-laps", "-1"}, 2, "--bottom-laps: must be a whole number"},
        {{calcFile, "--structure", "P100", "--top-laps", "x"}, 2, "--top-laps: must be a whole number"},
        {{calcFile, "--structure", "P100", "--top-laps", "1001"}, 2, "from 0 to 1000"},
        {{calcFile, "--structure", "P100", "--accessories", "-1"}, 2, "--accessories: must be a number of kg"},
        {{calcFile, "--structure", "P100", "--accessories", "12,5"}, 2, "not '12,5'"},
        {{calcFile, "--structure", "P100", "--accessories", "nan"}, 2, "--accessories: must be"},
        {{calcFile, "--structure", "P100", "--accessories"}, 2, "--accessories needs a value"},
        {{calcFile, "--structure", "P100", "--fast"}, 2, "unknown option '--fast'"},
        {{calcFile, "--structure"}, 2, "--structure needs a value"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.says);
        const CliRun r = cli(k.args);
        EXPECT_EQ(r.code, k.code);
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_NE(r.err.find(k.says), std::string::npos) << r.err;
    }
}

TEST_F(FitCli, Help)
{
    const CliRun r = cli({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("usage: spoolmar-cli fit FILE.vdf --structure CODE"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"limite\""), std::string::npos);
    EXPECT_NE(r.out.find("--accessories KG"), std::string::npos);
    const CliRun top = runCli(dir, {"--help"});
    EXPECT_EQ(top.code, 0);
    EXPECT_NE(top.out.find("fit "), std::string::npos) << top.out;
    EXPECT_EQ(top.err, "");
}

} // namespace
