/*
 * Tells which kind of file a document or path is and reports bad files. reportBadFile and
 * reportReadFault first report the message for the kind. fail then takes what the CLI reporter
 * holds, so that message and the path with its detail go out as one error line. They return
 * kExitRefused.
 */
#include "tools/cli/FileKind.h"

#include <cstdio>
#include <filesystem>

#include "core/support/Reporter.h"
#include "core/support/Text.h"
#include "core/support/Translation.h"
#include "tools/cli/CliSupport.h"
#include "tools/cli/StandardStreams.h"

FileKind kindOfRoot(const XmlDocument& doc)
{
    const pugi::xml_node root = doc.doc.document_element();
    // A document with no root element is Unknown.
    const std::string name = root ? root.name() : "";
    if (name == "SpoolmarShip")
        return FileKind::Ship;
    if (name == "Carregamento")
        return FileKind::Shipment;
    if (name == "Haulmark_Structures")
        return FileKind::Structures;
    return FileKind::Unknown;
}

FileKind kindOfExtension(const std::string& path)
{
    // The extension goes through foldCase before it is compared, and only the three listed
    // extensions give a known kind.
    const std::string ext = foldCase(std::filesystem::path(path).extension().string());
    if (ext == ".vdn")
        return FileKind::Ship;
    if (ext == ".vdf")
        return FileKind::Shipment;
    if (ext == ".xml")
        return FileKind::Structures;
    return FileKind::Unknown;
}

const char* corruptedMessage(FileKind kind)
{
    switch (kind) {
    case FileKind::Ship:
        return N_("Corrupted or invalid ship file!");
    case FileKind::Shipment:
        return N_("Corrupted or invalid Shipment File!");
    case FileKind::Structures:
        return N_("Corrupted or invalid structures file!");
    case FileKind::Unknown:
        break;
    }
    // Unknown has no message of its own; callers then report the generic "not a ship, shipment or
    // structures file".
    return nullptr;
}

int reportBadFile(FileKind kind, const std::string& path, const std::string& detail)
{
    if (const char* msgid = corruptedMessage(kind))
        reportMessage(msgid, MsgIcon::Error);
    else
        reportMessage(N_("Not a ship, shipment or structures file!"), MsgIcon::Error);
    return fail(kExitRefused, shownName(path) + ": " + detail);
}

const char* readFaultMessage(FileKind kind, spoolmar::ReadFault fault)
{
    // Only a missing structures file gets its own message; a missing ship or shipment file still
    // gets the corrupted-file message of its kind.
    if (kind == FileKind::Structures && fault == spoolmar::ReadFault::NotFound)
        return N_("Structures file not found!");
    return corruptedMessage(kind);
}

int reportReadFault(FileKind kind, const spoolmar::ReadResult& result)
{
    if (const char* msgid = readFaultMessage(kind, result.fault))
        reportMessage(msgid, MsgIcon::Error);
    else
        reportMessage(N_("Not a ship, shipment or structures file!"), MsgIcon::Error);
    // The path shown is the one in the read result, not the path the user typed.
    return fail(kExitRefused, shownName(result.path) + ": " + result.detail);
}
