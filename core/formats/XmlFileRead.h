#pragma once
#include <functional>

#include "core/formats/XmlDocument.h"
#include "core/io/ReadResult.h"

namespace spoolmar {

// Loads doc.fileName into doc; the fault says whether the file is missing, not a file,
// unreadable or not well-formed. The document is empty after a failure.
ReadResult loadXmlFile(XmlDocument& doc);
// The same, with the lists the set-aside names read apart from the tree.
ReadResult loadXmlFile(XmlDocument& doc, xml::SetAside& aside);

// Runs a parser over a loaded document whose root element must be root: WrongKind when it
// is not, BadContent when the parser throws (its message is the detail). The parser's own
// exceptions stop here.
ReadResult parseXmlDocument(const XmlDocument& doc, const char* root, const std::function<ReadResult()>& parse);

}  // namespace spoolmar
