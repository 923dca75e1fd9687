/*
 * Starts a run: locates and reads the folder settings, loads application settings from that
 * folder, and gathers every notice in order.
 */
#include "shipment_editor/app/Controlador.h"

#include <utility>

spoolmar::SettingsNotices Controlador::iniciar(const std::string& programPath)
{
    paths.localizar(programPath);
    spoolmar::SettingsNotices notices = paths.ler();
    config.pasta = paths.pasta();
    for (spoolmar::SettingsNotice& n : config.Load())
        notices.push_back(std::move(n));
    estruturas.clear();
    return notices;
}
