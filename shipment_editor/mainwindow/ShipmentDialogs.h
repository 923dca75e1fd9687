#pragma once
#include <QObject>

class BDEstruturas;
class Configuracao;
class QWidget;
class TfrmCarregamento;
struct Usuario;

namespace spoolmar {

namespace dialogs {
class TfrmContainer;
class TfrmTramo;
class TfrmWell;
class TfrmWhereFits;
}

// The dialogs that live for the whole run and open over shipment windows: the
// section, container settings, "Where does it fit?" and wells dialogs. A shipment
// window gets them through attach(); what they confirm becomes one undoable step
// of the window's document.
class ShipmentDialogs : public QObject {
    Q_OBJECT
public:
    // db: the structures database the section dialog offers.
    ShipmentDialogs(QWidget* parent, const BDEstruturas& db);

    void attach(TfrmCarregamento& window);
    // Edit Wells and Current Shipment: the shipment's wells, one undoable step on Ok.
    void editShipmentWells(TfrmCarregamento* window);
    // Default: the template wells under the settings file's lock.
    void editTemplateWells(Configuracao& settings, const Usuario& user);
    void retranslate();

    dialogs::TfrmTramo* sectionDialog() const { return frmTramo_; }
    dialogs::TfrmContainer* containerDialog() const { return frmContainer_; }
    dialogs::TfrmWhereFits* fitDialog() const { return frmWhereFits_; }
    dialogs::TfrmWell* wellsDialog() const { return frmWell_; }

private:
    const BDEstruturas& db_;
    dialogs::TfrmTramo* frmTramo_;
    dialogs::TfrmContainer* frmContainer_;
    dialogs::TfrmWhereFits* frmWhereFits_;
    dialogs::TfrmWell* frmWell_;
};

} // namespace spoolmar
