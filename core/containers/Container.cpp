/*
 * Implements the container's owned section list. The Sections wrapper deep-copies its sections, so
 * a clone has sections of its own. The members add, insert, remove and find sections by pointer or
 * by index, and null pointers are dropped on the way in. The rule and group setters keep rule_set
 * and emGrupo in step with their values.
 */
#include "core/containers/Container.h"

#include <algorithm>

#include "core/records/Tramo.h"

Container::Container(int32_t kind) : tipo(kind) {}

Container::~Container() = default;

// Each Tramo is copied into a new object. The list holds no nulls, because every function that
// adds to it drops them.
Container::Sections::Sections(const Sections& other)
{
    list.reserve(other.list.size());
    for (const auto& t : other.list)
        list.push_back(std::make_unique<Tramo>(*t));
}

Container::Sections::~Sections() = default;

// Every field as it is, and the sections copied one by one.
Container::Container(const Container& other) = default;

std::unique_ptr<Container> Container::clone() const
{
    // Uses new directly because the copy constructor is protected, which make_unique cannot reach.
    return std::unique_ptr<Container>(new Container(*this));
}

void Container::addTramo(std::unique_ptr<Tramo> t)
{
    if (t)
        tramos_.list.push_back(std::move(t));
}

void Container::addTramos(std::vector<std::unique_ptr<Tramo>> ts)
{
    // A container read from a file starts empty: it takes the list as it comes.
    if (tramos_.list.empty()) {
        // With an empty list, nulls are removed and the vector is moved in whole, with no push per
        // element.
        std::erase(ts, nullptr);
        tramos_.list = std::move(ts);
        return;
    }
    tramos_.list.reserve(tramos_.list.size() + ts.size());
    for (auto& t : ts)
        if (t)
            tramos_.list.push_back(std::move(t));
}

void Container::clearTramos() { tramos_.list.clear(); }

void Container::insertTramo(int pos, std::unique_ptr<Tramo> t)
{
    if (!t)
        return;
    const int n = numTramos();
    // Clamping sends pos -3 to 0; with 4 sections, pos 99 becomes 4, which appends.
    pos = std::clamp(pos, 0, n);
    tramos_.list.insert(tramos_.list.begin() + pos, std::move(t));
}

std::unique_ptr<Tramo> Container::removeTramo(const Tramo* t)
{
    std::unique_ptr<Tramo> taken;
    // The scan goes on after a match and erases every entry equal to t. A null t matches nothing,
    // since no null is stored.
    for (auto it = tramos_.list.begin(); it != tramos_.list.end();) {
        if (it->get() == t) {
            taken = std::move(*it);
            it = tramos_.list.erase(it);
        } else {
            ++it;
        }
    }
    return taken;
}

Tramo* Container::tramoAt(int i) const
{
    if (i < 0 || i >= numTramos())
        return nullptr;
    return tramos_.list[static_cast<size_t>(i)].get();
}

int Container::indexOf(const Tramo* t) const
{
    // Linear scan that returns -1 when t is absent.
    for (size_t i = 0; i < tramos_.list.size(); ++i)
        if (tramos_.list[i].get() == t)
            return static_cast<int>(i);
    return -1;
}

int Container::numTramos() const { return static_cast<int>(tramos_.list.size()); }

void Container::setRule(const std::string& tag, const std::string& text)
{
    rule.rule_set = true;
    rule.rule_tag = tag;
    rule.rule_text = text;
}

void Container::clearRule() { rule = Rule{}; }

void Container::setGroup(const std::string& name)
{
    group = name;
    // emGrupo follows the name, so an empty name clears it.
    emGrupo = !name.empty();
}
