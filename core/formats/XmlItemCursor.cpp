#include "core/formats/XmlItemCursor.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/formats/XmlDocument.h"

namespace spoolmar::xml {

namespace {

constexpr bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Which bytes end a run, by what is read: a table, so that each byte costs
// one look-up. NUL ends every run.
enum Ends : uint8_t {
    kEndsTagName = 1,        // a blank, '>' or '/'
    kEndsAttrName = 2,       // a blank or '='
    kEndsDoubleQuoted = 4,   // '"', '&', or a blank other than the space
    kEndsSingleQuoted = 8,   // '\'', '&', or a blank other than the space
};

constexpr std::array<uint8_t, 256> makeEnds()
{
    std::array<uint8_t, 256> t{};
    t[0] = kEndsTagName | kEndsAttrName | kEndsDoubleQuoted | kEndsSingleQuoted;
    t[' '] = kEndsTagName | kEndsAttrName;
    for (char c : {'\t', '\n', '\r'})
        t[static_cast<unsigned char>(c)] = kEndsTagName | kEndsAttrName | kEndsDoubleQuoted | kEndsSingleQuoted;
    t['>'] = kEndsTagName;
    t['/'] = kEndsTagName;
    t['='] = kEndsAttrName;
    t['"'] = kEndsDoubleQuoted;
    t['\''] = kEndsSingleQuoted;
    t['&'] = kEndsDoubleQuoted | kEndsSingleQuoted;
    return t;
}

constexpr std::array<uint8_t, 256> kEnds = makeEnds();

// Four bytes a round: every run stops at the text's NUL, so no byte past it is read.
template <uint8_t Mask>
[[gnu::always_inline]] inline char* runTo(char* p)
{
    for (;; p += 4) {
        if (kEnds[static_cast<unsigned char>(p[0])] & Mask)
            return p;
        if (kEnds[static_cast<unsigned char>(p[1])] & Mask)
            return p + 1;
        if (kEnds[static_cast<unsigned char>(p[2])] & Mask)
            return p + 2;
        if (kEnds[static_cast<unsigned char>(p[3])] & Mask)
            return p + 3;
    }
}

// A code point as UTF-8 at w; returns the byte after it.
char* putUtf8(char* w, uint32_t cp)
{
    if (cp < 0x80) {
        *w++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *w++ = static_cast<char>(0xC0 | (cp >> 6));
        *w++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *w++ = static_cast<char>(0xE0 | (cp >> 12));
        *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *w++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *w++ = static_cast<char>(0xF0 | (cp >> 18));
        *w++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *w++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *w++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return w;
}

[[noreturn]] void malformedReference()
{
    throw FileFormatError("a malformed reference in a value");
}

// The reference whose name begins at r (after '&'), written at w; returns the
// byte after its ';'. The check has let through only good ones.
char* reference(char* r, const char* end, char*& w)
{
    if (*r == '#') {
        ++r;
        const bool hex = *r == 'x';
        if (hex)
            ++r;
        uint32_t cp = 0;
        for (; r < end && *r != ';'; ++r) {
            const char c = *r;
            const uint32_t d = c <= '9' ? static_cast<uint32_t>(c - '0') : static_cast<uint32_t>((c | 0x20) - 'a' + 10);
            cp = cp * (hex ? 16 : 10) + d;
            if (cp > 0x10FFFF)
                malformedReference();
        }
        if (r == end)
            malformedReference();
        w = putUtf8(w, cp);
        return r + 1;
    }
    static constexpr struct {
        const char* name;
        size_t size;
        char c;
    } kEntities[] = {{"lt;", 3, '<'}, {"gt;", 3, '>'}, {"amp;", 4, '&'}, {"quot;", 5, '"'}, {"apos;", 5, '\''}};
    for (const auto& e : kEntities)
        if (static_cast<size_t>(end - r) >= e.size && std::memcmp(r, e.name, e.size) == 0) {
            *w++ = e.c;
            return r + e.size;
        }
    malformedReference();
}

// The value from v to end decoded where it lies, as the parser has values:
// references replaced, each tab, line feed and carriage return turned into a
// space, a carriage return and line feed into one. Returns its new end; the
// text only shrinks. `r` is the first byte that is not plain.
char* decoded(char* r, char* end)
{
    char* w = r;
    while (r < end) {
        const char c = *r;
        if (c == '&') {
            r = reference(r + 1, end, w);
        } else if (c == '\r') {
            *w++ = ' ';
            ++r;
            if (r < end && *r == '\n')
                ++r;
        } else if (c == '\t' || c == '\n') {
            *w++ = ' ';
            ++r;
        } else {
            *w++ = *r++;
        }
    }
    return w;
}

} // namespace

ItemCursor::ItemCursor(char* content, char* contentEnd) : p_(content), end_(contentEnd) {}

ItemCursor::ItemCursor(const pugi::xml_node& list) : list_(list), fromTree_(true) {}

void ItemCursor::unexpected() const
{
    throw FileFormatError("the text changed between its check and its reading");
}

bool ItemCursor::next()
{
    attributes_.clear();
    if (fromTree_) {
        node_ = node_ ? node_.next_sibling() : list_.first_child();
        while (node_ && node_.type() != pugi::node_element)
            node_ = node_.next_sibling();
        if (!node_) {
            list_ = pugi::xml_node();  // past the last item for good
            attributes_.push_back({"", ""});
            name_ = "";
            return false;
        }
        name_ = node_.name();
        for (pugi::xml_attribute a = node_.first_attribute(); a; a = a.next_attribute())
            attributes_.push_back({a.name(), a.value()});
        attributes_.push_back({"", ""});
        return true;
    }
    for (;;) {
        while (p_ < end_ && *p_ != '<')
            ++p_;
        if (p_ >= end_) {
            attributes_.push_back({"", ""});
            name_ = "";
            return false;
        }
        if (!skipOther())
            break;
    }
    readTag();
    return true;
}

// A comment, CDATA section or processing instruction at p_, passed over.
bool ItemCursor::skipOther()
{
    const char* close;
    if (p_[1] == '!')
        close = p_[2] == '-' ? "-->" : "]]>";
    else if (p_[1] == '?')
        close = "?>";
    else
        return false;
    char* found = std::strstr(p_ + 2, close);
    if (!found || found >= end_)
        unexpected();
    p_ = found + std::strlen(close);
    return true;
}

// The item's start tag at p_: its name and attributes. Locals, not members,
// in the loop: a byte written through the scanning pointer could otherwise
// alias them.
void ItemCursor::readTag()
{
    char* p = p_ + 1;
    char* const name = p;
    p = runTo<kEndsTagName>(p);
    char* const nameEnd = p;
    bool empty = false;
    for (;;) {
        while (isBlank(*p))
            ++p;
        if (*p == '>') {
            ++p;
            break;
        }
        if (*p == '/' && p[1] == '>') {
            p += 2;
            empty = true;
            break;
        }
        char* const attr = p;
        p = runTo<kEndsAttrName>(p);
        char* const attrEnd = p;
        // Blanks and '=' up to the opening quote.
        while (*p != '"' && *p != '\'') {
            if (*p == '\0' || p >= end_) {
                p_ = p;
                unexpected();
            }
            ++p;
        }
        const char quote = *p;
        char* const value = p + 1;
        p = quote == '"' ? runTo<kEndsDoubleQuoted>(value) : runTo<kEndsSingleQuoted>(value);
        char* valueEnd = p;
        if (*p != quote) {
            // A reference or a blank to decode, or the text's end.
            if (*p == '\0')
                unexpected();
            p = std::strchr(p, quote);
            if (!p)
                unexpected();
            valueEnd = decoded(valueEnd, p);
        }
        ++p;
        *attrEnd = '\0';
        *valueEnd = '\0';
        attributes_.push_back({attr, value});
    }
    if (p > end_)
        unexpected();
    // Only now: the byte after the name may have been the '>' or '/' above.
    *nameEnd = '\0';
    name_ = name;
    attributes_.push_back({"", ""});
    p_ = p;
    if (!empty)
        skipContent();
}

// The rest of an item whose start tag has been read, at any depth.
void ItemCursor::skipContent()
{
    for (size_t depth = 1; depth > 0;) {
        char* found = std::strchr(p_, '<');
        if (!found || found >= end_)
            unexpected();
        p_ = found;
        if (p_[1] == '/') {
            found = std::strchr(p_, '>');
            if (!found)
                unexpected();
            p_ = found + 1;
            --depth;
        } else if (!skipOther()) {
            // A start tag: a quote outside a value opens one, and '>' may
            // stand inside a value.
            for (++p_;; ++p_) {
                const char c = *p_;
                if (c == '"' || c == '\'') {
                    found = std::strchr(p_ + 1, c);
                    if (!found)
                        unexpected();
                    p_ = found;
                } else if (c == '>') {
                    ++p_;
                    ++depth;
                    break;
                } else if (c == '/' && p_[1] == '>') {
                    p_ += 2;
                    break;
                } else if (c == '\0') {
                    unexpected();
                }
            }
        }
    }
}

} // namespace spoolmar::xml
