#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/shipment/CoverPage.h"

// The rules a cover page obeys wherever it comes from (the file, the print dialog):
// dates are real calendar dates, texts and the history are bounded so that every
// line of the cover finds room on a page.
namespace spoolmar {

inline constexpr size_t kCoverTextLimit = 200;          // characters of a name, number or date field
inline constexpr size_t kCoverDescriptionLimit = 1000;  // characters of a revision's description
inline constexpr size_t kCoverRevisionLimit = 200;      // revisions in the history

enum class CoverFaultKind {
    NotADate,          // neither empty nor a date YYYY-MM-DD of the calendar
    TooLong,           // more characters than `limit`
    TooManyRevisions,  // more revisions than `limit`
};

struct CoverFault {
    std::string field;  // the attribute as the file names it: "emissao", "data", ...
    int revision = -1;  // the history's row (from 0), -1 for the cover's own fields
    CoverFaultKind kind = CoverFaultKind::NotADate;
    size_t limit = 0;
    bool operator==(const CoverFault&) const = default;
    // One line for a terminal or a log: `cover: revision 2: data: not a date YYYY-MM-DD`.
    std::string text() const;
};

// Whether text is a date YYYY-MM-DD that the calendar has (year 1 to 9999).
bool isCoverDate(std::string_view text);
// Characters (code points) of well-formed UTF-8 text.
size_t characterCount(std::string_view text);
// Every rule the cover breaks, in the order of the file's attributes; empty when valid.
std::vector<CoverFault> validate(const CoverPage& cover);

}  // namespace spoolmar
