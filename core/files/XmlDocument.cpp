#include "core/files/XmlDocument.h"

#include "core/files/AtomicFile.h"

namespace {

class StringWriter : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : out_(out) {}
    void write(const void* data, size_t size) override
    {
        out_.append(static_cast<const char*>(data), size);
    }

private:
    std::string& out_;
};

} // namespace

void XmlDocument::load()
{
    pugi::xml_parse_result res = doc.load_file(fileName.c_str(), pugi::parse_default, pugi::encoding_auto);
    if (!res) {
        doc.reset();
        std::string what = res.description();
        if (res.status != pugi::status_file_not_found && res.status != pugi::status_io_error)
            what += " (offset " + std::to_string(res.offset) + ")";
        throw FileFormatError(what);
    }
}

bool XmlDocument::save() const
{
    return atomicWriteFile(fileName, toString());
}

std::string XmlDocument::toString() const
{
    std::string out;
    StringWriter writer(out);
    doc.save(writer, "\t", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    return out;
}
