/*
 * Reads one XML file and hands it, typed by its root element, to the caller's action for ship,
 * shipment or structures. The file is parsed once with shipment section lists set aside, and then
 * read into the model object of its kind. A parse failure is reported by the path's extension,
 * since no root is known yet. A read failure is reported by the root's kind. The action's return
 * value is the exit code.
 */
#include "tools/cli/FileInput.h"

#include "core/formats/ShipFile.h"
#include "core/formats/ShipmentFile.h"
#include "core/formats/StructuresFile.h"
#include "core/formats/XmlFileRead.h"
#include "core/shipment/BDEstruturas.h"
#include "tools/cli/FileKind.h"
#include "tools/cli/StandardStreams.h"
#include "tools/cli/CliSupport.h"

int withFile(const std::string& path, const FileActions& actions)
{
    // If readableInput gives no name, the command ends with kExitRefused here.
    const auto readable = readableInput(path);
    if (!readable)
        return kExitRefused;
    XmlDocument doc;
    doc.fileName = *readable;
    // Loaded as a shipment is, whatever it turns out to be: other kinds of file
    // have no lists of sections to set aside.
    spoolmar::xml::SetAside sections = shipmentSectionLists();
    // The file is loaded from the name readableInput returned, not from path itself.
    if (const spoolmar::ReadResult loaded = spoolmar::loadXmlFile(doc, sections); !loaded)
        return reportReadFault(kindOfExtension(path), loaded);

    // Kind comes from content, so a shipment saved under another extension is still read as a
    // shipment.
    const FileKind kind = kindOfRoot(doc);
    switch (kind) {
    case FileKind::Ship: {
        Navio n;
        if (const spoolmar::ReadResult read = readShipDocument(n, doc); !read)
            return reportReadFault(kind, read);
        return actions.ship(n);
    }
    case FileKind::Shipment: {
        Carregamento s;
        // The same sections set aside while loading are given to the shipment reader.
        if (const spoolmar::ReadResult read = readShipmentDocument(s, doc, sections); !read)
            return reportReadFault(kind, read);
        return actions.shipment(s);
    }
    case FileKind::Structures: {
        BDEstruturas db;
        if (const spoolmar::ReadResult read = readDatabaseDocument(db, doc); !read)
            return reportReadFault(kind, read);
        return actions.structures(db);
    }
    case FileKind::Unknown:
        break;
    }
    const pugi::xml_node root = doc.doc.document_element();
    // A document with no root element gives an empty name in the message.
    return reportBadFile(FileKind::Unknown, path, say(N_("unknown root element <%1>"), {root ? root.name() : ""}));
}
