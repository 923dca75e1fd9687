/*
 * Sets the value of the `lock` attribute on a document's root start tag by splicing the text, so
 * every byte outside that value stays as it was. rootStart passes the prolog. withLockAttribute
 * walks the start tag's attributes, unescapes the current lock value to compare it with the
 * expected one, and writes the new value escaped for its quote. setLockInFile first has the XML
 * parser load the file to confirm it is well-formed with the right root, then rereads the raw
 * bytes, splices them and saves only when they changed.
 */
#include "core/formats/LockAttributeText.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "core/formats/XmlDocument.h"
#include "core/io/RegularFile.h"
#include "core/io/StagedFile.h"
#include "core/support/Utf8.h"

namespace spoolmar {

namespace {

constexpr const char* kLock = "lock";

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isNameChar(char c)
{
    // Bytes that end an attribute name or cannot be part of one; any other byte, UTF-8 bytes
    // included, counts as part of the name.
    return !isSpace(c) && c != '=' && c != '>' && c != '/' && c != '<' && c != '"' && c != '\'';
}

// The attribute value as the XML reader gives it: the predefined entities and character
// references resolved. nullopt for a reference it does not know.
std::optional<std::string> unescaped(std::string_view raw)
{
    std::string out;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            out += raw[i];
            continue;
        }
        // A reference runs to the next ';', and one with no ';' refuses the value. For "&lt;x" the
        // name is "lt", and i jumps to that ';'.
        const size_t end = raw.find(';', i);
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view ref = raw.substr(i + 1, end - i - 1);
        if (ref == "amp") out += '&';
        else if (ref == "lt") out += '<';
        else if (ref == "gt") out += '>';
        else if (ref == "quot") out += '"';
        else if (ref == "apos") out += '\'';
        else if (ref.size() > 1 && ref[0] == '#') {
            const bool hex = ref[1] == 'x';
            const std::string digits(ref.substr(hex ? 2 : 1));
            // At most eight digits, so strtoul stays within unsigned long before the range check.
            if (digits.empty() || digits.size() > 8)
                return std::nullopt;
            char* stop = nullptr;
            const unsigned long cp = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
            // Leftover characters, code point zero, or anything from 0x110000 up is refused;
            // "#x41" gives 0x41, which is written as "A".
            if (*stop != '\0' || cp == 0 || cp >= 0x110000)
                return std::nullopt;
            text::appendUtf8(out, static_cast<unsigned>(cp));
        } else
            return std::nullopt;
        i = end;
    }
    return out;
}

std::string escaped(const std::string& value)
{
    std::string out;
    // Tab, line feed and carriage return become character references because a reader normalises
    // literal ones in an attribute value to spaces.
    for (const char c : text::xmlSafeText(value)) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '"': out += "&quot;"; break;
        case '\t': out += "&#9;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        default: out += c;
        }
    }
    return out;
}

// Past what may stand before the root element: a byte order mark, blanks, processing
// instructions and comments. npos when the text ends first.
size_t rootStart(std::string_view t)
{
    // A UTF-8 byte order mark is passed only at the very start.
    size_t i = t.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (i < t.size()) {
        if (isSpace(t[i])) {
            ++i;
        } else if (t.compare(i, 2, "<?") == 0) {
            const size_t end = t.find("?>", i + 2);
            if (end == std::string_view::npos)
                return std::string_view::npos;
            i = end + 2;
        } else if (t.compare(i, 4, "<!--") == 0) {
            const size_t end = t.find("-->", i + 4);
            if (end == std::string_view::npos)
                return std::string_view::npos;
            i = end + 3;
        } else {
            // Any other byte means no root element can start here.
            return t[i] == '<' ? i : std::string_view::npos;
        }
    }
    return std::string_view::npos;
}

}  // namespace

std::optional<std::string> withLockAttribute(std::string_view text, const std::string& root, const std::string& value,
                                             const std::optional<std::string>& expected)
{
    const size_t open = rootStart(text);
    if (open == std::string_view::npos || text.compare(open + 1, root.size(), root) != 0)
        return std::nullopt;
    size_t i = open + 1 + root.size();
    const size_t afterName = i;
    // The name must end exactly there. With root "ship", "<shipment>" has 'm' after the four
    // letters and is refused.
    if (i >= text.size() || !(isSpace(text[i]) || text[i] == '>' || text[i] == '/'))
        return std::nullopt;
    // The attributes of the start tag, one by one, up to its end.
    while (true) {
        while (i < text.size() && isSpace(text[i]))
            ++i;
        if (i >= text.size())
            return std::nullopt;
        if (text[i] == '>' || text[i] == '/')
            break;
        const size_t nameStart = i;
        while (i < text.size() && isNameChar(text[i]))
            ++i;
        const std::string_view name = text.substr(nameStart, i - nameStart);
        while (i < text.size() && isSpace(text[i]))
            ++i;
        // Each attribute must be a name, optional blanks, '=', optional blanks and a quoted value;
        // anything else makes the start tag unreadable.
        if (name.empty() || i >= text.size() || text[i] != '=')
            return std::nullopt;
        ++i;
        while (i < text.size() && isSpace(text[i]))
            ++i;
        if (i >= text.size() || (text[i] != '"' && text[i] != '\''))
            return std::nullopt;
        const char quote = text[i];
        const size_t valueStart = i + 1;
        // The value runs to the next byte equal to its opening quote, so a '>' or the other quote
        // inside it is kept.
        const size_t valueEnd = text.find(quote, valueStart);
        if (valueEnd == std::string_view::npos)
            return std::nullopt;
        i = valueEnd + 1;
        // Other attributes are passed over untouched; only the first lock attribute is compared
        // and replaced.
        if (name != kLock)
            continue;
        const std::optional<std::string> current = unescaped(text.substr(valueStart, valueEnd - valueStart));
        // A value holding a reference unescaped cannot resolve is refused, the same as a mismatch.
        if (!current || (expected && *current != *expected))
            return std::nullopt;
        // The bytes up to and including the opening quote are kept, and so is everything from the
        // closing quote on; only the value's bytes change.
        std::string out(text.substr(0, valueStart));
        std::string written = escaped(value);
        if (quote == '\'') {
            // The same value between single quotes.
            size_t at = 0;
            // escaped leaves apostrophes alone, so inside single quotes each one becomes &apos;,
            // and at then moves past the six bytes just inserted.
            while ((at = written.find('\'', at)) != std::string::npos) {
                written.replace(at, 1, "&apos;");
                at += 6;
            }
        }
        out += written;
        out += text.substr(valueEnd);
        return out;
    }
    // No lock yet: one is added, as if the file had been read as holding "".
    if (expected && !expected->empty())
        return std::nullopt;
    // The attribute goes directly after the name, before any existing attribute, so "<ship a="1">"
    // becomes "<ship lock="v" a="1">".
    std::string out(text.substr(0, afterName));
    out += " lock=\"" + escaped(value) + "\"";
    out += text.substr(afterName);
    return out;
}

LockChange setLockInFile(const std::string& path, const std::string& root, const std::string& value,
                         const std::optional<std::string>& expected)
{
    LockChange change;
    // A file that does not read as the document it should be is damage to show, not to
    // write into.
    XmlDocument doc;
    doc.fileName = path;
    // The parser's load rejects a missing, unreadable or malformed file before its text is
    // touched, and its result becomes the change's read result.
    if (change.read = doc.load(); !change.read)
        return change;
    if (!doc.doc.child(root.c_str())) {
        change.read = ReadResult::failed(ReadFault::WrongKind, path, root + " not found");
        return change;
    }
    std::string text;
    // The raw bytes are read apart from the tree because the splice needs them exactly as stored.
    if (!readRegularFile(path, text)) {
        change.read = ReadResult::failed(ReadFault::Unreadable, path, std::strerror(errno));
        return change;
    }
    const std::optional<std::string> changed = withLockAttribute(text, root, value, expected);
    // A nullopt has two causes. When expected is given, a second call without it tells them apart:
    // if that call succeeds, the start tag is readable and only the lock value differed.
    if (!changed) {
        // Without the expected lock the file is another's now.
        if (expected && withLockAttribute(text, root, value))
            change.expectedHeld = false;
        else
            change.read = ReadResult::failed(ReadFault::BadContent, path, "the " + root + " element's start cannot be read");
        return change;
    }
    // A text already holding value is not written, and saved stays as default-constructed.
    if (*changed != text)
        change.saved = saveFile(path, *changed);
    return change;
}

}  // namespace spoolmar
