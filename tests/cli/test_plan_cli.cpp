#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CliRunner.h"
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

class PlanCli : public CliFolderTest {
protected:
    PlanCli() : CliFolderTest("spoolmar-plan-cli-") {}

    std::vector<std::string> plan(const std::string& list, const fs::path& out)
    {
        return {"plan", vessel, "--sections", list, "--structures", structures, "-o", out.string(), "--seconds", "20"};
    }

    nlohmann::json json(const CliRun& r)
    {
        const nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << r.out;
        return j;
    }

    // Sections of the shipment, and whether any container shows a red bar or
    // a section bent below its mbr.
    struct Checked {
        int sections = 0;
        bool limit = false;
        bool bent = false;
    };
    Checked check(const fs::path& file)
    {
        const CliRun r = cli({"calc", file.string()});
        EXPECT_EQ(r.code, 0) << r.err;
        const nlohmann::json j = json(r);
        Checked c;
        for (const nlohmann::json& container : j.at("containers")) {
            c.limit = c.limit || !container.at("limite").is_null();
            for (const nlohmann::json& t : container.at("tramos")) {
                ++c.sections;
                c.bent = c.bent || t.at("mbrExcedido").get<bool>();
            }
        }
        return c;
    }

    const std::string examples = SPOOLMAR_EXAMPLES;
    const std::string vessel = examples + "/demo-vessel.vdn";
    const std::string structures = examples + "/structures.xml";
    const std::string demoList = examples + "/demo-packing-list.csv";
};

TEST_F(PlanCli, PlansTheDemoListAndTheLoadingListReadsBack)
{
    const fs::path out = dir / "planned.vdf";
    const CliRun r = cli(plan(demoList, out));
    ASSERT_EQ(r.code, 0) << r.err;
    const nlohmann::json j = json(r);
    EXPECT_EQ(j.at("stowed").get<double>(), 60);
    EXPECT_TRUE(j.at("unstowed").empty());
    const Checked c = check(out);
    EXPECT_EQ(c.sections, 60);
    EXPECT_FALSE(c.limit);
    EXPECT_FALSE(c.bent);

    // The loading list is a packing list: planned again onto the shipment,
    // every section is found stowed already and the shipment stays as it is.
    const fs::path csv = dir / "loading.csv";
    const CliRun exported = cli({"packing-list", out.string(), "-o", csv.string()});
    ASSERT_EQ(exported.code, 0) << exported.err;
    const fs::path again = dir / "again.vdf";
    std::vector<std::string> args = plan(csv.string(), again);
    args.insert(args.end(), {"--shipment", out.string()});
    const CliRun r2 = cli(args);
    ASSERT_EQ(r2.code, 0) << r2.err;
    EXPECT_EQ(json(r2).at("alreadyStowed").get<double>(), 60);
    EXPECT_EQ(json(r2).at("stowed").get<double>(), 0);
    EXPECT_EQ(readFileText(again), readFileText(out));

    // And it plans from scratch as well as the list it came from.
    const fs::path fresh = dir / "fresh.vdf";
    const CliRun r3 = cli(plan(csv.string(), fresh));
    ASSERT_EQ(r3.code, 0) << r3.err;
    EXPECT_EQ(check(fresh).sections, 60);
}

// Fields of a CSV text, by header name, per data row (quotes and doubled quotes allowed).
std::vector<std::map<std::string, std::string>> csvRows(const std::string& text)
{
    std::vector<std::vector<std::string>> lines(1, std::vector<std::string>(1));
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quoted) {
            if (ch == '"' && i + 1 < text.size() && text[i + 1] == '"')
                lines.back().back() += text[++i];
            else if (ch == '"')
                quoted = false;
            else
                lines.back().back() += ch;
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == ',') {
            lines.back().emplace_back();
        } else if (ch == '\n') {
            lines.emplace_back(1);
        } else if (ch != '\r') {
            lines.back().back() += ch;
        }
    }
    std::vector<std::map<std::string, std::string>> rows;
    for (size_t l = 1; l < lines.size(); ++l) {
        if (lines[l].size() < lines[0].size())
            continue;
        std::map<std::string, std::string> row;
        for (size_t k = 0; k < lines[0].size(); ++k)
            row[lines[0][k]] = lines[l][k];
        rows.push_back(std::move(row));
    }
    return rows;
}

// The laying order of the list stays with each section once stowed: the
// loading list gives it back unchanged, and sections planned later onto the
// shipment never lie above sections laid before them.
TEST_F(PlanCli, LayingOrderIsKeptAndNeverBuried)
{
    const fs::path out = dir / "planned.vdf";
    ASSERT_EQ(cli(plan(demoList, out)).code, 0);
    const fs::path csv = dir / "loading.csv";
    ASSERT_EQ(cli({"packing-list", out.string(), "-o", csv.string()}).code, 0);
    std::map<std::string, std::string> given, written;
    for (const auto& row : csvRows(readFileText(demoList)))
        given[row.at("section")] = row.at("sequence");
    for (const auto& row : csvRows(readFileText(csv)))
        written[row.at("section")] = row.at("sequence");
    ASSERT_EQ(given.size(), 60u);
    EXPECT_EQ(written, given);

    // Three more sections, laid after all the others: on no container do they
    // lie above a section laid before them.
    const fs::path more = dir / "more.csv";
    writeFileText(more, "section,structure,length_m,well,filled,sequence\n"
                        "N61,FL-4-PRD,50,MRL-23,no,61\nN62,FL-4-PRD,50,MRL-23,no,62\n"
                        "N63,FL-4-PRD,50,MRL-23,no,63\n");
    const fs::path two = dir / "two.vdf";
    std::vector<std::string> args = plan(more.string(), two);
    args.insert(args.end(), {"--shipment", out.string(), "--partial"});
    const CliRun r = cli(args);
    const nlohmann::json j = json(r);
    EXPECT_TRUE(j.at("cut").is_null());
    for (const nlohmann::json& u : j.at("unstowed")) {
        EXPECT_EQ(u.at("reason").get<std::string>(), "order") << r.err;
        ASSERT_FALSE(u.at("containers").empty());
    }
    const nlohmann::json shipment = json(cli({"calc", two.string()}));
    for (const nlohmann::json& container : shipment.at("containers")) {
        // In stowing order, a section laid later never follows one laid earlier.
        std::vector<std::string> nums;
        for (const nlohmann::json& t : container.at("tramos"))
            nums.push_back(t.at("num").get<std::string>());
        int lowest = 0;
        for (const std::string& num : nums) {
            if (num.rfind("N6", 0) == 0) {
                EXPECT_TRUE(lowest == 0 || std::stoi(num.substr(1)) < lowest) << num << " over " << lowest;
            } else if (!given[num].empty()) {
                const int q = std::stoi(given[num]);
                lowest = lowest == 0 ? q : std::min(lowest, q);
            }
        }
    }
}

// The search is counted in calculations: two bounds on the time that are
// never reached give byte-identical files, and the summary says no bound cut them.
TEST_F(PlanCli, SameSeedSameFileWhateverTheTimeBound)
{
    const fs::path a = dir / "a.vdf", b = dir / "b.vdf";
    std::vector<std::string> first = plan(demoList, a), second = plan(demoList, b);
    second.back() = "600";  // --seconds
    const CliRun ra = cli(first), rb = cli(second);
    ASSERT_EQ(ra.code, 0) << ra.err;
    ASSERT_EQ(rb.code, 0) << rb.err;
    EXPECT_TRUE(json(ra).at("cut").is_null());
    EXPECT_EQ(json(ra).at("calculations").get<double>(), json(rb).at("calculations").get<double>());
    EXPECT_EQ(readFileText(a), readFileText(b));
    EXPECT_GE(json(ra).at("containersUsed").get<double>(), json(ra).at("lowerBound").get<double>());
}

TEST_F(PlanCli, IncompletePlanIsWrittenOnlyWhenAskedAndExitsOne)
{
    const fs::path list = dir / "list.csv";
    writeFileText(list, "section,structure,length_m,well,filled\n"
                        "A,FL-4-PRD,500,MRL-23,no\n"
                        // Within what a real section may measure (100 km), beyond every container.
                        "HUGE,FL-4-PRD,90000,MRL-23,no\n");
    const fs::path out = dir / "out.vdf";
    const CliRun r = cli(plan(list.string(), out));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("HUGE"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("longer than any container takes"), std::string::npos) << r.err;
    EXPECT_EQ(json(r).at("unstowed").at(0).at("reason").get<std::string>(), "length");
    EXPECT_FALSE(fs::exists(out));

    std::vector<std::string> partial = plan(list.string(), out);
    partial.push_back("--partial");
    EXPECT_EQ(cli(partial).code, 1);
    EXPECT_EQ(check(out).sections, 1);
    // The section left out is kept as not yet stowed, not dropped from the file.
    EXPECT_EQ(json(cli({"calc", out.string()})).at("naoEstivados").get<double>(), 1);

    // Planned again onto that shipment, the list's row replaces the kept one: the
    // section is kept once, not twice, and the stowed one stays.
    const fs::path again = dir / "again.vdf";
    std::vector<std::string> replan = plan(list.string(), again);
    replan.insert(replan.end(), {"--shipment", out.string(), "--replan", "--partial"});
    EXPECT_EQ(cli(replan).code, 1);
    const nlohmann::json j = json(cli({"calc", again.string()}));
    EXPECT_EQ(j.at("naoEstivados").get<double>(), 1);
    EXPECT_EQ(check(again).sections, 1);
}

TEST_F(PlanCli, KeepsStowedSectionsUnlessReplanned)
{
    const fs::path first = dir / "first.csv";
    writeFileText(first, "section,structure,length_m,well,filled\n"
                         "A,FL-4-PRD,500,W1,no\nB,FL-4-PRD,400,W1,no\n");
    const fs::path out = dir / "one.vdf";
    ASSERT_EQ(cli(plan(first.string(), out)).code, 0);
    const std::string before = cli({"calc", out.string()}).out;

    // The second list names A again and a new C: A stays as it is.
    const fs::path second = dir / "second.csv";
    writeFileText(second, "section,structure,length_m,well,filled\n"
                          "A,FL-4-PRD,500,W1,no\nC,FL-4-PRD,300,W1,no\n");
    const fs::path two = dir / "two.vdf";
    std::vector<std::string> args = plan(second.string(), two);
    args.insert(args.end(), {"--shipment", out.string()});
    const CliRun kept = cli(args);
    ASSERT_EQ(kept.code, 0) << kept.err;
    EXPECT_EQ(json(kept).at("alreadyStowed").get<double>(), 1);
    EXPECT_EQ(json(kept).at("stowed").get<double>(), 1);
    EXPECT_EQ(check(two).sections, 3);

    // Planned again: the shipment's two sections with the new one.
    args.push_back("--replan");
    const CliRun again = cli(args);
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(json(again).at("stowed").get<double>(), 3);
    const Checked c = check(two);
    EXPECT_EQ(c.sections, 3);
    EXPECT_FALSE(c.limit);
    // The input shipment is never written.
    EXPECT_EQ(cli({"calc", out.string()}).out, before);
}

TEST_F(PlanCli, RefusesBadListsAndArgumentsWithoutWriting)
{
    const fs::path list = dir / "bad.csv";
    writeFileText(list, "section;structure;length_m;well;filled\nA;FL-4-PRD;-3;;no\nB;NOPE;10;;no\n");
    const fs::path out = dir / "out.vdf";
    const CliRun r = cli(plan(list.string(), out));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Line 2, column length_m"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Line 3, column structure"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));

    struct Case {
        std::vector<std::string> args;
    };
    const std::vector<Case> cases{
        {{"plan", vessel, "-o", out.string()}},                                           // no list
        {{"plan", vessel, "--sections", list.string()}},                                  // no output
        {{"plan", vessel, "--sections", list.string(), "-o", out.string(), "--seconds", "0"}},
        {{"plan", vessel, "--sections", list.string(), "-o", out.string(), "--replan"}},  // nothing to replan
        {{"plan", vessel, "--sections", list.string(), "-o", out.string(), "--bogus"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cli(c.args).code, 2) << c.args.back();
        EXPECT_FALSE(fs::exists(out));
    }

    // A list that cannot be read says why, not only that.
    fs::create_directories(dir / "folder.csv");
    const CliRun folder = cli(plan((dir / "folder.csv").string(), out));
    EXPECT_NE(folder.code, 0);
    EXPECT_NE(folder.err.find("not a regular file"), std::string::npos) << folder.err;
    EXPECT_FALSE(fs::exists(out));
}

// Without a structures database a bare vessel knows no structure: every row says so,
// and one last line names the missing option. A code missing from a given database
// is the list's fault, and gets no such hint.
TEST_F(PlanCli, UnknownStructuresWithoutDatabaseAskForIt)
{
    const fs::path list = dir / "one-unknown.csv";
    writeFileText(list, "section;structure;length_m;well;filled\nA;FL-4-PRD;30;;no\nB;NOPE;10;;no\n");
    const fs::path out = dir / "out.vdf";
    const std::string hint = "give its file with --structures FILE";
    const std::string demoRows = readFileText(demoList);
    const int demoRowCount = static_cast<int>(std::count(demoRows.begin(), demoRows.end(), '\n')) - 1;
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int rowLines;  // "no structure" lines
        bool hinted;
    };
    const Case cases[] = {
        {"the demo list on the bare vessel", {"plan", vessel, "--sections", demoList, "-o", out.string()},
         demoRowCount, true},
        {"one unknown code on the bare vessel", {"plan", vessel, "--sections", list.string(), "-o", out.string()},
         2, true},
        {"one code missing from the database", plan(list.string(), out), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.code, 1);
        int rowLines = 0;
        for (size_t at = r.err.find("no structure"); at != std::string::npos; at = r.err.find("no structure", at + 1))
            ++rowLines;
        EXPECT_EQ(rowLines, c.rowLines) << r.err;
        const size_t hintAt = r.err.find(hint);
        EXPECT_EQ(hintAt != std::string::npos, c.hinted) << r.err;
        if (c.hinted) {
            EXPECT_EQ(r.err.find(hint, hintAt + 1), std::string::npos) << "hint given twice";
            EXPECT_EQ(r.err.find('\n', hintAt), r.err.size() - 1) << "hint is not the last line";
        }
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST_F(PlanCli, NeverWritesOverWhatItIsMadeFrom)
{
    // Copies, so that a fault destroys nothing but the test's own folder.
    const fs::path ship = dir / "ship.vdn", list = dir / "list.csv", db = dir / "db.xml", shipment = dir / "trip.vdf";
    fs::copy_file(vessel, ship);
    fs::copy_file(demoList, list);
    fs::copy_file(structures, db);
    fs::copy_file(examples + "/demo-shipment.vdf", shipment);
    fs::create_symlink(ship.filename(), dir / "ship-link.vdn");
    const std::vector<fs::path> files{ship, list, db, shipment};
    std::vector<std::string> before;
    for (const fs::path& f : files)
        before.push_back(readFileText(f));

    const auto planTo = [&](const fs::path& out) {
        return std::vector<std::string>{"plan",          ship.string(), "--sections", list.string(), "--structures",
                                        db.string(),     "-o",          out.string(), "--seconds",   "2"};
    };
    const struct {
        std::vector<std::string> args;
        std::string named;  // the output the refusal names
    } cases[] = {
        {planTo(ship), ship.string()},
        {planTo(list), list.string()},
        {planTo(db), db.string()},
        {planTo(dir / "ship-link.vdn"), (dir / "ship-link.vdn").string()},
        {{"packing-list", shipment.string(), "-o", shipment.string()}, shipment.string()},
        {{"packing-list", shipment.string(), "-o", (dir / "." / "trip.vdf").string()}, (dir / "." / "trip.vdf").string()},
    };
    for (const auto& c : cases) {
        const CliRun r = cli(c.args);
        EXPECT_EQ(r.code, 1) << c.args[0] << " -o " << c.named;
        EXPECT_NE(r.err.find(c.named + " is also a file being read for this"), std::string::npos) << r.err;
        for (size_t i = 0; i < files.size(); ++i)
            EXPECT_EQ(readFileText(files[i]), before[i]) << files[i] << " after " << c.args[0] << " -o " << c.named;
    }

    // An output that cannot be written says why.
    const CliRun r = cli(planTo(dir / "no-such-folder" / "out.vdf"));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("Could not write " + (dir / "no-such-folder" / "out.vdf").string()), std::string::npos)
        << r.err;
}

} // namespace

// A row no real section can have (a length beyond 100 km, a negative one) is refused
// with its line before any plan is made; nothing is written.
TEST_F(PlanCli, ImpossibleRowsAreRefused)
{
    for (const char* length : {"100001", "-5", "1e308"}) {
        SCOPED_TRACE(length);
        const fs::path list = dir / "list.csv";
        writeFileText(list, std::string("section,structure,length_m,well,filled\n"
                                        "A,FL-4-PRD,500,MRL-23,no\n"
                                        "BAD,FL-4-PRD,") +
                                length + ",MRL-23,no\n");
        const fs::path out = dir / "out.vdf";
        const CliRun r = cli(plan(list.string(), out));
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.err.find("ine 3"), std::string::npos) << r.err;  // "line 3" or "Line 3"
        EXPECT_FALSE(fs::exists(out));
    }
}

namespace {

// The demo vessel's containers stand port, starboard and on the centre line.
TEST_F(PlanCli, TheBalanceIsCalcsAndTheListMomentBoundHolds)
{
    const fs::path free = dir / "free.vdf";
    const CliRun r = cli(plan(demoList, free));
    ASSERT_EQ(r.code, 0) << r.err;
    const nlohmann::json planned = json(r).at("balance");
    const nlohmann::json figures = json(cli({"calc", free.string()})).at("balance");
    for (const char* field : {"mass", "centreAcross", "centreAlong", "port", "starboard", "listMoment"})
        EXPECT_NEAR(planned.at(field).get<double>(), figures.at(field).get<double>(), 1e-6 * std::max(1.0, std::fabs(figures.at(field).get<double>()))) << field;
    EXPECT_NEAR(figures.at("port").get<double>() + figures.at("starboard").get<double>(), figures.at("mass").get<double>(), 1);
    const double freeMoment = std::fabs(figures.at("listMoment").get<double>());
    ASSERT_GT(freeMoment, 1500e3);

    // Bounded below what the free plan gives: kept, with every section stowed
    // or left out for the balance, and the file says the same.
    const fs::path bounded = dir / "bounded.vdf";
    std::vector<std::string> args = plan(demoList, bounded);
    args.insert(args.end(), {"--max-list-moment", "1500", "--partial"});
    const CliRun b = cli(args);
    ASSERT_LE(b.code, 1) << b.err;
    const nlohmann::json j = json(b);
    EXPECT_LE(std::fabs(j.at("balance").at("listMoment").get<double>()), 1500e3);
    EXPECT_NEAR(json(cli({"calc", bounded.string()})).at("balance").at("listMoment").get<double>(), j.at("balance").at("listMoment").get<double>(), 1);
    for (const nlohmann::json& u : j.at("unstowed"))
        EXPECT_EQ(u.at("reason").get<std::string>(), "list-moment");
    EXPECT_EQ(j.at("stowed").get<double>() + static_cast<double>(j.at("unstowed").size()), 60);

    // A bound the empty containers break already: said, not hidden.
    std::vector<std::string> tight = plan(demoList, dir / "tight.vdf");
    tight.insert(tight.end(), {"--max-list-moment", "0", "--partial"});
    const CliRun t = cli(tight);
    EXPECT_NE(t.err.find("over --max-list-moment"), std::string::npos) << t.err;
    EXPECT_EQ(cli({"plan", vessel, "--sections", demoList, "-o", "x.vdf", "--max-list-moment", "-1"}).code, 2);
}

// A row that names its container is stowed there, through --replan too; a
// container the vessel lacks refuses the list.
TEST_F(PlanCli, AContainerColumnPinsItsRow)
{
    const fs::path list = dir / "pinned.csv";
    writeFileText(list, "section,structure,length_m,well,filled,container\n"
                        "A,FL-4-PRD,500,W1,no,Reel 3\nB,FL-4-PRD,400,W1,no,\nC,FL-4-PRD,300,W1,no,reel 3\n");
    const fs::path out = dir / "pinned.vdf";
    const CliRun r = cli(plan(list.string(), out));
    ASSERT_EQ(r.code, 0) << r.err;
    auto containerOf = [&](const fs::path& file, const std::string& num) {
        const nlohmann::json figures = json(cli({"calc", file.string()}));
        for (const nlohmann::json& c : figures.at("containers"))
            for (const nlohmann::json& t : c.at("tramos"))
                if (t.at("num").get<std::string>() == num)
                    return c.at("nome").get<std::string>();
        return std::string();
    };
    EXPECT_EQ(containerOf(out, "A"), "Reel 3");
    EXPECT_EQ(containerOf(out, "C"), "Reel 3");

    std::vector<std::string> again = plan(list.string(), dir / "again.vdf");
    again.insert(again.end(), {"--shipment", out.string(), "--replan"});
    ASSERT_EQ(cli(again).code, 0);
    EXPECT_EQ(containerOf(dir / "again.vdf", "A"), "Reel 3");
    EXPECT_EQ(containerOf(dir / "again.vdf", "C"), "Reel 3");

    writeFileText(list, "section,structure,length_m,well,filled,container\nA,FL-4-PRD,500,W1,no,Reel 9\n");
    const CliRun bad = cli(plan(list.string(), dir / "bad.vdf"));
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("Reel 9"), std::string::npos) << bad.err;
    EXPECT_FALSE(fs::exists(dir / "bad.vdf"));
}

// A pinned section stays on its container at its place through --replan, with
// the sections beneath it; a pinned container keeps all of its sections. The
// pins are written back.
TEST_F(PlanCli, PinnedSectionsAndContainersStayThroughAReplan)
{
    const fs::path out = dir / "planned.vdf";
    ASSERT_EQ(cli(plan(demoList, out)).code, 0);
    auto stacks = [&](const fs::path& file) {
        std::map<std::string, std::vector<std::string>> m;
        const nlohmann::json figures = json(cli({"calc", file.string()}));
        for (const nlohmann::json& c : figures.at("containers"))
            for (const nlohmann::json& t : c.at("tramos"))
                m[c.at("nome").get<std::string>()].push_back(t.at("num").get<std::string>());
        return m;
    };
    const auto before = stacks(out);
    // Two containers of two sections or more: the second section of one and
    // the top section of the other are pinned, and a third container whole.
    std::vector<std::string> full;
    for (const auto& [name, list] : before)
        if (list.size() >= 2)
            full.push_back(name);
    ASSERT_GE(full.size(), 3u);
    const std::string midPin = before.at(full[0])[1], topPin = before.at(full[1]).back();
    std::string text = readFileText(out);
    auto pin = [&](const std::string& attribute) {
        const size_t at = text.find(attribute);
        ASSERT_NE(at, std::string::npos) << attribute;
        text.insert(at + attribute.size(), " fixo=\"true\"");
    };
    pin("num=\"" + midPin + "\"");
    pin("num=\"" + topPin + "\"");
    pin("<Container nome=\"" + full[2] + "\"");
    const fs::path pinned = dir / "pinned.vdf";
    writeFileText(pinned, text);

    for (const char* seed : {"2", "3"}) {
        const fs::path again = dir / (std::string("again") + seed + ".vdf");
        std::vector<std::string> args = plan(demoList, again);
        args.insert(args.end(), {"--shipment", pinned.string(), "--replan", "--seed", seed, "--partial"});
        const CliRun r = cli(args);
        ASSERT_LE(r.code, 1) << r.err;
        const auto after = stacks(again);
        const std::vector<std::string>& first = after.count(full[0]) ? after.at(full[0]) : std::vector<std::string>{};
        ASSERT_GE(first.size(), 2u) << seed;
        EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + 2),
                  std::vector<std::string>(before.at(full[0]).begin(), before.at(full[0]).begin() + 2));
        const std::vector<std::string>& second = after.count(full[1]) ? after.at(full[1]) : std::vector<std::string>{};
        ASSERT_GE(second.size(), before.at(full[1]).size()) << seed;
        EXPECT_TRUE(std::equal(before.at(full[1]).begin(), before.at(full[1]).end(), second.begin())) << seed;
        const std::vector<std::string>& whole = after.count(full[2]) ? after.at(full[2]) : std::vector<std::string>{};
        ASSERT_GE(whole.size(), before.at(full[2]).size()) << seed;
        EXPECT_TRUE(std::equal(before.at(full[2]).begin(), before.at(full[2]).end(), whole.begin())) << seed;
        // The pins go on with the shipment.
        const std::string written = readFileText(again);
        size_t pins = 0;
        for (size_t at = written.find("fixo=\"true\""); at != std::string::npos; at = written.find("fixo=\"true\"", at + 1))
            ++pins;
        EXPECT_EQ(pins, 3u) << seed;
    }
}

} // namespace

namespace {

// The container each section is on in a shipment file, by calc.
std::map<std::string, std::string> placesIn(const fs::path& dir, const fs::path& file)
{
    std::map<std::string, std::string> out;
    const CliRun r = runCli(dir, {"calc", file.string()});
    const nlohmann::json j = nlohmann::json::parse(r.out, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << r.out;
    for (const nlohmann::json& c : j.at("containers"))
        for (const nlohmann::json& s : c.at("tramos"))
            out[s.at("num").get<std::string>()] = c.at("nome").get<std::string>();
    return out;
}

} // namespace

// A row without a structure, blank or found nowhere, refuses the list with its
// line, as Plan Load does; nothing is written.
TEST_F(PlanCli, RowWithoutAStructureRefusesTheList)
{
    for (const char* row : {"B,,400,W1,no", "B,NOPE,400,W1,no"}) {
        SCOPED_TRACE(row);
        const fs::path list = dir / "nostructure.csv";
        writeFileText(list, std::string("section,structure,length_m,well,filled\nA,FL-4-PRD,500,W1,no\n") + row + "\n");
        const fs::path out = dir / "nostructure.vdf";
        const CliRun r = cli(plan(list.string(), out));
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("Line 3, column structure"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(out));
    }
}

// A row's container is where its section goes, or the plan says why it cannot:
// that container's limit and how much of the section it takes, nothing about
// the others.
TEST_F(PlanCli, AContainerThatCannotTakeItsRowSaysWhy)
{
    const fs::path list = dir / "toolong.csv";
    writeFileText(list, "section,structure,length_m,well,filled,container\nA,FL-4-PRD,20000,W1,no,Reel 3\n");
    const CliRun r = cli(plan(list.string(), dir / "toolong.vdf"));
    EXPECT_EQ(r.code, 1);
    const nlohmann::json j = json(r);
    ASSERT_EQ(j.at("unstowed").size(), 1u);
    const nlohmann::json& u = j.at("unstowed").at(0);
    EXPECT_EQ(u.at("reason").get<std::string>(), "pinned");
    ASSERT_EQ(u.at("containers").size(), 1u) << r.out;
    EXPECT_EQ(u.at("containers").at(0).at("container").get<std::string>(), "Reel 3");
    EXPECT_EQ(u.at("containers").at(0).at("obstacle").get<std::string>(), "limit");
    EXPECT_GT(u.at("containers").at(0).at("room_m").get<double>(), 0);
    EXPECT_NE(r.err.find("Reel 3: takes only"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "toolong.vdf"));
}

// A preference is kept where it costs no container, by a reel's name or its
// group's; the plan says how many it could not keep, and the exported list gives
// the preference back.
TEST_F(PlanCli, APreferenceIsKeptWhereItCostsNoContainer)
{
    const fs::path list = dir / "prefer.csv";
    const fs::path plain = dir / "plain.vdf";
    writeFileText(list, "section,structure,length_m,well,filled\nA,FL-4-PRD,300,W1,no\n");
    const CliRun without = cli(plan(list.string(), plain));
    ASSERT_EQ(without.code, 0) << without.err;
    const std::string first = placesIn(dir, plain)["A"];
    // Preferring another reel by its name (Reel 2's rule keeps the planner away),
    // then the main reels' group.
    for (const std::string& prefer : {std::string(first == "Reel 3" ? "Reel 1" : "Reel 3"), std::string("main reels")}) {
        SCOPED_TRACE(prefer);
        writeFileText(list, "section,structure,length_m,well,filled,prefer\nA,FL-4-PRD,300,W1,no," + prefer + "\n");
        const fs::path out = dir / "preferred.vdf";
        const CliRun r = cli(plan(list.string(), out));
        ASSERT_EQ(r.code, 0) << r.err;
        const nlohmann::json j = json(r);
        EXPECT_EQ(j.at("containersUsed").get<double>(), json(without).at("containersUsed").get<double>());
        EXPECT_EQ(j.at("preferencesMissed").get<double>(), 0);
        const std::string on = placesIn(dir, out)["A"];
        if (prefer != "main reels")
            EXPECT_EQ(on, prefer);
        else
            EXPECT_TRUE(on == "Reel 1" || on == "Reel 2") << on;
        const CliRun exported = cli({"packing-list", out.string()});
        ASSERT_EQ(exported.code, 0) << exported.err;
        EXPECT_NE(exported.out.find("," + on + "," + prefer + ","), std::string::npos) << exported.out;
    }
    const fs::path bad = dir / "badprefer.csv";
    writeFileText(bad, "section,structure,length_m,well,filled,prefer\nA,FL-4-PRD,300,W1,no,Fore\n");
    const CliRun refused = cli(plan(bad.string(), dir / "bad.vdf"));
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("Fore"), std::string::npos) << refused.err;
}
