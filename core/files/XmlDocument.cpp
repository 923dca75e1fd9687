#include "core/files/XmlDocument.h"

#include "core/files/AtomicFile.h"
#include "core/files/RegularFile.h"
#include "core/files/XmlCheck.h"

#include <cstring>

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

void XmlDocument::load()
{
    std::string bytes;
    if (!readRegularFile(fileName, bytes)) {
        doc.reset();
        throw FileFormatError("cannot read '" + fileName + "'");
    }
    try {
        loadText(std::move(bytes));
    } catch (...) {
        doc.reset();
        throw;
    }
}

void XmlDocument::loadText(std::string bytes)
{
    spoolmar::xml::TextFeatures features;
    const std::string text = spoolmar::xml::preparedXml(std::move(bytes), features);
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
    pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!res) {
        doc.reset();
        throw FileFormatError(std::string(res.description()) + " (offset " + std::to_string(res.offset) + ")");
    }
}

spoolmar::SaveResult XmlDocument::save() const
{
    return spoolmar::saveFile(fileName, toString());
}

std::string XmlDocument::toString() const
{
    std::string out;
    StringWriter writer(out);
    doc.save(writer, "\t", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return out;
}
