#pragma once
#include <functional>

#include "core/files/ReadResult.h"
#include "core/files/XmlDocument.h"

namespace spoolmar {

// Why a file could not be read, asked of the file system: NotFound, NotAFile or Unreadable
// (the last also when nothing can be seen wrong with it).
ReadResult whyUnread(const std::string& path);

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
