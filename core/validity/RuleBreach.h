#pragma once
#include <string>

namespace spoolmar {

// Which rule a value breaks.
enum class BreachKind {
    Blank,          // a name or code of blanks only
    Duplicate,      // another element of the same list has the name (trimmed, letter case ignored)
    NotFinite,      // inf or NaN
    NotPositive,    // must be greater than 0
    Negative,       // must be 0 or more
    BelowMinimum,   // must be `limit` or more
    AboveMaximum,   // must be `limit` or less
    NotBelow,       // must be below `limit` (what `other` gives)
    AboveOther,     // must not exceed `limit` (the value of `other`)
    UnknownId,      // refers to an id the file does not hold
};

// One broken rule: which element (its kind and name), which attribute, and why.
struct RuleBreach {
    std::string element;  // "structure", "reel type", "reel", "basket", "carousel", "section", "well", "ship"
    std::string name;     // the element's name (a section: its number)
    std::string field;    // the attribute, as the files name it: "diamExt", "comp", ...
    BreachKind kind = BreachKind::NotFinite;
    double value = 0;     // the offending value
    double limit = 0;     // the bound it breaks (BelowMinimum, AboveMaximum, NotBelow, AboveOther)
    std::string other;    // what the bound is made of (NotBelow, AboveOther), or where the element is

    bool operator==(const RuleBreach&) const = default;
    // One line for a terminal or a log: `reel "R1": diamInt: must be below diamExt (3000), is 3200`.
    std::string text() const;
};

}  // namespace spoolmar
