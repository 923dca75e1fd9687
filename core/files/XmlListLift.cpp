#include "core/files/XmlListLift.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/files/XmlDocument.h"

namespace spoolmar::xml {

namespace {

constexpr bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Which bytes end a run, by what is read: a table, so that each byte costs
// one look-up. NUL ends every run.
enum Ends : uint8_t {
    kEndsTagName = 1,   // a blank, '>' or '/'
    kEndsAttrName = 2,  // a blank or '='
    kIsBlank = 4,
};

constexpr std::array<uint8_t, 256> makeEnds()
{
    std::array<uint8_t, 256> t{};
    t[0] = kEndsTagName | kEndsAttrName;
    for (char c : {' ', '\t', '\n', '\r'})
        t[static_cast<unsigned char>(c)] = kEndsTagName | kEndsAttrName | kIsBlank;
    t['>'] = kEndsTagName;
    t['/'] = kEndsTagName;
    t['='] = kEndsAttrName;
    return t;
}

constexpr std::array<uint8_t, 256> kEnds = makeEnds();

template <uint8_t Mask>
[[gnu::always_inline]] inline char* runTo(char* p)
{
    while (!(kEnds[static_cast<unsigned char>(*p)] & Mask))
        ++p;
    return p;
}

// The next `c` from p on, or the text's NUL: the runs here are a few bytes,
// shorter than a call to strchr is worth.
template <char C>
[[gnu::always_inline]] inline char* toChar(char* p)
{
    while (*p != C && *p != '\0')
        ++p;
    return p;
}

// A code point as UTF-8 at w; returns the byte after it. The check has let
// through only characters XML allows.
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

// One pass from the root's start tag to its end tag. The text is well-formed
// and holds no NUL before its end, so the markup is found by its first bytes
// alone; a NUL met where markup should go means the text is not what the check
// passed, and is refused rather than read past.
class Lifter {
public:
    Lifter(char* text, size_t size, bool decode, SetAside& aside)
        : begin_(text), size_(size), p_(text), decode_(decode), aside_(aside)
    {
    }

    std::vector<LiftedRange> run()
    {
        std::vector<LiftedRange> lifted;
        // The prolog: blanks, the declaration, comments and instructions.
        for (;;) {
            p_ = to('<');
            if (!skipOther())
                break;
        }
        if (skipStartTag())
            return lifted;
        for (;;) {
            p_ = to('<');
            if (p_[1] == '/')
                return lifted;  // the root's end tag
            if (skipOther())
                continue;
            ItemList* list = wanted();
            if (!list) {
                skipElement();
                continue;
            }
            list->found = true;
            if (skipStartTag())
                continue;
            // Room for what the rest of the text can hold, within reason: a
            // list that outgrows it would be copied whole at each growth.
            const size_t rest = size_ - at(p_);
            list->reserve(std::min(rest / 64, kMostReserved), std::min(rest / 8, kMostReserved));
            const size_t contentAt = at(p_);
            readItems(*list);
            lifted.push_back({contentAt, at(p_)});
            p_ = past('>');
        }
    }

private:
    size_t at(const char* p) const { return static_cast<size_t>(p - begin_); }

    [[noreturn]] void unexpected() const
    {
        throw FileFormatError("the text changed between its check and its reading (offset " + std::to_string(at(p_))
                              + ")");
    }

    char* to(char c) const
    {
        char* found = std::strchr(p_, c);
        if (!found)
            unexpected();
        return found;
    }

    // The byte after the next `c`.
    char* past(char c) const { return to(c) + 1; }

    char* pastText(const char* s) const
    {
        char* found = std::strstr(p_, s);
        if (!found)
            unexpected();
        return found + std::strlen(s);
    }

    // A comment, CDATA section or processing instruction at p_, passed over.
    bool skipOther()
    {
        if (p_[1] == '!')
            p_ = pastText(p_[2] == '-' ? "-->" : "]]>");
        else if (p_[1] == '?')
            p_ = pastText("?>");
        else
            return false;
        return true;
    }

    // The start tag at p_, passed over; true when it was an empty-element tag.
    // A quote outside a value opens one, and '>' may stand inside a value.
    bool skipStartTag()
    {
        for (++p_;; ++p_) {
            const char c = *p_;
            if (c == '"' || c == '\'') {
                ++p_;
                p_ = to(c);
            } else if (c == '>') {
                ++p_;
                return false;
            } else if (c == '/') {
                if (p_[1] != '>')
                    unexpected();
                p_ += 2;
                return true;
            } else if (c == '\0') {
                unexpected();
            }
        }
    }

    // The rest of an element whose start tag has been passed, at any depth.
    void skipContent()
    {
        for (size_t depth = 1; depth > 0;) {
            p_ = to('<');
            if (p_[1] == '/') {
                p_ = past('>');
                --depth;
            } else if (!skipOther() && !skipStartTag()) {
                ++depth;
            }
        }
    }

    void skipElement()
    {
        if (!skipStartTag())
            skipContent();
    }

    // The list that the start tag at p_ opens, if it is one not found yet.
    ItemList* wanted()
    {
        const char* name = p_ + 1;
        size_t n = 0;
        while (!isBlank(name[n]) && name[n] != '>' && name[n] != '/' && name[n] != '\0')
            ++n;
        const std::vector<std::string>& names = aside_.names();
        for (size_t i = 0; i < names.size(); ++i) {
            ItemList& list = aside_.listAt(i);
            if (!list.found && names[i].size() == n && std::memcmp(names[i].data(), name, n) == 0)
                return &list;
        }
        return nullptr;
    }

    // The list's content up to its end tag, which p_ is left at.
    void readItems(ItemList& list)
    {
        for (;;) {
            p_ = toChar<'<'>(p_);
            if (*p_ == '\0')
                unexpected();
            if (p_[1] == '/')
                return;
            if (skipOther())
                continue;
            readItem(list);
        }
    }

    // The item whose start tag is at p_. Locals, not members, in the loop: a
    // byte written through the scanning pointer could otherwise alias them.
    void readItem(ItemList& list)
    {
        char* p = p_ + 1;
        char* const name = p;
        p = runTo<kEndsTagName>(p);
        char* const nameEnd = p;
        list.beginItem(name);
        bool empty = false;
        for (;;) {
            while (kEnds[static_cast<unsigned char>(*p)] & kIsBlank)
                ++p;
            if (*p == '>') {
                ++p;
                break;
            }
            if (*p == '/') {
                if (p[1] != '>') {
                    p_ = p;
                    unexpected();
                }
                p += 2;
                empty = true;
                break;
            }
            char* const attr = p;
            p = runTo<kEndsAttrName>(p);
            char* const attrEnd = p;
            // Blanks and '=' up to the opening quote.
            while (*p != '"' && *p != '\'' && *p != '\0')
                ++p;
            char* const value = p + 1;
            char* const valueEnd = *p == '"' ? toChar<'"'>(value) : toChar<'\''>(value);
            if (*p == '\0' || *valueEnd == '\0') {
                p_ = p;
                unexpected();
            }
            p = valueEnd + 1;
            *attrEnd = '\0';
            *(decode_ ? decoded(value, valueEnd) : valueEnd) = '\0';
            list.addAttribute(attr, value);
        }
        // Only now: the byte after the name may have been the '>' or '/' above.
        *nameEnd = '\0';
        list.endItem();
        p_ = p;
        if (!empty)
            skipContent();
    }

    // The value from v to end decoded where it lies, as the parser has values:
    // references replaced, each tab, line feed and carriage return turned into
    // a space, a carriage return and line feed into one. Returns its new end;
    // the text only shrinks.
    static char* decoded(char* v, char* end)
    {
        char* r = v;
        while (r < end && *r != '&' && *r != '\t' && *r != '\n' && *r != '\r')
            ++r;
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

    // The reference whose name begins at r (after '&'), written at w; returns
    // the byte after its ';'. The check has let through only good ones.
    static char* reference(char* r, const char* end, char*& w)
    {
        if (*r == '#') {
            ++r;
            const bool hex = *r == 'x';
            if (hex)
                ++r;
            uint32_t cp = 0;
            for (; r < end && *r != ';'; ++r) {
                const char c = *r;
                const uint32_t d = c <= '9' ? static_cast<uint32_t>(c - '0')
                                            : static_cast<uint32_t>((c | 0x20) - 'a' + 10);
                cp = cp * (hex ? 16 : 10) + d;
                if (cp > 0x10FFFF)
                    break;
            }
            if (r == end || *r != ';')
                throw FileFormatError("a malformed character reference");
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
        throw FileFormatError("an undefined entity");
    }

    static constexpr size_t kMostReserved = size_t{1} << 22;

    char* const begin_;
    const size_t size_;
    char* p_;
    const bool decode_;
    SetAside& aside_;
};

} // namespace

std::vector<LiftedRange> liftLists(char* text, size_t size, bool decode, SetAside& aside)
{
    aside.clear();
    if (size == 0 || aside.names().empty())
        return {};
    return Lifter(text, size, decode, aside).run();
}

} // namespace spoolmar::xml
