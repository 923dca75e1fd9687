/*
 * Tests the XML file form of the structures database: writeEstruturas and saveDatabase put a
 * BDEstruturas under a Haulmark_Structures root in an XmlDocument, and loadDatabase reads a file
 * back into a database. A round trip must keep entry order and every field, including quotes,
 * markup characters, newlines, empty texts and a negative tipo. A bad file must give a ReadResult
 * with its fault kind, path and detail, report nothing, and leave the database as it was. Codes
 * are looked up without regard to case, and entries keep their address while more are added.
 */
#include <gtest/gtest.h>

#include "CaptureReporter.h"
#include "SampleData.h"
#include "core/formats/StructuresFile.h"
#include "core/formats/XmlDocument.h"
#include "core/shipment/BDEstruturas.h"

using namespace sample;

namespace {

// Clears the captured messages first, so a test sees only what this load reports; the bool drops
// the fault and detail of the result.
bool load(BDEstruturas& db, const std::string& path, CaptureReporter& rep)
{
    XmlDocument doc;
    rep.messages.clear();
    return static_cast<bool>(loadDatabase(db, doc, path));
}

} // namespace

TEST(StructuresFile, WrittenAndReadBackInOrder)
{
    BDEstruturas db;
    Estrutura a = structure("FL-6", 250.5, 152.4, 1800, 120.25, 80);
    Estrutura b = structure("RS-8", 330, 203.2, 2500, 210, 150);
    // Quote, angle brackets, ampersand and newline must survive escaping in the file and come back
    // unchanged.
    b.descr = "8\" riser <dynamic> & static";
    b.obs = "line one\nline two";
    b.tipo = -9;
    // Zero inner diameter, empty descr, obs and fab, and a tiny in-water weight that must be
    // written in exponent form as "1E-7".
    Estrutura c = structure("UMB", 150, 0, 1500, 30, 30);
    c.descr = "";
    c.obs = "";
    c.fab = "";
    c.pCheiaAg = 1e-7;
    for (const auto& e : {a, b, c})
        ASSERT_TRUE(db.addEstrutura(e));

    TempDir dir;
    XmlDocument doc;
    doc.fileName = dir.file("db.xml");
    pugi::xml_node root = doc.doc.append_child("Haulmark_Structures");
    writeEstruturas(db, root);
    ASSERT_TRUE(doc.save());

    const std::string text = readFile(doc.fileName);
    // Attributes come in this fixed order, with descr and obs as child elements three tabs deep;
    // in this sample the in-water weights are half the dry ones, 120.25 giving 60.125 and 80
    // giving 40.
    EXPECT_NE(text.find("<Estrutura cod=\"FL-6\" fab=\"Acme Flexibles\" diamExt=\"250.5\" diamInt=\"152.4\" "
                        "pCheia=\"120.25\" pVazia=\"80\" pCheiaAg=\"60.125\" pVaziaAg=\"40\" mbr=\"1800\" "
                        "tipo=\"7\">\n\t\t\t<descr>FL-6 flowline</descr>\n\t\t\t<obs>rated 5000 psi</obs>"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("pCheiaAg=\"1E-7\""), std::string::npos);

    CaptureReporter rep;
    BDEstruturas back;
    ASSERT_TRUE(load(back, doc.fileName, rep));
    ASSERT_EQ(back.numEstruturas(), 3);
    // Each entry read back must compare equal to the one written, at the same index.
    EXPECT_EQ(*back.estruturaAt(0), a);
    EXPECT_EQ(*back.estruturaAt(1), b);
    EXPECT_EQ(*back.estruturaAt(2), c);
}

TEST(StructuresFile, CommaDecimalsAndEmptyTexts)
{
    CaptureReporter rep;
    BDEstruturas db;
    // The file holds comma decimals; they must read as the same numbers a point would give, with
    // no message reported.
    ASSERT_TRUE(load(db, dataFile("structures_comma.xml"), rep));
    EXPECT_TRUE(rep.messages.empty());
    ASSERT_EQ(db.numEstruturas(), 2);
    const Estrutura& e = *db.estruturaAt(0);
    EXPECT_EQ(e.diamExt, 12.5);
    EXPECT_EQ(e.diamInt, 152.4);
    EXPECT_EQ(e.pVazia, 70.25);
    EXPECT_EQ(e.tipo, -3);
    EXPECT_EQ(e.descr, "6\" flowline & riser");
    EXPECT_EQ(e.obs, "");
    EXPECT_EQ(db.estruturaAt(1)->descr, "");
    EXPECT_EQ(db.estruturaAt(1)->obs, "Electro-hydraulic");

    // Loading into a database that already holds two entries replaces them: the empty list leaves
    // zero.
    ASSERT_TRUE(load(db, dataFile("structures_empty.xml"), rep));
    EXPECT_EQ(db.numEstruturas(), 0);
    EXPECT_TRUE(rep.messages.empty());
}

TEST(StructuresFile, BadFilesSayWhyAndKeepTheDatabase)
{
    using spoolmar::ReadFault;
    // Each case names a data file, the fault kind expected, and a piece of text the detail must
    // contain.
    const struct {
        const char* file;
        ReadFault fault;
        const char* detail;
    } cases[] = {
        {"no_such_structures.xml", ReadFault::NotFound, "No such file or directory"},
        {"structures_not_xml.xml", ReadFault::NotWellFormed, "no root element"},
        {"structures_wrong_root.xml", ReadFault::WrongKind, "root element <Structures>, not <Haulmark_Structures>"},
        {"structures_two_commas.xml", ReadFault::BadContent, "bad number '1.234,5' in attribute 'diamExt'"},
        {"structures_bad_tipo.xml", ReadFault::BadContent, "bad number '1.5' in attribute 'tipo'"},
        {"structures_missing_attribute.xml", ReadFault::BadContent, "missing attribute 'mbr' of <Estrutura>"},
        {"structures_missing_obs.xml", ReadFault::BadContent, "missing element <obs> in <Estrutura>"},
        {"structures_no_list.xml", ReadFault::BadContent, "missing element <Estruturas>"},
    };
    for (const auto& c : cases) {
        CaptureReporter rep;
        BDEstruturas db;
        // An entry present before the load, which must still be there after it fails.
        db.addEstrutura(structure("OLD", 1, 1, 1, 1, 1));
        XmlDocument doc;
        const spoolmar::ReadResult r = loadDatabase(db, doc, dataFile(c.file));
        EXPECT_FALSE(r) << c.file;
        EXPECT_EQ(r.fault, c.fault) << c.file;
        // The path in the result is the one asked for, even when the file does not exist.
        EXPECT_EQ(r.path, dataFile(c.file)) << c.file;
        EXPECT_NE(r.detail.find(c.detail), std::string::npos) << c.file << ": " << r.detail;
        EXPECT_TRUE(rep.messages.empty()) << c.file;
        // The database read before stays whole.
        ASSERT_EQ(db.numEstruturas(), 1) << c.file;
        EXPECT_EQ(db.estruturaAt(0)->cod, "OLD") << c.file;
    }
}

TEST(StructuresFile, LookupsAndDuplicates)
{
    BDEstruturas db;
    // "Fl-6" and "FL-6" count as the same code, so the second add returns false and the first
    // entry, with diameter 1, stays.
    EXPECT_TRUE(db.addEstrutura(structure("Fl-6", 1, 1, 1, 1, 1)));
    Estrutura dup = structure("FL-6", 2, 2, 2, 2, 2);
    EXPECT_FALSE(db.addEstrutura(dup));
    EXPECT_EQ(db.numEstruturas(), 1);
    EXPECT_EQ(db.findEstrutura("fl-6")->diamExt, 1);
    EXPECT_EQ(db.findEstrutura("FL-8"), nullptr);
    // An index past the end gives nullptr.
    EXPECT_EQ(db.estruturaAt(1), nullptr);
    Estrutura* first = db.estruturaAt(0);
    for (int i = 0; i < 100; ++i)
        db.addEstrutura(structure("S" + std::to_string(i), 1, 1, 1, 1, 1));
    // Adding 100 more entries must not move the first one, so a pointer taken from estruturaAt
    // survives later additions.
    EXPECT_EQ(db.estruturaAt(0), first);  // entries keep their address
    db.clear();
    EXPECT_EQ(db.numEstruturas(), 0);
}

TEST(StructuresFile, SaveDatabaseWritesTheWholeFileForm)
{
    BDEstruturas db;
    Estrutura e = structure("FL-6", 250.5, 152.4, 1800, 120.25, 80);
    e.obs = "";
    ASSERT_TRUE(db.addEstrutura(e));

    TempDir dir;
    XmlDocument doc;
    doc.fileName = dir.file("db.xml");
    // Whatever the document held before is replaced, not added to.
    doc.doc.append_child("Leftover");
    ASSERT_TRUE(saveDatabase(db, doc));
    // One root, one Estruturas list, tab indentation, and an empty obs written as a self-closing
    // element.
    EXPECT_EQ(readFile(doc.fileName),
              "<Haulmark_Structures>\n"
              "\t<Estruturas>\n"
              "\t\t<Estrutura cod=\"FL-6\" fab=\"Acme Flexibles\" diamExt=\"250.5\" diamInt=\"152.4\" pCheia=\"120.25\" "
              "pVazia=\"80\" pCheiaAg=\"60.125\" pVaziaAg=\"40\" mbr=\"1800\" tipo=\"7\">\n"
              "\t\t\t<descr>FL-6 flowline</descr>\n"
              "\t\t\t<obs />\n"
              "\t\t</Estrutura>\n"
              "\t</Estruturas>\n"
              "</Haulmark_Structures>\n");

    // An empty database is the root with an empty list, and reads back as such.
    db.clear();
    ASSERT_TRUE(saveDatabase(db, doc));
    EXPECT_EQ(readFile(doc.fileName), "<Haulmark_Structures>\n\t<Estruturas />\n</Haulmark_Structures>\n");
    CaptureReporter rep;
    BDEstruturas back;
    // The entry put in first must be gone after the empty file is loaded.
    back.addEstrutura(e);
    ASSERT_TRUE(load(back, doc.fileName, rep));
    EXPECT_EQ(back.numEstruturas(), 0);
}
