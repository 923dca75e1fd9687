#include "core/formats/XmlFileRead.h"

#include <cstring>
#include <exception>

namespace spoolmar {

ReadResult loadXmlFile(XmlDocument& doc)
{
    // The document reads the file into memory it then owns and parses it there,
    // with no copy of the bytes, says why when it cannot, and is then empty.
    return doc.load();
}

ReadResult loadXmlFile(XmlDocument& doc, xml::SetAside& aside)
{
    return doc.load(aside);
}

ReadResult parseXmlDocument(const XmlDocument& doc, const char* root, const std::function<ReadResult()>& parse)
{
    const pugi::xml_node element = doc.doc.document_element();
    if (!element || std::strcmp(element.name(), root) != 0)
        return ReadResult::failed(ReadFault::WrongKind, doc.fileName,
                                  std::string("root element <") + element.name() + ">, not <" + root + ">");
    try {
        ReadResult r = parse();
        if (!r && r.path.empty())
            r.path = doc.fileName;
        return r;
    } catch (const std::exception& e) {
        return ReadResult::failed(ReadFault::BadContent, doc.fileName, e.what());
    }
}

}  // namespace spoolmar
