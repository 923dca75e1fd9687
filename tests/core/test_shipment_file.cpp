/*
 * Checks the shipment file format: a shipment is written, read back, and written again to the same
 * bytes. Files with bad content, unknown elements or references to things that are not there are
 * refused with a fault kind and a detail text. Optional parts (laying order, pins, plan wishes,
 * sections not yet stowed, the cover page) write nothing when absent, so files without them stay
 * byte for byte as before. Built is the shared shipment most tests start from, nums reads a
 * container's section numbers in order, and readText saves a text and reads it back.
 */
#include <gtest/gtest.h>

#include "CalcFixture.h"

#include "SampleData.h"
#include "core/formats/ShipmentFile.h"
#include "core/validity/CoverRules.h"

using namespace sample;

namespace {

// Members are built in declaration order, so ship must come before s, which is constructed from
// it; fl, rs and spare are the structures the sections refer to.
struct Built {
    Navio ship = sample::ship();
    Carregamento s{ship};
    Estrutura fl = structure("FL-6", 250, 152.4, 1800, 100.5, 50.25);
    Estrutura rs = structure("RS-8", 330, 203.2, 2500, 210, 150);
    Estrutura spare = structure("SPARE", 100, 50, 900, 10, 5);

    // Well and type names hold '<', '"' and '&' so that writing must escape them. Sections A, B
    // and C go to container 1 and D to container 0, so the file's container-by-container order
    // differs from the order of adding. D gets a non-default value in every optional field so that
    // the round trip checks each one.
    Built()
    {
        s.nome = "Voyage 12 <north>";
        // Each entry is id, colour and name, and sits at the index equal to its id: the read-back
        // test compares a section's well with &pocos[id].
        s.pocos[0] = {0, 0x0000FF, "MRL-23"};
        s.pocos[3] = {3, 0x00FF00, "BUZ-41 \"b\""};
        s.tipos[0] = {0, "Riser", "R", 0};
        s.tipos[9] = {9, "Flowline", "FL", 0};
        s.addEstrutura(spare);  // held but used by no section
        add(1, fl, "A", 0, 0);
        add(1, rs, "B", 3, 9);
        add(1, fl, "C", 0, 9);
        Tramo* d = add(0, rs, "D", 3, 0);
        d->cheia = true;
        d->pAc = 1234.5;
        d->obs = "spare & test";
        d->fTer = 1;
        d->fFlan = 2;
        d->fEnrij = 3;
        d->fLaps = 4;
        d->tTer = 3;
        d->tFlan = 1;
        d->tEnrij = 2;
        d->tLaps = 7;
    }
    // Adds one section and returns it, so that the caller can set further fields on it.
    Tramo* add(int cont, const Estrutura& e, const std::string& num, int well, int type)
    {
        // The length is 100.125 times the letter's place in the alphabet: A gives 100.125 and D
        // gives 4 × 100.125 = 400.5, the comp the written-line check expects; num must not be
        // empty.
        return s.addTramo(section(s, e, cont, 100.125 * (num[0] - 'A' + 1), well, type, num));
    }
};

// Joins the num of each section in the container's own order, so "ABC" means A, then B, then C; an
// empty container gives "".
std::string nums(const Container& c)
{
    std::string out;
    for (const auto& t : c.tramos())
        out += t->num;
    return out;
}

} // namespace

TEST(ShipmentFile, WrittenAndReadBackIsTheSameShipment)
{
    TempDir dir;
    Built b;
    XmlDocument doc;
    doc.fileName = dir.file("v.vdf");
    ASSERT_TRUE(writeShipment(b.s, doc));
    const std::string text = readFile(doc.fileName);
    // The bytes on disk equal the document's in-memory text, so after a write the document holds
    // exactly what was saved.
    EXPECT_EQ(text, doc.toString());

    // Sections container by container: D of container 0 first, then A, B, C.
    const size_t d = text.find("num=\"D\""), a = text.find("num=\"A\""), bb = text.find("num=\"B\""),
                 c = text.find("num=\"C\"");
    EXPECT_LT(d, a);
    EXPECT_LT(a, bb);
    EXPECT_LT(bb, c);
    // Pins the whole written line of D: attribute order, '&' escaped as &amp;, comp 400.5, and
    // every optional count.
    EXPECT_NE(text.find("<Tramo est=\"RS-8\" cont=\"0\" comp=\"400.5\" poco=\"3\" num=\"D\" obs=\"spare &amp; test\" "
                        "tipo=\"0\" cheia=\"true\" pAc=\"1234.5\" fTer=\"1\" fFlan=\"2\" fEnrij=\"3\" fLaps=\"4\" "
                        "tTer=\"3\" tFlan=\"1\" tEnrij=\"2\" tLaps=\"7\" />"),
              std::string::npos)
        << text;
    // rfind from position 0 is a prefix test: the root's name escapes '<' as &lt; but leaves '>'
    // as written, and <Navio follows on the next line after one tab.
    EXPECT_EQ(text.rfind("<Carregamento nome=\"Voyage 12 &lt;north>\" ver=\"0.1.0\">\n\t<Navio ", 0), 0u);
    EXPECT_EQ(text.find("lock="), std::string::npos);
    // All ten wells and types, used or not.
    size_t wells = 0, types = 0;
    // Counts occurrences by searching again one character past each hit.
    for (size_t p = 0; (p = text.find("<Poco ", p)) != std::string::npos; ++p)
        ++wells;
    for (size_t p = 0; (p = text.find("<Tipo ", p)) != std::string::npos; ++p)
        ++types;
    // All ten well and type slots are written, though Built fills only two of each.
    EXPECT_EQ(wells, 10u);
    EXPECT_EQ(types, 10u);

    Carregamento back;
    XmlDocument in;
    in.fileName = doc.fileName;
    ASSERT_TRUE(readShipment(back, in));
    EXPECT_EQ(back.nome, b.s.nome);
    expectSameShip(b.s.navio, back.navio);  // label positions kept as they were
    // Three structures come back, including spare, which no section uses.
    ASSERT_EQ(back.estruturas.numEstruturas(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(*back.estruturas.estruturaAt(i), *b.s.estruturas.estruturaAt(i));
    EXPECT_EQ(back.pocos, b.s.pocos);
    EXPECT_EQ(back.tipos, b.s.tipos);
    // Sections land in containers by their cont attribute, not by their place in the file.
    EXPECT_EQ(nums(*back.navio.containerAt(0)), "D");
    EXPECT_EQ(nums(*back.navio.containerAt(1)), "ABC");
    for (int c = 0; c < 2; ++c) {
        const Container& x = *b.s.navio.containerAt(c);
        const Container& y = *back.navio.containerAt(c);
        EXPECT_SAME_REAL(figuresOf(x).weight, figuresOf(y).weight);
        for (int i = 0; i < x.numTramos(); ++i) {
            const Tramo& t = *x.tramoAt(i);
            const Tramo& u = *y.tramoAt(i);
            SCOPED_TRACE(t.num);
            // References resolve into back's own tables (its structures, wells and types), never
            // into the tables of the written shipment.
            EXPECT_EQ(u.est, back.estruturas.findEstrutura(t.est->cod));
            EXPECT_EQ(u.cont, c);
            EXPECT_EQ(u.comp, t.comp);
            EXPECT_EQ(u.poco, &back.pocos[static_cast<size_t>(t.poco->id)]);
            EXPECT_EQ(u.tipo, &back.tipos[static_cast<size_t>(t.tipo->id)]);
            EXPECT_EQ(u.obs, t.obs);
            EXPECT_EQ(u.cheia, t.cheia);
            EXPECT_EQ(u.pAc, t.pAc);
            // std::tie compares all eight counts together.
            EXPECT_EQ(std::tie(u.fTer, u.fFlan, u.fEnrij, u.fLaps, u.tTer, u.tFlan, u.tEnrij, u.tLaps),
                      std::tie(t.fTer, t.fFlan, t.fEnrij, t.fLaps, t.tTer, t.tFlan, t.tEnrij, t.tLaps));
        }
    }

    // What was read writes back to the same bytes.
    XmlDocument again;
    again.fileName = dir.file("again.vdf");
    ASSERT_TRUE(writeShipment(back, again));
    // A second write of what was read gives the same bytes, so the written form is stable.
    EXPECT_EQ(readFile(again.fileName), text);
}

TEST(ShipmentFile, SmallFile)
{
    Carregamento s;
    XmlDocument doc;
    doc.fileName = dataFile("shipment_small.vdf");
    ASSERT_TRUE(readShipment(s, doc));
    EXPECT_EQ(s.nome, "Trip 7");
    EXPECT_EQ(s.pocos[1].nome, "BUZ-41");
    EXPECT_EQ(s.pocos[1].cor, 65280);
    EXPECT_EQ(s.pocos[2].nome, "");
    EXPECT_EQ(s.tipos[0].sigla, "R");
    ASSERT_EQ(nums(*s.navio.containerAt(1)), "13");
    const Tramo& first = *s.navio.containerAt(1)->tramoAt(0);
    EXPECT_TRUE(first.cheia);  // "TRUE"
    EXPECT_FALSE(s.navio.containerAt(1)->tramoAt(1)->cheia);  // "yes"
    EXPECT_EQ(first.est, s.estruturas.estruturaAt(0));  // code found regardless of case
    EXPECT_EQ(first.poco, &s.pocos[1]);
    EXPECT_EQ(first.fEnrij, 3);
    EXPECT_EQ(first.tLaps, 2);
    // Container 1 counts its sections' weight twice, as in the runs test below: 2 × 1005 + 2 ×
    // 1500 = 5010.
    EXPECT_EQ(figuresOf(*s.navio.containerAt(1)).weight, 2 * (5 + 10 * 100) + 2 * (30 * 50));
    EXPECT_EQ(figuresOf(*s.navio.containerAt(0)).weight, 1000);
}

// A read stops at the first section whose structure or container cannot be found: sections read
// before it stay in their containers and none after it are added, so a failed read leaves a partly
// filled shipment.
TEST(ShipmentFile, SectionsNamingWhatIsNotThereStopTheReading)
{
    for (const char* f : {"shipment_missing_structure.vdf", "shipment_missing_container.vdf"}) {
        Carregamento s;
        XmlDocument doc;
        doc.fileName = dataFile(f);
        EXPECT_FALSE(readShipment(s, doc)) << f;
        // The section before the bad one is there, the rest are not.
        EXPECT_EQ(nums(*s.navio.containerAt(1)), "1") << f;
        EXPECT_EQ(s.navio.containerAt(0)->numTramos(), 0) << f;
    }
}

// Each case gives a file, the fault kind it must raise and a piece of the detail text; the detail
// is matched as a substring, so wording around it may change.
TEST(ShipmentFile, MalformedFilesSayWhy)
{
    using spoolmar::ReadFault;
    const struct {
        const char* file;
        ReadFault fault;
        const char* detail;
    } cases[] = {
        {"no_such_shipment.vdf", ReadFault::NotFound, "No such file or directory"},
        {"shipment_truncated.vdf", ReadFault::NotWellFormed, "(offset 900)"},
        {"ship_lenient.vdn", ReadFault::WrongKind, "root element <SpoolmarShip>, not <Carregamento>"},
        {"shipment_bad_number.vdf", ReadFault::BadContent, "bad number '3O' in attribute 'comp' of <Tramo>"},
        {"shipment_missing_attribute.vdf", ReadFault::BadContent, "missing attribute 'pAc' of <Tramo>"},
        {"shipment_well_out_of_range.vdf", ReadFault::BadContent, "'poco' out of range: 10"},
        {"shipment_type_out_of_range.vdf", ReadFault::BadContent, "'tipo' out of range: -1"},
        {"shipment_no_sections.vdf", ReadFault::BadContent, "missing element <Tramos>"},
        {"shipment_eleven_wells.vdf", ReadFault::BadContent, "more than ten wells"},
        {"shipment_missing_structure.vdf", ReadFault::MissingReference, "the structure 'RS-8'"},
        {"shipment_missing_container.vdf", ReadFault::MissingReference, "container 2"},
    };
    for (const auto& c : cases) {
        Carregamento s;
        XmlDocument doc;
        doc.fileName = dataFile(c.file);
        // A ReadResult converts to false on failure and carries the path it was reading.
        const spoolmar::ReadResult r = readShipment(s, doc);
        EXPECT_FALSE(r) << c.file;
        EXPECT_EQ(r.fault, c.fault) << c.file;
        EXPECT_EQ(r.path, doc.fileName) << c.file;
        EXPECT_NE(r.detail.find(c.detail), std::string::npos) << c.file << ": " << r.detail;
    }
}

// A write must fail when the target is a directory or lies under a regular file, and neither the
// document nor the file on disk may change.
TEST(ShipmentFile, FailedWriteKeepsTheFileAndTheShipmentUnsaved)
{
    TempDir dir;
    Built b;
    XmlDocument doc;
    doc.fileName = dir.file("v.vdf");
    ASSERT_TRUE(writeShipment(b.s, doc));
    const std::string saved = readFile(doc.fileName);
    const std::string inMemory = doc.toString();

    // "blocked" is a regular file, so "blocked/v.vdf" cannot be created.
    writeFile(dir.file("blocked"), "");
    // The rename makes the shipment differ from what was saved, so a write that reached the
    // document would show in its text.
    b.s.setNome("Renamed");
    for (const std::string& path : {dir.path.string(), dir.file("blocked") + "/v.vdf"}) {
        doc.fileName = path;
        EXPECT_FALSE(writeShipment(b.s, doc)) << path;
        // The failed write leaves the document with the text of the last good write.
        EXPECT_EQ(doc.toString(), inMemory);
    }
    EXPECT_EQ(readFile(dir.file("v.vdf")), saved);
}

TEST(ShipmentFile, EmptyShipmentRoundTrip)
{
    TempDir dir;
    // A ship with no containers still writes and reads; its figures come to zero weight.
    Carregamento s{Navio()};
    XmlDocument doc;
    doc.fileName = dir.file("e.vdf");
    ASSERT_TRUE(writeShipment(s, doc));
    Carregamento back;
    XmlDocument in;
    in.fileName = doc.fileName;
    EXPECT_TRUE(readShipment(back, in));
    EXPECT_EQ(back.navio.numContainers(), 0);
    EXPECT_EQ(spoolmar::shipmentFigures(back).weight, 0);
}

// A stowed section keeps its laying order through a save; one without writes
// no attribute, so a file of an older build reads and writes as it was.
TEST(ShipmentFile, StowedSectionsKeepTheirLayingOrder)
{
    TempDir dir;
    Built b;
    // A and C of container 1 and D of container 0 get laying orders; B keeps its default.
    b.s.navio.containerAt(1)->tramoAt(0)->sequence = 3;    // A
    b.s.navio.containerAt(1)->tramoAt(2)->sequence = 1;    // C
    b.s.navio.containerAt(0)->tramoAt(0)->sequence = 60;   // D
    XmlDocument doc;
    doc.fileName = dir.file("seq.vdf");
    ASSERT_TRUE(writeShipment(b.s, doc));
    const std::string text = readFile(doc.fileName);
    Carregamento back;
    XmlDocument in;
    in.fileName = doc.fileName;
    ASSERT_TRUE(readShipment(back, in));
    std::string orders;
    for (int c = 0; c < back.navio.numContainers(); ++c)
        for (int i = 0; i < back.navio.containerAt(c)->numTramos(); ++i) {
            const Tramo& t = *back.navio.containerAt(c)->tramoAt(i);
            orders += t.num + "=" + std::to_string(t.sequence) + " ";
        }
    // D comes first because container 0 is written first; B reads back as 0 since it had no order
    // to write.
    EXPECT_EQ(orders, "D=60 A=3 B=0 C=1 ");

    // Without laying orders nothing new is written.
    Built plain;
    XmlDocument plainDoc;
    plainDoc.fileName = dir.file("plain.vdf");
    ASSERT_TRUE(writeShipment(plain.s, plainDoc));
    EXPECT_EQ(readFile(plainDoc.fileName).find("seq="), std::string::npos);

    // Out of range on a stowed section is a read error too.
    std::string wrong = text;
    const size_t at = wrong.find("seq=\"60\"");
    ASSERT_NE(at, std::string::npos);
    // The replacement is eight characters, the same length as seq="60", so only the value changes.
    wrong.replace(at, 8, "seq=\"-4\"");
    writeFile(dir.file("wrong.vdf"), wrong);
    Carregamento broken;
    XmlDocument wrongDoc;
    wrongDoc.fileName = dir.file("wrong.vdf");
    EXPECT_EQ(readShipment(broken, wrongDoc).fault, spoolmar::ReadFault::BadContent);
}

// Pins go through a save on sections and on the shipment's containers; without
// any, nothing new is written, so an older build reads the file as it was.
TEST(ShipmentFile, PinsRoundTrip)
{
    TempDir dir;
    Built b;
    b.s.navio.containerAt(1)->tramoAt(1)->pinned = true;  // B
    b.s.navio.containerAt(0)->pinned = true;
    XmlDocument doc;
    doc.fileName = dir.file("pins.vdf");
    ASSERT_TRUE(writeShipment(b.s, doc));
    Carregamento back;
    XmlDocument in;
    in.fileName = doc.fileName;
    ASSERT_TRUE(readShipment(back, in));
    std::string pins;
    for (int c = 0; c < back.navio.numContainers(); ++c) {
        pins += back.navio.containerAt(c)->pinned ? "[pinned]" : "[]";
        for (const auto& t : back.navio.containerAt(c)->tramos())
            pins += t->num + (t->pinned ? "* " : " ");
    }
    // The trailing "[][]" shows the ship's two further containers, empty and unpinned.
    EXPECT_EQ(pins, "[pinned]D []A B* C [][]");

    Built plain;
    XmlDocument plainDoc;
    plainDoc.fileName = dir.file("plain.vdf");
    ASSERT_TRUE(writeShipment(plain.s, plainDoc));
    // With nothing pinned, no pin attribute is written.
    EXPECT_EQ(readFile(plainDoc.fileName).find("fixo"), std::string::npos);
}

// What a packing list asked of a plan (a container, a preference) goes through a
// save with its section, including odd text; none asked, nothing is written.
TEST(ShipmentFile, PlanWishesRoundTrip)
{
    TempDir dir;
    Built b;
    Tramo* t = b.s.navio.containerAt(1)->tramoAt(0);
    // Quotes, '&' and angle brackets check escaping of the asked container's name.
    t->askedContainer = "Reel \"2\" & <aft>";
    t->preferred = "Main reels";
    XmlDocument doc;
    doc.fileName = dir.file("wishes.vdf");
    ASSERT_TRUE(writeShipment(b.s, doc));
    Carregamento back;
    XmlDocument in;
    in.fileName = doc.fileName;
    ASSERT_TRUE(readShipment(back, in));
    const Tramo* r = back.navio.containerAt(1)->tramoAt(0);
    EXPECT_EQ(r->askedContainer, t->askedContainer);
    EXPECT_EQ(r->preferred, "Main reels");
    // A section with no preference reads back an empty text.
    EXPECT_EQ(back.navio.containerAt(1)->tramoAt(1)->preferred, "");

    Built plain;
    XmlDocument plainDoc;
    plainDoc.fileName = dir.file("plain.vdf");
    ASSERT_TRUE(writeShipment(plain.s, plainDoc));
    const std::string text = readFile(plainDoc.fileName);
    // Neither wish attribute appears when no section has one.
    EXPECT_EQ(text.find("destino"), std::string::npos);
    EXPECT_EQ(text.find("prefere"), std::string::npos);
}

// Sections on no container yet keep their order and values through a save, apart
// from the stowed ones; a file without them writes no such element.
TEST(ShipmentFile, NotYetStowedSectionsRoundTrip)
{
    TempDir dir;
    Built b;
    // The container index passed here does not carry over: the written file and the read-back both
    // show cont -1 for a section not yet stowed.
    auto first = section(b.s, b.rs, 0, 12.5, 3, 9, "U1");
    first->cheia = true;
    first->pAc = 42;
    first->tLaps = 2;
    first->sequence = 7;
    ASSERT_TRUE(b.s.addNaoEstivado(std::move(first)));
    // NEW-4 is not among the shipment's structures until the section is added.
    Estrutura fresh = structure("NEW-4", 120, 101.6, 900, 20, 10);
    ASSERT_TRUE(b.s.addNaoEstivado(section(b.s, fresh, 0, 7, 0, 0, "U2")));
    ASSERT_EQ(b.s.naoEstivados.size(), 2u);
    EXPECT_EQ(b.s.naoEstivados[1]->est, b.s.estruturas.findEstrutura("NEW-4"));  // taken into the shipment

    XmlDocument doc;
    doc.fileName = dir.file("u.vdf");
    ASSERT_TRUE(writeShipment(b.s, doc));
    const std::string text = readFile(doc.fileName);
    // The list follows in its own element, its first section written with cont -1 and in the same
    // attribute order as a stowed one.
    EXPECT_NE(text.find("<NaoEstivados>\n\t\t<Tramo est=\"RS-8\" cont=\"-1\" comp=\"12.5\" poco=\"3\" num=\"U1\""),
              std::string::npos)
        << text;

    Carregamento back;
    XmlDocument in;
    in.fileName = doc.fileName;
    ASSERT_TRUE(readShipment(back, in));
    ASSERT_EQ(back.naoEstivados.size(), 2u);
    const Tramo& u1 = *back.naoEstivados[0];
    EXPECT_EQ(u1.num, "U1");
    EXPECT_EQ(u1.cont, -1);
    EXPECT_EQ(u1.est, back.estruturas.findEstrutura("RS-8"));
    EXPECT_EQ(u1.poco, &back.pocos[3]);
    EXPECT_EQ(u1.tipo, &back.tipos[9]);
    EXPECT_TRUE(u1.cheia);
    EXPECT_EQ(u1.pAc, 42);
    EXPECT_EQ(u1.tLaps, 2);
    EXPECT_EQ(u1.sequence, 7);
    EXPECT_EQ(back.naoEstivados[1]->num, "U2");
    EXPECT_EQ(back.naoEstivados[1]->sequence, 0);  // none given, none written
    // Adding unstowed sections leaves the stowed ones as they were.
    EXPECT_EQ(nums(*back.navio.containerAt(1)), "ABC");  // the stowed ones as they were

    XmlDocument again;
    again.fileName = dir.file("again.vdf");
    ASSERT_TRUE(writeShipment(back, again));
    EXPECT_EQ(readFile(again.fileName), text);

    // Taken out one by one, the list is empty and leaves no trace in the file.
    EXPECT_EQ(back.takeNaoEstivado(1)->num, "U2");
    // After taking index 1, U1 is the only one left, at index 0.
    EXPECT_EQ(back.takeNaoEstivado(0)->num, "U1");
    // Taking from an empty list gives nullptr.
    EXPECT_EQ(back.takeNaoEstivado(0), nullptr);
    ASSERT_TRUE(writeShipment(back, again));
    EXPECT_EQ(readFile(again.fileName).find("NaoEstivados"), std::string::npos);

    // A laying order that is no number, or out of range, is a read error.
    for (const char* seq : {"x", "-1", "1000001"}) {
        std::string wrong = text;
        const size_t at = wrong.find("seq=\"7\"");
        ASSERT_NE(at, std::string::npos) << text;
        // Seven characters is the length of seq="7", so only the value is replaced.
        wrong.replace(at, 7, std::string("seq=\"") + seq + "\"");
        const std::string wrongFile = dir.file("wrong.vdf");
        writeFile(wrongFile, wrong);
        Carregamento broken;
        XmlDocument wrongDoc;
        wrongDoc.fileName = wrongFile;
        const spoolmar::ReadResult r = readShipment(broken, wrongDoc);
        EXPECT_EQ(r.fault, spoolmar::ReadFault::BadContent) << seq;
        EXPECT_NE(r.detail.find("seq"), std::string::npos) << seq << ": " << r.detail;
    }

    // An element the list does not know is a read error, as in <Tramos>.
    std::string bad = text;
    // 14 is the length of "<NaoEstivados>", so the unknown element goes in as the list's first
    // child.
    bad.replace(bad.find("<NaoEstivados>") + 14, 0, "<Bogus />");
    const std::string badFile = dir.file("bad.vdf");
    writeFile(badFile, bad);
    Carregamento broken;
    XmlDocument badDoc;
    badDoc.fileName = badFile;
    const spoolmar::ReadResult refused = readShipment(broken, badDoc);
    EXPECT_EQ(refused.fault, spoolmar::ReadFault::BadContent);
    EXPECT_NE(refused.detail.find("unexpected element <Bogus> in <NaoEstivados>"), std::string::npos) << refused.detail;
}

// Structure codes that repeat, change letter case, or are the start of another
// code each find their own structure, in any run; sections of several containers
// interleaved in the file keep their file order in each container.
TEST(ShipmentFile, SectionCodesInRunsAndContainersInterleaved)
{
    TempDir dir;
    std::string text = readFile(dataFile("shipment_small.vdf"));
    // Replaces everything from the first open tag through the end of the first close tag with the
    // given text.
    const auto replaceBlock = [&](const std::string& open, const std::string& close, const std::string& with) {
        const size_t from = text.find(open), to = text.find(close);
        ASSERT_NE(from, std::string::npos);
        ASSERT_NE(to, std::string::npos);
        text.replace(from, to + close.size() - from, with);
    };
    // Full and empty weights are equal, so a section's weight is its structure's number whatever
    // its other fields say.
    const auto structure = [](const char* cod, int weight) {
        return std::string("<Estrutura cod=\"") + cod + "\" fab=\"\" diamExt=\"250\" diamInt=\"152.4\" pCheia=\""
            + std::to_string(weight) + "\" pVazia=\"" + std::to_string(weight)
            + "\" pCheiaAg=\"0\" pVaziaAg=\"0\" mbr=\"1800\" tipo=\"0\"><descr /><obs /></Estrutura>";
    };
    // The weights 1, 10 and 100 are set apart by digits, so a container's weight tells which
    // structures its sections found.
    replaceBlock("<Estruturas>", "</Estruturas>",
                 "<Estruturas>" + structure("FL-6", 1) + structure("FL-60", 10) + structure("F", 100)
                     + "</Estruturas>");
    using Sections = std::vector<std::pair<const char*, int>>;  // code and container of each section
    // Numbers the sections 1, 2, … in list order, each of length 1 and in the container given.
    const auto sections = [](const Sections& list) {
        std::string out = "<Tramos>";
        int num = 0;
        for (const auto& [cod, cont] : list)
            out += std::string("<Tramo est=\"") + cod + "\" cont=\"" + std::to_string(cont) + "\" comp=\"1\" poco=\"0\" num=\""
                + std::to_string(++num)
                + "\" obs=\"\" tipo=\"0\" cheia=\"false\" pAc=\"0\" fTer=\"0\" fFlan=\"0\" fEnrij=\"0\" fLaps=\"0\" "
                  "tTer=\"0\" tFlan=\"0\" tEnrij=\"0\" tLaps=\"0\" />";
        return out + "</Tramos>";
    };
    const std::string stem = text;
    const struct {
        Sections list;
        const char* first;   // section numbers of container 0, in order
        const char* second;  // and of container 1
        double weights[2];   // container 1 counts its weight twice
        const char* missing; // the code that stops the reading, if any
    } cases[] = {
        {{{"FL-6", 0}, {"FL-60", 1}, {"FL-60", 0}, {"fl-6", 1}, {"FL-6", 1}, {"F", 0}, {"f", 0}, {"FL-60", 1}},
         "1367", "2458", {1 + 10 + 100 + 100, 2 * (10 + 1 + 1 + 10)}, nullptr},
        {{{"FL-60", 1}, {"FL-6", 1}, {"FL-600", 0}, {"FL-6", 0}}, "", "12", {0, 2 * 11}, "FL-600"},
        {{{"F", 0}, {"F", 0}, {"FL", 1}}, "12", "", {200, 0}, "FL"},
    };
    // In the first case container 0 holds sections 1, 3, 6 and 7, found as FL-6, FL-60, F and f: 1
    // + 10 + 100 + 100 = 211. Container 1 gets 10 + 1 + 1 + 10 = 22, doubled to 44. In the second
    // case sections 1 and 2 are read and FL-600 stops the reading, leaving container 0 empty. In
    // the third, FL is only the start of FL-6 and is not found.
    for (const auto& c : cases) {
        text = stem;
        replaceBlock("<Tramos>", "</Tramos>", sections(c.list));
        const std::string file = dir.file("runs.vdf");
        writeFile(file, text);
        Carregamento s;
        XmlDocument doc;
        doc.fileName = file;
        const spoolmar::ReadResult r = readShipment(s, doc);
        SCOPED_TRACE(text);
        if (c.missing) {
            EXPECT_EQ(r.fault, spoolmar::ReadFault::MissingReference);
            EXPECT_NE(r.detail.find(std::string("'") + c.missing + "'"), std::string::npos) << r.detail;
        } else {
            EXPECT_TRUE(r) << r.detail;
        }
        // Contents are checked after a failed read too: the sections before the bad one must be in
        // place.
        EXPECT_EQ(nums(*s.navio.containerAt(0)), c.first);
        EXPECT_EQ(nums(*s.navio.containerAt(1)), c.second);
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(figuresOf(*s.navio.containerAt(k)).weight, c.weights[k]) << k;
    }
}

namespace {

// The texts hold '&', '<', '>', quotes, a non-ASCII letter and a line break, and some fields are
// empty, so escaping and empty values go through the round trip; each date given is a real
// calendar day, a leap day among them.
spoolmar::CoverPage sampleCover()
{
    spoolmar::CoverPage c;
    c.customer = "Petro Offshore S.A. & Co <Brazil>";
    c.vessel = "PLSV Estrela";
    c.project = "Búzios 41 - campaign 3";
    c.documentNumber = "SPM-REP-0042";
    c.revision = "B";
    c.issueDate = "2026-12-14";
    c.prepared = {"A. Souza", "2026-12-10"};
    c.checked = {"B. Lima", ""};
    c.approved = {"", ""};  // signed by hand
    c.history = {{"A", "2026-11-30", "A. Souza", "First issue"},
                 {"B", "2028-02-29", "A. Souza", "Sections \"S7\" to S9 moved to reel 2\nsecond line"}};
    return c;
}

// Always writes to the same file name, so each call replaces the text of the one before.
spoolmar::ReadResult readText(TempDir& dir, const std::string& text, Carregamento& into)
{
    const std::string file = dir.file("cover-read.vdf");
    writeFile(file, text);
    XmlDocument doc;
    doc.fileName = file;
    return readShipment(into, doc);
}

}  // namespace

// The cover page is an element of its own after the sections, written only when
// there is one; read back it is the same, and writing it again gives the same bytes.
TEST(ShipmentFile, CoverPageRoundTripAndOlderFilesWithout)
{
    TempDir dir;
    Built b;
    ASSERT_TRUE(b.s.addNaoEstivado(section(b.s, b.rs, 0, 12.5, 3, 9, "U1")));
    b.s.capa = sampleCover();
    XmlDocument doc;
    doc.fileName = dir.file("c.vdf");
    ASSERT_TRUE(writeShipment(b.s, doc));
    const std::string text = readFile(doc.fileName);
    // In attributes '&' becomes &amp; and '<' becomes &lt;, while '>' stays as it is.
    EXPECT_NE(text.find("\t<Capa cliente=\"Petro Offshore S.A. &amp; Co &lt;Brazil>\" embarcacao=\"PLSV Estrela\""),
              std::string::npos)
        << text;
    // The cover comes after the list of sections not yet stowed.
    EXPECT_LT(text.find("</NaoEstivados>"), text.find("<Capa"));

    Carregamento back;
    ASSERT_TRUE(readText(dir, text, back));
    EXPECT_EQ(back.capa, sampleCover());
    EXPECT_EQ(back.naoEstivados.size(), 1u);
    XmlDocument again;
    again.fileName = dir.file("again.vdf");
    ASSERT_TRUE(writeShipment(back, again));
    EXPECT_EQ(readFile(again.fileName), text);

    // No cover, no element: files of shipments without one stay as they were.
    back.capa = {};
    ASSERT_TRUE(writeShipment(back, again));
    EXPECT_EQ(readFile(again.fileName).find("Capa"), std::string::npos);

    // Attributes a writer left out are empty texts.
    std::string sparse = text;
    // Cuts from "<Capa " through the seven characters of "</Capa>" and puts in a cover with only a
    // document number and one revision number.
    sparse.replace(sparse.find("<Capa "), sparse.find("</Capa>") + 7 - sparse.find("<Capa "),
                   "<Capa documento=\"D-1\"><Revisao num=\"0\"/></Capa>");
    Carregamento fromSparse;
    ASSERT_TRUE(readText(dir, sparse, fromSparse));
    spoolmar::CoverPage expected;
    expected.documentNumber = "D-1";
    // A revision row with only its number reads back with empty date, author and description.
    expected.history = {{"0", "", "", ""}};
    EXPECT_EQ(fromSparse.capa, expected);
}

TEST(ShipmentFile, BadCoverPagesAreRefusedSayingWhy)
{
    TempDir dir;
    Built b;
    b.s.capa = sampleCover();
    XmlDocument doc;
    doc.fileName = dir.file("c.vdf");
    ASSERT_TRUE(writeShipment(b.s, doc));
    const std::string text = readFile(doc.fileName);
    std::string manyRows;
    // Loops from 0 to the limit inclusive, so these rows alone are one more than allowed, before
    // the two rows the cover already has.
    for (size_t i = 0; i <= spoolmar::kCoverRevisionLimit; ++i)
        manyRows += "<Revisao num=\"" + std::to_string(i) + "\"/>";
    const struct {
        const char* what;
        std::string from, to;
        const char* detail;
    } cases[] = {
        {"month 13", "emissao=\"2026-12-14\"", "emissao=\"2026-13-01\"", "bad <Capa>: cover: emissao: not a date"},
        {"29 February of a common year", "elaboradoEm=\"2026-12-10\"", "elaboradoEm=\"2027-02-29\"",
         "elaboradoEm: not a date"},
        {"a date in another form", "data=\"2026-11-30\"", "data=\"30/11/2026\"",
         "cover: revision 1: data: not a date"},
        {"a text too long", "documento=\"SPM-REP-0042\"", "documento=\"" + std::string(201, 'x') + "\"",
         "documento: longer than 200 characters"},
        {"a description too long", "descricao=\"First issue\"", "descricao=\"" + std::string(1001, 'd') + "\"",
         "revision 1: descricao: longer than 1000 characters"},
        {"an unknown element", "<Revisao num=\"A\"", "<Bogus/><Revisao num=\"A\"",
         "unexpected element <Bogus> in <Capa>"},
        {"two covers", "</Carregamento>", "<Capa/></Carregamento>", "more than one <Capa>"},
        {"too many revisions", "<Revisao num=\"A\"", manyRows + "<Revisao num=\"A\"", "more than 200 revisions"},
    };
    // Each case changes the first occurrence of its text in a valid file, so the one broken value
    // is the only fault.
    for (const auto& c : cases) {
        std::string wrong = text;
        const size_t at = wrong.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.what;
        wrong.replace(at, c.from.size(), c.to);
        Carregamento s;
        const spoolmar::ReadResult r = readText(dir, wrong, s);
        EXPECT_EQ(r.fault, spoolmar::ReadFault::BadContent) << c.what;
        EXPECT_NE(r.detail.find(c.detail), std::string::npos) << c.what << ": " << r.detail;
    }
}
