#include "core/formats/XmlDocument.h"

#include "core/formats/XmlCheck.h"
#include "core/formats/XmlSetAside.h"
#include "core/io/AtomicFile.h"
#include "core/io/RegularFile.h"
#include "core/io/WholeFile.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : out_(out) {}
    void write(const void* data, size_t size) override
    {
        // A carriage return reaches the output raw only from text content (attribute
        // values escape it), and a reader would turn it into a line feed: keep it.
        const char* p = static_cast<const char*>(data);
        const char* end = p + size;
        while (const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)))) {
            out_.append(p, cr);
            out_ += "&#13;";
            p = cr + 1;
        }
        out_.append(p, end);
    }

private:
    std::string& out_;
};

} // namespace

namespace {

using spoolmar::xml::ParserBuffer;

unsigned parseOptions(const spoolmar::xml::TextFeatures& features)
{
    // A text child of blanks only is kept when it is an element's only child, so a
    // description of blanks reads back as written.
    unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    // Replacing references, turning blanks in values into spaces and carriage
    // returns into line feeds change nothing where the check saw none of them:
    // the parser is spared looking for them.
    if (!features.references)
        options &= ~pugi::parse_escapes;
    if (!features.blanksInAttributes)
        options &= ~pugi::parse_wconv_attribute;
    if (!features.carriageReturns)
        options &= ~pugi::parse_eol;
    return options;
}

void throwIfFailed(pugi::xml_document& doc, const pugi::xml_parse_result& res)
{
    if (!res) {
        doc.reset();
        throw FileFormatError(std::string(res.description()) + " (offset " + std::to_string(res.offset) + ")");
    }
}

} // namespace

void XmlDocument::loadOrThrow(spoolmar::xml::SetAside* aside)
{
    // The bytes are read straight into memory the document then owns, checked
    // and parsed where they lie: a file in UTF-8 is never copied whole.
    if (aside)
        aside->clear();
    size_t size = 0;
    const int fd = openRegularFile(fileName, size);
    if (fd < 0) {
        doc.reset();
        throw FileFormatError("cannot read '" + fileName + "'");
    }
    // One byte more than the size: the check wants a NUL after the text, and a
    // file that grew since it was opened is seen to have grown.
    ParserBuffer buffer = spoolmar::xml::parserBuffer(size + 1);
    size_t got = 0;
    const bool read = buffer && readInto(fd, buffer.get(), size + 1, got);
    ::close(fd);
    try {
        if (!read || got > size) {
            // Changing under the reader, or no memory for it: the plain way.
            buffer.reset();
            std::string bytes;
            if (!readRegularFile(fileName, bytes))
                throw FileFormatError("cannot read '" + fileName + "'");
            loadDecoded(std::move(bytes), aside);
            return;
        }
        buffer.get()[got] = '\0';
        spoolmar::xml::TextFeatures features;
        if (!spoolmar::xml::checkedInPlace(buffer.get(), got, features, aside ? &aside->lists() : nullptr)) {
            loadDecoded(std::string(buffer.get(), got), aside);
            return;
        }
        const unsigned options = parseOptions(features);
        // The contents of the lists set aside, in text order: the parser is spared them.
        std::vector<spoolmar::xml::RootLists::Place> cut;
        if (aside)
            for (const auto& place : aside->lists().places)
                if (place.found && place.end > place.begin)
                    cut.push_back(place);
        if (cut.empty()) {
            throwIfFailed(doc, doc.load_buffer_inplace_own(buffer.release(), got, options, pugi::encoding_utf8));
            return;
        }
        std::sort(cut.begin(), cut.end(), [](const auto& a, const auto& b) { return a.begin < b.begin; });
        size_t rest = got;
        for (const auto& c : cut)
            rest -= c.end - c.begin;
        // The parser gets the text around the lists; the lists stay where they
        // are, in bytes the set-aside keeps.
        ParserBuffer parsed = spoolmar::xml::parserBuffer(rest + 1);
        if (!parsed)
            throw std::bad_alloc();
        char* w = parsed.get();
        size_t from = 0;
        for (const auto& c : cut) {
            std::memcpy(w, buffer.get() + from, c.begin - from);
            w += c.begin - from;
            from = c.end;
        }
        std::memcpy(w, buffer.get() + from, got - from);
        aside->keep(std::move(buffer));
        throwIfFailed(doc, doc.load_buffer_inplace_own(parsed.release(), rest, options, pugi::encoding_utf8));
    } catch (...) {
        if (aside)
            aside->clear();
        doc.reset();
        throw;
    }
}

void XmlDocument::loadDecoded(std::string bytes, spoolmar::xml::SetAside* aside)
{
    // Parsed whole; the lists are then moved out, so that the tree is the same
    // as when they are set aside from the bytes.
    loadText(std::move(bytes));
    if (aside)
        aside->moveFromTree(doc.document_element());
}

void XmlDocument::loadText(std::string bytes)
{
    spoolmar::xml::TextFeatures features;
    const std::string text = spoolmar::xml::preparedXml(std::move(bytes), features);
    throwIfFailed(doc, doc.load_buffer(text.data(), text.size(), parseOptions(features), pugi::encoding_utf8));
}

spoolmar::SaveResult XmlDocument::save(const std::vector<std::string>& inputs) const
{
    return spoolmar::saveFile(fileName, toString(), inputs);
}

std::string XmlDocument::toString() const
{
    std::string out;
    StringWriter writer(out);
    doc.save(writer, "\t", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return out;
}

namespace {

bool readableRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

} // namespace

spoolmar::ReadResult XmlDocument::load()
{
    return loadWith(nullptr);
}

spoolmar::ReadResult XmlDocument::load(spoolmar::xml::SetAside& aside)
{
    return loadWith(&aside);
}

spoolmar::ReadResult XmlDocument::loadWith(spoolmar::xml::SetAside* aside)
{
    try {
        loadOrThrow(aside);
        return {};
    } catch (const FileFormatError& e) {
        // Either the file could not be had, or its bytes are not a document.
        spoolmar::ReadResult unread = spoolmar::whyUnread(fileName);
        if (unread.fault == spoolmar::ReadFault::Unreadable && readableRegularFile(fileName))
            return spoolmar::ReadResult::failed(spoolmar::ReadFault::NotWellFormed, fileName, e.what());
        return unread;
    } catch (const std::exception& e) {
        doc.reset();
        if (aside)
            aside->clear();
        return spoolmar::ReadResult::failed(spoolmar::ReadFault::Unreadable, fileName, e.what());
    }
}
