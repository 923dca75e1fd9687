// Taking and giving back a ship's lock changes the lock attribute and nothing else: what
// another editor or a person wrote into the file meanwhile stays byte for byte.
#include <gtest/gtest.h>

#include "SampleData.h"
#include "core/formats/LockAttributeText.h"
#include "core/formats/ShipFile.h"

using namespace sample;
using spoolmar::withLockAttribute;

TEST(LockAttribute, OnlyTheValueChanges)
{
    struct Case {
        const char* what;
        std::string text;
        std::string value;
        std::optional<std::string> expected;
        std::optional<std::string> result;
    };
    const std::string body = "\n\t<!-- checked by Rui -->\n\t<Navio nome=\"A\"/>\n</SpoolmarShip>\n";
    const Case cases[] = {
        {"plain", "<SpoolmarShip lock=\"\">" + body, "ana", std::nullopt, "<SpoolmarShip lock=\"ana\">" + body},
        {"given back", "<SpoolmarShip lock=\"ana\">" + body, "", "ana", "<SpoolmarShip lock=\"\">" + body},
        {"another holds it", "<SpoolmarShip lock=\"rui\">" + body, "", "ana", std::nullopt},
        {"comment and spacing before", "<!-- a note -->\n<?pi x?>\n<SpoolmarShip  x='1'\n lock = 'a&amp;b' >" + body,
         "c&d", "a&b", "<!-- a note -->\n<?pi x?>\n<SpoolmarShip  x='1'\n lock = 'c&amp;d' >" + body},
        {"quote in a single-quoted value", "<SpoolmarShip lock='' >" + body, "o'k\"", std::nullopt,
         "<SpoolmarShip lock='o&apos;k&quot;' >" + body},
        {"no lock yet", "<SpoolmarShip>" + body, "ana", "", "<SpoolmarShip lock=\"ana\">" + body},
        {"no lock, another expected", "<SpoolmarShip>" + body, "", "ana", std::nullopt},
        {"an empty root", "\xEF\xBB\xBF<SpoolmarShip lock=\"x\"/>", "", "x", "\xEF\xBB\xBF<SpoolmarShip lock=\"\"/>"},
        {"another document", "<Carregamento lock=\"\"/>", "ana", std::nullopt, std::nullopt},
        {"a longer root name", "<SpoolmarShipX lock=\"\"/>", "ana", std::nullopt, std::nullopt},
        {"cut short", "<SpoolmarShip lock=\"an", "", std::nullopt, std::nullopt},
        {"lock only in a child", "<SpoolmarShip><Navio lock=\"x\"/></SpoolmarShip>", "y", std::nullopt,
         "<SpoolmarShip lock=\"y\"><Navio lock=\"x\"/></SpoolmarShip>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(withLockAttribute(c.text, "SpoolmarShip", c.value, c.expected), c.result);
    }
}

// A comment another person added while the lock was held survives taking and giving back.
TEST(LockAttribute, ShipFileKeepsWhatOthersWrote)
{
    TempDir dir;
    Navio n;
    n.nome = "Seven Seas";
    XmlDocument doc;
    doc.fileName = dir.file("s.vdn");
    ASSERT_TRUE(saveShip(n, doc));
    ASSERT_TRUE(writeLock(n, doc, "ana"));

    // Meanwhile somebody adds a note to the file.
    std::string text = readFile(doc.fileName);
    const size_t at = text.find("<Navio");
    ASSERT_NE(at, std::string::npos);
    text.insert(at, "<!-- reel 3 checked on deck -->\n\t");
    writeFile(doc.fileName, text);

    const spoolmar::LockChange back = spoolmar::setLockInFile(doc.fileName, "SpoolmarShip", "", std::string("ana"));
    ASSERT_TRUE(back);
    std::string expected = text;
    expected.replace(expected.find("lock=\"ana\""), 10, "lock=\"\"");
    EXPECT_EQ(readFile(doc.fileName), expected);

    // Taken by another meanwhile: giving back writes nothing.
    writeFile(doc.fileName, text);
    const spoolmar::LockChange late = spoolmar::setLockInFile(doc.fileName, "SpoolmarShip", "", std::string("rui"));
    EXPECT_FALSE(late);
    EXPECT_FALSE(late.expectedHeld);
    EXPECT_EQ(readFile(doc.fileName), text);

    // writeLock too leaves the note where it is.
    ASSERT_TRUE(writeLock(n, doc, "rui"));
    EXPECT_NE(readFile(doc.fileName).find("<!-- reel 3 checked on deck -->"), std::string::npos);
    EXPECT_EQ(n.lock, "rui");

    // A file that is gone is told as such, not as damage.
    const spoolmar::LockChange gone = spoolmar::setLockInFile(dir.file("none.vdn"), "SpoolmarShip", "");
    EXPECT_EQ(gone.read.fault, spoolmar::ReadFault::NotFound);
}
