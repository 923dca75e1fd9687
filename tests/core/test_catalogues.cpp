/*
 * Scans the program's source folders for literal message ids handed to tr, qtr, N_ and
 * reportMessage, and checks that each one is in both the English and the Brazilian Portuguese
 * catalogues. It also checks that the two catalogues hold the same ids, each with a non-empty
 * translation. withoutComments blanks out comments so that commented-out calls are not counted.
 * messageIds then uses literal to read each first-argument string, joining adjacent literals.
 * catalogue parses a .po file line by line into msgid to msgstr pairs, and the first test pins the
 * scanner on inline source.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p)
{
    // Binary mode keeps the line endings unchanged for the parsers.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads a C string literal starting at the opening quote; pos ends after the closing one.
std::string literal(const std::string& src, size_t& pos)
{
    std::string out;
    // Only \n, \t and \r are translated; any other escaped character stands for itself. For
    // `"a\"b"` at pos 0 this gives a"b and leaves pos at 6.
    for (++pos; pos < src.size() && src[pos] != '"'; ++pos) {
        char c = src[pos];
        if (c == '\\' && pos + 1 < src.size()) {
            c = src[++pos];
            switch (c) {
            case 'n': c = '\n'; break;
            case 't': c = '\t'; break;
            case 'r': c = '\r'; break;
            default: break;  // \" \\ \'
            }
        }
        out += c;
    }
    // Steps past the closing quote so the caller resumes right after the literal.
    ++pos;
    return out;
}

// The source with comments blanked out, strings and character literals kept.
std::string withoutComments(const std::string& src)
{
    std::string out = src;
    for (size_t i = 0; i < out.size(); ++i) {
        // String and character literals are stepped over with their escapes, so a // inside a
        // string or a '"' character is not taken as a comment or an opening quote.
        if (out[i] == '"' || out[i] == '\'') {
            const char q = out[i];
            for (++i; i < out.size() && out[i] != q; ++i)
                if (out[i] == '\\')
                    ++i;
        } else if (out.compare(i, 2, "//") == 0) {
            // The loop stops at the newline, so line structure is kept.
            while (i < out.size() && out[i] != '\n')
                out[i++] = ' ';
        } else if (out.compare(i, 2, "/*") == 0) {
            const size_t end = out.find("*/", i + 2);
            const size_t stop = end == std::string::npos ? out.size() : end + 2;
            for (; i < stop; ++i)
                if (out[i] != '\n')
                    out[i] = ' ';
        }
    }
    return out;
}

// Casting to unsigned char keeps isalnum defined for bytes above 127.
bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Literal message ids passed to the translation lookups and the reporter.
std::vector<std::string> messageIds(const std::string& source)
{
    static const char* const lookups[] = {"tr", "qtr", "N_", "reportMessage"};
    const std::string src = withoutComments(source);
    std::vector<std::string> ids;
    for (const char* name : lookups) {
        const std::string word = name;
        for (size_t at = src.find(word); at != std::string::npos; at = src.find(word, at + 1)) {
            // A preceding identifier character rejects names that only end in the lookup name. For
            // example, attr is not counted, and qtr is not counted under tr but is found under its
            // own name.
            if (at > 0 && identChar(src[at - 1]))
                continue;
            size_t p = at + word.size();
            while (p < src.size() && std::isspace(static_cast<unsigned char>(src[p])))
                ++p;
            if (p >= src.size() || src[p] != '(')
                continue;
            ++p;
            while (p < src.size() && std::isspace(static_cast<unsigned char>(src[p])))
                ++p;
            // Calls whose first argument is not a literal, such as tr(variable), are skipped. So
            // is tr(\"...\") inside a string, because a backslash follows the parenthesis.
            if (p >= src.size() || src[p] != '"')
                continue;
            std::string id;
            // Adjacent literals are one string.
            while (p < src.size() && src[p] == '"') {
                id += literal(src, p);
                while (p < src.size() && std::isspace(static_cast<unsigned char>(src[p])))
                    ++p;
            }
            // Ids are grouped by lookup name and then by position, which is why the test expects
            // the reportMessage id last.
            ids.push_back(id);
        }
    }
    return ids;
}

// msgid -> msgstr of a catalogue, the header left out.
std::map<std::string, std::string> catalogue(const fs::path& po)
{
    std::map<std::string, std::string> entries;
    std::istringstream in(slurp(po));
    std::string line, id, str;
    // Continuation lines that start with a quote append to whichever string this points at. It is
    // null between entries, so stray quoted lines are dropped.
    std::string* current = nullptr;
    bool inEntry = false;
    auto flush = [&] {
        // The header has an empty msgid and is never stored.
        if (inEntry && !id.empty())
            entries[id] = str;
        id.clear();
        str.clear();
        inEntry = false;
        current = nullptr;
    };
    auto quoted = [](const std::string& l) {
        size_t p = l.find('"');
        return p == std::string::npos ? std::string() : literal(l, p);
    };
    while (std::getline(in, line)) {
        // rfind at position 0 is a prefix test.
        if (line.rfind("msgid ", 0) == 0) {
            flush();
            inEntry = true;
            id = quoted(line);
            current = &id;
        } else if (line.rfind("msgstr ", 0) == 0) {
            str = quoted(line);
            current = &str;
        } else if (!line.empty() && line[0] == '"' && current) {
            *current += quoted(line);
        } else if (line.empty() || line[0] == '#') {
            // A blank or comment line ends the entry in progress.
            flush();
        }
    }
    // Stores the last entry when the file has no trailing blank line.
    flush();
    return entries;
}

} // namespace

TEST(Catalogues, ScannerFindsTheLiterals)
{
    const std::string src = "a = tr(\"One\"); reportMessage( \"Two \\\"q\\\"\", MsgIcon::Error);\n"
                            "// tr(\"Commented\")\n/* qtr(\"Also commented\") */ x = qtr(\"Three\" \" joined\");\n"
                            "attr(\"not a lookup\"); N_(\"Four\"); tr(variable); s = \"tr(\\\"in a string\\\")\";";
    EXPECT_EQ(messageIds(src), (std::vector<std::string>{"One", "Three joined", "Four", "Two \"q\""}));
}

TEST(Catalogues, EveryMessageIdIsInBothCatalogues)
{
    const fs::path root = SPOOLMAR_SOURCE_DIR;
    const auto en = catalogue(root / "translations" / "en.po");
    const auto pt = catalogue(root / "translations" / "pt_BR.po");
    ASSERT_FALSE(en.empty());

    // The sorted map and set give one failure per id, listing every file that uses it, in a fixed
    // order.
    std::map<std::string, std::set<std::string>> missing;  // id -> files using it
    for (const char* dir : {"core", "qtadapter", "desktop", "shipment_editor", "ship_editor", "pipebook", "tools"}) {
        // Folders absent from the tree are skipped rather than failing.
        if (!fs::exists(root / dir))
            continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / dir)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".hpp"))
                continue;
            for (const std::string& id : messageIds(slurp(entry.path())))
                if (!en.count(id) || !pt.count(id))
                    missing[id].insert(fs::relative(entry.path(), root).string());
        }
    }
    for (const auto& [id, files] : missing) {
        std::string where;
        for (const auto& f : files)
            where += " " + f;
        ADD_FAILURE() << "\"" << id << "\" is missing from" << (en.count(id) ? "" : " en.po")
                      << (pt.count(id) ? "" : " pt_BR.po") << "; used in" << where;
    }
}

TEST(Catalogues, BothCataloguesHoldTheSameTranslatedIds)
{
    const fs::path root = SPOOLMAR_SOURCE_DIR;
    const auto en = catalogue(root / "translations" / "en.po");
    const auto pt = catalogue(root / "translations" / "pt_BR.po");
    for (const auto& [id, text] : en) {
        EXPECT_TRUE(pt.count(id)) << "only in en.po: \"" << id << "\"";
        // An entry whose translation is empty fails here, even though it is present in both
        // catalogues.
        EXPECT_FALSE(text.empty()) << "no English text for \"" << id << "\"";
    }
    for (const auto& [id, text] : pt) {
        EXPECT_TRUE(en.count(id)) << "only in pt_BR.po: \"" << id << "\"";
        EXPECT_FALSE(text.empty()) << "no Portuguese text for \"" << id << "\"";
    }
}
