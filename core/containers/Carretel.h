#pragma once
#include <memory>
#include <vector>

#include "core/containers/CarretelTipo.h"
#include "core/containers/Container.h"

// A reel: pipe wound layer by layer between two flanges.
class Carretel : public Container {
public:
    Carretel();
    std::unique_ptr<Container> clone() const override { return std::make_unique<Carretel>(*this); }

    double altSup = 0;
    double leftRed = 0;
    double rightRed = 0;
    std::shared_ptr<CarretelTipo> carr;
    std::vector<std::shared_ptr<CarretelTipo>> perm;
    // Ids read from a file's carr or perm that name no reel type of the ship.
    struct UnknownId {
        const char* field;
        int32_t id;
    };
    std::vector<UnknownId> unknownTypeIds;

    void setCarretelTipo(const std::shared_ptr<CarretelTipo>& type);
    CarretelTipo* permAt(int i) const;
};
