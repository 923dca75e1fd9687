/*
 * Imports a packing list into an open shipment as one undoable group, and exports the shipment's
 * loading list. runImportPackingList reads the chosen file and passes its text to
 * importPackingList, which parses it against the shipment and the structure database. Rows whose
 * section number the shipment already has are counted instead of added. The wells, section types
 * and new sections then go through the document together, and the run shows the returned errors,
 * warnings and counts in message boxes. runExportPackingList writes the document's current figures
 * to a CSV file through saveFile.
 */
#include "shipment_editor/mainwindow/ImportPackingListFlow.h"

#include <array>
#include <deque>


#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "core/io/WholeFile.h"
#include "core/io/StagedFile.h"
#include "core/plan/PackingList.h"
#include "core/records/Tramo.h"
#include "core/shipment/Carregamento.h"
#include "core/support/Reporter.h"
#include "core/support/Text.h"
#include "core/support/Translation.h"
#include "qtadapter/QtTranslation.h"
#include "desktop/ReadFaultText.h"
#include "shipment_editor/document/SectionRecord.h"
#include "shipment_editor/document/ShipmentDocument.h"
#include "desktop/SaveFaultReport.h"

namespace spoolmar {
namespace {

// Errors shown at once; the rest are counted.
constexpr size_t kShownErrors = 15;

// True when a stowed or not-yet-stowed section has this number by sameText; null container
// pointers are skipped by the loop condition. It scans every section and is called once per row.
bool inShipment(const Carregamento& s, const std::string& num)
{
    for (const auto& c : s.navio.containers)
        for (int i = 0; c && i < c->numTramos(); ++i)
            if (sameText(c->tramoAt(i)->num, num))
                return true;
    for (const auto& t : s.naoEstivados)
        if (sameText(t->num, num))
            return true;
    return false;
}

} // namespace

// A heading, a blank line, then at most kShownErrors described errors; with 20 errors, 15 are
// listed and then "... and 5 more.".
QString packingErrorsMessage(const plan::PackingList& list)
{
    QString message = qtr("The packing list has errors; nothing was imported.") + QStringLiteral("\n");
    for (size_t i = 0; i < list.errors.size() && i < kShownErrors; ++i)
        message += QStringLiteral("\n") + QString::fromStdString(plan::describe(list.errors[i]));
    if (list.errors.size() > kShownErrors)
        message += QStringLiteral("\n") + qtr("... and %1 more.").arg(list.errors.size() - kShownErrors);
    return message;
}

// Descriptions joined by newlines with no leading one; empty when there are none, so no warning
// box is shown.
QString packingWarningsMessage(const plan::PackingList& list)
{
    QString message;
    for (const plan::PackingError& w : list.warnings)
        message += (message.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromStdString(plan::describe(w));
    return message;
}

PackingImport importPackingList(ShipmentDocument& doc, const BDEstruturas& db, const std::string& text)
{
    PackingImport result;
    Carregamento& shipment = doc.shipment();
    // Wells and types the list names that the shipment lacks take its free entries.
    const plan::PackingContext context{&shipment, &db};
    // Any read error returns before the shipment is touched, with only the errors text set.
    const plan::PackingList list = plan::readPackingList(text, context);
    if (!list.errors.empty()) {
        result.errors = packingErrorsMessage(list);
        return result;
    }
    result.warnings = packingWarningsMessage(list);
    // The new names are put in place only to resolve the rows, then put through
    // the document with the sections, so that undo takes them back too.
    const std::array<Poco, 10> wellsBefore = shipment.pocos;
    const std::array<TramoTipo, 10> typesBefore = shipment.tipos;
    // takeNewNames writes straight into the shipment's arrays, outside the undo history; the after
    // copies let the document apply them again as steps once the arrays are restored below.
    plan::takeNewNames(list.rows, shipment);
    const std::array<Poco, 10> wellsAfter = shipment.pocos;
    const std::array<TramoTipo, 10> typesAfter = shipment.tipos;

    // A deque keeps references to earlier elements valid while more are pushed, so
    // structures.back() stays a stable object for each section built from it.
    std::deque<Estrutura> structures;
    std::vector<SectionRecord> records;
    for (const plan::PackingRow& row : list.rows) {
        const Estrutura* est = plan::findRowStructure(row, context);
        if (!est)
            continue;  // the read found it, so not reached
        if (inShipment(shipment, row.section)) {
            ++result.present;
            continue;
        }
        structures.push_back(*est);
        records.push_back(SectionRecord::of(*plan::makeSectionApart(row, shipment, structures.back())));
    }
    // Restored before any document step, so the commands start from the state before the import.
    shipment.pocos = wellsBefore;
    shipment.tipos = typesBefore;
    // With every row already present, nothing is pushed and the names the list brought are dropped
    // as well.
    if (records.empty())
        return result;

    const char* step = N_("Import Packing List");
    // One group, so a single undo takes back wells, types and sections together. setWells is
    // called only on a difference because it makes a step even for equal values.
    doc.groupSteps(step, [&] {
        if (wellsAfter != wellsBefore)
            doc.setWells(wellsAfter);
        doc.setSectionTypes(typesAfter);  // no step when they are the same
        doc.importSections(records, step);
    });
    result.imported = static_cast<int>(records.size());
    return result;
}

void runImportPackingList(QWidget* parent, ShipmentDocument& doc, const BDEstruturas& db, const QString& startFolder)
{
    const QString title = QString::fromStdString(appTitle());
    const QString path = QFileDialog::getOpenFileName(parent, qtr("Import Packing List"), startFolder,
                                                      qtr("Packing lists (*.csv);;All files (*)"));
    if (path.isEmpty())
        return;
    std::string text;
    // The read is capped at kMaxPackingListBytes; a failed read is reported and nothing is
    // imported.
    if (const ReadResult read = readWholeFile(path.toStdString(), text, plan::kMaxPackingListBytes); !read) {
        reportReadFault(FileRole::PackingList, read);
        return;
    }
    const PackingImport result = importPackingList(doc, db, text);
    // Warnings exist only when the list had no errors. The error box takes the place of the count
    // of sections skipped.
    if (!result.warnings.isEmpty())
        QMessageBox::warning(parent, title, result.warnings);
    if (!result.errors.isEmpty())
        QMessageBox::critical(parent, title, result.errors);
    else if (result.present > 0)
        QMessageBox::information(parent, title,
                                 qtr("%1 sections of the packing list are in the shipment already and were "
                                     "not imported.")
                                     .arg(result.present));
}

void runExportPackingList(QWidget* parent, ShipmentDocument& doc, const QString& startFolder, const QString& docPath)
{
    QString path = QFileDialog::getSaveFileName(parent, qtr("Export Packing List"), startFolder,
                                                qtr("Packing lists (*.csv);;All files (*)"));
    if (path.isEmpty())
        return;
    // A name without a suffix gets .csv.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    // The document keeps every container's figures current: the list's weights and
    // bend flags are the ones the pages show.
    const std::string text = plan::writeLoadingList(doc.shipment(), doc.figures(), ',');
    // The shipment's own file, when it has one, is named to saveFile as the input of the written
    // list.
    std::vector<std::string> inputs;
    if (!docPath.isEmpty())
        inputs.push_back(docPath.toStdString());
    if (const SaveResult saved = saveFile(path.toStdString(), text, inputs); !saved)
        reportSaveFault(saved);
}

} // namespace spoolmar
