#pragma once

class BDEstruturas;
class Controlador;
class QWidget;
class TfrmCarregamento;
class XmlDocument;

namespace spoolmar {

// Reads the structures database again; a failure is told once and keeps the old one.
void reloadStructures(Controlador& ctl, XmlDocument& doc);

// File > Update Structures: the settings and the structures database read again, the
// template's section types over the active shipment's own (one undoable step), and a
// word when the shipment's structures now differ from the database. active may be null.
void runUpdateStructures(Controlador& ctl, XmlDocument& doc, TfrmCarregamento* active);

// File > Take Structures from Database...: the database's figures for the shipment's
// structures that differ from its own copies, after a confirmation that lists every
// change; one undoable step.
void runTakeStructures(QWidget* parent, TfrmCarregamento& shipment, const BDEstruturas& db);

} // namespace spoolmar
