#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/containers/CarretelTipo.h"
#include "core/containers/Container.h"
#include "core/containers/ContainerGroup.h"
#include "core/ship/Coord.h"

// The ship. Copies share the containers and reel types they refer to; those
// live as long as any copy (or anyone else) holds them.
class Navio {
public:
    std::string nome;
    std::string lock;
    int32_t comp = 1;
    int32_t largura = 1;
    std::vector<std::shared_ptr<Container>> containers;
    std::vector<std::shared_ptr<CarretelTipo>> carretelTipos;
    std::vector<ContainerGroup> grupos;
    std::vector<Coord> shape;

    // Back to a new ship's defaults; empties the lists without touching what they referred to.
    void reset();

    Container* findContainer(const std::string& name) const;
    std::shared_ptr<Container> findContainerShared(const std::string& name) const;
    Container* containerAt(int i) const;
    int numContainers() const;
    std::shared_ptr<CarretelTipo> findCarretelTipo(int32_t id) const;
    std::shared_ptr<CarretelTipo> findCarretelTipoByName(const std::string& name) const;
    CarretelTipo* carretelTipoAt(int i) const;
    int numCarretelTipos() const;
    ContainerGroup* findGroup(const std::string& name);
    const ContainerGroup* findGroup(const std::string& name) const;
    ContainerGroup* grupoAt(int i);
    int numGrupos() const;

    bool addContainer(std::shared_ptr<Container> c);
    void removeContainer(const Container* c);
    bool addCarretelTipo(std::shared_ptr<CarretelTipo> t);
    void removeCarretelTipo(const CarretelTipo* t);
    void addGroup(const ContainerGroup* g);
    void removeGroup(const std::string& name);
};
