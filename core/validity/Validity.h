#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/containers/ContainerSettings.h"
#include "core/records/Poco.h"
#include "core/validity/RuleBreach.h"

struct Estrutura;

struct CarretelTipo;
struct Tramo;
class Container;
class Navio;
class Carregamento;
class BDEstruturas;

// The rules that every value of a structure, reel type, container or section obeys
// before any figure is computed from it. Each function returns every rule broken,
// in the order of the element's attributes; empty means valid.
namespace spoolmar {

// Names of containers, reel types, groups and structure codes: leading and trailing
// blanks and letter case do not make two names different.
bool sameName(std::string_view a, std::string_view b);

std::vector<RuleBreach> validate(const Estrutura& e);
std::vector<RuleBreach> validate(const CarretelTipo& t);
// A container with its settings; a reel's drum sizes are checked on the container's
// own copies (the reel type's values once mounted).
std::vector<RuleBreach> validate(const ContainerSettings& c);
// As above, plus the mounted reel type of a reel.
std::vector<RuleBreach> validate(const Container& c);
// A section stowed on the container named `where` ("" when not known).
std::vector<RuleBreach> validate(const Tramo& t, std::string_view where = {});
// Every container, reel type and group, and names shared within each list.
std::vector<RuleBreach> validate(const Navio& n);
// The ship, the shipment's structures and every section.
std::vector<RuleBreach> validate(const Carregamento& s);
// Ten wells, a shipment's or the templates'. An empty name leaves a well unused; a
// name of blanks only, or one that another well has, is refused. Each breach's
// `value` is the index (0 to 9) of the well that breaks the rule: of two wells of one
// name, the later one.
std::vector<RuleBreach> validate(const std::array<Poco, 10>& wells);
// Every structure, and codes shared by two of them.
std::vector<RuleBreach> validate(const BDEstruturas& db);
std::vector<RuleBreach> validate(const std::vector<Estrutura>& list);

// The container's sections whose pipe is wider than a layer (reel) or row
// (basket, carousel) of it.
std::vector<RuleBreach> validateFit(const Container& c);

// True when nothing computed for the container can be trusted: the container, its
// reel type or one of its sections (or their structures) breaks a rule.
bool figuresInvalid(const Container& c);

// Whether a bound on the load's list moment, in tonne-metres, is one a plan
// can be asked to keep: from 0 (level) to kMaxListMomentBound.
bool validListMomentBound(double tonneMetres);

// The element name of a container kind: "reel", "basket" or "carousel".
std::string elementOfKind(int tipo);

}  // namespace spoolmar
