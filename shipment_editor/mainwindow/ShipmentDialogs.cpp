/*
 * Builds the four long-lived dialogs once, all parented to the given widget, and lends them to
 * shipment windows. attach() fills the window's SectionEditing hooks with lambdas that run a
 * dialog against that window's document and give back what was confirmed, or nothing. The wells
 * commands hand the wells dialog to the free wells-editing functions, and retranslate() passes a
 * language change on to all four dialogs.
 */
#include "shipment_editor/mainwindow/ShipmentDialogs.h"

#include <QWidget>

#include "core/containers/Container.h"
#include "shipment_editor/dialogs/TfrmContainer.h"
#include "shipment_editor/dialogs/TfrmTramo.h"
#include "shipment_editor/dialogs/TfrmWell.h"
#include "shipment_editor/dialogs/TfrmWhereFits.h"
#include "shipment_editor/dialogs/WellEditing.h"
#include "shipment_editor/document/ShipmentDocument.h"
#include "shipment_editor/shipment/SectionEditing.h"
#include "shipment_editor/shipment/TfrmCarregamento.h"

namespace spoolmar {

ShipmentDialogs::ShipmentDialogs(QWidget* parent, const BDEstruturas& db)
    : QObject(parent), db_(db), frmTramo_(new dialogs::TfrmTramo(parent)),
      frmContainer_(new dialogs::TfrmContainer(parent)), frmWhereFits_(new dialogs::TfrmWhereFits(parent)),
      frmWell_(new dialogs::TfrmWell(parent))
{
}

void ShipmentDialogs::attach(TfrmCarregamento& window)
{
    ShipmentDocument& doc = window.document();
    SectionEditing& e = window.editing();
    // Each lambda holds the document by reference and this object by pointer, so both must outlive
    // the window's editing hooks. An existing section is edited; with none, a new one is made in
    // the given container.
    e.runSectionDialog = [this, &doc](const Tramo* existing, int container) -> std::optional<SectionRecord> {
        const std::optional<Tramo> t = existing ? frmTramo_->editaTramo(*existing, doc.shipment(), db_)
                                                : frmTramo_->novoTramo(doc.shipment(), db_, container);
        if (!t)
            return std::nullopt;
        return SectionRecord::of(*t);
    };
    e.runContainerDialog = [this, &doc](int container) -> std::optional<ContainerSettings> {
        // An index with no container behind it gives nothing, and no dialog opens.
        const Container* c = doc.shipment().navio.containerAt(container);
        if (!c)
            return std::nullopt;
        return frmContainer_->configura(*c);
    };
    e.runFitDialog = [this, &doc](SectionId id) -> std::optional<int> {
        // An id the document no longer finds gives nothing, and no dialog opens.
        const Tramo* t = doc.section(id);
        if (!t)
            return std::nullopt;
        return frmWhereFits_->choose(doc.shipment(), *t);
    };
}

void ShipmentDialogs::editShipmentWells(TfrmCarregamento* window)
{
    if (!window)
        return;
    ShipmentDocument& doc = window->document();
    // The wells are set only when the dialog gives a list back; otherwise the document is left as
    // it was.
    if (const auto wells = dialogs::editShipmentWells(*frmWell_, &doc.shipment()))
        doc.setWells(*wells);
}

void ShipmentDialogs::editTemplateWells(Configuracao& settings, const Usuario& user)
{
    dialogs::editTemplateWells(*frmWell_, settings, user);
}

void ShipmentDialogs::retranslate()
{
    frmTramo_->retranslate();
    frmContainer_->retranslate();
    frmWhereFits_->retranslate();
    frmWell_->retranslate();
}

} // namespace spoolmar
