#pragma once
#include <QString>

#include "core/io/ReadResult.h"
#include "core/support/Reporter.h"

namespace spoolmar {

// What the file that could not be read was meant to be: it picks the message's first line.
enum class FileRole { Ship, Shipment, Structures, Shape, PackingList };

// The message id of the first line ("Corrupted or invalid ship file!", ...).
const char* readFaultId(FileRole role, ReadFault fault);
// The message's icon: a missing structures file is a warning, the rest errors.
MsgIcon readFaultIcon(FileRole role, ReadFault fault);
// The whole message, translated: the first line, the file, and why it could not be read.
QString readFaultText(FileRole role, const ReadResult& result);
// Tells the user once, through the program's reporter (which also logs it).
void reportReadFault(FileRole role, const ReadResult& result);

}  // namespace spoolmar
