/*
 * Checks a cover page against fixed bounds. validate walks the cover's own fields and then its
 * revision rows. It adds a CoverFault for each text over its character limit and for each
 * non-empty field that is not a calendar date. Cover fields come first in the result, then one
 * history fault, then the rows, and text() turns one fault into a log line.
 */
#include "core/validity/CoverRules.h"

namespace spoolmar {

bool isCoverDate(std::string_view t)
{
    // The separators have fixed places, so a date with short parts such as "2024-2-9" fails here.
    if (t.size() != 10 || t[4] != '-' || t[7] != '-')
        return false;
    int parts[3] = {0, 0, 0};
    const size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (size_t i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return false;
            // Four digits bound the year to 9999; the year "0000" is refused below.
            parts[p] = parts[p] * 10 + (t[i] - '0');
        }
    const int year = parts[0], month = parts[1], day = parts[2];
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return false;
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The Gregorian leap rule applies: 2024-02-29 and 2000-02-29 pass, and 1900-02-29 fails
    // because 1900 divides by 100 but not by 400.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

size_t characterCount(std::string_view text)
{
    size_t n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    return n;
}

namespace {

void checkText(std::vector<CoverFault>& out, const char* field, const std::string& text, int row,
               size_t limit = kCoverTextLimit)
{
    if (characterCount(text) > limit)
        out.push_back({field, row, CoverFaultKind::TooLong, limit});
}

void checkDate(std::vector<CoverFault>& out, const char* field, const std::string& text, int row)
{
    // An empty date is allowed, so a cover left blank produces no date faults.
    if (!text.empty() && !isCoverDate(text))
        out.push_back({field, row, CoverFaultKind::NotADate, 0});
}

}  // namespace

std::vector<CoverFault> validate(const CoverPage& c)
{
    std::vector<CoverFault> out;
    checkText(out, "cliente", c.customer, -1);
    checkText(out, "embarcacao", c.vessel, -1);
    checkText(out, "projeto", c.project, -1);
    checkText(out, "documento", c.documentNumber, -1);
    checkText(out, "revisao", c.revision, -1);
    checkDate(out, "emissao", c.issueDate, -1);
    checkText(out, "elaborador", c.prepared.name, -1);
    checkDate(out, "elaboradoEm", c.prepared.date, -1);
    checkText(out, "verificador", c.checked.name, -1);
    checkDate(out, "verificadoEm", c.checked.date, -1);
    checkText(out, "aprovador", c.approved.name, -1);
    checkDate(out, "aprovadoEm", c.approved.date, -1);
    // A history longer than the limit gives one fault for the whole list, and only its first 200
    // rows are checked further.
    if (c.history.size() > kCoverRevisionLimit)
        out.push_back({"Revisao", -1, CoverFaultKind::TooManyRevisions, kCoverRevisionLimit});
    for (size_t i = 0; i < c.history.size() && i < kCoverRevisionLimit; ++i) {
        const Revision& r = c.history[i];
        const int row = static_cast<int>(i);
        checkText(out, "num", r.number, row);
        checkDate(out, "data", r.date, row);
        checkText(out, "autor", r.author, row);
        // Descriptions get the larger limit of 1000 characters.
        checkText(out, "descricao", r.description, row, kCoverDescriptionLimit);
    }
    return out;
}

std::string CoverFault::text() const
{
    std::string line = "cover: ";
    if (revision >= 0)
        line += "revision " + std::to_string(revision + 1) + ": ";
    line += field + ": ";
    switch (kind) {
    case CoverFaultKind::NotADate: return line + "not a date YYYY-MM-DD";
    case CoverFaultKind::TooLong: return line + "longer than " + std::to_string(limit) + " characters";
    case CoverFaultKind::TooManyRevisions: return line + "more than " + std::to_string(limit) + " revisions";
    }
    // Reached only for a kind outside the three listed.
    return line;
}

}  // namespace spoolmar
