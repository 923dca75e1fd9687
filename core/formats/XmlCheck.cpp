#include "core/formats/XmlCheck.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/formats/XmlDocument.h"
#include "core/formats/XmlEncoding.h"
#include "core/formats/XmlTagShapes.h"

namespace spoolmar::xml {

namespace {

[[noreturn]] void refuse(const std::string& what, size_t at)
{
    throw FileFormatError(what + " (offset " + std::to_string(at) + ")");
}

constexpr bool isNameStart(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

bool isXmlChar(unsigned cp)
{
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD)
        || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// Which bytes end a run of plain characters, by where the run is. Control
// characters and every byte of a multibyte sequence end every run, so the
// tight loops below see only ASCII; the rare byte outside it is checked apart.
enum Stop : uint16_t {
    kStopText = 1,        // character data: '<', '&', ']', carriage return
    kStopDoubleQuote = 2, // attribute value in double quotes: '"', '<', '&', tab, line feed, carriage return
    kStopSingleQuote = 4, // attribute value in single quotes: '\'', '<', '&', tab, line feed, carriage return
    kStopDash = 8,        // comment: '-', carriage return
    kStopQuestion = 16,   // processing instruction: '?', carriage return
    kStopBracket = 32,    // CDATA section: ']', carriage return
    kStopName = 64,       // a byte that is no name character
    kNoNameStart = 128,   // a byte that cannot begin a name
    kSpace = 256,         // a blank between markup
};

constexpr std::array<uint16_t, 256> makeStops()
{
    std::array<uint16_t, 256> t{};
    for (unsigned c = 0; c < 256; ++c) {
        const bool other = (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c >= 0x80;
        uint16_t v = other ? uint16_t(kStopText | kStopDoubleQuote | kStopSingleQuote | kStopDash | kStopQuestion | kStopBracket)
                           : uint16_t(0);
        // A carriage return ends every run of content too: the parser is told
        // whether the text has one.
        if (c == '<' || c == '&' || c == ']' || c == '\r')
            v |= kStopText;
        // Blanks other than the space end a value's run too: the parser is told
        // whether any value has one.
        const bool valueBlank = c == '\t' || c == '\n' || c == '\r';
        if (c == '"' || c == '<' || c == '&' || valueBlank)
            v |= kStopDoubleQuote;
        if (c == '\'' || c == '<' || c == '&' || valueBlank)
            v |= kStopSingleQuote;
        if (c == '-' || c == '\r')
            v |= kStopDash;
        if (c == '?' || c == '\r')
            v |= kStopQuestion;
        if (c == ']' || c == '\r')
            v |= kStopBracket;
        const bool nameChar = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
            || c == ':' || c == '-' || c == '.';
        if (!nameChar)
            v |= kStopName;
        if (!isNameStart(static_cast<unsigned char>(c)))
            v |= kNoNameStart;
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            v |= kSpace;
        t[c] = v;
    }
    return t;
}

constexpr std::array<uint16_t, 256> kStops = makeStops();

// The first byte from p on that is one of the stops, four bytes a round: every
// run stops at the text's terminating NUL, so no byte past it is read. A local
// pointer, not the checker's member: reads through a byte pointer may alias the
// member, which would make the compiler store it back at every byte.
template <uint16_t StopMask>
[[gnu::always_inline]] inline const unsigned char* runTo(const unsigned char* p)
{
    for (;; p += 4) {
        if (kStops[p[0]] & StopMask)
            return p;
        if (kStops[p[1]] & StopMask)
            return p + 1;
        if (kStops[p[2]] & StopMask)
            return p + 2;
        if (kStops[p[3]] & StopMask)
            return p + 3;
    }
}

// The first byte from p on that is not a blank.
[[gnu::always_inline]] inline const unsigned char* pastSpace(const unsigned char* p)
{
    while (kStops[*p] & kSpace)
        ++p;
    return p;
}

// One pass over the text that checks, together, the bytes as UTF-8, the
// characters XML allows and the structure the parser lets through. The text
// is a std::string, whose terminating NUL ends every run: no loop needs a
// bounds check, and a NUL is the end only where the text ends.
class Checker {
public:
    // text[size] is NUL.
    Checker(const char* text, size_t size, TextFeatures& features, RootLists* lists)
        : features_(features), lists_(lists), begin_(reinterpret_cast<const unsigned char*>(text)), p_(begin_),
          end_(begin_ + size)
    {
        if (lists_)
            lists_->places.assign(lists_->names.size(), RootLists::Place());
    }

    void run()
    {
        misc();
        if (*p_ != '<' || !isNameStart(p_[1]))
            refuse("no root element", offset());
        element();
        misc();
        if (p_ < end_)
            refuse(*p_ == '<' ? "a second root element" : "text after the root element", offset());
    }

private:
    size_t offset() const { return static_cast<size_t>(p_ - begin_); }

    // Whether the text at p_ begins with `s`; stops at the first difference, so
    // it never reads past the terminating NUL.
    bool startsWith(const char* s) const
    {
        for (size_t i = 0; s[i]; ++i)
            if (p_[i] != static_cast<unsigned char>(s[i]))
                return false;
        return true;
    }

    // The byte at p_ that ended a run and is none of the run's own stops: the
    // end of the text (false), or a character outside ASCII, checked and
    // passed over (true). Anything else is refused.
    bool otherCharacter()
    {
        const unsigned char c = *p_;
        if (c >= 0x80) {
            multibyte();
            return true;
        }
        if (c == 0 && p_ == end_)
            return false;
        if (c == 0)
            refuse("a NUL byte: UTF-16 or UTF-32 is not read", offset());
        refuse("a character XML does not allow", offset());
    }

    // A UTF-8 sequence of two to four bytes at p_. A continuation byte is never
    // NUL, so a sequence cut off by the end of the text stops at the NUL.
    void multibyte()
    {
        const unsigned c = p_[0];
        const auto continues = [this](int i) { return (p_[i] & 0xC0) == 0x80; };
        if (c >= 0xC2 && c <= 0xDF) {
            if (!continues(1))
                refuse("bytes that are not UTF-8", offset());
            p_ += 2;
            return;
        }
        if (c >= 0xE0 && c <= 0xEF) {
            const unsigned c1 = p_[1];
            if (!continues(1) || (c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 > 0x9F) || !continues(2))
                refuse("bytes that are not UTF-8", offset());
            if (c == 0xEF && c1 == 0xBF && p_[2] >= 0xBE)
                refuse("a character XML does not allow", offset());  // U+FFFE, U+FFFF
            p_ += 3;
            return;
        }
        if (c >= 0xF0 && c <= 0xF4) {
            const unsigned c1 = p_[1];
            if (!continues(1) || (c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 > 0x8F) || !continues(2)
                || !continues(3))
                refuse("bytes that are not UTF-8", offset());
            p_ += 4;
            return;
        }
        refuse("bytes that are not UTF-8", offset());
    }

    void skipSpace() { p_ = pastSpace(p_); }

    // Blanks, comments and processing instructions around the root.
    void misc()
    {
        for (;;) {
            skipSpace();
            if (startsWith("<!--"))
                comment();
            else if (startsWith("<?"))
                processingInstruction();
            else if (startsWith("<!"))
                refuse("a document type declaration", offset());
            else
                return;
        }
    }

    void comment()
    {
        const size_t start = offset();
        p_ += 4;
        for (;;) {
            p_ = runTo<kStopDash>(p_);
            if (*p_ == '-') {
                if (p_[1] == '-') {
                    if (p_[2] != '>')
                        refuse("a malformed comment", start);
                    p_ += 3;
                    return;
                }
                ++p_;
            } else if (*p_ == '\r') {
                features_.carriageReturns = true;
                ++p_;
            } else if (!otherCharacter()) {
                refuse("a malformed comment", start);
            }
        }
    }

    void processingInstruction()
    {
        const size_t start = offset();
        if (!isNameStart(p_[2]))
            refuse("a malformed processing instruction", start);
        p_ += 2;
        for (;;) {
            p_ = runTo<kStopQuestion>(p_);
            if (*p_ == '?') {
                ++p_;
                if (*p_ == '>') {
                    ++p_;
                    return;
                }
            } else if (*p_ == '\r') {
                features_.carriageReturns = true;
                ++p_;
            } else if (!otherCharacter()) {
                refuse("a malformed processing instruction", start);
            }
        }
    }

    void cdata()
    {
        const size_t at = offset();
        p_ += 9;
        const unsigned char* start = p_;
        for (;;) {
            p_ = runTo<kStopBracket>(p_);
            if (*p_ == ']') {
                if (p_[1] == ']' && p_[2] == '>') {
                    checkLength(start, "a CDATA section");
                    p_ += 3;
                    return;
                }
                ++p_;
            } else if (*p_ == '\r') {
                features_.carriageReturns = true;
                ++p_;
            } else if (!otherCharacter()) {
                refuse("an unterminated CDATA section", at);
            }
        }
    }

    void checkLength(const unsigned char* start, const char* what) const
    {
        if (static_cast<size_t>(p_ - start) > kLongestText)
            refuse(std::string(what) + " longer than " + std::to_string(kLongestText) + " bytes",
                   static_cast<size_t>(start - begin_));
    }

    size_t at(const unsigned char* p) const { return static_cast<size_t>(p - begin_); }

    // The end of the name that begins at p. The scanning below keeps its place in
    // a local pointer and hands it to p_ only around the rare character that
    // needs the members.
    [[gnu::always_inline]] const unsigned char* nameEnd(const unsigned char* p)
    {
        if (kStops[*p] & kNoNameStart)
            refuse("a malformed name", at(p));
        for (;;) {
            p = runTo<kStopName>(p);
            if (*p < 0x80) [[likely]]
                return p;
            p_ = p;
            multibyte();
            p = p_;
        }
    }

    std::string_view name()
    {
        const unsigned char* start = p_;
        p_ = nameEnd(p_);
        return {reinterpret_cast<const char*>(start), static_cast<size_t>(p_ - start)};
    }

    // One reference after '&': the five predefined entities or a character reference.
    void reference()
    {
        features_.references = true;
        const size_t start = offset();
        ++p_;
        if (*p_ == '#') {
            ++p_;
            unsigned long long cp = 0;
            const bool hex = *p_ == 'x';
            if (hex)
                ++p_;
            size_t digits = 0;
            for (;; ++p_, ++digits) {
                const unsigned char c = *p_;
                int d = -1;
                if (c >= '0' && c <= '9')
                    d = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    d = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    d = c - 'A' + 10;
                if (d < 0)
                    break;
                cp = cp * (hex ? 16 : 10) + static_cast<unsigned>(d);
                if (cp > 0x10FFFF)
                    refuse("a character reference out of range", start);
            }
            if (digits == 0 || *p_ != ';' || !isXmlChar(static_cast<unsigned>(cp)))
                refuse("a malformed character reference", start);
            ++p_;
            return;
        }
        const std::string_view n = name();
        if (*p_ != ';')
            refuse("a malformed entity reference", start);
        if (n != "lt" && n != "gt" && n != "amp" && n != "quot" && n != "apos")
            refuse("an undefined entity '" + std::string(n) + "'", start);
        ++p_;
    }

    // The attribute value whose opening quote is just before p; returns the byte
    // after its closing quote. Its length is checked with the whole tag's.
    template <unsigned char Quote, uint16_t StopMask>
    [[gnu::always_inline]] const unsigned char* valueBody(const unsigned char* p, const unsigned char* attrAt)
    {
        for (;;) {
            p = runTo<StopMask>(p);
            const unsigned char c = *p;
            if (c == Quote) [[likely]]
                return p + 1;
            if (c == '<')
                refuse("'<' inside an attribute value", at(p));
            if (c == '\t' || c == '\n' || c == '\r') {
                features_.blanksInAttributes = true;
                features_.carriageReturns |= c == '\r';
                ++p;
                continue;
            }
            p_ = p;
            if (c == '&')
                reference();
            else if (!otherCharacter())
                refuse("an unterminated attribute value", at(attrAt));
            p = p_;
        }
    }

    // A tag that is longer than any value may be: the first of its values that
    // is too long, if any, is refused. The tag is well-formed by now, so a quote
    // outside a value opens one, and the value ends at the next such quote.
    void checkValueLengths(const unsigned char* tag, const unsigned char* end) const
    {
        for (const unsigned char* p = tag; p < end; ++p) {
            if (*p != '"' && *p != '\'')
                continue;
            const unsigned char* start = p + 1;
            p = static_cast<const unsigned char*>(std::memchr(start, *p, static_cast<size_t>(end - start)));
            if (static_cast<size_t>(p - start) > kLongestText)
                refuse("an attribute value longer than " + std::to_string(kLongestText) + " bytes", at(start));
        }
    }

    // The start tag from '<'; true when it was an empty-element tag.
    bool startTag(std::string_view& tagName)
    {
        // p_ moves on where a rare character is read apart: the tag's start is kept.
        const unsigned char* const tagAt = p_;
        const unsigned char* p = p_ + 1;
        {
            const unsigned char* end = nameEnd(p);
            tagName = {reinterpret_cast<const char*>(p), static_cast<size_t>(end - p)};
            p = end;
        }
        // Locals, not members, so that they stay in registers: the bytes read
        // through the scanning pointer could otherwise alias them.
        AttrSeen seen;
        if (!manyAttrs_.empty())
            manyAttrs_.clear();
        // How many names are still to be compared with the shape: none once an
        // attribute has been read the long way, and the shape is then learnt anew.
        int expected = 0;
        TagShapes::Shape& shape = shapes_.of(tagName, expected);
        int matched = 0;
        bool general = false;
        // Where fewer than eight bytes are left, names are read the long way.
        const unsigned char* const wordLimit = end_ - std::min<size_t>(8, static_cast<size_t>(end_ - begin_));
        for (;;) {
            // The common run first: one space, then the name that the last tag of
            // this name had here, '=' and a double quote, compared as one word.
            while (matched < expected && *p == ' ' && p < wordLimit) {
                const TagShapes::Name& known = shape.names[matched];
                if (known.quote != '"' || !known.sameAt(p + 1))
                    break;
                const unsigned char* attrAt = p + 1;
                p = valueBody<'"', kStopDoubleQuote>(attrAt + known.size + 2, attrAt);
                ++matched;
            }
            // Mostly one space between attributes.
            bool blank = true;
            if (*p == ' ') [[likely]] {
                ++p;
                if (kStops[*p] & kSpace)
                    p = pastSpace(p);
            } else if (kStops[*p] & kSpace) {
                p = pastSpace(p);
            } else {
                blank = false;
            }
            if (*p == '>' || (*p == '/' && p[1] == '>')) {
                if (static_cast<size_t>(p - tagAt) > kLongestText) [[unlikely]]
                    checkValueLengths(tagAt, p);
                if (general)
                    TagShapes::learn(shape, tagName, attrs_, seen.count);
                const bool empty = *p == '/';
                p_ = p + (empty ? 2 : 1);
                return empty;
            }
            if (!blank)
                refuse("a malformed start tag", at(p));
            const unsigned char* attrAt = p;
            // The name that the last tag of this name had here, and '=' after it:
            // a name already found good, and none of those before it in this tag.
            if (matched < expected && p <= wordLimit && shape.names[matched].sameAt(p)) {
                const TagShapes::Name& known = shape.names[matched];
                ++matched;
                // Mostly the word held the opening quote too.
                if (known.quote == '"') {
                    p = valueBody<'"', kStopDoubleQuote>(p + known.size + 2, attrAt);
                    continue;
                }
                if (known.quote == '\'') {
                    p = valueBody<'\'', kStopSingleQuote>(p + known.size + 2, attrAt);
                    continue;
                }
                p += known.size + 1;
            } else {
                if (!general) {
                    general = true;
                    expected = 0;
                    for (int i = 0; i < matched; ++i)
                        newAttribute(shape.names[i].view(), seen);
                }
                p = nameEnd(p);
                const std::string_view attr(reinterpret_cast<const char*>(attrAt), static_cast<size_t>(p - attrAt));
                if (!newAttribute(attr, seen))
                    refuse("attribute '" + std::string(attr) + "' given twice", at(attrAt));
                if (*p != '=') {
                    p = pastSpace(p);
                    if (*p != '=')
                        refuse("a malformed attribute", at(p));
                }
                ++p;
            }
            p = pastSpace(p);
            if (*p == '"')
                p = valueBody<'"', kStopDoubleQuote>(p + 1, attrAt);
            else if (*p == '\'')
                p = valueBody<'\'', kStopSingleQuote>(p + 1, attrAt);
            else
                refuse("a malformed attribute value", at(p));
        }
    }

    // Elements have a handful of attributes; a set takes over for a hostile many.
    // A mask of 128 bits, by a hash of the name's length and three of its bytes,
    // spares the comparison with every earlier name for all but the rare name
    // that shares its bit with one of them.
    struct AttrSeen {
        uint64_t low = 0;
        uint64_t high = 0;
        int count = 0;
    };

    [[gnu::always_inline]] bool newAttribute(std::string_view attr, AttrSeen& seen)
    {
        if (seen.count == kAttrsInLine) [[unlikely]]
            return manyAttrs_.insert(attr).second;
        const size_t n = attr.size();
        const auto* b = reinterpret_cast<const unsigned char*>(attr.data());
        const uint32_t key = static_cast<uint32_t>(n) ^ (uint32_t{b[0]} << 8) ^ (uint32_t{b[n / 2]} << 16)
            ^ (uint32_t{b[n - 1]} << 24);
        const unsigned h = (key * 0x9E3779B1u) >> 25;  // 0..127
        const uint64_t bit = uint64_t{1} << (h & 63);
        const uint64_t lowBit = h < 64 ? bit : 0;
        const uint64_t highBit = h < 64 ? 0 : bit;
        if (((seen.low & lowBit) | (seen.high & highBit)) != 0) [[unlikely]] {
            for (int i = 0; i < seen.count; ++i)
                if (attrs_[static_cast<size_t>(i)].view() == attr)
                    return false;
        }
        seen.low |= lowBit;
        seen.high |= highBit;
        // Pointer and length stored apart: a copy of the whole view would be
        // read back from the stack in one wide load just after its two narrow
        // stores, which stalls.
        NameRef& slot = attrs_[static_cast<size_t>(seen.count++)];
        slot.data = attr.data();
        slot.size = n;
        if (seen.count == kAttrsInLine) [[unlikely]]
            for (const NameRef& a : attrs_)
                manyAttrs_.insert(a.view());
        return true;
    }

    // An element and everything in it, without recursion: deep nesting is no danger.
    void element()
    {
        std::vector<std::string_view> open;
        std::string_view tag;
        if (startTag(tag))
            return;
        open.push_back(tag);
        const unsigned char* text = p_;  // where the present run of character data began
        while (!open.empty()) {
            p_ = runTo<kStopText>(p_);
            const unsigned char c = *p_;
            if (c == '&') {
                reference();
                continue;
            }
            if (c == ']') {
                if (p_[1] == ']' && p_[2] == '>')
                    refuse("']]>' in text", offset());
                ++p_;
                continue;
            }
            if (c == '\r') {
                features_.carriageReturns = true;
                ++p_;
                continue;
            }
            if (c != '<') {
                if (!otherCharacter())
                    refuse("element <" + std::string(open.back()) + "> is not closed", offset());
                continue;
            }
            checkLength(text, "a text");
            if (p_[1] == '/') {
                const size_t endAt = offset();
                p_ += 2;
                if (name() != open.back())
                    refuse("end tag does not match <" + std::string(open.back()) + ">", endAt);
                skipSpace();
                if (*p_ != '>')
                    refuse("a malformed end tag", offset());
                ++p_;
                open.pop_back();
                if (watching_ && open.size() == 1) [[unlikely]] {
                    watching_->end = endAt;
                    watching_ = nullptr;
                }
            } else if (p_[1] == '!') {
                if (startsWith("<!--"))
                    comment();
                else if (startsWith("<![CDATA["))
                    cdata();
                else
                    refuse("a declaration inside an element", offset());
            } else if (p_[1] == '?') {
                processingInstruction();
            } else {
                const bool empty = startTag(tag);
                if (lists_ && open.size() == 1) [[unlikely]]
                    noteRootChild(tag, empty);
                if (!empty)
                    open.push_back(tag);
            }
            text = p_;
        }
    }

    // A child of the root, whose start tag has just been read: the place of
    // its content when it is the first of a name asked for.
    void noteRootChild(std::string_view tag, bool empty)
    {
        for (size_t i = 0; i < lists_->names.size(); ++i) {
            RootLists::Place& place = lists_->places[i];
            if (place.found || lists_->names[i] != tag)
                continue;
            place.found = true;
            place.begin = place.end = offset();
            if (!empty)
                watching_ = &place;
            return;
        }
    }

    TextFeatures& features_;
    RootLists* const lists_;
    RootLists::Place* watching_ = nullptr;  // the list whose end tag is awaited
    const unsigned char* begin_;
    const unsigned char* p_;
    const unsigned char* end_;
    static constexpr int kAttrsInLine = 32;
    struct NameRef {
        const char* data;
        size_t size;
        std::string_view view() const { return {data, size}; }
    };
    std::array<NameRef, kAttrsInLine> attrs_;
    std::unordered_set<std::string_view> manyAttrs_;
    TagShapes shapes_;
};

} // namespace

std::string preparedXml(std::string bytes, TextFeatures& features)
{
    features = {};
    std::string text = toUtf8(std::move(bytes));
    Checker(text.c_str(), text.size(), features, nullptr).run();
    return text;
}

bool checkedInPlace(const char* text, size_t size, TextFeatures& features, RootLists* lists)
{
    features = {};
    // Byte order marks, UTF-16 and UTF-32 among them, are for preparedXml.
    if (size > 0) {
        const unsigned char first = static_cast<unsigned char>(text[0]);
        if (first == 0xEF || first == 0xFE || first == 0xFF)
            return false;
    }
    const std::string enc = declaredEncoding(std::string_view(text, size));
    if (!enc.empty() && enc != "utf-8" && enc != "utf8")
        return false;
    Checker(text, size, features, lists).run();
    return true;
}

std::string preparedXml(std::string bytes)
{
    TextFeatures features;
    return preparedXml(std::move(bytes), features);
}

} // namespace spoolmar::xml
