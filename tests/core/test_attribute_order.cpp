// Files by other writers may order attributes differently, add attributes of
// their own, or (wrongly) repeat one: all of them must read as lookup by name
// gives, the first attribute of a name counting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "SampleData.h"
#include "core/formats/ShipFile.h"
#include "core/formats/ShipmentFile.h"
#include "core/formats/StructuresFile.h"
#include "core/formats/XmlRead.h"
#include "core/shipment/BDEstruturas.h"

using namespace sample;

namespace {

// Every element's attributes reversed, or kept in order, with an unknown
// attribute among them.
void rewrite(pugi::xml_node n, bool reverse)
{
    // The pairs are copied out first because the element's attributes are removed below and then
    // appended again in the chosen order.
    std::vector<std::pair<std::string, std::string>> attrs;
    for (pugi::xml_attribute a : n.attributes())
        attrs.emplace_back(a.name(), a.value());
    if (reverse)
        std::reverse(attrs.begin(), attrs.end());
    // An element with no attributes is left untouched, so it gets no extra attribute either.
    if (!attrs.empty()) {
        // The unknown attribute goes in at index size/2. With 5 attributes it lands at index 2,
        // between real ones. With 1 attribute it lands at index 0, ahead of the only real one.
        attrs.insert(attrs.begin() + static_cast<std::ptrdiff_t>(attrs.size() / 2), {"writtenBy", "another program"});
        // Every attribute is dropped and appended anew, because appending is what sets the order
        // the reader will meet.
        n.remove_attributes();
        for (const auto& [name, value] : attrs)
            n.append_attribute(name.c_str()).set_value(value.c_str());
    }
    // Only element children are visited, so text and comment nodes are never rewritten.
    for (pugi::xml_node c : n.children())
        if (c.type() == pugi::node_element)
            rewrite(c, reverse);
}

// Loads the file, rewrites every top-level node, and saves the result under a new name in the
// temporary directory. It returns that new path. EXPECT is used instead of ASSERT because gtest's
// fatal asserts cannot return from a function that yields a value.
std::string rewritten(const std::string& path, const TempDir& dir, bool reverse)
{
    XmlDocument doc;
    doc.fileName = path;
    EXPECT_TRUE(doc.load()) << path;
    for (pugi::xml_node c : doc.doc.children())
        rewrite(c, reverse);
    // The prefix differs per mode, so the reversed file and the extra-attribute file of one source
    // can both exist in the directory.
    doc.fileName = dir.file((reverse ? "reversed-" : "extra-") + std::filesystem::path(path).filename().string());
    EXPECT_TRUE(doc.save());
    return doc.fileName;
}

std::string examplePath(const char* name) { return std::string(SPOOLMAR_EXAMPLES) + "/" + name; }

// The shipment as this program writes it: every stored field, in one fixed form.
std::string written(Carregamento& s, const TempDir& dir)
{
    // The shipment is serialised to text. Equal text for two shipments means every field the
    // writer stores was read the same from both files.
    XmlDocument out;
    out.fileName = dir.file("written.vdf");
    EXPECT_TRUE(writeShipment(s, out));
    return out.toString();
}

} // namespace

TEST(AttributeOrder, FilesInAnotherOrderOrWithMoreAttributesReadTheSame)
{
    TempDir dir;
    // Both modes run over all three file kinds: reversed order, and original order with the
    // unknown attribute.
    for (bool reverse : {true, false}) {
        SCOPED_TRACE(reverse ? "reversed" : "in order with an extra attribute");
        {
            Carregamento ours, theirs;
            XmlDocument a, b;
            a.fileName = examplePath("demo-shipment.vdf");
            b.fileName = rewritten(a.fileName, dir, reverse);
            ASSERT_TRUE(readShipment(ours, a));
            ASSERT_TRUE(readShipment(theirs, b));
            // A shipment with no containers would make the per-container loop below prove nothing.
            ASSERT_GT(ours.navio.numContainers(), 0);
            expectSameShip(ours.navio, theirs.navio);
            // Group membership is compared container by container, alongside the ship comparison.
            for (int c = 0; c < ours.navio.numContainers(); ++c)
                EXPECT_EQ(ours.navio.containerAt(c)->emGrupo, theirs.navio.containerAt(c)->emGrupo);
            EXPECT_EQ(written(ours, dir), written(theirs, dir));
        }
        {
            Navio ours, theirs;
            XmlDocument a, b;
            a.fileName = examplePath("demo-vessel.vdn");
            b.fileName = rewritten(a.fileName, dir, reverse);
            ASSERT_TRUE(loadShip(ours, a));
            ASSERT_TRUE(loadShip(theirs, b));
            ASSERT_GT(ours.numContainers(), 0);
            // The lock value of the vessel file is compared as well.
            EXPECT_EQ(ours.lock, theirs.lock);
            expectSameShip(ours, theirs);
        }
        {
            BDEstruturas ours, theirs;
            XmlDocument a, b;
            a.fileName = examplePath("structures.xml");
            b.fileName = rewritten(a.fileName, dir, reverse);
            ASSERT_TRUE(loadDatabase(ours, a, a.fileName));
            ASSERT_TRUE(loadDatabase(theirs, b, b.fileName));
            ASSERT_GT(ours.numEstruturas(), 0);
            // The counts must match before indexing, or estruturaAt(i) on the rewritten database
            // could go out of range.
            ASSERT_EQ(ours.numEstruturas(), theirs.numEstruturas());
            for (int i = 0; i < ours.numEstruturas(); ++i)
                EXPECT_EQ(*ours.estruturaAt(i), *theirs.estruturaAt(i));
        }
    }
}

TEST(AttributeOrder, RepeatedAttributeReadsAsTheFirstWhateverTheOrderAsked)
{
    pugi::xml_document doc;
    pugi::xml_node n = doc.append_child("Tramo");
    // "a" appears twice, first with 1 and later with 3. Only 1 should ever be read, whatever order
    // the names are asked in.
    const char* const attrs[][2] = {{"a", "1"}, {"b", "2"}, {"a", "3"}, {"c", "4"}};
    for (const auto& a : attrs)
        n.append_attribute(a[0]).set_value(a[1]);

    // Each row: the order the names are asked for, then the expected values.
    struct Case {
        const char* order;
        const char* values;
    };
    // For "cab" the reader is asked for c, a, b and gives 4, 1, 2, that is "412". The second a (3)
    // never shows up in any row.
    for (const Case& c : {Case{"abc", "124"}, Case{"bac", "214"}, Case{"cab", "412"}, Case{"bca", "241"}}) {
        AttrReader in(n);
        std::string got;
        for (const char* p = c.order; *p; ++p) {
            switch (*p) {
            case 'a': got += in.text("a"); break;
            case 'b': got += in.text("b"); break;
            // Every order string holds only a, b and c, so the default branch stands for 'c'.
            default: got += in.text("c"); break;
            }
        }
        EXPECT_EQ(got, c.values) << c.order;
    }
}

TEST(AttributeOrder, ManyAttributesInAnyOrder)
{
    // Around the size of the reader's table of attributes, asked for backwards;
    // names are literals, so the last one is k30, k31, k32 or k39.
    pugi::xml_document doc;
    for (int count : {31, 32, 33, 40}) {
        SCOPED_TRACE(count);
        pugi::xml_node n = doc.append_child("Wide");
        for (int i = 0; i < count; ++i)
            n.append_attribute(("k" + std::to_string(i)).c_str()).set_value(i * 3);
        AttrReader in(n);
        const char* last = count == 31 ? in.text("k30") : count == 32 ? in.text("k31")
                         : count == 33 ? in.text("k32") : in.text("k39");
        EXPECT_EQ(std::stoi(last), (count - 1) * 3);
        EXPECT_EQ(in.integer("k0"), 0);
        EXPECT_EQ(in.integer("k20"), 60);
        // Names run from k0 to k<count-1>, so k40 is absent even for count 40. find reports an
        // absent name as nullptr rather than throwing.
        EXPECT_EQ(in.find("k40"), nullptr);
        // real on an absent name must throw FileFormatError, naming both the attribute and the
        // element.
        try {
            in.real("missing");
            FAIL();
        } catch (const FileFormatError& e) {
            EXPECT_STREQ(e.what(), "missing attribute 'missing' of <Wide>");
        }
    }

    // Once out of order, a missing or bad attribute is reported as in order.
    pugi::xml_node t = doc.append_child("Tramo");
    t.append_attribute("comp").set_value("1");
    t.append_attribute("pAc").set_value("x");
    AttrReader out(t);
    // "cor" is asked for first and is absent. optionalInteger gives an empty value instead of
    // throwing, and the later lookups still succeed.
    EXPECT_FALSE(out.optionalInteger("cor").has_value());
    EXPECT_EQ(out.real("comp"), 1);
    try {
        // "x" is present but not a number, so real throws a different message from the
        // missing-attribute case.
        out.real("pAc");
        FAIL();
    } catch (const FileFormatError& e) {
        EXPECT_STREQ(e.what(), "bad number 'x' in attribute 'pAc' of <Tramo>");
    }
}

TEST(AttributeOrder, StructureCodesOfManySectionsInAnyLetterCase)
{
    // Enough codes to make the reader's code table grow several times; every
    // other section spells its code in lower case.
    TempDir dir;
    Carregamento s{sample::ship()};
    // 300 distinct codes shared by 600 sections, each code used twice.
    constexpr int kCodes = 300;
    for (int i = 0; i < kCodes; ++i)
        s.addEstrutura(structure("CODE-" + std::to_string(i), 200, 150, 1500, 50, 40));
    for (int i = 0; i < 2 * kCodes; ++i)
        s.addTramo(section(s, *s.estruturas.estruturaAt(i % kCodes), i % 2, 10, 0, 0, std::to_string(i)));
    XmlDocument out;
    out.fileName = dir.file("codes.vdf");
    ASSERT_TRUE(writeShipment(s, out));
    std::string text = readFile(out.fileName);
    int n = 0;
    // p + 5 skips `est="`, so the replace turns the four letters "CODE" into "code". It does so
    // only on the 2nd, 4th, … occurrence, because n++ % 2 is nonzero then. The text length is
    // unchanged, so advancing by 5 stays in step.
    for (size_t p = 0; (p = text.find("est=\"CODE-", p)) != std::string::npos; p += 5)
        if (n++ % 2)
            text.replace(p + 5, 4, "code");
    // This confirms that every one of the 600 sections wrote its code, so half of them now spell
    // it in lower case.
    ASSERT_EQ(n, 2 * kCodes);
    writeFile(out.fileName, text);

    Carregamento back;
    XmlDocument in;
    in.fileName = out.fileName;
    ASSERT_TRUE(readShipment(back, in));
    int checked = 0;
    for (int c = 0; c < 2; ++c)
        for (const auto& t : back.navio.containerAt(c)->tramos()) {
            const int i = std::stoi(t->num);
            ASSERT_NE(t->est, nullptr) << i;
            // Pointer equality means a lower-case code resolved to the same structure object as
            // its upper-case twin.
            EXPECT_EQ(t->est, back.estruturas.estruturaAt(i % kCodes)) << i;
            ++checked;
        }
    // This guards against sections silently dropped on reading, which would leave fewer than 600
    // checked.
    EXPECT_EQ(checked, 2 * kCodes);
}
