#pragma once
#include <cstddef>
#include <vector>

#include "core/files/XmlSetAside.h"

namespace spoolmar::xml {

// A stretch of the text taken out of what is parsed.
struct LiftedRange {
    size_t begin;
    size_t end;
};

// Finds in a text that the check has passed (text[size] is NUL) the root's
// first child of each name the set-aside holds, and reads its element children
// into the set-aside's lists: names and values are ended with a NUL in place,
// and values are decoded as the parser would (references, and blanks turned
// into spaces) when `decode` says the text has either. Returns the contents
// of the lists found, in text order: what the parser is to be spared. Nothing
// outside them is changed.
std::vector<LiftedRange> liftLists(char* text, size_t size, bool decode, SetAside& aside);

} // namespace spoolmar::xml
