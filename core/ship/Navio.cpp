#include "core/ship/Navio.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "core/containers/Carretel.h"
#include "core/support/Text.h"

void Navio::reset()
{
    nome.clear();
    lock.clear();
    comp = 1;
    largura = 1;
    containers.clear();
    carretelTipos.clear();
    grupos.clear();
    shape.clear();
}

Container* Navio::findContainer(const std::string& name) const
{
    return findContainerShared(name).get();
}

std::shared_ptr<Container> Navio::findContainerShared(const std::string& name) const
{
    for (const auto& c : containers)
        if (c && sameText(c->nome, name))
            return c;
    return nullptr;
}

Container* Navio::containerAt(int i) const
{
    if (i < 0 || i >= numContainers())
        return nullptr;
    return containers[static_cast<size_t>(i)].get();
}

int Navio::numContainers() const { return static_cast<int>(containers.size()); }

std::shared_ptr<CarretelTipo> Navio::findCarretelTipo(int32_t id) const
{
    for (const auto& t : carretelTipos)
        if (t && t->id == id)
            return t;
    return nullptr;
}

std::shared_ptr<CarretelTipo> Navio::findCarretelTipoByName(const std::string& name) const
{
    for (const auto& t : carretelTipos)
        if (t && sameText(t->nome, name))
            return t;
    return nullptr;
}

CarretelTipo* Navio::carretelTipoAt(int i) const
{
    if (i < 0 || i >= numCarretelTipos())
        return nullptr;
    return carretelTipos[static_cast<size_t>(i)].get();
}

int Navio::numCarretelTipos() const { return static_cast<int>(carretelTipos.size()); }

ContainerGroup* Navio::findGroup(const std::string& name)
{
    for (auto& g : grupos)
        if (sameText(g.nome, name))
            return &g;
    return nullptr;
}

const ContainerGroup* Navio::findGroup(const std::string& name) const
{
    for (const auto& g : grupos)
        if (sameText(g.nome, name))
            return &g;
    return nullptr;
}

ContainerGroup* Navio::grupoAt(int i)
{
    if (i < 0 || i >= numGrupos())
        return nullptr;
    return &grupos[static_cast<size_t>(i)];
}

int Navio::numGrupos() const { return static_cast<int>(grupos.size()); }

bool Navio::addContainer(std::shared_ptr<Container> c)
{
    if (!c || findContainer(c->nome))
        return false;
    containers.push_back(std::move(c));
    return true;
}

void Navio::removeContainer(const Container* c)
{
    if (!c)
        return;
    for (auto& g : grupos)
        std::erase_if(g.membros, [c](const std::shared_ptr<Container>& m) { return m.get() == c; });
    std::erase_if(containers, [c](const std::shared_ptr<Container>& m) { return m.get() == c; });
}

bool Navio::addCarretelTipo(std::shared_ptr<CarretelTipo> t)
{
    if (!t || findCarretelTipoByName(t->nome))
        return false;
    if (t->id == -1) {
        int32_t id = 0;
        while (findCarretelTipo(id))
            ++id;
        t->id = id;
    }
    carretelTipos.push_back(std::move(t));
    return true;
}

void Navio::removeCarretelTipo(const CarretelTipo* t)
{
    if (!t)
        return;
    auto same = [t](const std::shared_ptr<CarretelTipo>& p) { return p.get() == t; };
    for (auto& c : containers)
        if (auto* reel = dynamic_cast<Carretel*>(c.get()))
            std::erase_if(reel->perm, same);
    std::erase_if(carretelTipos, same);
}

void Navio::addGroup(const ContainerGroup* g)
{
    if (!g || findGroup(g->nome))
        return;
    grupos.push_back(*g);
}

void Navio::removeGroup(const std::string& name)
{
    std::erase_if(grupos, [&name](const ContainerGroup& g) { return sameText(g.nome, name); });
}
