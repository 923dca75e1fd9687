#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/containers/Rule.h"

struct Tramo;

enum ContainerKind : int32_t { kReel = 0, kBasket = 1, kCarousel = 2 };

// Base of the three container kinds. A container owns the sections stowed in it,
// in stowing order; the kinds differ only in how they wind and draw them.
class Container {
public:
    explicit Container(int32_t kind);
    virtual ~Container();
    Container& operator=(const Container&) = delete;

    // A copy of the same kind with copies of its sections. A reel's types are the
    // same objects as the original's: whoever owns the copy points them at its own.
    virtual std::unique_ptr<Container> clone() const;

    std::string nome;
    std::string descr;
    std::string group;
    bool emGrupo = false;
    int32_t tipo;
    double diamExt = 1.0;
    double diamInt = 1.0;
    double diamExtRed = 0;
    double diamIntRed = 0;
    double largura = 1.0;
    double pCont = 0;
    double cap = 1.0;
    double fSegPeso = 1.0;
    double fSegVol = 1.0;
    double x = 0;
    double y = 0;
    int32_t vx = 10;
    int32_t vy = 10;
    Rule rule;
    // Pinned in a shipment: a plan that plans the shipment again leaves its
    // sections where they are (new ones may still go on top).
    bool pinned = false;

    // Sections, in stowing order.
    void addTramo(std::unique_ptr<Tramo> t);
    // Insert before position pos (clamped to the list); used by moves between containers.
    void insertTramo(int pos, std::unique_ptr<Tramo> t);
    // Appends several sections in order (file reading).
    void addTramos(std::vector<std::unique_ptr<Tramo>> ts);
    // Destroys every section.
    void clearTramos();
    // Takes the section out of the list and hands it back; empty when it was not there.
    std::unique_ptr<Tramo> removeTramo(const Tramo* t);
    Tramo* tramoAt(int i) const;
    int indexOf(const Tramo* t) const;
    int numTramos() const;
    const std::vector<std::unique_ptr<Tramo>>& tramos() const { return tramos_.list; }

    void setRule(const std::string& tag, const std::string& text);
    void clearRule();
    void setGroup(const std::string& name);

protected:
    // Only through clone(), so that a copy never loses its kind.
    Container(const Container& other);

private:
    // The owned sections; copying copies each one, so a copied container shares none.
    struct Sections {
        std::vector<std::unique_ptr<Tramo>> list;
        Sections() = default;
        Sections(const Sections& other);
        Sections& operator=(const Sections&) = delete;
        ~Sections();
    };
    Sections tramos_;
};
