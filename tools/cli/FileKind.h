#pragma once
#include <string>

#include "core/formats/XmlDocument.h"
#include "core/io/ReadResult.h"

// Which of the three XML files a path holds, told by its root element.
enum class FileKind { Ship, Shipment, Structures, Unknown };

FileKind kindOfRoot(const XmlDocument& doc);
// For a file that cannot be parsed at all: a guess from its extension, so the
// user still gets the message of the file they meant.
FileKind kindOfExtension(const std::string& path);
// The message id of a corrupted file of that kind; nullptr for Unknown.
const char* corruptedMessage(FileKind kind);
// Reports a file that cannot be read: the message of its kind, then the detail
// on a second line of standard error. Returns the exit code 1.
int reportBadFile(FileKind kind, const std::string& path, const std::string& detail);
// The message id of a file of that kind that did not read for that reason: a missing
// structures file is "Structures file not found!", the rest as corruptedMessage.
const char* readFaultMessage(FileKind kind, spoolmar::ReadFault fault);
// Reports a reader's failure as reportBadFile does, with the reader's detail.
int reportReadFault(FileKind kind, const spoolmar::ReadResult& result);
