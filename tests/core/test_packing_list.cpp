/*
 * These tests cover reading planners' packing lists, separated by comma or semicolon, into
 * PackingRow values, and checking them against a shipment and a structure database. Errors name
 * line and column, and any error means no row is kept. A section's route runs from readPackingList
 * through makeSection into the shipment, then out through writeLoadingList with shipmentFigures,
 * and is read again to prove nothing changes. Warnings, decimal choice, container and preference
 * columns, and new well names are tested along the way.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "CalcFixture.h"
#include "core/calc/ShipmentFigures.h"
#include "core/plan/PackingList.h"
#include "core/plan/ShipmentPlanning.h"
#include "core/records/Estrutura.h"
#include "core/shipment/BDEstruturas.h"
#include "core/shipment/Carregamento.h"
#include "core/support/LocalNumber.h"

using namespace spoolmar;
using namespace spoolmar::plan;

namespace {

// A shipment with two wells, one type and a structure of its own; a database
// with a second structure.
struct ListFixture {
    Carregamento shipment;
    BDEstruturas db;
    ListFixture()
    {
        // A name with an accent and one with a space check that wells match their exact text. A
        // row's "búzios-1" still finds "Búzios-1", so matching ignores letter case.
        shipment.pocos[0].nome = "Búzios-1";
        shipment.pocos[1].nome = "Mero 2";
        shipment.tipos[0].nome = "Riser";
        // F6-A lives in the shipment and F8-B only in the database. Rows may name either, so a
        // structure is looked up in both.
        Estrutura a;
        a.cod = "F6-A";
        a.diamExt = 200;
        a.pVazia = 50;
        a.pCheia = 80;
        shipment.addEstrutura(a);
        // b copies a's sizes and weights, so the two structures differ only by code.
        Estrutura b = a;
        b.cod = "F8-B";
        db.addEstrutura(b);
    }
    // The options take the shipment and database pointers. The decimal separator, a third field,
    // is left out here.
    PackingList read(const std::string& text) { return readPackingList(text, {&shipment, &db}); }
};

const std::string kHeader = "section,structure,length_m,well,filled";

TEST(PackingList, ReadsEveryColumnWithCommaOrSemicolon)
{
    ListFixture f;
    // The first row shows several things: case-insensitive structure and well names, "sim" as yes,
    // end items joined by " + ", and a quoted note with a comma and doubled quotes.
    const auto comma = f.read(
        "section,structure,length_m,well,filled,type,accessories_kg,bottom_end,top_end,lost_laps_bottom,"
        "lost_laps_top,obs,sequence\n"
        "T-01,f6-a,1200.5,búzios-1,sim,Riser,350,Pull-in Head + End fitting,Bend Stiffener,2,1,\"a, b \"\"c\"\"\",3\n"
        "T-02,F8-B,80,,não,,,,,,,,\n");
    ASSERT_TRUE(comma.errors.empty()) << describe(comma.errors.front());
    ASSERT_EQ(comma.rows.size(), 2u);
    const PackingRow& r = comma.rows[0];
    EXPECT_EQ(r.section, "T-01");
    EXPECT_EQ(r.structure, "f6-a");
    EXPECT_DOUBLE_EQ(r.length, 1200.5);
    EXPECT_TRUE(r.filled);
    EXPECT_DOUBLE_EQ(r.accessories, 350);
    // Each end's items come back as three counts. "Pull-in Head + End fitting" gives 2, 1 and 0,
    // and a lone "Bend Stiffener" on top gives tEnrij 2.
    EXPECT_EQ(r.fTer, 2);
    EXPECT_EQ(r.fFlan, 1);
    EXPECT_EQ(r.fEnrij, 0);
    EXPECT_EQ(r.tEnrij, 2);
    EXPECT_EQ(r.lostLapsBottom, 2);
    EXPECT_EQ(r.lostLapsTop, 1);
    EXPECT_EQ(r.obs, "a, b \"c\"");
    EXPECT_EQ(r.sequence, 3);
    // "não" reads as no. An empty sequence field reads as 0, meaning no laying order was asked.
    EXPECT_FALSE(comma.rows[1].filled);
    EXPECT_EQ(comma.rows[1].sequence, 0);

    // A Portuguese spreadsheet: semicolons, decimal commas, a byte order mark, CRLF.
    const auto semi = f.read("\xEF\xBB\xBFsection;structure;length_m;well;filled\r\nT-9;F6-A;12,5;Mero 2;1\r\n");
    ASSERT_TRUE(semi.errors.empty()) << describe(semi.errors.front());
    EXPECT_DOUBLE_EQ(semi.rows.at(0).length, 12.5);
    EXPECT_EQ(semi.rows.at(0).well, "Mero 2");
}

TEST(PackingList, EachColumnsErrorNamesLineAndColumnAndKeepsNothing)
{
    struct Case {
        std::string row;  // after kHeader plus the optional columns
        PackingErrorKind kind;
        std::string column;
    };
    // Adding the optional columns, with sequence last, makes twelve fields. Each case row below is
    // written to fit.
    const std::string header = kHeader + ",type,accessories_kg,bottom_end,top_end,lost_laps_bottom,lost_laps_top,"
                                         "sequence";
    // Zero and negative lengths and 1e308 are outOfRange. 150000 m and 200000 kg parse but break a
    // rule, which is a separate kind. A sequence of 1 repeats the good row's, and a thirteenth
    // field has no column name.
    const std::vector<Case> cases{
        {",F6-A,10,,no,,,,,,,", PackingErrorKind::missingValue, "section"},
        {"S1,,10,,no,,,,,,,", PackingErrorKind::missingValue, "structure"},
        {"S1,X-9,10,,no,,,,,,,", PackingErrorKind::unknownStructure, "structure"},
        {"S1,F6-A,,,no,,,,,,,", PackingErrorKind::missingValue, "length_m"},
        {"S1,F6-A,ten,,no,,,,,,,", PackingErrorKind::notNumber, "length_m"},
        {"S1,F6-A,0,,no,,,,,,,", PackingErrorKind::outOfRange, "length_m"},
        {"S1,F6-A,-5,,no,,,,,,,", PackingErrorKind::outOfRange, "length_m"},
        {"S1,F6-A,1e308,,no,,,,,,,", PackingErrorKind::outOfRange, "length_m"},
        {"S1,F6-A,nan,,no,,,,,,,", PackingErrorKind::notNumber, "length_m"},
        {"S1,F6-A,10,,,,,,,,,", PackingErrorKind::missingValue, "filled"},
        {"S1,F6-A,10,,maybe,,,,,,,", PackingErrorKind::notYesNo, "filled"},
        {"S1,F6-A,10,,no,,heavy,,,,,", PackingErrorKind::notNumber, "accessories_kg"},
        {"S1,F6-A,10,,no,,-1,,,,,", PackingErrorKind::outOfRange, "accessories_kg"},
        {"S1,F6-A,10,,no,,,Flange,,,,", PackingErrorKind::unknownEndItem, "bottom_end"},
        {"S1,F6-A,10,,no,,,,GLock + Armour Pot,,,", PackingErrorKind::repeatedEndItem, "top_end"},
        {"S1,F6-A,10,,no,,,,,1.5,,", PackingErrorKind::notNumber, "lost_laps_bottom"},
        {"S1,F6-A,10,,no,,,,,,1001,", PackingErrorKind::outOfRange, "lost_laps_top"},
        {"S1,F6-A,10,,no,,,,,,,0", PackingErrorKind::outOfRange, "sequence"},
        {"S1,F6-A,10,,no,,,,,,,x", PackingErrorKind::notNumber, "sequence"},
        {"S1,F6-A,\"1,234\",,no,,,,,,,", PackingErrorKind::ambiguousNumber, "length_m"},
        {"S1,F6-A,\"1.234,5\",,no,,,,,,,", PackingErrorKind::ambiguousNumber, "length_m"},
        {"S1,F6-A,150000,,no,,,,,,,", PackingErrorKind::breaksRule, "length_m"},
        {"S1,F6-A,10,,no,,200000,,,,,", PackingErrorKind::breaksRule, "accessories_kg"},
        {"S1,F6-A,10,,no,,,,,,,1", PackingErrorKind::repeatedSequence, "sequence"},
        {"S1,F6-A,10,,no,,,,,,,1,extra", PackingErrorKind::extraFields, ""},
    };
    ListFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // A good row first: nothing of it may come through either.
        const auto list = f.read(header + "\nOK,F6-A,10,,no,,,,,,,1\n" + c.row + "\n");
        ASSERT_EQ(list.errors.size(), 1u);
        EXPECT_EQ(list.errors[0].kind, c.kind);
        EXPECT_EQ(list.errors[0].line, 3);
        EXPECT_EQ(list.errors[0].column, c.column);
        EXPECT_TRUE(list.rows.empty());
        // describe must include the line number, here 3, so the user can find the row.
        EXPECT_NE(describe(list.errors[0]).find("3"), std::string::npos);
    }
}

TEST(PackingList, FileAndHeaderErrors)
{
    struct Case {
        std::string text;
        PackingErrorKind kind;
        int line;
    };
    const std::vector<Case> cases{
        {"", PackingErrorKind::noHeader, 0},
        {"\n \n", PackingErrorKind::noHeader, 0},
        {"section,structure,length_m,well,filled\n\xC3\x28,F6-A,1,,no\n", PackingErrorKind::notUtf8, 2},
        // Latin-1 from an older spreadsheet: the line of its first such letter is named.
        {kHeader + "\nS1,F6-A,1,,no\nS2,F6-A,1,B\xFAzios-1,no\n", PackingErrorKind::notUtf8, 3},
        {kHeader + "\nS1,\"F6-A,1,,no\n", PackingErrorKind::openQuote, 2},
        {kHeader + ",Well\n", PackingErrorKind::repeatedColumn, 1},
        {"section,structure,length_m,filled\n", PackingErrorKind::missingColumn, 1},
        {kHeader + "\nS1,F6-A,1,,no\ns1,F6-A,2,,no\n", PackingErrorKind::repeatedSection, 3},
    };
    ListFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto list = f.read(c.text);
        ASSERT_FALSE(list.errors.empty());
        EXPECT_EQ(list.errors[0].kind, c.kind);
        EXPECT_EQ(list.errors[0].line, c.line);
        EXPECT_TRUE(list.rows.empty());
    }
    // Every error is listed, not only the first, so one round of fixes does.
    const auto many = f.read(kHeader + "\nS1,X,1,,no\nS2,F6-A,-1,,no\n");
    EXPECT_EQ(many.errors.size(), 2u);
}

TEST(PackingList, LoadingListReadsBackAsTheSameSections)
{
    ListFixture f;
    // The reel's sizes and capacity leave room for both sections.
    auto reel = std::make_unique<Carretel>();
    reel->nome = "R1";
    reel->diamExt = 5000;
    reel->diamInt = 2000;
    reel->largura = 3000;
    reel->cap = 1e6;
    f.shipment.navio.addContainer(std::move(reel));
    // Row A's note holds a line break, a semicolon and quotes. The writer must quote it correctly
    // under either separator.
    const auto in = f.read(
        "section,structure,length_m,well,filled,type,accessories_kg,bottom_end,top_end,lost_laps_bottom,"
        "lost_laps_top,obs\n"
        "A,F6-A,120.25,Búzios-1,yes,Riser,12.5,Handling Head + I-tube,Nothing,1,2,\"two\nlines; \"\"q\"\"\"\n"
        "B,F8-B,80,Mero 2,no,,,,Umbilical Handling + Armour Pot + Bend Restrictor,0,0,\n");
    ASSERT_TRUE(in.errors.empty()) << describe(in.errors.front());
    for (const PackingRow& row : in.rows) {
        auto t = makeSection(row, f.shipment, &f.db);
        ASSERT_TRUE(t);
        t->cont = 0;
        ASSERT_TRUE(f.shipment.addTramo(std::move(t)));
    }
    // The same shipment is written with each separator. Reading takes the separator from the text,
    // since no decimal is given.
    for (char sep : {',', ';'}) {
        const std::string text = writeLoadingList(f.shipment, spoolmar::shipmentFigures(f.shipment), sep);
        const auto back = f.read(text);
        ASSERT_TRUE(back.errors.empty()) << describe(back.errors.front()) << "\n" << text;
        ASSERT_EQ(back.rows.size(), 2u);
        // Written from the top of the container down: B (laid first), then A.
        const PackingRow& b = back.rows[0];
        const PackingRow& a = back.rows[1];
        EXPECT_EQ(b.section, "B");
        EXPECT_EQ(b.sequence, 1);
        EXPECT_EQ(a.sequence, 2);
        const PackingRow& orig = in.rows[0];
        EXPECT_EQ(a.structure, "F6-A");
        EXPECT_DOUBLE_EQ(a.length, orig.length);
        EXPECT_EQ(a.well, orig.well);
        EXPECT_EQ(a.filled, orig.filled);
        EXPECT_EQ(a.type, orig.type);
        EXPECT_DOUBLE_EQ(a.accessories, orig.accessories);
        // The six end-item counts are compared as one tuple. The names the writer produced must
        // read back to the same counts.
        EXPECT_EQ(std::tie(a.fTer, a.fFlan, a.fEnrij, a.tTer, a.tFlan, a.tEnrij),
                  std::tie(orig.fTer, orig.fFlan, orig.fEnrij, orig.tTer, orig.tFlan, orig.tEnrij));
        EXPECT_EQ(std::tie(a.lostLapsBottom, a.lostLapsTop), std::tie(orig.lostLapsBottom, orig.lostLapsTop));
        EXPECT_EQ(a.obs, orig.obs);
        const PackingRow& origB = in.rows[1];
        // B's top end has three joined items, and it must survive the round trip as well.
        EXPECT_EQ(std::tie(b.tTer, b.tFlan, b.tEnrij), std::tie(origB.tTer, origB.tFlan, origB.tEnrij));
    }
}

// The list of sections not yet stowed goes out and comes back with its laying
// order: alone, with the same numbers; after stowed sections, counted on from them.
TEST(PackingList, NotYetStowedKeepTheirLayingOrderThroughExportAndImport)
{
    struct Case {
        const char* name;
        bool stowedFirst;
        std::vector<int> sequences;  // per section not yet stowed, in list order
        std::vector<int> expected;   // read back, per section not yet stowed
    };
    // In "after one stowed", S0 has no sequence and is written as 1. U0 asked 2 and U1 asked 1,
    // and they come back as 3 and 2, each shifted by the one stowed section. Zeros stay unasked
    // and read back as 0.
    const Case cases[] = {
        {"alone", false, {3, 1, 2}, {3, 1, 2}},
        {"some not given", false, {0, 5, 0}, {0, 5, 0}},
        {"after one stowed", true, {2, 1}, {3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListFixture f;
        auto reel = std::make_unique<Carretel>();
        reel->nome = "R1";
        reel->diamExt = 5000;
        reel->diamInt = 2000;
        reel->largura = 3000;
        reel->cap = 1e6;
        f.shipment.navio.addContainer(std::move(reel));
        std::string text = kHeader + ",sequence\n";
        if (c.stowedFirst)
            text += "S0,F6-A,10,,no,\n";
        // A sequence of 0 is written as an empty field, because 0 itself is refused as outOfRange.
        for (size_t i = 0; i < c.sequences.size(); ++i)
            text += "U" + std::to_string(i) + ",F6-A,20,Mero 2,no," +
                    (c.sequences[i] ? std::to_string(c.sequences[i]) : "") + "\n";
        const auto in = f.read(text);
        ASSERT_TRUE(in.errors.empty()) << describe(in.errors.front());
        for (const PackingRow& row : in.rows) {
            auto t = makeSection(row, f.shipment, &f.db);
            ASSERT_TRUE(t);
            // makeSection carries the row's sequence into the section, which the writer later
            // uses.
            EXPECT_EQ(t->sequence, row.sequence);
            if (row.section == "S0") {
                t->cont = 0;
                ASSERT_TRUE(f.shipment.addTramo(std::move(t)));
            } else {
                ASSERT_TRUE(f.shipment.addNaoEstivado(std::move(t)));
            }
        }
        const auto back = f.read(writeLoadingList(f.shipment, spoolmar::shipmentFigures(f.shipment)));
        ASSERT_TRUE(back.errors.empty()) << describe(back.errors.front());
        std::vector<int> got;
        // Only U rows are collected. S0 is checked apart below.
        for (const PackingRow& row : back.rows)
            if (row.section[0] == 'U')
                got.push_back(row.sequence);
        EXPECT_EQ(got, c.expected);
        if (c.stowedFirst) {
            EXPECT_EQ(back.rows.front().section, "S0");
            EXPECT_EQ(back.rows.front().sequence, 1);
        }
    }
}

} // namespace

// Lists as planners have them: columns of their own, the separator line a
// spreadsheet writes, and decimals in the list's language.
TEST(PackingList, ExtraColumnsAndSeparatorLineAreReadAroundWithOneWarning)
{
    ListFixture f;
    const auto list = f.read("sep=;\r\nsection;colour;structure;length_m;well;filled;Notes\r\n"
                             "S1;red;F6-A;12,5;;no;x\r\nS2;blue;F6-A;1.234,5;;no;y\r\n");
    ASSERT_TRUE(list.errors.empty()) << describe(list.errors.front());
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.rows[0].line, 3);
    EXPECT_DOUBLE_EQ(list.rows[0].length, 12.5);
    EXPECT_DOUBLE_EQ(list.rows[1].length, 1234.5);
    ASSERT_EQ(list.warnings.size(), 2u);  // one per unknown column, not per row
    EXPECT_EQ(list.warnings[0].kind, PackingErrorKind::unknownColumn);
    EXPECT_EQ(list.warnings[0].value, "colour");
    EXPECT_EQ(list.warnings[1].value, "Notes");
    EXPECT_EQ(list.warnings[0].line, 2);
}

// A decimal of 0 means the list decides. From the cases, a semicolon list takes decimal commas and
// a comma list takes decimal points. Anything another reading could give, such as "1.234", "1.5"
// or "1 234", is refused as ambiguousNumber unless the separator is given.
TEST(PackingList, DecimalSeparatorComesFromTheListOrIsGiven)
{
    struct Case {
        std::string text;
        char decimal;
        std::optional<double> length;  // nothing: refused as not clear
    };
    const std::string semi = "section;structure;length_m;well;filled\n";
    const std::vector<Case> cases{
        {semi + "S1;F6-A;1234,567;;no\n", 0, 1234.567},
        {semi + "S1;F6-A;1.234,567;;no\n", 0, 1234.567},
        {semi + "S1;F6-A;1.234;;no\n", 0, {}},     // 1,234 m or 1234 m
        {semi + "S1;F6-A;1.5;;no\n", 0, {}},       // a point in a comma-decimal list
        {semi + "S1;F6-A;1.5;;no\n", '.', 1.5},    // unless the list is said to use points
        {kHeader + "\nS1,F6-A,1234.5,,no\n", 0, 1234.5},
        {kHeader + "\nS1,F6-A,\"1,234.5\",,no\n", 0, 1234.5},
        {kHeader + "\nS1,F6-A,\"12,5\",,no\n", ',', 12.5},
        {kHeader + "\nS1,F6-A,\"1 234\",,no\n", 0, {}},
    };
    ListFixture f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The third field of the options is the decimal separator. 0 leaves the choice to the
        // list.
        const auto list = readPackingList(c.text, {&f.shipment, &f.db, c.decimal});
        if (c.length) {
            ASSERT_TRUE(list.errors.empty()) << describe(list.errors.front());
            EXPECT_DOUBLE_EQ(list.rows.at(0).length, *c.length);
        } else {
            ASSERT_EQ(list.errors.size(), 1u);
            EXPECT_EQ(list.errors[0].kind, PackingErrorKind::ambiguousNumber);
            EXPECT_EQ(list.errors[0].line, 2);
            EXPECT_NE(describe(list.errors[0]).find("length_m"), std::string::npos);
        }
    }
}

// Every road a list comes in by takes the names the shipment lacks while its ten
// entries have room, and says once about a name that finds none.
TEST(PackingList, NewWellAndTypeNamesOneRuleAndOneMessage)
{
    ListFixture f;
    // "Atlantis" and "atlantis" are the same well, so only pocos[2] is taken and pocos[3] stays
    // empty. "Jumper" fills the first free type.
    const auto taken = f.read(kHeader + ",type\nS1,F6-A,10,Atlantis,no,Jumper\nS2,F6-A,10,atlantis,no,\n");
    ASSERT_TRUE(taken.errors.empty()) << describe(taken.errors.front());
    takeNewNames(taken.rows, f.shipment);
    EXPECT_EQ(f.shipment.pocos[2].nome, "Atlantis");
    EXPECT_EQ(f.shipment.pocos[3].nome, "");
    EXPECT_EQ(f.shipment.tipos[1].nome, "Jumper");

    // Every free well gets a filler name, so no entry is left for SEP-08.
    for (size_t i = 0; i < f.shipment.pocos.size(); ++i)
        if (f.shipment.pocos[i].nome.empty())
            f.shipment.pocos[i].nome = "W" + std::to_string(i);
    std::string text = kHeader + "\n";
    for (int i = 0; i < 400; ++i)
        text += "S" + std::to_string(i) + ",F6-A,10,SEP-08,no\n";
    const auto full = f.read(text);
    ASSERT_EQ(full.errors.size(), 1u);
    EXPECT_EQ(full.errors[0].kind, PackingErrorKind::unknownWell);
    EXPECT_EQ(full.errors[0].line, 2);
    EXPECT_TRUE(full.rows.empty());
}

// A shipment exported with semicolons, opened and saved again by a Brazilian
// spreadsheet (numbers grouped and with decimal commas), reads back to the millimetre.
TEST(PackingList, SemicolonListReadsBackAsABrazilianSpreadsheetSavesIt)
{
    ListFixture f;
    auto reel = std::make_unique<Carretel>();
    reel->nome = "R1";
    reel->diamExt = 9000;
    reel->diamInt = 2000;
    reel->largura = 5000;
    reel->cap = 1e9;
    f.shipment.navio.addContainer(std::move(reel));
    // Three-decimal lengths and accessory weights of 1000.5 * i test that no digit is lost when
    // the spreadsheet regroups them.
    const double lengths[] = {1234.567, 0.5, 1500, 12.25, 99.999, 2222.2};
    for (size_t i = 0; i < std::size(lengths); ++i) {
        const auto in = f.read(kHeader + "\nL" + std::to_string(i) + ",F6-A,1,,no\n");
        ASSERT_TRUE(in.errors.empty());
        auto t = makeSection(in.rows[0], f.shipment, &f.db);
        t->comp = lengths[i];
        t->pAc = 1000.5 * static_cast<double>(i);
        t->cont = 0;
        ASSERT_TRUE(f.shipment.addTramo(std::move(t)));
    }
    const std::string exported =
        writeLoadingList(f.shipment, spoolmar::shipmentFigures(f.shipment, spoolmar::FillDetail::figures), ';');
    EXPECT_NE(exported.find("1234,567"), std::string::npos) << exported;
    EXPECT_EQ(exported.find("1234.567"), std::string::npos) << exported;

    // The spreadsheet: every field that reads as a Brazilian number is saved formatted.
    const NumberStyle brazil = NumberStyle::of("pt_BR");
    std::string saved;
    std::string field;
    // flush acts like a spreadsheet's save. Only a field containing a comma that reads as a pt_BR
    // number is rewritten, with three decimals and grouping; "1234,567" becomes "1.234,567". Names
    // and fields without a comma are kept as they were.
    auto flush = [&] {
        const TypedReading r = readTyped(field, NumberKind::Weight, brazil);
        saved += r.value && field.find(',') != std::string::npos ? showFixed(*r.value, 3, brazil, true) : field;
        field.clear();
    };
    // Semicolons and line ends close a field and are copied, so line structure and CRLF survive.
    for (char ch : exported) {
        if (ch == ';' || ch == '\r' || ch == '\n') {
            flush();
            saved += ch;
        } else {
            field += ch;
        }
    }
    EXPECT_NE(saved.find("1.234,567"), std::string::npos) << saved;
    const auto back = f.read(saved);
    ASSERT_TRUE(back.errors.empty()) << describe(back.errors.front()) << "\n" << saved;
    ASSERT_EQ(back.rows.size(), std::size(lengths));
    for (const PackingRow& row : back.rows) {
        const size_t i = std::stoul(row.section.substr(1));
        // Lengths and weights are compared in thousandths with llround. Regrouping at three
        // decimals may change the last binary digit without changing the millimetre.
        EXPECT_EQ(std::llround(row.length * 1000), std::llround(lengths[i] * 1000)) << row.section;
        EXPECT_EQ(std::llround(row.accessories * 1000), std::llround(1000.5 * static_cast<double>(i) * 1000));
    }
}

// A row naming its container is pinned there; a name the vessel lacks is
// refused at reading, on every road a list comes in by.
TEST(PackingList, AContainerColumnPinsTheRowToOneOfTheVessels)
{
    ListFixture f;
    auto reel = std::make_shared<Carretel>();
    reel->nome = "Reel 2";
    f.shipment.navio.addContainer(reel);
    // The container column matches "reel 2" to "Reel 2" regardless of case, but keeps the text as
    // written. containerNamed resolves it to index 0, the only container.
    const auto pinned = f.read(kHeader + ",container\nS1,F6-A,10,,no,reel 2\nS2,F6-A,10,,no,\n");
    ASSERT_TRUE(pinned.errors.empty()) << describe(pinned.errors.front());
    EXPECT_EQ(pinned.rows.at(0).container, "reel 2");
    EXPECT_EQ(pinned.rows.at(1).container, "");
    EXPECT_EQ(containerNamed(f.shipment, pinned.rows.at(0).container), 0);

    // A name the vessel lacks is refused as unknownContainer, and the message quotes that name.
    const auto unknown = f.read(kHeader + ",container\nS1,F6-A,10,,no,Reel 9\n");
    ASSERT_EQ(unknown.errors.size(), 1u);
    EXPECT_EQ(unknown.errors[0].kind, PackingErrorKind::unknownContainer);
    EXPECT_EQ(unknown.errors[0].line, 2);
    EXPECT_NE(describe(unknown.errors[0]).find("Reel 9"), std::string::npos);
}

// A row may prefer a container or a group of the vessel's; a name that is neither
// is refused at reading. What a section not yet stowed asks, its container and its
// preference, goes out with the list and comes back.
TEST(PackingList, PreferColumnNamesAContainerOrGroupAndGoesOutAndBack)
{
    ListFixture f;
    for (const char* name : {"Reel 1", "Reel 2"}) {
        auto reel = std::make_shared<Carretel>();
        reel->nome = name;
        reel->setGroup("Aft");
        f.shipment.navio.addContainer(reel);
    }
    const std::string header = kHeader + ",container,prefer";
    // Both reels are in group "Aft". "reel 2" prefers container 1 alone, while "aft" names the
    // group and prefers both, in order.
    const auto list = f.read(header + "\nS1,F6-A,10,,no,,reel 2\nS2,F6-A,10,,no,Reel 1,\nS3,F6-A,10,,no,,aft\n");
    ASSERT_TRUE(list.errors.empty()) << describe(list.errors.front());
    EXPECT_EQ(preferredContainers(f.shipment, list.rows.at(0).prefer), std::vector<int>{1});
    EXPECT_EQ(preferredContainers(f.shipment, list.rows.at(2).prefer), (std::vector<int>{0, 1}));
    EXPECT_EQ(list.rows.at(1).container, "Reel 1");

    const auto unknown = f.read(header + "\nS1,F6-A,10,,no,,Fore\n");
    ASSERT_EQ(unknown.errors.size(), 1u);
    EXPECT_EQ(unknown.errors[0].kind, PackingErrorKind::unknownPreference);
    EXPECT_EQ(unknown.errors[0].column, "prefer");
    EXPECT_NE(describe(unknown.errors[0]).find("Fore"), std::string::npos);

    // All three sections go in as not yet stowed. Their container and preference must come back
    // from the written list, row by row.
    for (const PackingRow& row : list.rows)
        ASSERT_TRUE(f.shipment.addNaoEstivado(makeSection(row, f.shipment, &f.db)));
    const auto back = f.read(writeLoadingList(f.shipment, spoolmar::shipmentFigures(f.shipment)));
    ASSERT_TRUE(back.errors.empty()) << describe(back.errors.front());
    ASSERT_EQ(back.rows.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(back.rows[i].container, list.rows[i].container) << i;
        EXPECT_EQ(back.rows[i].prefer, list.rows[i].prefer) << i;
    }
}

// Reading knows the text alone; checking knows the shipment and the database.
// Together they list every error in line order, the reading's first on a line.
TEST(PackingList, ReadingAndCheckingApart)
{
    ListFixture f;
    const std::string text = kHeader + ",sequence\nS1,NOPE,ten,,no,1\nS1,F6-A,10,Atlantis,no,1\n";
    // readPackingRows sees only the text, with decimal 0, so "ten" is its one error. Both rows are
    // kept for the check.
    PackingList read = readPackingRows(text, 0);
    ASSERT_EQ(read.errors.size(), 1u);  // only the length: the text knows no structures
    EXPECT_EQ(read.errors[0].kind, PackingErrorKind::notNumber);
    EXPECT_EQ(read.rows.size(), 2u);    // kept for the check
    checkPackingRows(read, {&f.shipment, &f.db});
    std::vector<std::pair<int, PackingErrorKind>> seen;
    for (const PackingError& e : read.errors)
        seen.emplace_back(e.line, e.kind);
    EXPECT_EQ(seen, (std::vector<std::pair<int, PackingErrorKind>>{{2, PackingErrorKind::notNumber},
                                                                   {2, PackingErrorKind::unknownStructure},
                                                                   {3, PackingErrorKind::repeatedSection},
                                                                   {3, PackingErrorKind::repeatedSequence}}));
    // Once errors exist, the check drops every row. Finding a free well for Atlantis writes
    // nothing into the shipment.
    EXPECT_TRUE(read.rows.empty());
    // The new well is no error: the shipment has free wells.
    EXPECT_EQ(f.shipment.pocos[2].nome, "");
}
