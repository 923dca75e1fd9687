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
