#pragma once
#include <QString>

#include <memory>

class Controlador;
class TfrmCarregamento;
class TfrmMain;
namespace spoolmar {
class RecoverySlot;
}

// The File menu's commands on shipment files: New (a shipment of a chosen ship),
// Open, Save, Save As, Save All and Close, and the files named at the start or handed
// over by a second start. The frame keeps the windows; this decides what goes in them.
class ShipmentFileCommands {
public:
    ShipmentFileCommands(TfrmMain& frame, Controlador& ctl);

    // File > New: a new shipment of the ship file the user chooses.
    void chooseNew();
    // A new shipment of the ship file at shipPath; false when it could not be read.
    bool newShipment(const QString& shipPath);
    // File > Open: the shipment file the user chooses.
    void chooseOpen();
    // Opens the shipment file at path; false when it was open already or could not be read.
    bool openShipment(const QString& path);
    // A shipment, or a new shipment for a ship file (.vdn).
    void openFileArgument(const QString& path);

    void save();
    void saveAs();
    // Saves every shipment, each brought to the front first.
    void saveAll();
    // Closes the active shipment (it may ask to save first).
    void close();
    // At the start: the shipments a run that ended unexpectedly left unsaved, offered to
    // restore, compare or discard.
    void offerRecovery();
    // Reads the window's file again in its place, its changes given up (the user chose it).
    bool reload(TfrmCarregamento* window);

private:
    // The name other editors see on a shipment's lock.
    QString holderName() const;
    // Gives a window made here what it needs from the frame's side.
    void prepare(TfrmCarregamento* window);
    bool restore(std::unique_ptr<spoolmar::RecoverySlot>& slot);
    QString chooseFile(const QString& title, const QString& filter, const QString& suffix,
                       const QString& startFolder);

    TfrmMain& frame_;
    Controlador& ctl_;
};
