// Files holding values that cannot be true: check names every broken rule and fails,
// calc and fit refuse them with the same lines and never print inf, NaN or null.
#include <gtest/gtest.h>

#include <string>

#include "../core/HostileFiles.h"
#include "CliRunner.h"

namespace {

class HostileFiles : public ::testing::Test {
protected:
    TempFolder tmp;
    const std::filesystem::path dir{tmp.path()};
    const std::string demo = hostile::readText(std::string(SPOOLMAR_EXAMPLES) + "/demo-shipment.vdf");
};

}  // namespace

TEST_F(HostileFiles, CheckCalcAndFitNameTheBrokenRule)
{
    const CliRun good = runCli(dir, {"check", std::string(SPOOLMAR_EXAMPLES) + "/demo-shipment.vdf"});
    EXPECT_EQ(good.code, 0) << good.out;
    EXPECT_EQ(good.out.find("invalid:"), std::string::npos) << good.out;

    for (const hostile::Case& c : hostile::cases()) {
        SCOPED_TRACE(c.what);
        const std::string file = (dir / "hostile.vdf").string();
        const std::string text = hostile::shipmentText(demo, c);
        writeFileText(file, text);

        const CliRun check = runCli(dir, {"check", file});
        EXPECT_EQ(check.code, 1) << check.out << check.err;
        EXPECT_NE(check.out.find("invalid: " + c.line + "\n"), std::string::npos) << check.out;

        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"calc", file}, std::vector<std::string>{"fit", file, "--structure", "JP-4-GL"}}) {
            const CliRun r = runCli(dir, args);
            EXPECT_EQ(r.code, 1) << args[0] << ": " << r.out;
            EXPECT_EQ(r.out, "") << args[0];
            EXPECT_NE(r.err.find("invalid: " + c.line + "\n"), std::string::npos) << args[0] << ": " << r.err;
        }
        EXPECT_EQ(readFileText(file), text) << "no command writes the file";
    }
}

// Every command that computes, draws, prints or lists a figure refuses the same files, with the
// broken rule on standard error and nothing on standard output, and leaves the file as it
// was: no road turns an impossible value into a figure (a picture dimensioned from it, a
// packing list weighing it, a plan stowing onto it, an answer of what still fits).
TEST_F(HostileFiles, EveryFigureCommandRefusesThem)
{
    const std::string examples = SPOOLMAR_EXAMPLES;
    for (const hostile::Case& c : hostile::cases()) {
        SCOPED_TRACE(c.what);
        const std::string file = (dir / "hostile.vdf").string();
        const std::string text = hostile::shipmentText(demo, c);
        writeFileText(file, text);
        const std::string png = (dir / "out.png").string();
        const std::string csv = (dir / "out.csv").string();
        const std::string planned = (dir / "planned.vdf").string();
        const std::string pdf = (dir / "report.pdf").string();
        const std::string pages = (dir / "pages").string();
        const std::vector<std::vector<std::string>> roads = {
            {"report", file, "-o", pdf, "--png", pages},
            {"calc", file},
            {"fit", file, "--structure", "JP-4-GL"},
            {"draw", file, "--container", "Reel 1", "-o", png},
            {"draw", file, "--container", "Carousel", "-o", png},
            {"packing-list", file},
            {"packing-list", file, "-o", csv},
            {"plan", examples + "/demo-vessel.vdn", "--sections", examples + "/demo-packing-list.csv", "--structures",
             examples + "/structures.xml", "--shipment", file, "-o", planned, "--seconds", "5"},
        };
        for (const auto& args : roads) {
            const CliRun r = runCli(dir, args);
            EXPECT_NE(r.code, 0) << args[0] << " " << args.back() << ": " << r.out;
            EXPECT_EQ(r.out, "") << args[0];
            EXPECT_NE(r.err.find(c.line), std::string::npos) << args[0] << ": " << r.err;
        }
        EXPECT_FALSE(std::filesystem::exists(png));
        EXPECT_FALSE(std::filesystem::exists(csv));
        EXPECT_FALSE(std::filesystem::exists(planned));
        EXPECT_FALSE(std::filesystem::exists(pdf));
        EXPECT_FALSE(std::filesystem::exists(pages));
        EXPECT_EQ(readFileText(file), text) << "no command writes the file";
    }
}

// What a section asked about must be a real one: accessories of 1e308 kg, a negative
// weight or a million lost laps get no answer of what still fits.
TEST_F(HostileFiles, FitRefusesAnImpossibleSectionAskedAbout)
{
    const std::string file = std::string(SPOOLMAR_EXAMPLES) + "/demo-shipment.vdf";
    const std::vector<std::vector<std::string>> asks = {
        {"--accessories", "1e308"}, {"--accessories", "-5"}, {"--bottom-laps", "1000000"}};
    for (const auto& ask : asks) {
        SCOPED_TRACE(ask[0] + " " + ask[1]);
        std::vector<std::string> args = {"fit", file, "--structure", "JP-4-GL"};
        args.insert(args.end(), ask.begin(), ask.end());
        const CliRun r = runCli(dir, args);
        EXPECT_NE(r.code, 0) << r.out;
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(r.err.empty());
    }
    const CliRun fine = runCli(dir, {"fit", file, "--structure", "JP-4-GL", "--accessories", "900"});
    EXPECT_EQ(fine.code, 0) << fine.err;
}
