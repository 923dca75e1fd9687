/*
 * Builds the message for a file that could not be read. readFaultId picks the headline by role
 * (and, for structures, also by fault), and causeId picks the second line by fault; both return
 * untranslated ids. readFaultText translates them and puts the file's path between them.
 * reportReadFault passes the id, the text and the icon to the reporter.
 */
#include "desktop/ReadFaultText.h"

#include <QDir>

#include "core/support/Translation.h"
#include "qtadapter/QtTranslation.h"
#include "qtadapter/ReportText.h"

namespace spoolmar {

namespace {

// Why, in the user's words; %1 is the reader's technical detail. Empty when the first
// line says it already.
const char* causeId(FileRole role, ReadFault fault)
{
    switch (fault) {
    case ReadFault::None:
        break;
    case ReadFault::NotFound:
        // A missing structures file has its own headline, so no cause line repeats it.
        return role == FileRole::Structures ? nullptr : N_("The file does not exist.");
    case ReadFault::NotAFile:
        return N_("It is a folder, pipe, socket or device, not a file.");
    case ReadFault::Unreadable:
        return N_("The file cannot be read: %1.");
    case ReadFault::NotWellFormed:
        return N_("The file is not well-formed XML: %1.");
    case ReadFault::WrongKind:
        return N_("The file holds another kind of document: %1.");
    case ReadFault::BadContent:
        return role == FileRole::Shape ? N_("The outline cannot be read: %1.")
                                       : N_("A value in the file is missing or cannot be read: %1.");
    case ReadFault::MissingReference:
        return N_("The file is incomplete: %1.");
    }
    // None, and any value outside the enum, add no cause line.
    return nullptr;
}

}  // namespace

const char* readFaultId(FileRole role, ReadFault fault)
{
    switch (role) {
    case FileRole::Ship:
        return N_("Corrupted or invalid ship file!");
    case FileRole::Shipment:
        return N_("Corrupted or invalid Shipment File!");
    case FileRole::Structures:
        return fault == ReadFault::NotFound ? N_("Structures file not found!")
                                            : N_("Corrupted or invalid structures file!");
    case FileRole::Shape:
        return N_("Invalid Ship Shape File!");
    case FileRole::PackingList:
        return N_("Could not read the packing list!");
    }
    // Reached only for a value outside the enum.
    return N_("Corrupted or invalid ship file!");
}

MsgIcon readFaultIcon(FileRole role, ReadFault fault)
{
    return role == FileRole::Structures && fault == ReadFault::NotFound ? MsgIcon::Warning : MsgIcon::Error;
}

QString readFaultText(FileRole role, const ReadResult& result)
{
    QString text = qtr(readFaultId(role, result.fault));
    // Example: Structures and NotFound with the path /a/s.xml give "Structures file not found!",
    // then the path in native separators, and no cause line.
    if (!result.path.empty())
        text += QLatin1Char('\n') + QDir::toNativeSeparators(QString::fromStdString(result.path));
    if (const char* cause = causeId(role, result.fault)) {
        QString why = qtr(cause);
        // The detail is filled in only when the translated cause has a %1. A cause without one, or
        // a translation that dropped it, appears without the detail.
        if (why.contains(QLatin1String("%1")))
            why = why.arg(QString::fromStdString(result.detail));
        text += QLatin1Char('\n') + why;
    }
    return text;
}

void reportReadFault(FileRole role, const ReadResult& result)
{
    reportText(readFaultId(role, result.fault), readFaultText(role, result), readFaultIcon(role, result.fault));
}

}  // namespace spoolmar
