#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace spoolmar::xml {

// The longest attribute value, run of text or CDATA section a file may hold
// (1 MB). Nothing the programs write comes near it; a longer one is refused
// before it is parsed, so that a hostile file cannot take gigabytes.
inline constexpr size_t kLongestText = size_t{1} << 20;

// The bytes of an XML file made ready for the parser, which on its own accepts a good
// deal that is not XML. The result is UTF-8 without a byte order mark: UTF-8 files are
// taken as they are, files that declare Windows-1252, ISO-8859-1 or US-ASCII are
// decoded. Throws FileFormatError for any other encoding, for bytes that are not of
// the encoding, and for a document that is not well-formed: characters XML does not
// allow, a malformed or undefined reference, '<' inside an attribute value, an
// attribute given twice in one element, a document type declaration, unbalanced tags,
// no root or more than one, text outside the root, or an attribute value or text
// longer than kLongestText. One pass over the text checks all of it.
std::string preparedXml(std::string bytes);

// What the check saw of the text, so that the parser is spared work that could
// change nothing.
struct TextFeatures {
    bool references = false;        // an entity or character reference in a value or a text
    bool blanksInAttributes = false; // a tab, line feed or carriage return in an attribute value
    bool carriageReturns = false;   // a carriage return in a value, text, comment, instruction or CDATA section
};

// preparedXml, telling also what it saw.
std::string preparedXml(std::string bytes, TextFeatures& features);

// Where the content of the root's first child of each of some names lies, found
// by the check on its way, for a reader that takes those children apart.
struct RootLists {
    struct Place {
        bool found = false;
        size_t begin = 0;  // the byte after the start tag
        size_t end = 0;    // the '<' of the end tag; begin for an empty-element tag
    };
    std::vector<std::string> names;
    std::vector<Place> places;  // one for each name
};

// The same check on bytes that are already UTF-8, in place: text[size] must be NUL.
// False, with nothing checked, when the bytes need preparedXml instead (a byte order
// mark, or a declared encoding other than UTF-8). The places of `lists`, if given,
// are filled in.
bool checkedInPlace(const char* text, size_t size, TextFeatures& features, RootLists* lists = nullptr);

} // namespace spoolmar::xml
