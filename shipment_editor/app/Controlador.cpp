#include "shipment_editor/app/Controlador.h"

namespace {
Controlador* current = nullptr;
}

void Controlador::iniciar(const std::string& programPath)
{
    paths.localizar(programPath);
    paths.ler();
    config.pasta = paths.pasta();
    config.Load();
    estruturas.clear();
}

Controlador* Controlador::instance() { return current; }
void Controlador::setInstance(Controlador* c) { current = c; }
