#pragma once
#include <string>

#include "core/settings/ConfigPaths.h"
#include "core/shipment/BDEstruturas.h"
#include "shipment_editor/settings/Configuracao.h"

// The state the whole shipment editor shares for one run: the folder settings, the
// application settings and the structures database.
class Controlador {
public:
    ConfigPaths paths;
    Configuracao config;
    BDEstruturas estruturas;

    // Start-up: finds Paths.ini (beside programPath, else in the per-user folder; an
    // empty programPath means the running binary), reads it, loads the application
    // settings from the same folder and empties the database, which the main window
    // reads later. Tests pass a program path inside a temporary folder. What the settings
    // readers had to say comes back, in order, for the program to show.
    spoolmar::SettingsNotices iniciar(const std::string& programPath = {});
};
