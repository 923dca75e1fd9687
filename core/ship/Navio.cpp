/*
 * Holds a ship's containers, reel types and groups as shared pointers, and copying a ship copies
 * all of them. The copy constructor passes every pointer through one DeepCopy that remembers each
 * original it has copied, so a type used by several reels, or a container in several groups, gets
 * one copy that all of them share, as in the original. Lookups by name use sameText and return the
 * first match; adding refuses a name already there, and removing a container or a type also drops
 * it from the groups or from the reels' perm lists.
 */
#include "core/ship/Navio.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/containers/Carretel.h"
#include "core/support/Text.h"

namespace {

// Copies a ship's objects once each and hands out the copy of any of them, so that
// references between them (reel -> type, group -> member) land on the copies.
class DeepCopy {
public:
    std::shared_ptr<CarretelTipo> type(const std::shared_ptr<CarretelTipo>& t)
    {
        if (!t)
            return nullptr;
        // try_emplace adds an empty slot only for an original not seen before; fresh then makes
        // its copy, and any later request for the same original gets that first copy back.
        auto [it, fresh] = types_.try_emplace(t.get());
        if (fresh)
            it->second = std::make_shared<CarretelTipo>(*t);
        return it->second;
    }

    std::shared_ptr<Container> container(const std::shared_ptr<Container>& c)
    {
        if (!c)
            return nullptr;
        auto [it, fresh] = containers_.try_emplace(c.get());
        if (fresh) {
            // clone keeps the container's dynamic type; a reel's type pointers still point at the
            // originals until they are replaced below.
            std::shared_ptr<Container> copy = c->clone();
            if (auto* reel = dynamic_cast<Carretel*>(copy.get())) {
                // Types the ship does not list (a reel holding on to one) still get
                // a copy of their own: the copy shares nothing.
                reel->carr = type(reel->carr);
                for (auto& p : reel->perm)
                    p = type(p);
            }
            // type() inserts only into types_, so the iterator into containers_ taken above is
            // still valid here.
            it->second = std::move(copy);
        }
        return it->second;
    }

private:
    std::unordered_map<const CarretelTipo*, std::shared_ptr<CarretelTipo>> types_;
    std::unordered_map<const Container*, std::shared_ptr<Container>> containers_;
};

} // namespace

Navio::Navio(const Navio& other)
    : nome(other.nome), lock(other.lock), comp(other.comp), largura(other.largura), grupos(other.grupos),
      shape(other.shape)
{
    DeepCopy copy;
    carretelTipos.reserve(other.carretelTipos.size());
    for (const auto& t : other.carretelTipos)
        carretelTipos.push_back(copy.type(t));
    containers.reserve(other.containers.size());
    for (const auto& c : other.containers)
        containers.push_back(copy.container(c));
    // The same DeepCopy is used, so a member that is also in containers becomes the very copy
    // listed there; a member not listed gets a copy of its own.
    for (auto& g : grupos)
        for (auto& m : g.membros)
            m = copy.container(m);
}

Navio& Navio::operator=(const Navio& other)
{
    if (this != &other)
        *this = Navio(other);
    return *this;
}

void Navio::reset()
{
    nome.clear();
    lock.clear();
    // An emptied ship has length and width 1, not 0.
    comp = 1;
    largura = 1;
    containers.clear();
    carretelTipos.clear();
    grupos.clear();
    shape.clear();
}

Container* Navio::findContainer(const std::string& name) const
{
    // The raw pointer is owned by containers and stays valid only while the container is in the
    // ship.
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
    // Names are unique by sameText; a null container or a taken name is refused and the ship is
    // unchanged.
    if (!c || findContainer(c->nome))
        return false;
    containers.push_back(std::move(c));
    return true;
}

void Navio::removeContainer(const Container* c)
{
    if (!c)
        return;
    // Groups first, then the list; c is only compared by address, never dereferenced, so it may
    // already be the last owner's object.
    for (auto& g : grupos)
        std::erase_if(g.membros, [c](const std::shared_ptr<Container>& m) { return m.get() == c; });
    std::erase_if(containers, [c](const std::shared_ptr<Container>& m) { return m.get() == c; });
}

bool Navio::addCarretelTipo(std::shared_ptr<CarretelTipo> t)
{
    if (!t || findCarretelTipoByName(t->nome))
        return false;
    // An id of -1 gets the lowest id no type holds: with ids 0, 1 and 3 in use, the new type gets
    // 2.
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
    // Only the reels' perm lists lose the type; a reel's carr is left as it is.
    for (auto& c : containers)
        if (auto* reel = dynamic_cast<Carretel*>(c.get()))
            std::erase_if(reel->perm, same);
    std::erase_if(carretelTipos, same);
}

void Navio::addGroup(const ContainerGroup* g)
{
    if (!g || findGroup(g->nome))
        return;
    // The group is stored as a copy, but its members are the same shared containers as in g.
    grupos.push_back(*g);
}

void Navio::removeGroup(const std::string& name)
{
    // Every group whose name matches by sameText goes, not only the first.
    std::erase_if(grupos, [&name](const ContainerGroup& g) { return sameText(g.nome, name); });
}
