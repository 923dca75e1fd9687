// Files that are not quite XML, not UTF-8, or that a careless writer produced: each is
// refused whole, and what the writer writes always reads back equal.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CaptureReporter.h"
#include "SampleData.h"
#include "core/formats/ShapeFile.h"
#include "core/formats/ShipFile.h"
#include "core/formats/ShipmentFile.h"
#include "core/io/ReadResult.h"
#include "core/formats/StructuresFile.h"
#include "core/io/WholeFile.h"
#include "core/formats/XmlCheck.h"
#include "core/formats/XmlDocument.h"
#include "core/shipment/BDEstruturas.h"
#include "core/support/Utf8.h"

using namespace sample;

namespace {

// Minimal ship file with one Container. The cases below alter it by replacing exact substrings, so
// its spelling must stay in step with their from fields.
const char* const kShip =
    "<SpoolmarShip lock=\"\">\n"
    "\t<Navio nome=\"Ship\" fver=\"1.0.0\" comp=\"120\" largura=\"25\">\n"
    "\t\t<Containers>\n"
    "\t\t\t<Container nome=\"B\" tipo=\"1\" group=\"\" descr=\"\" diamExt=\"14000\" diamInt=\"6000\" "
    "largura=\"4000\" pCont=\"1\" cap=\"1\" diamExtRed=\"0\" diamIntRed=\"0\" fSegPeso=\"1\" fSegVol=\"1\" "
    "x=\"0\" y=\"0\" vx=\"1\" vy=\"2\" />\n"
    "\t\t</Containers>\n"
    "\t</Navio>\n"
    "</SpoolmarShip>\n";

// Minimal structures file with one Estrutura whose descr holds text and whose obs is an empty
// element, giving the cases a text node to alter.
const char* const kStructures =
    "<Haulmark_Structures>\n"
    "\t<Estruturas>\n"
    "\t\t<Estrutura cod=\"FL-6\" fab=\"\" diamExt=\"250\" diamInt=\"152.4\" pCheia=\"100\" pVazia=\"50\" "
    "pCheiaAg=\"0\" pVaziaAg=\"0\" mbr=\"1800\" tipo=\"0\">\n"
    "\t\t\t<descr>d</descr>\n"
    "\t\t\t<obs />\n"
    "\t\t</Estrutura>\n"
    "\t</Estruturas>\n"
    "</Haulmark_Structures>\n";

// Selects which reader readsAs runs and which base text base returns.
enum class Kind { Ship, Shipment, Structures };

std::string base(Kind k)
{
    switch (k) {
    case Kind::Ship:
        return kShip;
    case Kind::Structures:
        return kStructures;
    case Kind::Shipment:
        // The shipment base is read from a sample data file rather than kept inline.
        return readFile(dataFile("shipment_small.vdf"));
    }
    // Reached only for a value outside the enum.
    return {};
}

// Replaces only the first occurrence of from. A from that does not appear fails the current test
// and returns the text unchanged, so a stale pattern shows up as a failure.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Reads the file the way the programs do; true when it was taken.
bool readsAs(Kind k, const std::string& path, CaptureReporter& rep)
{
    // Only the file name is set, because each loader reads the file itself; the document starts
    // empty on every call.
    XmlDocument doc;
    doc.fileName = path;
    switch (k) {
    case Kind::Ship: {
        Navio n;
        n.nome = "before";
        // A refused load must leave the Navio as it was, so the nome set beforehand shows whether
        // anything was written into it.
        const bool ok = static_cast<bool>(loadShip(n, doc));
        if (!ok) {
            EXPECT_EQ(n.nome, "before") << "a refused ship file changed the ship";
        }
        // The reader says why; telling the user is the program's business.
        EXPECT_TRUE(rep.messages.empty());
        return ok;
    }
    case Kind::Structures: {
        BDEstruturas db;
        const bool ok = static_cast<bool>(loadDatabase(db, doc, path));
        EXPECT_TRUE(rep.messages.empty());
        return ok;
    }
    case Kind::Shipment: {
        Carregamento c;
        return static_cast<bool>(readShipment(c, doc));
    }
    }
    return false;
}

} // namespace

TEST(StrictFiles, NotQuiteXmlIsRefusedAndTheFileKept)
{
    // Each row names a flaw, the kind of file, and the substring replaced to bring the flaw in.
    const struct {
        const char* what;
        Kind kind;
        const char* from;
        const char* to;
    } cases[] = {
        {"duplicate attribute", Kind::Ship, "nome=\"Ship\"", "nome=\"Ship\" nome=\"Other\""},
        {"undefined entity", Kind::Ship, "nome=\"Ship\"", "nome=\"&foo;\""},
        {"raw < in a value", Kind::Ship, "nome=\"Ship\"", "nome=\"a<b\""},
        {"raw & in a value", Kind::Ship, "nome=\"Ship\"", "nome=\"a & b\""},
        {"reference to a control character", Kind::Ship, "nome=\"Ship\"", "nome=\"&#1;\""},
        {"second root", Kind::Ship, "</SpoolmarShip>\n", "</SpoolmarShip>\n<SpoolmarShip lock=\"\"/>"},
        {"text after the root", Kind::Ship, "</SpoolmarShip>\n", "</SpoolmarShip>\ntrailing"},
        {"document type with an entity", Kind::Ship, "<SpoolmarShip", "<!DOCTYPE x [<!ENTITY e \"v\">]><SpoolmarShip"},
        {"unclosed element", Kind::Ship, "</SpoolmarShip>\n", ""},
        {"bytes not UTF-8", Kind::Ship, "nome=\"Ship\"", "nome=\"Sh\xE9p\""},
        {"raw control character", Kind::Ship, "nome=\"Ship\"", "nome=\"S\x01hip\""},
        {"overlong UTF-8", Kind::Ship, "nome=\"Ship\"", "nome=\"S\xC0\xAFp\""},
        {"UTF-8 of a surrogate", Kind::Ship, "nome=\"Ship\"", "nome=\"S\xED\xA0\x80p\""},
        {"U+FFFF", Kind::Ship, "nome=\"Ship\"", "nome=\"S\xEF\xBF\xBFp\""},
        {"UTF-8 sequence cut by the quote", Kind::Ship, "nome=\"Ship\"", "nome=\"S\xE2\x82\""},
        {"UTF-8 sequence cut by the end", Kind::Ship, "</SpoolmarShip>\n", "</SpoolmarShip>\xE2"},
        {"bad UTF-8 in a name", Kind::Ship, "nome=\"Ship\"", "n\xC3ome=\"Ship\""},
        {"bad UTF-8 in a comment", Kind::Ship, "</SpoolmarShip>\n", "<!-- \xFF --></SpoolmarShip>\n"},
        {"UTF-16 declared", Kind::Ship, "<SpoolmarShip", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><SpoolmarShip"},
        {"unknown encoding", Kind::Ship, "<SpoolmarShip", "<?xml version=\"1.0\" encoding=\"koi8-r\"?><SpoolmarShip"},
        {"two signs in an integer", Kind::Ship, "comp=\"120\"", "comp=\"+-5\""},
        {"two signs in a real", Kind::Ship, "x=\"0\"", "x=\"+-5\""},
        {"real out of range", Kind::Ship, "x=\"0\"", "x=\"1e309\""},
        {"duplicate attribute", Kind::Structures, "cod=\"FL-6\"", "cod=\"FL-6\" cod=\"X\""},
        {"undefined entity in text", Kind::Structures, "<descr>d</descr>", "<descr>&nbsp;</descr>"},
        {"stray element in Estruturas", Kind::Structures, "\t</Estruturas>", "<Estrutur/>\t</Estruturas>"},
        {"second root", Kind::Shipment, "</Carregamento>", "</Carregamento><Carregamento/>"},
        {"stray element in Pocos", Kind::Shipment, "</Pocos>", "<Well nome=\"x\" cor=\"1\"/></Pocos>"},
        {"stray element in Tipos", Kind::Shipment, "</Tipos>", "<Type nome=\"x\" sigla=\"y\"/></Tipos>"},
        {"stray element in Tramos", Kind::Shipment, "</Tramos>", "<Tramo2/></Tramos>"},
        {"two signs in a section length", Kind::Shipment, "comp=\"10\"", "comp=\"+-10\""},
    };
    // One path is reused for every case, and each writeFile replaces the previous contents.
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = replaced(base(c.kind), c.from, c.to);
        const std::string path = dir.file("file.xml");
        writeFile(path, text);
        CaptureReporter rep;
        // The reader must refuse the whole file and leave its bytes on disk exactly as written.
        EXPECT_FALSE(readsAs(c.kind, path, rep));
        EXPECT_EQ(readFile(path), text) << "the file on disk changed";
    }

    // The unaltered files read, so each refusal above is the alteration's doing.
    for (Kind k : {Kind::Ship, Kind::Shipment, Kind::Structures}) {
        writeFile(dir.file("good.xml"), base(k));
        CaptureReporter rep;
        EXPECT_TRUE(readsAs(k, dir.file("good.xml"), rep));
    }
}

// A name given twice is found wherever it stands, among few attributes or
// very many; names alike in length and letters are not taken for repeats.
// Loading a document says why it failed, as every file reader does, and leaves it empty:
// no exception reaches the caller.
TEST(StrictFiles, DocumentLoadSaysWhyItFailed)
{
    TempDir dir;
    // ok.xml is a complete empty root with lock="ana"; junk.xml is the same tag never closed;
    // text.xml holds no element at all.
    writeFile(dir.file("ok.xml"), "<SpoolmarShip lock=\"ana\"/>");
    writeFile(dir.file("junk.xml"), "<SpoolmarShip lock=\"ana\">");
    writeFile(dir.file("text.xml"), "plain words, no element");
    // A directory and a FIFO named like XML files must both be reported as NotAFile. mkfifo is
    // POSIX, so the test stops unless it succeeds.
    std::filesystem::create_directories(dir.file("folder.xml"));
    ASSERT_EQ(::mkfifo(dir.file("pipe.xml").c_str(), 0600), 0);
    const struct {
        const char* name;
        spoolmar::ReadFault fault;
    } cases[] = {
        {"ok.xml", spoolmar::ReadFault::None},
        {"junk.xml", spoolmar::ReadFault::NotWellFormed},
        {"text.xml", spoolmar::ReadFault::NotWellFormed},
        {"missing.xml", spoolmar::ReadFault::NotFound},
        {"folder.xml", spoolmar::ReadFault::NotAFile},
        {"pipe.xml", spoolmar::ReadFault::NotAFile},  // never opened: it could block
        {"", spoolmar::ReadFault::NotFound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XmlDocument doc;
        // A stale child is added before each load, so the checks below show that a load replaces
        // or clears what the document held.
        doc.doc.append_child("Stale");
        // The row with an empty name loads with an empty fileName, which must report NotFound.
        doc.fileName = *c.name ? dir.file(c.name) : std::string();
        const spoolmar::ReadResult r = doc.load();
        EXPECT_EQ(r.fault, c.fault);
        // A successful load exposes the parsed root. A failed one must name the path, give a
        // non-empty detail and leave the document empty, stale child included.
        if (r) {
            EXPECT_STREQ(doc.doc.child("SpoolmarShip").attribute("lock").value(), "ana");
            continue;
        }
        EXPECT_EQ(r.path, doc.fileName);
        EXPECT_FALSE(r.detail.empty());
        EXPECT_TRUE(doc.empty());
    }
}

// Text files (packing lists) say why they were not read, as XML files do, and a file
// over the limit is named as such rather than as unreadable.
TEST(StrictFiles, WholeFileReadSaysWhyItFailed)
{
    TempDir dir;
    writeFile(dir.file("list.csv"), "section;structure\n");
    // big.csv is one byte over the limit of 100 passed to readWholeFile, so it must fail as
    // Unreadable with a detail naming both sizes.
    writeFile(dir.file("big.csv"), std::string(101, 'x'));
    std::filesystem::create_directories(dir.file("folder.csv"));
    ASSERT_EQ(::mkfifo(dir.file("pipe.csv").c_str(), 0600), 0);
    const struct {
        const char* name;
        spoolmar::ReadFault fault;
        const char* why;
    } cases[] = {
        {"list.csv", spoolmar::ReadFault::None, ""},
        {"big.csv", spoolmar::ReadFault::Unreadable, "101 bytes, more than the 100"},
        {"missing.csv", spoolmar::ReadFault::NotFound, "No such file"},
        {"folder.csv", spoolmar::ReadFault::NotAFile, "not a regular file"},
        {"pipe.csv", spoolmar::ReadFault::NotAFile, "not a regular file"},  // never blocks
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // text starts non-empty so the test can see readWholeFile replace it on success and clear
        // it on failure.
        std::string text = "stale";
        const spoolmar::ReadResult r = spoolmar::readWholeFile(dir.file(c.name), text, 100);
        EXPECT_EQ(r.fault, c.fault);
        if (r) {
            EXPECT_EQ(text, "section;structure\n");
            continue;
        }
        EXPECT_TRUE(text.empty());
        EXPECT_EQ(r.path, dir.file(c.name));
        // Each why is a substring the detail must contain, e.g. "101 bytes, more than the 100" for
        // big.csv.
        EXPECT_NE(r.detail.find(c.why), std::string::npos) << r.detail;
    }
}

TEST(StrictFiles, RepeatedAttributesAreFoundAmongAnyNumber)
{
    // Returns count distinct names: first ten that pair up by length and letters, then a0, a1 and
    // so on. resize also cuts the list below ten, so count 2 keeps just fTer and tTer.
    const auto names = [](size_t count) {
        std::vector<std::string> out;
        const char* const alike[] = {"fTer", "tTer", "fFlan", "tFlan", "ab", "ba", "a.b", "b.a", "x:y", "y:x"};
        for (const char* n : alike)
            out.emplace_back(n);
        for (size_t i = 0; out.size() < count; ++i)
            out.push_back("a" + std::to_string(i));
        out.resize(count);
        return out;
    };
    // Builds one empty element that carries each name with value v, in the given order.
    const auto element = [](const std::vector<std::string>& attrs) {
        std::string xml = "<e";
        for (const std::string& a : attrs)
            xml += " " + a + "=\"v\"";
        return xml + "/>";
    };
    // Counts run from two to a hundred and include 31, 32 and 33; each list of distinct names must
    // parse.
    for (size_t count : {2, 10, 31, 32, 33, 100}) {
        const std::vector<std::string> distinct = names(count);
        SCOPED_TRACE(std::to_string(count) + " attributes");
        EXPECT_NO_THROW(spoolmar::xml::preparedXml(element(distinct)));
        // The first, middle and last names are each repeated at the end, e.g. for count 10 the
        // names at indices 0, 5 and 9.
        for (size_t repeated : {size_t{0}, count / 2, count - 1}) {
            std::vector<std::string> attrs = distinct;
            attrs.push_back(distinct[repeated]);
            EXPECT_THROW(spoolmar::xml::preparedXml(element(attrs)), FileFormatError) << distinct[repeated];
            // Inserting at position 1 a longer name that begins with the repeated one puts a near
            // match before the repeat, which must still be caught.
            attrs.insert(attrs.begin() + 1, distinct[repeated] + "x");  // the repeat stays the last
            EXPECT_THROW(spoolmar::xml::preparedXml(element(attrs)), FileFormatError) << distinct[repeated];
        }
    }
}

// Tags of one name mostly repeat the names of the tag before; a repeat or a
// bad name is found all the same wherever such a tag departs from the one
// before it, and names alike in their first letters are told apart.
TEST(StrictFiles, RepeatedAttributesAreFoundInTagsLikeTheOneBefore)
{
    // Consecutive tags of one name with the same, reordered, fewer or extra attributes; good marks
    // the documents that must parse. The bad ones repeat a name, put a disallowed byte in a name
    // or value, put a raw < in a value, leave out a space or leave a quote unclosed.
    const struct {
        const char* xml;
        bool good;
    } cases[] = {
        {"<r><e a='1' b='2'/><e a='1' b='2'/><e b='2' a='1'/><e a='1'/><e/></r>", true},
        {"<r><e a='1' b='2'/><e a='1' b='2' a='3'/></r>", false},
        {"<r><e a='1' b='2'/><e a='1' a='3'/></r>", false},
        {"<r><e a='1' b='2'/><e b='1' b='3'/></r>", false},
        {"<r><e a='1' b='2'/><e a='1' c='2' b='3' c='4'/></r>", false},
        {"<r><e a='1' b='2'/><e a='1' c='2' b='3' a='4'/></r>", false},
        {"<r><e ab='1' b='2'/><e a='1' ab='2' b='3'/><e ab='1' a='2' b='3'/></r>", true},
        {"<r><e a='1'/><e a ='1' a='2'/></r>", false},
        {"<r><e a='1'/><e a\x01='1'/></r>", false},
        {"<r><e a='1'/><e a:b='1' a='2'/></r>", true},
        {"<r><e longattribute='1' x='1'/><e longattribute='1' x='2' x='3'/></r>", false},
        {"<r><e longattribute='1' x='1'/><e longattribute='1' x='2' longattribute='3'/></r>", false},
        {"<r><e a='1' b='2'/><e a='1' b='2' c='3'/><e a='1' b='2' c='3' b='4'/></r>", false},
        {"<r><e a='1'/><f a='1' a='2'/></r>", false},
        {"<r><e a='1' b='2'/><e a='1'\tb='2'\nc='3'/><e a='1' b='2' c='3'>t</e></r>", true},
        // Double quotes, as the programs write them.
        {"<r><e a=\"1\" b=\"2\"/><e a=\"1\" b=\"2\" a=\"3\"/></r>", false},
        {"<r><e a=\"1\" b=\"2\"/><e a=\"1\" b='2' b=\"3\"/></r>", false},
        {"<r><e a=\"1\" b=\"2\"/><e a=\"1\" b=\"<\"/></r>", false},
        {"<r><e a=\"1\" b=\"2\"/><e a=\"1\"b=\"2\"/></r>", false},
        {"<r><e a=\"1\" b=\"2\"/><e a=\"1\" b=\"2/></r>", false},
        {"<r><e a=\"1\" b=\"2\"/><e a=\"1\" b=\"\x01\"/></r>", false},
        {"<r><e a=\"1\" b=\"2\"/><e a=\"\" b=\"x&amp;y\"/><e a=\"1\"  b= \"2\"/><e a='1' b=\"2\"/></r>", true},
    };
    // preparedXml throws FileFormatError for a refused document and returns normally otherwise.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        if (c.good)
            EXPECT_NO_THROW(spoolmar::xml::preparedXml(c.xml));
        else
            EXPECT_THROW(spoolmar::xml::preparedXml(c.xml), FileFormatError);
    }

    // The bound on values holds in such tags too, for any of their values, and
    // whatever the values after it hold.
    const size_t bound = spoolmar::xml::kLongestText;
    const char* const befores[] = {"", "b=\"2\" "};
    const char* const afters[] = {"", " c=\"&amp;\"", " c=\"\xC3\xA7\"", " \xC3\xA7=\"1\""};
    // 2 lengths x 2 prefixes x 4 suffixes give 16 documents. The second e repeats the first tag's
    // names in another order, and the value of a is exactly kLongestText bytes long or one byte
    // more.
    for (size_t length : {bound, bound + 1}) {
        for (const char* before : befores) {
            for (const char* after : afters) {
                const std::string xml = std::string("<r><e b=\"2\" a=\"1\"/><e ") + before + "a=\""
                    + std::string(length, 'v') + "\"" + after + "/></r>";
                SCOPED_TRACE(std::to_string(length) + " bytes after '" + before + "', before '" + after + "'");
                if (length <= bound)
                    EXPECT_NO_THROW(spoolmar::xml::preparedXml(xml));
                else
                    EXPECT_THROW(spoolmar::xml::preparedXml(xml), FileFormatError);
            }
        }
    }
}

// References are replaced, blanks in values become spaces and line ends line
// feeds, as XML has it, whether or not the rest of the file has any; read from
// a file (parsed where it is read) and from bytes in memory alike.
TEST(StrictFiles, ReferencesAndBlanksInValuesReadAsXmlHasThem)
{
    // In attribute values, tabs, line feeds and CR LF pairs each become one space, e.g. "cr\r\nlf"
    // reads as "cr lf", while the references &#9; and &#10; keep their character. In text and
    // CDATA, CR LF becomes a line feed.
    const struct {
        const char* xml;
        const char* value;
        const char* text;
    } cases[] = {
        {"<e a=\"plain\">t</e>", "plain", "t"},
        {"<e a=\"p&amp;q\">t</e>", "p&q", "t"},
        {"<e a=\"plain\">x &lt; y</e>", "plain", "x < y"},
        {"<e a=\"tab\there\">t</e>", "tab here", "t"},
        {"<e a=\"two\nlines\">t</e>", "two lines", "t"},
        {"<e a=\"cr\r\nlf\">t</e>", "cr lf", "t"},
        {"<e a=\"kept&#9;tab\">t</e>", "kept\ttab", "t"},
        {"<e a='x&#10;y'>line\r\nend</e>", "x\ny", "line\nend"},
        {"<e a=\"plain\">line\r\nend</e>", "plain", "line\nend"},
        {"<e a=\"plain\"><![CDATA[line\r\nend]]></e>", "plain", "line\nend"},
        {"<e a=\"plain\"><!-- a\r\ncomment --><?pi a\r\nb?>t</e>", "plain", "t"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        XmlDocument fromText;
        // The same bytes are parsed once from memory and once through load, and both documents
        // must give the same value and text.
        fromText.loadText(c.xml);
        XmlDocument fromFile;
        fromFile.fileName = dir.file("e.xml");
        writeFile(fromFile.fileName, c.xml);
        ASSERT_TRUE(fromFile.load());
        for (const XmlDocument* doc : {&fromText, &fromFile}) {
            EXPECT_STREQ(doc->doc.child("e").attribute("a").value(), c.value);
            EXPECT_STREQ(doc->doc.child("e").text().get(), c.text);
        }
    }
}

// Values and texts up to the bound read; one byte more is refused before the
// parse, whatever the text is made of.
TEST(StrictFiles, LongValuesAndTextsStopAtTheBound)
{
    // Three places a long run of a can sit: an attribute value of the ship file, and the descr
    // text or a CDATA section in the structures file.
    const size_t bound = spoolmar::xml::kLongestText;
    const struct {
        const char* what;
        Kind kind;
        const char* from;
        std::string before;
        std::string after;
    } cases[] = {
        {"attribute value", Kind::Ship, "nome=\"Ship\"", "nome=\"", "\""},
        {"text", Kind::Structures, "<descr>d</descr>", "<descr>", "</descr>"},
        {"CDATA section", Kind::Structures, "<descr>d</descr>", "<descr><![CDATA[", "]]></descr>"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        for (size_t length : {bound, bound + 1}) {
            SCOPED_TRACE(std::string(c.what) + " of " + std::to_string(length) + " bytes");
            const std::string text = replaced(base(c.kind), c.from, c.before + std::string(length, 'a') + c.after);
            const std::string path = dir.file("file.xml");
            writeFile(path, text);
            CaptureReporter rep;
            // A length equal to the bound must read and bound + 1 must be refused, with the file
            // left as written either way.
            EXPECT_EQ(readsAs(c.kind, path, rep), length <= bound);
            EXPECT_EQ(readFile(path), text);
        }
    }
}

TEST(StrictFiles, DeclaredEightBitEncodingsAreDecoded)
{
    // Each row puts a declaration before kShip, or in the last row leading bytes instead of one,
    // and sets the ship's nome to bytes in that encoding. expected is the name the reader must
    // produce; the UTF-8 rows pass through unchanged.
    const struct {
        const char* declaration;
        const char* name;
        const char* expected;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "Jo\xE3o \x80", "Jo\xC3\xA3o \xE2\x82\xAC"},
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "Jo\xE3o", "Jo\xC3\xA3o"},
        {"<?xml version='1.0' encoding='UTF-8'?>", "Jo\xC3\xA3o", "Jo\xC3\xA3o"},
        {"\xEF\xBB\xBF", "Jo\xC3\xA3o", "Jo\xC3\xA3o"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.declaration);
        writeFile(dir.file("s.vdn"), c.declaration + replaced(kShip, "nome=\"Ship\"", std::string("nome=\"") + c.name + "\""));
        CaptureReporter rep;
        Navio n;
        XmlDocument doc;
        doc.fileName = dir.file("s.vdn");
        ASSERT_TRUE(loadShip(n, doc));
        // The name read must equal expected byte for byte, which shows the declared encoding was
        // converted into UTF-8.
        EXPECT_EQ(n.nome, c.expected);
        // Written back as UTF-8 without a declaration.
        ASSERT_TRUE(saveShip(n, doc));
        const std::string written = readFile(doc.fileName);
        EXPECT_TRUE(spoolmar::text::validUtf8(written));
        EXPECT_EQ(written.find("<?xml"), std::string::npos);
    }
}

TEST(StrictFiles, WhatIsWrittenReadsBackEqual)
{
    TempDir dir;
    // A sample ship is altered to carry values that are hard to write: control bytes, a stray
    // byte, extreme doubles and text made only of blanks.
    Navio n = ship();
    n.nome = std::string("a\x01" "b\x1F" "c \xFF end");  // controls and a stray byte
    n.containers[0]->x = 1.7976931348623157e308;
    n.containers[0]->y = -4.9406564584124654e-324;
    // basket ends as the last container whose tipo is not kReel, and the assertion needs at least
    // one such container in the sample.
    Container* basket = nullptr;
    for (auto& c : n.containers)
        if (c->tipo != kReel)
            basket = c.get();
    ASSERT_NE(basket, nullptr);
    // A description of two spaces must come back as two spaces, not empty.
    basket->descr = "  ";

    Carregamento shipment(n);
    Estrutura e = structure("FL-6", 250, 152.4, 1800, 100, 50);
    // The CR LF and the lone CR in descr must come back unchanged, although parsed text turns CR
    // LF into a line feed.
    e.descr = "line\r\nnext\r";
    e.obs = "   ";
    shipment.addEstrutura(e);
    // A lone CR in a well name must also survive the round trip.
    shipment.pocos[0].nome = "Well\r1";
    XmlDocument doc;
    doc.fileName = dir.file("s.vdf");
    ASSERT_TRUE(writeShipment(shipment, doc));

    const std::string written = readFile(doc.fileName);
    EXPECT_TRUE(spoolmar::text::validUtf8(written));
    // Control characters are not written as character references, which the reader refuses.
    EXPECT_EQ(written.find("&#1;"), std::string::npos);

    Carregamento back;
    XmlDocument in;
    in.fileName = doc.fileName;
    ASSERT_NO_THROW(ASSERT_TRUE(readShipment(back, in)));
    // On the way back the control bytes are gone and the stray byte is replaced, and the rest of
    // the name stays as written.
    EXPECT_EQ(back.navio.nome, "abc \xEF\xBF\xBD end");
    // x must come back exactly, so reals are written with enough digits to round-trip.
    EXPECT_EQ(back.navio.containers[0]->x, 1.7976931348623157e308);
    EXPECT_EQ(back.navio.findContainer(basket->nome)->descr, "  ");
    ASSERT_EQ(back.estruturas.numEstruturas(), 1);
    EXPECT_EQ(back.estruturas.estruturaAt(0)->descr, "line\r\nnext\r");
    EXPECT_EQ(back.estruturas.estruturaAt(0)->obs, "   ");
    EXPECT_EQ(back.pocos[0].nome, "Well\r1");
}

TEST(StrictFiles, OnlyRegularFilesAreRead)
{
    TempDir dir;
    const std::string fifo = dir.file("pipe.vdn");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO, a directory and /dev/zero, a character device that never ends, must each be refused
    // without being read.
    for (const std::string& path : {fifo, dir.path.string(), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        CaptureReporter rep;
        EXPECT_FALSE(readsAs(Kind::Ship, path, rep));
        Navio n;
        XmlDocument doc;
        doc.fileName = path;
        // loadShip must report NotAFile, and loadShape must refuse the same paths.
        EXPECT_EQ(loadShip(n, doc).fault, spoolmar::ReadFault::NotAFile);
        EXPECT_FALSE(spoolmar::loadShape(n, path));
    }
}
