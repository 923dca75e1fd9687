/*
 * Turns a file's bytes into checked UTF-8 XML text before the parser sees them. toUtf8 refuses
 * UTF-16 and UTF-32, drops a UTF-8 byte order mark and converts the declared encoding. Checker
 * then walks the text once, refusing characters XML forbids, document type declarations, undefined
 * entities, repeated attributes, mismatched tags and anything outside a single root element. Every
 * refusal throws FileFormatError with the byte offset where it was found.
 */
#include "core/files/XmlCheck.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/files/XmlDocument.h"
#include "core/support/Utf8.h"

namespace spoolmar::xml {

namespace {

[[noreturn]] void refuse(const std::string& what, size_t at)
{
    // The offset is into the converted UTF-8 text, which differs from the file's offset after a
    // dropped byte order mark or a conversion from a single-byte encoding.
    throw FileFormatError(what + " (offset " + std::to_string(at) + ")");
}

std::string lower(std::string_view s)
{
    // Only ASCII letters are lowered, which is enough for encoding names, e.g. "ISO-8859-1"
    // becomes "iso-8859-1".
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

// The encoding named in the declaration at the start of the text, "" when none.
std::string declaredEncoding(std::string_view text)
{
    // A declaration counts only at the very start and only when "<?xml" is followed by a blank, so
    // a processing instruction whose target merely begins with xml is not taken for one.
    if (text.substr(0, 5) != "<?xml" || text.size() < 6 || !(text[5] == ' ' || text[5] == '\t' || text[5] == '\r' || text[5] == '\n'))
        return "";
    const size_t end = text.find("?>");
    if (end == std::string_view::npos)
        refuse("unterminated XML declaration", 0);
    const std::string_view decl = text.substr(0, end);
    // The first "encoding" inside the declaration is taken; a declaration without one is treated
    // as UTF-8.
    const size_t at = decl.find("encoding");
    if (at == std::string_view::npos)
        return "";
    size_t i = at + 8;
    while (i < decl.size() && (decl[i] == ' ' || decl[i] == '\t' || decl[i] == '\r' || decl[i] == '\n'))
        ++i;
    if (i >= decl.size() || decl[i] != '=')
        refuse("malformed XML declaration", i);
    ++i;
    while (i < decl.size() && (decl[i] == ' ' || decl[i] == '\t' || decl[i] == '\r' || decl[i] == '\n'))
        ++i;
    if (i >= decl.size() || (decl[i] != '"' && decl[i] != '\''))
        refuse("malformed XML declaration", i);
    const char quote = decl[i];
    const size_t close = decl.find(quote, i + 1);
    if (close == std::string_view::npos)
        refuse("malformed XML declaration", i);
    // The quoted value, lowered: encoding = 'UTF-8' gives "utf-8".
    return lower(decl.substr(i + 1, close - i - 1));
}

std::string toUtf8(std::string bytes)
{
    const std::string_view head(bytes.data(), std::min<size_t>(bytes.size(), 3));
    // A byte order mark for UTF-16 or UTF-32 is refused outright rather than converted.
    if (head.starts_with("\xFE\xFF") || head.starts_with("\xFF\xFE"))
        refuse("UTF-16 or UTF-32 is not read", 0);
    if (head == "\xEF\xBB\xBF")
        bytes.erase(0, 3);
    // A NUL byte is not an allowed XML character in any encoding read here, so it marks UTF-16 or
    // UTF-32 text that came without a byte order mark.
    if (bytes.find('\0') != std::string::npos)
        refuse("UTF-16 or UTF-32 is not read", 0);
    const std::string enc = declaredEncoding(bytes);
    // No declared encoding means UTF-8; valid text is returned byte for byte.
    if (enc.empty() || enc == "utf-8" || enc == "utf8") {
        if (!text::validUtf8(bytes))
            refuse("bytes that are not UTF-8", 0);
        return bytes;
    }
    if (enc == "us-ascii" || enc == "ascii") {
        if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
            refuse("bytes that are not US-ASCII", 0);
        return bytes;
    }
    if (enc == "windows-1252" || enc == "cp1252")
        return text::cp1252ToUtf8(bytes);
    if (enc == "iso-8859-1" || enc == "latin1" || enc == "iso_8859-1" || enc == "latin-1")
        return text::latin1ToUtf8(bytes);
    // Any other encoding name is refused, quoted as lowered.
    refuse("encoding '" + enc + "' is not read", 0);
}

bool isNameStart(unsigned char c)
{
    // Every byte from 0x80 up counts as a name character, so non-ASCII names pass without a check
    // of which Unicode characters XML allows in them.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
}

bool isNameChar(unsigned char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Tab, line feed, carriage return and everything from U+0020 up, except the surrogates, U+FFFE and
// U+FFFF.
bool isXmlChar(unsigned cp)
{
    return cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) || (cp >= 0xE000 && cp <= 0xFFFD)
        || (cp >= 0x10000 && cp <= 0x10FFFF);
}

// A single pass over UTF-8 text that checks what the parser lets through.
class Checker {
public:
    explicit Checker(std::string_view t) : t_(t) {}

    void run()
    {
        checkCharacters();
        misc();
        // misc has already consumed comments and processing instructions, so the root must be '<'
        // directly followed by a name start.
        if (at(i_) != '<' || !isNameStart(static_cast<unsigned char>(at(i_ + 1))))
            refuse("no root element", i_);
        element();
        misc();
        // Only blanks, comments and processing instructions may follow the root; the first other
        // byte is refused.
        if (i_ < t_.size())
            refuse(t_[i_] == '<' ? "a second root element" : "text after the root element", i_);
    }

private:
    // Reading past the end yields '\0', which no test below accepts, so lookahead needs no bounds
    // checks of its own.
    char at(size_t i) const { return i < t_.size() ? t_[i] : '\0'; }
    bool startsWith(std::string_view s) const { return t_.substr(i_, s.size()) == s; }

    // Runs first over the whole text, so the later steps, CDATA content included, only meet
    // allowed characters.
    void checkCharacters() const
    {
        for (size_t i = 0; i < t_.size();) {
            const unsigned char c = static_cast<unsigned char>(t_[i]);
            if (c < 0x80) {
                if (!isXmlChar(c))
                    refuse("a character XML does not allow", i);
                ++i;
                continue;
            }
            // Already valid UTF-8: only U+FFFE and U+FFFF remain to refuse.
            size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            // U+FFFE and U+FFFF are encoded as EF BF BE and EF BF BF, the only three-byte
            // sequences starting EF BF with a third byte of BE or above.
            if (n == 3 && c == 0xEF && static_cast<unsigned char>(t_[i + 1]) == 0xBF
                && static_cast<unsigned char>(t_[i + 2]) >= 0xBE)
                refuse("a character XML does not allow", i);
            i += n;
        }
    }

    void skipSpace()
    {
        while (i_ < t_.size() && isSpace(t_[i_]))
            ++i_;
    }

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
                refuse("a document type declaration", i_);
            else
                return;
        }
    }

    void comment()
    {
        // The first "--" after the opening must close the comment, so a "--" inside it, as in
        // "<!-- a -- b -->", is refused.
        const size_t end = t_.find("--", i_ + 4);
        if (end == std::string_view::npos || at(end + 2) != '>')
            refuse("a malformed comment", i_);
        i_ = end + 3;
    }

    void processingInstruction()
    {
        const size_t end = t_.find("?>", i_ + 2);
        // The target must begin with a name start; the body runs to the first "?>".
        if (end == std::string_view::npos || !isNameStart(static_cast<unsigned char>(at(i_ + 2))))
            refuse("a malformed processing instruction", i_);
        i_ = end + 2;
    }

    std::string_view name()
    {
        const size_t start = i_;
        if (!isNameStart(static_cast<unsigned char>(at(i_))))
            refuse("a malformed name", i_);
        // A name ends at the first byte that is not a name character, and i_ is left on that byte.
        while (i_ < t_.size() && isNameChar(static_cast<unsigned char>(t_[i_])))
            ++i_;
        return t_.substr(start, i_ - start);
    }

    // One reference after '&': the five predefined entities or a character reference.
    void reference()
    {
        const size_t start = i_;
        ++i_;
        if (at(i_) == '#') {
            ++i_;
            unsigned long long cp = 0;
            // Only a lower-case x marks hexadecimal; in "&#X41;" the 'X' is no digit, so the
            // reference is refused.
            const bool hex = at(i_) == 'x';
            if (hex)
                ++i_;
            size_t digits = 0;
            for (;; ++i_, ++digits) {
                const char c = at(i_);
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
                // Checked after every digit, so cp cannot overflow however many digits follow;
                // "&#x110000;" is refused at its last zero.
                if (cp > 0x10FFFF)
                    refuse("a character reference out of range", start);
            }
            // "&#x41;" gives 65 and passes; "&#;" has no digits, and "&#0;" names a character XML
            // does not allow.
            if (digits == 0 || at(i_) != ';' || !isXmlChar(static_cast<unsigned>(cp)))
                refuse("a malformed character reference", start);
            ++i_;
            return;
        }
        const std::string_view n = name();
        if (at(i_) != ';')
            refuse("a malformed entity reference", start);
        // Only the five predefined entities exist, since declarations are refused.
        if (n != "lt" && n != "gt" && n != "amp" && n != "quot" && n != "apos")
            refuse("an undefined entity '" + std::string(n) + "'", start);
        ++i_;
    }

    // The start tag from '<'; true when it was an empty-element tag.
    bool startTag(std::string_view& tagName)
    {
        ++i_;
        tagName = name();
        attrs_.clear();
        manyAttrs_.clear();
        for (;;) {
            const size_t before = i_;
            skipSpace();
            if (at(i_) == '>') {
                ++i_;
                return false;
            }
            if (at(i_) == '/' && at(i_ + 1) == '>') {
                i_ += 2;
                return true;
            }
            // When neither '>' nor "/>" follows and no blank was skipped, an attribute would be
            // glued to what precedes it, as in <a b="1"c="2">, which is refused.
            if (i_ == before)
                refuse("a malformed start tag", i_);
            const size_t attrAt = i_;
            const std::string_view attr = name();
            if (!newAttribute(attr))
                refuse("attribute '" + std::string(attr) + "' given twice", attrAt);
            skipSpace();
            if (at(i_) != '=')
                refuse("a malformed attribute", i_);
            ++i_;
            skipSpace();
            const char quote = at(i_);
            if (quote != '"' && quote != '\'')
                refuse("a malformed attribute value", i_);
            ++i_;
            for (;;) {
                const char c = at(i_);
                if (i_ >= t_.size())
                    refuse("an unterminated attribute value", attrAt);
                if (c == quote) {
                    ++i_;
                    break;
                }
                // A raw '<' is not allowed in an attribute value, and each '&' must begin a valid
                // reference.
                if (c == '<')
                    refuse("'<' inside an attribute value", i_);
                if (c == '&')
                    reference();
                else
                    ++i_;
            }
        }
    }

    // Elements have a handful of attributes; a set takes over for a hostile many.
    bool newAttribute(std::string_view attr)
    {
        // Up to 31 names are searched linearly in the vector; at 32 all of them go into the set,
        // and later lookups use only the set, so a tag with thousands of attributes is not checked
        // in quadratic time.
        if (!manyAttrs_.empty())
            return manyAttrs_.insert(attr).second;
        if (std::find(attrs_.begin(), attrs_.end(), attr) != attrs_.end())
            return false;
        attrs_.push_back(attr);
        if (attrs_.size() == 32)
            manyAttrs_.insert(attrs_.begin(), attrs_.end());
        return true;
    }

    // An element and everything in it, without recursion: deep nesting is no danger.
    void element()
    {
        std::vector<std::string_view> open;
        std::string_view tag;
        // A root written as an empty-element tag is complete at once.
        if (startTag(tag))
            return;
        open.push_back(tag);
        // open holds the names of the elements not yet closed; the loop ends when the root's end
        // tag pops the last one.
        while (!open.empty()) {
            const char c = at(i_);
            if (i_ >= t_.size())
                refuse("element <" + std::string(open.back()) + "> is not closed", i_);
            if (c == '&') {
                reference();
            } else if (c == ']' && startsWith("]]>")) {
                refuse("']]>' in text", i_);
            } else if (c != '<') {
                ++i_;
            } else if (startsWith("</")) {
                const size_t endAt = i_;
                i_ += 2;
                // An end tag must repeat the innermost open name exactly; </Tramos> closing
                // <Tramo> is refused.
                if (name() != open.back())
                    refuse("end tag does not match <" + std::string(open.back()) + ">", endAt);
                skipSpace();
                if (at(i_) != '>')
                    refuse("a malformed end tag", i_);
                ++i_;
                open.pop_back();
            } else if (startsWith("<!--")) {
                comment();
            } else if (startsWith("<![CDATA[")) {
                // CDATA content is skipped apart from the character check already made over the
                // whole text.
                const size_t end = t_.find("]]>", i_ + 9);
                if (end == std::string_view::npos)
                    refuse("an unterminated CDATA section", i_);
                i_ = end + 3;
            } else if (startsWith("<?")) {
                processingInstruction();
            } else if (startsWith("<!")) {
                refuse("a declaration inside an element", i_);
            } else {
                // A nested empty-element tag opens nothing, so only plain start tags are pushed.
                if (!startTag(tag))
                    open.push_back(tag);
            }
        }
    }

    std::string_view t_;
    size_t i_ = 0;
    // The current tag's attribute names, as views into t_ that stay valid for the whole check.
    std::vector<std::string_view> attrs_;
    std::unordered_set<std::string_view> manyAttrs_;
};

} // namespace

std::string preparedXml(std::string bytes)
{
    // Conversion comes first, so the checker only ever sees UTF-8.
    std::string text = toUtf8(std::move(bytes));
    Checker(text).run();
    return text;
}

} // namespace spoolmar::xml
