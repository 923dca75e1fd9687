#pragma once
#include <optional>
#include <span>
#include <string_view>

#include "core/records/Estrutura.h"

namespace spoolmar {

// What is wrong with a structure that a user is about to store in a database.
enum class EstruturaProblem {
    EmptyCode,          // the code is empty (or blanks only)
    CodeTaken,          // another structure has the code, letter case ignored
    Negative,           // a diameter, the MBR or a weight is below zero
    OuterNotPositive,   // the outer diameter is zero: nothing could be wound or coiled
    InnerNotBelowOuter, // the bore is not inside the pipe
    BreaksRule,         // another validity rule (a plausibility bound, empty heavier than full):
                        // validate() of the structure tells which
};

// The fields a problem is about, in the order in which a form shows them.
enum class EstruturaField { Cod, Fab, Descr, DiamExt, DiamInt, Mbr, PCheia, PVazia, PCheiaAg, PVaziaAg, Tipo, Obs };

struct EstruturaFault {
    EstruturaProblem problem;
    EstruturaField field;
    bool operator==(const EstruturaFault&) const = default;
};

// The first fault of e (codes compared trimmed and without regard to letter case), in the order of the fields, as it would be stored in `list` at
// position `self` (-1 for a new structure: every entry of the list is another one).
std::optional<EstruturaFault> checkEstrutura(const Estrutura& e, std::span<const Estrutura> list, int self);

// The figure a structure's attribute name (as the files and the validity rules name
// it: "pCheia", "diamExt", ...) stands for; none for other names.
std::optional<EstruturaField> estruturaFieldOf(std::string_view attribute);

}  // namespace spoolmar
