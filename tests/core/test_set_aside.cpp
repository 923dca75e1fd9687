// Lists read apart from the document tree must read exactly as the tree has
// them, whatever surrounds their items, and leave the rest of the tree as a
// whole parse makes it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "SampleData.h"
#include "core/formats/XmlDocument.h"
#include "core/formats/XmlSetAside.h"

using namespace sample;

namespace {

using Item = std::pair<std::string, std::vector<std::pair<std::string, std::string>>>;

std::vector<Item> itemsOf(spoolmar::xml::ItemCursor cursor)
{
    std::vector<Item> items;
    while (cursor.next()) {
        Item item{cursor.name(), {}};
        for (const spoolmar::xml::ItemAttribute* a = cursor.attributes(); *a->name; ++a)
            item.second.emplace_back(a->name, a->value);
        items.push_back(std::move(item));
    }
    return items;
}

// The whole tree, less the children of the root's first child of each name.
std::string treeWithoutLists(XmlDocument& whole, const std::vector<const char*>& names)
{
    for (const char* name : names) {
        pugi::xml_node list = whole.doc.document_element().child(name);
        while (list && list.first_child())
            list.remove_child(list.first_child());
    }
    return whole.toString();
}

} // namespace

TEST(SetAside, ListsReadApartAreWhatTheTreeHolds)
{
    const char* const cases[] = {
        // The writer's own shape.
        "<R a=\"1\">\n\t<H x=\"1\" />\n\t<L>\n\t\t<i a=\"1\" b=\"two\" />\n\t\t<i a=\"3\" b=\"\" />\n\t</L>\n</R>\n",
        // References, blanks, quotes and markup characters in values.
        "<R><L><i a=\"p&amp;q &lt;&gt; &quot;&apos;\" b='it&apos;s \"x\"' c=\"&#65;&#x42;&#228;&#x20AC;&#x1F600;\" "
        "d=\"tab\there\" e=\"lf\nhere\" f=\"crlf\r\nhere\" g=\"cr\rhere\" h=\"&#9;&#10;&#13;kept\" k=\"a > b\" "
        "m=\"\" n=\"ação ✓\"/></L></R>",
        // Blanks around '=' and between attributes, end tags and children in items.
        "<R><L>\n<i\ta = \"1\"\n\tb\n=\n'2'\r\n></i><i a=\"x\"><c a=\"no\"><i a=\"deep\"/></c>text</i><i/></L></R>",
        // What else a list may hold: text, comments, instructions, CDATA.
        "<R><L>text &amp; more<!-- <i a=\"no\"/> --><?pi <i a='no'/> ?><![CDATA[<i a=\"no\"/>]]><i a=\"yes\"/>"
        "</L></R>",
        // A list of the same name further down is not the root's child; a
        // second one at the root stays in the tree.
        "<R><H><L><i a=\"inner\"/></L></H><L n=\"first\"><i a=\"1\"/></L><L><i a=\"second\"/></L></R>",
        // Empty lists, one absent, and lists in any order among other elements.
        "<R><M/><H/><L></L></R>",
        "<R><M><i a=\"m\"/></M><H x=\"&gt;\"/><L><j b=\"l\"/></L><K><i/></K></R>",
        "<R/>",
        // A declaration, comments and instructions before the root.
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- c --><?pi x?>\n<R><L><i a=\"1\"/></L></R>\n",
        // Declared in another encoding: read the plain way, the same items.
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R><L><i a=\"a\xE7\xE3o\"/></L></R>",
        // A byte order mark.
        "\xEF\xBB\xBF<R><L><i a=\"1\"/></L></R>",
    };
    const std::vector<const char*> names{"L", "M"};
    TempDir dir;
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const std::string path = dir.file("doc.xml");
        writeFile(path, text);

        XmlDocument whole;
        whole.fileName = path;
        ASSERT_TRUE(whole.load());
        XmlDocument apart;
        apart.fileName = path;
        spoolmar::xml::SetAside aside{"L", "M"};
        ASSERT_TRUE(apart.load(aside));

        for (const char* name : names) {
            SCOPED_TRACE(name);
            const pugi::xml_node list = whole.doc.document_element().child(name);
            EXPECT_EQ(aside.found(name), static_cast<bool>(list));
            EXPECT_EQ(itemsOf(aside.items(name)), itemsOf(spoolmar::xml::ItemCursor(list)));
        }
        EXPECT_EQ(apart.toString(), treeWithoutLists(whole, names));
    }
}

TEST(SetAside, FaultsInsideAListAreRefusedAsAnywhere)
{
    const char* const cases[] = {
        "<R><L><i a=\"1\" a=\"2\"/></L></R>",
        "<R><L><i a=\"<\"/></L></R>",
        "<R><L><i a=\"&nbsp;\"/></L></R>",
        "<R><L><i a=\"&#0;\"/></L></R>",
        "<R><L><i a=\"1\"></L></R>",
        "<R><L><i a=\"1\"/></R>",
        "<R><L><i a=\"\xC3\"/></L></R>",
        "<R><L><i a=\"1\"/></L>",
    };
    TempDir dir;
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        XmlDocument doc;
        doc.fileName = dir.file("bad.xml");
        writeFile(doc.fileName, text);
        spoolmar::xml::SetAside aside{"L"};
        const spoolmar::ReadResult r = doc.load(aside);
        EXPECT_EQ(r.fault, spoolmar::ReadFault::NotWellFormed);
        EXPECT_FALSE(aside.found("L"));
        EXPECT_FALSE(aside.items("L").next());
        EXPECT_TRUE(doc.empty());
    }
}

TEST(SetAside, ACursorPastItsLastItemStaysThere)
{
    TempDir dir;
    XmlDocument doc;
    doc.fileName = dir.file("doc.xml");
    writeFile(doc.fileName, "<R><L><i a=\"1\"/><i a=\"2\"/></L></R>");
    XmlDocument whole;
    whole.fileName = doc.fileName;
    ASSERT_TRUE(whole.load());
    spoolmar::xml::SetAside aside{"L"};
    ASSERT_TRUE(doc.load(aside));
    for (spoolmar::xml::ItemCursor c : {aside.items("L"), spoolmar::xml::ItemCursor(whole.doc.child("R").child("L"))}) {
        EXPECT_TRUE(c.next());
        EXPECT_TRUE(c.next());
        EXPECT_FALSE(c.next());
        EXPECT_FALSE(c.next());
        EXPECT_STREQ(c.attributes()->name, "");
    }
}
