/*
 * Checks one structure entry before it is stored and returns only its first fault, with the field
 * to blame. The checks run in this order: an empty code, a code already in the list, a negative or
 * inconsistent size or weight, then a breach from the general validate rules that maps to one of
 * the entry's fields.
 */
#include "core/validity/EstruturaCheck.h"

#include <string_view>

#include "core/support/Text.h"
#include "core/validity/Validity.h"

namespace spoolmar {

namespace {

bool blank(std::string_view s)
{
    return s.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

std::optional<EstruturaFault> checkEstrutura(const Estrutura& e, std::span<const Estrutura> list, int self)
{
    using F = EstruturaField;
    if (blank(e.cod))
        return EstruturaFault{EstruturaProblem::EmptyCode, F::Cod};
    // The entry at index self is skipped so that an edited entry does not clash with itself; a
    // self of -1 compares with every entry.
    for (size_t i = 0; i < list.size(); ++i)
        if (static_cast<int>(i) != self && sameName(list[i].cod, e.cod))
            return EstruturaFault{EstruturaProblem::CodeTaken, F::Cod};

    const std::pair<double, F> figures[] = {{e.diamExt, F::DiamExt}, {e.diamInt, F::DiamInt}, {e.mbr, F::Mbr},
                                            {e.pCheia, F::PCheia},   {e.pVazia, F::PVazia},   {e.pCheiaAg, F::PCheiaAg},
                                            {e.pVaziaAg, F::PVaziaAg}};
    // The table's order decides which fault wins: diamExt comes before diamInt, so a negative
    // outer diameter is reported before the inner one is compared with it.
    for (const auto& [value, field] : figures) {
        if (value < 0)
            return EstruturaFault{EstruturaProblem::Negative, field};
        if (field == F::DiamExt && value == 0)
            return EstruturaFault{EstruturaProblem::OuterNotPositive, field};
        // With diamExt 100, a diamInt of 100 is refused and 99.5 passes.
        if (field == F::DiamInt && value >= e.diamExt)
            return EstruturaFault{EstruturaProblem::InnerNotBelowOuter, field};
    }
    for (const RuleBreach& b : validate(e))
        if (const auto field = estruturaFieldOf(b.field))
            return EstruturaFault{EstruturaProblem::BreaksRule, *field};
    return std::nullopt;
}

std::optional<EstruturaField> estruturaFieldOf(std::string_view attribute)
{
    using F = EstruturaField;
    const std::pair<std::string_view, F> names[] = {{"diamExt", F::DiamExt}, {"diamInt", F::DiamInt},
                                                    {"mbr", F::Mbr},         {"pCheia", F::PCheia},
                                                    {"pVazia", F::PVazia},   {"pCheiaAg", F::PCheiaAg},
                                                    {"pVaziaAg", F::PVaziaAg}};
    for (const auto& [name, field] : names)
        if (attribute == name)
            return field;
    // Any other attribute name gives no field.
    return std::nullopt;
}

}  // namespace spoolmar
