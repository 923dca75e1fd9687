#pragma once
#include <memory>

#include <QString>

#include "core/io/ReadResult.h"

class QWidget;
class TfrmCarregamento;

// A shipment window made from a file: the window, or why the file did not read (nothing
// is then shown; the caller tells the user).
struct OpenedShipmentWindow {
    std::unique_ptr<TfrmCarregamento> window;
    spoolmar::ReadResult read;
};

// Reads the shipment file at path and, when it reads, makes its window.
OpenedShipmentWindow openShipmentWindow(const QString& path, QWidget* parent = nullptr);
