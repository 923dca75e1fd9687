#pragma once
#include <array>
#include <string>

#include "core/records/Poco.h"
#include "core/records/TramoTipo.h"

// Settings shared by every user of the shipment editor (Spoolmar.ini beside Paths.ini):
// the template wells and section types and the template-wells lock.
class Configuracao {
public:
    Configuracao();

    std::string user;
    std::string pasta;  // folder of the settings file, with its trailing separator
    std::array<Poco, 10> pocos;
    std::array<TramoTipo, 10> tipos;

    std::string fileName() const;  // pasta + "Spoolmar.ini"
    // Reads the file; warns "Settings file not found! Starting with default values." and
    // creates it when its WELLS section is missing.
    void Load();
    // Rewrites the file, keeping sections and keys it does not know. False when it failed.
    bool Save() const;
};
