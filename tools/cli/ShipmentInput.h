#pragma once
#include <string>

#include "core/shipment/Carregamento.h"

// Reads a shipment file for a command; on failure reports it on standard error
// ("Corrupted or invalid Shipment File!" and the detail) and returns false.
bool loadShipmentForCommand(const std::string& path, Carregamento& shipment);
