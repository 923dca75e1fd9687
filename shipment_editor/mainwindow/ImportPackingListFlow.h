#pragma once
#include <string>

#include <QString>

class BDEstruturas;
class QWidget;

namespace spoolmar {

class ShipmentDocument;
namespace plan {
struct PackingList;
}

// The packing list's errors as one message: the first ones by line and column,
// the rest counted.
QString packingErrorsMessage(const plan::PackingList& list);
// What was read but left out (unknown columns), said once; empty when nothing.
QString packingWarningsMessage(const plan::PackingList& list);

struct PackingImport {
    QString errors;    // empty when the list was read
    QString warnings;  // what was left out of a list that was read
    int imported = 0;  // sections added to the not-yet-stowed list
    int present = 0;   // sections left out: the shipment holds one of that number
};

// Adds the packing list's sections to the document's not-yet-stowed list as one
// undoable step; nothing when the list has errors.
PackingImport importPackingList(ShipmentDocument& doc, const BDEstruturas& db, const std::string& text);

// File > Import Packing List...: the list chosen by the user, with a message for
// what went wrong or was left out.
// The file dialog starts in startFolder.
void runImportPackingList(QWidget* parent, ShipmentDocument& doc, const BDEstruturas& db,
                          const QString& startFolder = QString());

// File > Export Packing List...: the shipment's loading list as a packing list
// (CSV, each section's laying order with it), to a file the user chooses; the
// shipment file is never the target. docPath: the shipment's own file, if any.
void runExportPackingList(QWidget* parent, ShipmentDocument& doc, const QString& startFolder = QString(),
                          const QString& docPath = QString());

} // namespace spoolmar
