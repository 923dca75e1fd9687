#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/containers/CarretelTipo.h"
#include "core/containers/Container.h"
#include "core/containers/ContainerGroup.h"
#include "core/ship/Coord.h"

// The ship. It owns its containers (with the sections stowed in them), its reel
// types and its groups. A copy is a deep one: its own containers, types and groups,
// with each reel's types and each group's members pointing at the copy's own
// objects, so that changing one never changes the other. A move hands the objects over.
class Navio {
public:
    Navio() = default;
    Navio(const Navio& other);
    Navio& operator=(const Navio& other);
    Navio(Navio&&) noexcept = default;
    Navio& operator=(Navio&&) noexcept = default;
    ~Navio() = default;

    std::string nome;
    std::string lock;
    int32_t comp = 1;
    int32_t largura = 1;
    std::vector<std::shared_ptr<Container>> containers;
    std::vector<std::shared_ptr<CarretelTipo>> carretelTipos;
    std::vector<ContainerGroup> grupos;
    std::vector<Coord> shape;

    // Back to a new ship's defaults; its containers, reel types and groups go with the lists.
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
    // Adds a copy of the group; its members must be this ship's containers.
    void addGroup(const ContainerGroup* g);
    void removeGroup(const std::string& name);
};
