/*
 * Checks structures, reel types, containers, sections, wells, ships and whole shipments against
 * plausibility bounds and consistency rules, and collects every breach rather than stopping at the
 * first. A Checker tied to one element's kind and name appends RuleBreach records. Its range
 * helpers report a bad value once and return false, so a comparison between two fields runs only
 * when both passed their own checks. reportSharedNames adds duplicate-name breaches.
 * validate(Carregamento) joins the ship, structures, sections and wells, while figuresInvalid and
 * validateFit reuse the same pieces for one container.
 */
#include "core/validity/Validity.h"

#include <cmath>
#include <optional>
#include <string>
#include <unordered_set>

#include "core/containers/Carretel.h"
#include "core/containers/CarretelTipo.h"
#include "core/containers/Container.h"
#include "core/records/Estrutura.h"
#include "core/records/Poco.h"
#include "core/records/Tramo.h"
#include "core/ship/Navio.h"
#include "core/shipment/BDEstruturas.h"
#include "core/shipment/Carregamento.h"
#include "core/support/Text.h"
#include "core/validity/PlausibleBounds.h"

namespace spoolmar {
namespace {

using namespace bounds;

// Strips spaces, tabs, CR and LF at both ends. A string of blanks only gives an empty view; " A1 "
// gives "A1".
std::string_view trimmed(std::string_view s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// Collects the breaches of one element.
class Checker {
public:
    // where_ becomes RuleBreach::other whenever add gets no other. A section's breaches therefore
    // carry the container it lies on, unless a bound names its own source.
    Checker(std::vector<RuleBreach>& out, std::string element, std::string name, std::string where = {})
        : out_(out), element_(std::move(element)), name_(std::move(name)), where_(std::move(where))
    {
    }

    void add(const char* field, BreachKind kind, double value = 0, double limit = 0, std::string other = {})
    {
        if (other.empty())
            other = where_;
        out_.push_back({element_, name_, field, kind, value, limit, std::move(other)});
    }

    void notBlank(const char* field, std::string_view text)
    {
        if (trimmed(text).empty())
            add(field, BreachKind::Blank);
    }

    // Infinity and NaN are reported as NotFinite with the value itself, and the caller then skips
    // every other rule of that field.
    bool finite(const char* field, double v)
    {
        if (std::isfinite(v))
            return true;
        add(field, BreachKind::NotFinite, v);
        return false;
    }

    // 0 < v <= max; false when broken.
    bool positive(const char* field, double v, double max)
    {
        if (!finite(field, v))
            return false;
        // Zero is not positive, while max itself is accepted; v = 0 gives NotPositive and v = max
        // returns true.
        if (v <= 0)
            add(field, BreachKind::NotPositive, v);
        else if (v > max)
            add(field, BreachKind::AboveMaximum, v, max);
        else
            return true;
        return false;
    }

    // 0 <= v <= max; false when broken.
    bool nonNegative(const char* field, double v, double max)
    {
        if (!finite(field, v))
            return false;
        if (v < 0)
            add(field, BreachKind::Negative, v);
        else if (v > max)
            add(field, BreachKind::AboveMaximum, v, max);
        else
            return true;
        return false;
    }

    // min <= v <= max; false when broken.
    bool within(const char* field, double v, double min, double max)
    {
        if (!finite(field, v))
            return false;
        if (v < min)
            add(field, BreachKind::BelowMinimum, v, min);
        else if (v > max)
            add(field, BreachKind::AboveMaximum, v, max);
        else
            return true;
        return false;
    }

    void below(const char* field, double v, double limit, std::string other)
    {
        // The negation makes a value equal to the limit a breach, and a NaN on either side is
        // reported too.
        if (!(v < limit))
            add(field, BreachKind::NotBelow, v, limit, std::move(other));
    }

    void notAbove(const char* field, double v, double limit, std::string other)
    {
        // Equality passes, unlike below; an empty weight equal to the full weight is accepted.
        if (v > limit)
            add(field, BreachKind::AboveOther, v, limit, std::move(other));
    }

private:
    std::vector<RuleBreach>& out_;
    std::string element_, name_, where_;
};

template <typename T, typename NameOf>
void reportSharedNames(std::vector<RuleBreach>& out, const std::vector<T>& list, const char* element,
                       const char* field, NameOf nameOf)
{
    // Each name against those before it through a set of the folded names, so
    // that a ship of thousands of containers is checked in linear time.
    std::unordered_set<std::string> seen;
    // The first holder of a name passes, and each later holder is reported under its own untrimmed
    // name. For "R1" then " r1 ", one Duplicate is reported for " r1 ".
    seen.reserve(list.size());
    for (const T& item : list)
        if (!seen.insert(foldCase(trimmed(nameOf(item)))).second)
            Checker(out, element, std::string(nameOf(item))).add(field, BreachKind::Duplicate);
}

void appendAll(std::vector<RuleBreach>& to, std::vector<RuleBreach> from)
{
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

// drumFromType is true for a reel whose drum comes from a mounted reel type. The drum, tare and
// capacity rules are then left to that type's validate, and this function only decides whether the
// sizes allow the reduction comparisons.
std::vector<RuleBreach> validateContainer(const ContainerSettings& c, bool drumFromType)
{
    std::vector<RuleBreach> out;
    Checker k(out, elementOfKind(c.tipo), c.nome);
    k.notBlank("nome", c.nome);
    const bool reel = c.tipo == 0;
    // A reel's drum comes from its reel type, where those rules are reported once.
    bool sizes = true;
    if (!drumFromType) {
        sizes = k.positive("diamExt", c.diamExt, kMaxDrumSize);
        if (k.nonNegative("diamInt", c.diamInt, kMaxDrumSize) && sizes) {
            // nonNegative lets a zero core through, but a reel's core must not be 0, so it is
            // reported as NotPositive.
            if (reel && c.diamInt == 0)
                k.add("diamInt", BreachKind::NotPositive, c.diamInt);
            else
                k.below("diamInt", c.diamInt, c.diamExt, "diamExt");
        }
        // sizes stays true only when the outer diameter, core and width all passed, so the
        // reductions are compared only against a well-formed drum.
        sizes = sizes && std::isfinite(c.diamInt) && c.diamInt >= 0 && c.diamInt < c.diamExt && !(reel && c.diamInt == 0);
        if (!k.positive("largura", c.largura, kMaxDrumSize))
            sizes = false;
        k.nonNegative("pCont", c.pCont, kMaxContainerWeight);
        k.positive("cap", c.cap, kMaxContainerWeight);
    } else {
        // No breaches are added here; the same conditions silently decide whether the reductions
        // can be compared.
        sizes = std::isfinite(c.diamExt) && std::isfinite(c.diamInt) && std::isfinite(c.largura) && c.diamInt > 0 &&
                c.diamInt < c.diamExt && c.largura > 0;
    }
    // The drum's radial depth. Diameters 3000 and 1000 give 1000, which diamIntRed must stay
    // below.
    const double depth = (c.diamExt - c.diamInt) / 2;
    const bool intOk = k.nonNegative("diamIntRed", c.diamIntRed, kMaxDrumSize);
    if (intOk && sizes)
        k.below("diamIntRed", c.diamIntRed, depth, "(diamExt - diamInt)/2");
    if (!reel) {
        // The outer reduction and the core's increase share the radial depth.
        if (k.nonNegative("diamExtRed", c.diamExtRed, kMaxDrumSize) && intOk && sizes && c.diamIntRed < depth)
            k.below("diamExtRed", c.diamExtRed, depth - c.diamIntRed, "(diamExt - diamInt)/2 - diamIntRed");
    } else {
        // Not wound against, but kept in the file: a real drum's or none.
        k.nonNegative("diamExtRed", c.diamExtRed, kMaxDrumSize);
        k.nonNegative("altSup", c.altSup, kMaxDrumSize);
        const bool leftOk = k.nonNegative("leftRed", c.leftRed, kMaxDrumSize);
        // The side reductions share the width. With largura 2000 and leftRed 300, rightRed must
        // stay below 1700.
        if (leftOk && sizes)
            k.below("leftRed", c.leftRed, c.largura, "largura");
        if (k.nonNegative("rightRed", c.rightRed, kMaxDrumSize) && leftOk && sizes && c.leftRed < c.largura)
            k.below("rightRed", c.rightRed, c.largura - c.leftRed, "largura - leftRed");
    }
    // These are the same bounds safetyFactorFault uses: weight 1 to 3 and volume 1 to 1.9. Deck
    // positions lie within 1000 m either side of the origin.
    k.within("fSegPeso", c.fSegPeso, kMinSafetyFactor, kMaxWeightSafetyFactor);
    k.within("fSegVol", c.fSegVol, kMinSafetyFactor, kMaxVolumeSafetyFactor);
    k.within("x", c.x, -kMaxDeckPosition, kMaxDeckPosition);
    k.within("y", c.y, -kMaxDeckPosition, kMaxDeckPosition);
    return out;
}

void reportUnknownIds(std::vector<RuleBreach>& out, const Container& c)
{
    // Only reels hold reel type ids. Each entry of unknownTypeIds becomes one UnknownId breach
    // with the id as its value.
    if (const auto* reel = dynamic_cast<const Carretel*>(&c))
        for (const auto& u : reel->unknownTypeIds)
            Checker(out, "reel", c.nome).add(u.field, BreachKind::UnknownId, u.id);
}

// The width a layer (reel) or row (basket, carousel) offers a pipe, as the
// winding counts it; none when the container's own sizes are not numbers.
std::optional<double> usableWidth(const Container& c)
{
    const auto values = settingsOf(c);
    double w;
    // A reel offers its width less both side reductions. A basket offers its radial depth less
    // both radial reductions, and any other kind its depth less diamIntRed alone. A basket of 8000
    // and 4000 with reductions 200 and 100 offers 1700.
    if (c.tipo == 0)
        w = values.largura - values.leftRed - values.rightRed;
    else if (c.tipo == 1)
        w = (values.diamExt - values.diamInt) / 2 - values.diamIntRed - values.diamExtRed;
    else
        w = (values.diamExt - values.diamInt) / 2 - values.diamIntRed;
    if (!std::isfinite(w))
        return std::nullopt;
    return w;
}

// A pipe wider than a layer never lies in one: the winding would stack it
// upwards without end.
void checkPipeFits(std::vector<RuleBreach>& out, const Container& c, const Tramo& t, const std::string& where,
                   std::optional<double> usable)
{
    // Without a usable width, a structure or a finite outer diameter, nothing is compared here;
    // other rules report those cases.
    if (!usable || !t.est || !std::isfinite(t.est->diamExt))
        return;
    // A pipe exactly as wide as the usable width still fits.
    if (t.est->diamExt > *usable)
        Checker(out, "section", t.num, where)
            .add("diamExt", BreachKind::AboveOther, t.est->diamExt, *usable,
                 "usable width of " + elementOfKind(c.tipo) + " \"" + c.nome + "\"");
}

std::vector<RuleBreach> validateSections(const Container& c)
{
    std::vector<RuleBreach> out;
    const std::string where = "on " + elementOfKind(c.tipo) + " \"" + c.nome + "\"";
    const std::optional<double> usable = usableWidth(c);
    // Each section gets its own rules first, then the fit test, with `where` naming the container.
    for (const auto& t : c.tramos()) {
        appendAll(out, validate(*t, where));
        checkPipeFits(out, c, *t, where, usable);
    }
    return out;
}

}  // namespace

bool sameName(std::string_view a, std::string_view b) { return sameText(trimmed(a), trimmed(b)); }

std::string elementOfKind(int tipo)
{
    switch (tipo) {
    case 0: return "reel";
    case 1: return "basket";
    case 2: return "carousel";
    }
    return "container";
}

std::vector<RuleBreach> validate(const Estrutura& e)
{
    std::vector<RuleBreach> out;
    Checker k(out, "structure", e.cod);
    k.notBlank("cod", e.cod);
    bool outer = false;
    // The outer diameter also has a lower plausibility bound, so positive() cannot serve. A value
    // of 5 gives BelowMinimum with limit 10, and 0 gives NotPositive.
    if (k.finite("diamExt", e.diamExt)) {
        if (e.diamExt <= 0)
            k.add("diamExt", BreachKind::NotPositive, e.diamExt);
        else if (e.diamExt < kMinPipeDiameter)
            k.add("diamExt", BreachKind::BelowMinimum, e.diamExt, kMinPipeDiameter);
        else if (e.diamExt > kMaxPipeDiameter)
            k.add("diamExt", BreachKind::AboveMaximum, e.diamExt, kMaxPipeDiameter);
        else
            outer = true;
    }
    // Against an outer diameter that is itself wrong, the comparison would only repeat it.
    if (k.nonNegative("diamInt", e.diamInt, kMaxPipeDiameter) && outer)
        k.below("diamInt", e.diamInt, e.diamExt, "diamExt");
    k.nonNegative("mbr", e.mbr, kMaxBendRadius);
    const bool full = k.nonNegative("pCheia", e.pCheia, kMaxWeightPerMetre);
    // The empty weight may equal the full weight but not exceed it. It is compared only when both
    // passed their range checks, and pVaziaAg is checked against pCheiaAg the same way.
    if (k.nonNegative("pVazia", e.pVazia, kMaxWeightPerMetre) && full)
        k.notAbove("pVazia", e.pVazia, e.pCheia, "pCheia");
    const bool fullWet = k.nonNegative("pCheiaAg", e.pCheiaAg, kMaxWeightPerMetre);
    if (k.nonNegative("pVaziaAg", e.pVaziaAg, kMaxWeightPerMetre) && fullWet)
        k.notAbove("pVaziaAg", e.pVaziaAg, e.pCheiaAg, "pCheiaAg");
    return out;
}

std::vector<RuleBreach> validate(const CarretelTipo& t)
{
    std::vector<RuleBreach> out;
    Checker k(out, "reel type", t.nome);
    k.notBlank("nome", t.nome);
    // Unlike a basket or carousel, a reel type needs a core diameter above 0.
    const bool outer = k.positive("diamExt", t.diamExt, kMaxDrumSize);
    if (k.positive("diamInt", t.diamInt, kMaxDrumSize) && outer)
        k.below("diamInt", t.diamInt, t.diamExt, "diamExt");
    k.positive("largura", t.largura, kMaxDrumSize);
    k.nonNegative("pCont", t.pCont, kMaxContainerWeight);
    k.positive("cap", t.cap, kMaxContainerWeight);
    return out;
}

std::vector<RuleBreach> validate(const ContainerSettings& c) { return validateContainer(c, false); }

std::vector<RuleBreach> validate(const Container& c)
{
    const auto values = settingsOf(c);
    std::vector<RuleBreach> out;
    // With a mounted reel type, the type is checked in full and the container's copies only for
    // the reductions and the rest. Without one, the container's own drum is checked in full.
    if (values.carr) {
        appendAll(out, validate(*values.carr));
        appendAll(out, validateContainer(values, true));
    } else {
        out = validateContainer(values, false);
    }
    reportUnknownIds(out, c);
    return out;
}

std::vector<RuleBreach> validate(const Tramo& t, std::string_view where)
{
    std::vector<RuleBreach> out;
    Checker k(out, "section", t.num, std::string(where));
    if (!t.est)
        k.add("est", BreachKind::Blank);
    k.positive("comp", t.comp, kMaxSectionLength);
    k.nonNegative("pAc", t.pAc, kMaxAccessoryWeight);
    k.nonNegative("fLaps", t.fLaps, kMaxLostLaps);
    k.nonNegative("tLaps", t.tLaps, kMaxLostLaps);
    k.nonNegative("sequence", t.sequence, kMaxLayingOrder);
    return out;
}

std::vector<RuleBreach> validate(const Navio& n)
{
    std::vector<RuleBreach> out;
    for (const auto& t : n.carretelTipos)
        if (t)
            appendAll(out, validate(*t));
    reportSharedNames(out, n.carretelTipos, "reel type", "nome",
                      [](const std::shared_ptr<CarretelTipo>& t) -> std::string_view { return t ? std::string_view(t->nome) : std::string_view(); });
    for (const auto& c : n.containers)
        if (c) {
            const auto values = settingsOf(*c);
            // Unlike validate(Container), the mounted reel type is not checked here; each reel
            // type in carretelTipos was checked once above.
            appendAll(out, validateContainer(values, values.carr != nullptr));
            reportUnknownIds(out, *c);
        }
    // Names are compared within each list separately, so a reel type and a container may share a
    // name.
    reportSharedNames(out, n.containers, "container", "nome",
                      [](const std::shared_ptr<Container>& c) -> std::string_view { return c ? std::string_view(c->nome) : std::string_view(); });
    reportSharedNames(out, n.grupos, "group", "nome", [](const ContainerGroup& g) -> std::string_view { return g.nome; });
    return out;
}

std::vector<RuleBreach> validate(const std::array<Poco, 10>& wells)
{
    std::vector<RuleBreach> out;
    for (size_t i = 0; i < wells.size(); ++i) {
        const std::string& name = wells[i].nome;
        // Only an empty name leaves a well unused. A name of blanks is reported as Blank, not
        // skipped.
        if (name.empty())
            continue;  // a well not in use
        Checker k(out, "well", name);
        const double row = static_cast<double>(i);
        if (trimmed(name).empty()) {
            // value carries the well's index; the third well gives 2.
            k.add("nome", BreachKind::Blank, row);
            continue;
        }
        // Each name is compared with the earlier wells only, so of two wells with one name only
        // the later is reported.
        for (size_t j = 0; j < i; ++j)
            if (sameName(name, wells[j].nome)) {
                k.add("nome", BreachKind::Duplicate, row);
                break;
            }
    }
    return out;
}

std::vector<RuleBreach> validate(const BDEstruturas& db)
{
    // Copies every structure so that the list overload checks each one and the codes they share.
    std::vector<Estrutura> list;
    for (int i = 0; i < db.numEstruturas(); ++i)
        list.push_back(*db.estruturaAt(i));
    return validate(list);
}

std::vector<RuleBreach> validate(const std::vector<Estrutura>& list)
{
    std::vector<RuleBreach> out;
    for (const Estrutura& e : list)
        appendAll(out, validate(e));
    reportSharedNames(out, list, "structure", "cod", [](const Estrutura& e) -> std::string_view { return e.cod; });
    return out;
}

std::vector<RuleBreach> validate(const Carregamento& s)
{
    // Breaches come in this order: ship, structures, stowed sections container by container,
    // sections not yet stowed, then wells.
    std::vector<RuleBreach> out = validate(s.navio);
    appendAll(out, validate(s.estruturas));
    for (const auto& c : s.navio.containers)
        if (c)
            appendAll(out, validateSections(*c));
    // Sections waiting to be stowed obey the same rules: they are dragged, planned and listed.
    for (const auto& t : s.naoEstivados)
        if (t)
            appendAll(out, validate(*t, "not yet stowed"));
    appendAll(out, validate(s.pocos));
    return out;
}

bool figuresInvalid(const Container& c)
{
    // Stops at the first breach found. Sections are checked without a place, since only whether
    // any rule breaks matters.
    if (!validate(c).empty())
        return true;
    for (const auto& t : c.tramos())
        if (!validate(*t).empty() || (t->est && !validate(*t->est).empty()))
            return true;
    // A pipe wider than the usable width also makes the figures invalid.
    std::vector<RuleBreach> wide;
    const std::optional<double> usable = usableWidth(c);
    for (const auto& t : c.tramos())
        checkPipeFits(wide, c, *t, {}, usable);
    return !wide.empty();
}

std::vector<RuleBreach> validateFit(const Container& c)
{
    std::vector<RuleBreach> out;
    const std::optional<double> usable = usableWidth(c);
    for (const auto& t : c.tramos())
        checkPipeFits(out, c, *t, "on " + elementOfKind(c.tipo) + " \"" + c.nome + "\"", usable);
    return out;
}

bool validListMomentBound(double tonneMetres)
{
    // A NaN fails both comparisons and is refused. 0, meaning level, is accepted, while -1 is not.
    return tonneMetres >= 0 && tonneMetres <= bounds::kMaxListMomentBound;
}

}  // namespace spoolmar
