/*
 * Reads a packing list (a CSV of sections, one per row) into PackingRow values, checks them
 * against the shipment and the structure database, turns accepted rows into Tramo sections, and
 * writes the shipment back out in the same columns. Reading runs in two passes: readPackingRows
 * checks encoding, quoting, the header and each field on its own, then checkPackingRows checks
 * across rows and against the shipment. Any error from either pass empties the rows, so a caller
 * never builds sections from a partly bad list. Before makeSection or makeSectionApart,
 * takeNewNames should give new well and type names their free entries, or sections fall back to
 * the first entry. writeLoadingList writes the header from kNames, so its output reads back
 * through the same path.
 */
#include "core/plan/PackingList.h"

#include "core/plan/ShipmentPlanning.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "core/calc/SectionFit.h"
#include "core/support/NumberFormat.h"
#include "core/plan/CsvText.h"
#include "core/records/EndFittings.h"
#include "core/records/Estrutura.h"
#include "core/records/Tramo.h"
#include "core/shipment/BDEstruturas.h"
#include "core/shipment/Carregamento.h"
#include "core/support/Text.h"
#include "core/support/LocalNumber.h"
#include "core/support/TextArgs.h"
#include "core/support/Translation.h"
#include "core/support/Utf8.h"
#include "core/validity/PlausibleBounds.h"
#include "core/validity/Validity.h"

namespace spoolmar::plan {
namespace {

// More lost laps than this at one end is no real section.
constexpr int kMaxLaps = 1000;
// Laying orders beyond this are a typing error.
constexpr int kMaxSequence = bounds::kMaxLayingOrder;
// Heavier accessories than this (kg) are a typing error.
constexpr double kMaxAccessories = 1e9;

// Indices into kNames and into a row's columns; the order must match kNames entry for entry, and
// kColumns is their count (17).
enum Column {
    cSection, cStructure, cLength, cWell, cFilled, cType, cAccessories, cBottomEnd, cTopEnd, cLapsBottom,
    cLapsTop, cObs, cSequence, cContainer, cPrefer, cWeight, cMbr, kColumns
};
// Header names in Column order, matched to the file's header with sameText; the writer also emits
// them as its header row.
const std::vector<std::string> kNames{"section",        "structure",       "length_m", "well",     "filled",
                                      "type",           "accessories_kg",  "bottom_end", "top_end",
                                      "lost_laps_bottom", "lost_laps_top", "obs",      "sequence", "container",
                                      "prefer",         "weight_kg",      "mbr_exceeded"};
// A header lacking any of these gives missingColumn, and no row is read.
constexpr int kRequired[] = {cSection, cStructure, cLength, cWell, cFilled};

// Strips only spaces and tabs at both ends; a field of nothing but blanks gives an empty string,
// which callers treat as a missing value.
std::string trim(std::string_view s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos)
        return {};
    const auto e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
}

// A number as a spreadsheet of the list's language writes it: with its decimal
// separator, grouped only where that cannot be taken for a decimal. Exponents are
// what spreadsheets write for huge values, read so that the range check names them.
struct ListNumber {
    std::optional<double> value;
    TypedReading reading;
};

// A comma decimal takes the point as its grouping mark, and the reverse. On an Exponent or
// TooLarge fault the text is read again with parseReal after turning commas into points. The value
// is then present, and the range checks report outOfRange rather than notNumber. Example: "1,5e12"
// with a comma decimal becomes "1.5e12" and reads as 1.5e12. An Integer kind keeps only whole
// values, and adding 0.0 turns a negative zero into zero.
ListNumber readNumber(const std::string& s, NumberKind kind, char decimal)
{
    const NumberStyle style = decimal == ',' ? NumberStyle{',', '.'} : NumberStyle{'.', ','};
    ListNumber out;
    out.reading = readTyped(s, kind, style);
    out.value = out.reading.value;
    if (out.reading.fault == TypedFault::Exponent || out.reading.fault == TypedFault::TooLarge) {
        std::string pointed = s;
        if (decimal == ',')
            std::replace(pointed.begin(), pointed.end(), ',', '.');
        if (const auto v = parseReal(pointed); v && (kind != NumberKind::Integer || *v == std::trunc(*v)))
            out.value = *v + 0.0;
    }
    return out;
}

// Any word outside both lists gives nullopt, which the caller reports as notYesNo.
std::optional<bool> readYesNo(const std::string& s)
{
    for (const char* yes : {"yes", "sim", "1", "y", "s", "true"})
        if (sameText(s, yes))
            return true;
    for (const char* no : {"no", "não", "nao", "0", "n", "false"})
        if (sameText(s, no))
            return false;
    return std::nullopt;
}

// The untranslated message for each kind; describe translates it and puts the error's value in for
// %1. The empty string is reached only for a value outside the enum.
const char* kindId(PackingErrorKind k)
{
    switch (k) {
    case PackingErrorKind::notUtf8:
        return N_("The file is not UTF-8 text: save it from the spreadsheet as \"CSV UTF-8\" (or convert it "
                  "to UTF-8) and import it again.");
    case PackingErrorKind::noHeader: return N_("The file has no header row.");
    case PackingErrorKind::openQuote: return N_("a quoted field is not closed.");
    case PackingErrorKind::unknownColumn: return N_("no such column: \"%1\"; its values are left out.");
    case PackingErrorKind::repeatedColumn: return N_("the column \"%1\" is named twice.");
    case PackingErrorKind::missingColumn: return N_("the required column is missing.");
    case PackingErrorKind::extraFields: return N_("more fields than the header names.");
    case PackingErrorKind::missingValue: return N_("a value is required.");
    case PackingErrorKind::notNumber: return N_("\"%1\" is not a number.");
    case PackingErrorKind::outOfRange: return N_("\"%1\" is out of range.");
    case PackingErrorKind::notYesNo: return N_("\"%1\" is not yes or no.");
    case PackingErrorKind::unknownStructure: return N_("no structure \"%1\".");
    case PackingErrorKind::unknownWell:
        return N_("the shipment has no well \"%1\" and no free well is left for it (a shipment has ten).");
    case PackingErrorKind::unknownType:
        return N_("the shipment has no section type \"%1\" and no free type is left for it (a shipment has ten).");
    case PackingErrorKind::unknownEndItem: return N_("\"%1\" is not an end item.");
    case PackingErrorKind::repeatedEndItem: return N_("\"%1\" gives one end two items of a kind.");
    case PackingErrorKind::repeatedSection: return N_("section \"%1\" is listed twice.");
    case PackingErrorKind::ambiguousNumber: return N_("\"%1\" is not clear.");
    case PackingErrorKind::breaksRule: return N_("\"%1\" is beyond what a real section has.");
    case PackingErrorKind::repeatedSequence: return N_("the laying order %1 is given twice.");
    case PackingErrorKind::unknownContainer: return N_("the vessel has no container \"%1\".");
    case PackingErrorKind::unknownPreference: return N_("the vessel has no container or group \"%1\".");
    }
    return "";
}

// The database is searched first, then the shipment's own structures; with neither pointer set, or
// no match in either, the result is null.
const Estrutura* findStructure(const PackingContext& c, const std::string& code)
{
    if (c.database)
        if (const Estrutura* e = c.database->findEstrutura(code))
            return e;
    return c.shipment ? c.shipment->estruturas.findEstrutura(code) : nullptr;
}

// Entries with an empty name are free slots and never match a name.
template <typename Table>
bool hasName(const Table& table, const std::string& name)
{
    return std::any_of(table.begin(), table.end(),
                       [&](const auto& entry) { return !entry.nome.empty() && sameText(entry.nome, name); });
}

template <typename Table>
int freeEntries(const Table& table)
{
    return static_cast<int>(std::count_if(table.begin(), table.end(), [](const auto& e) { return e.nome.empty(); }));
}

// Whether a name the table lacks may still be taken: it was seen before, or a
// free entry is left for it.
template <typename Table>
bool known(const Table& table, const std::string& name, std::set<std::string>& taken)
{
    // A name the table already holds costs no free entry, nor does one already granted earlier in
    // the list, compared after foldCase.
    if (hasName(table, name))
        return true;
    if (taken.count(foldCase(name)))
        return true;
    // Each distinct new name uses one free entry. Example: with two free entries, "A", "B", "a",
    // "C" grant A, grant B, match "a" to A, and refuse C.
    if (static_cast<int>(taken.size()) >= freeEntries(table))
        return false;
    taken.insert(foldCase(name));
    return true;
}

// Colours for wells named by a packing list, 0xBBGGRR.
constexpr int kWellColours[] = {0x3C8CE6, 0x4BB43C, 0xC8643C, 0x1EA0DC, 0x9650B4,
                                0x787878, 0x28A0A0, 0x5A3CC8, 0xA0A028, 0x3C3CB4};

// Parses "Pull-in Head + End fitting + Bend Stiffener" into the three codes.
std::optional<PackingErrorKind> readEnd(const std::string& text, int& ter, int& flan, int& enrij)
{
    // Codes start at zero, so an item the text does not name stays absent.
    ter = flan = enrij = 0;
    bool seen[3] = {false, false, false};
    size_t from = 0;
    // The loop runs while from is at most the size, so the piece after the last '+' is read, and
    // so is a whole text with no '+'. Stepping past the end stops it.
    while (from <= text.size()) {
        size_t plus = text.find('+', from);
        if (plus == std::string::npos)
            plus = text.size();
        const std::string name = trim(std::string_view(text).substr(from, plus - from));
        from = plus + 1;
        // Empty pieces, and the kEndings[0] name that writeEnd writes for an end with no items,
        // are skipped.
        if (name.empty() || sameText(name, kEndings[0]))
            continue;
        const auto item = findEndItem(name);
        if (!item)
            return PackingErrorKind::unknownEndItem;
        // The item's kind picks the slot: 0 for ter, 1 for flan, 2 for enrij. Two items of one
        // kind at one end give repeatedEndItem.
        const int slot = static_cast<int>(item->item);
        if (seen[slot])
            return PackingErrorKind::repeatedEndItem;
        seen[slot] = true;
        (slot == 0 ? ter : slot == 1 ? flan : enrij) = item->code;
    }
    return std::nullopt;
}

// The reverse of readEnd: codes from 1 to 3 are named in ter, flan, enrij order and joined by " +
// ". Codes outside that range are skipped. An end with none of them gets kEndings[0], which
// readEnd reads back as all zeros.
std::string writeEnd(int ter, int flan, int enrij)
{
    std::string out;
    auto add = [&](const std::array<const char*, 4>& names, int code) {
        if (code <= 0 || code >= static_cast<int>(names.size()))
            return;
        if (!out.empty())
            out += " + ";
        out += names[static_cast<size_t>(code)];
    };
    add(kEndings, ter);
    add(kAccessories, flan);
    add(kStiffeners, enrij);
    return out.empty() ? kEndings[0] : out;
}

} // namespace

const std::vector<std::string>& packingColumns() { return kNames; }

// Lists split by semicolons take a comma decimal; any other separator takes a point.
char decimalFor(char separator) { return separator == ';' ? ',' : '.'; }

std::string describe(const PackingError& e)
{
    std::string what = fillArgs(tr(kindId(e.kind)), {e.value});
    if (!e.detail.empty())
        what = e.detail;
    if (e.line <= 0)
        return what;
    if (e.column.empty())
        return fillArgs(tr(N_("Line %1: %2")), {std::to_string(e.line), what});
    return fillArgs(tr(N_("Line %1, column %2: %3")), {std::to_string(e.line), e.column, what});
}

// Errors in encoding, quoting or the header stop the reading at once. After that, field errors are
// collected and the row is still kept, with defaults where a value failed, until checkPackingRows
// clears the rows.
PackingList readPackingRows(std::string_view text, char givenDecimal)
{
    PackingList out;
    auto fail = [&](PackingErrorKind kind, int line, std::string column = {}, std::string value = {}) {
        out.errors.push_back({kind, line, std::move(column), std::move(value)});
    };
    // The line is one more than the number of newlines before the first bad byte.
    if (const size_t bad = text::firstInvalidUtf8(text); bad != std::string_view::npos) {
        // The line of the first byte that is no UTF-8: usually a Latin-1 letter of a name.
        const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(bad), '\n'));
        fail(PackingErrorKind::notUtf8, line);
        return out;
    }
    csv::OpenQuote open;
    // An unclosed quote gives no table, and open.line says where the quote began.
    const auto table = csv::split(text, &open);
    if (!table) {
        fail(PackingErrorKind::openQuote, open.line);
        return out;
    }
    if (table->records.empty()) {
        fail(PackingErrorKind::noHeader, 0);
        return out;
    }

    // Which column each field of a row holds.
    const csv::Record& header = table->records.front();
    std::vector<int> fieldColumn;
    std::vector<int> columnField(kColumns, -1);
    // fieldColumn gets an entry for every header field, -1 when unknown, so it stays aligned with
    // field positions. columnField maps each known column to its field.
    for (const std::string& raw : header.fields) {
        const std::string name = trim(raw);
        int col = -1;
        for (int c = 0; c < kColumns; ++c)
            if (sameText(name, kNames[static_cast<size_t>(c)]))
                col = c;
        // An unknown name is only a warning and its values are dropped; an empty header name is
        // silently ignored.
        if (col < 0 && !name.empty())
            out.warnings.push_back({PackingErrorKind::unknownColumn, header.line, {}, name});
        else if (col >= 0 && columnField[static_cast<size_t>(col)] >= 0)
            fail(PackingErrorKind::repeatedColumn, header.line, {}, name);
        else if (col >= 0)
            columnField[static_cast<size_t>(col)] = static_cast<int>(fieldColumn.size());
        fieldColumn.push_back(col);
    }
    for (int c : kRequired)
        if (columnField[static_cast<size_t>(c)] < 0)
            fail(PackingErrorKind::missingColumn, header.line, kNames[static_cast<size_t>(c)]);
    // Header errors stop the reading before any row.
    if (!out.errors.empty())
        return out;

    // A decimal of 0 means none was given, so it is taken from the separator the CSV split found.
    const char decimal = givenDecimal ? givenDecimal : decimalFor(table->separator);
    // A number that does not read says why: not clear (grouping or decimal?) or no number.
    auto numberFault = [](const std::string& text, const TypedReading& r) {
        return r.fault == TypedFault::Ambiguous || r.fault == TypedFault::OtherLanguage ||
                       r.fault == TypedFault::Spaced
                   ? PackingError{PackingErrorKind::ambiguousNumber, 0, {}, text, typedFaultMessage(text, r)}
                   : PackingError{PackingErrorKind::notNumber, 0, {}, text};
    };
    for (size_t r = 1; r < table->records.size(); ++r) {
        const csv::Record& rec = table->records[r];
        const int line = rec.line;
        // Surplus fields that are blank are allowed. Any with text drops the whole row, and no
        // PackingRow is kept for it.
        if (rec.fields.size() > header.fields.size()) {
            // Trailing empty fields are what some spreadsheets add; real values are not.
            bool extra = false;
            for (size_t i = header.fields.size(); i < rec.fields.size(); ++i)
                extra = extra || !trim(rec.fields[i]).empty();
            if (extra) {
                fail(PackingErrorKind::extraFields, line);
                continue;
            }
        }
        // A column the header lacks, or a row shorter than the header, reads as empty, so required
        // columns then report missingValue.
        auto value = [&](int col) -> std::string {
            const int f = columnField[static_cast<size_t>(col)];
            return f >= 0 && static_cast<size_t>(f) < rec.fields.size() ? trim(rec.fields[static_cast<size_t>(f)])
                                                                         : std::string();
        };
        auto err = [&](PackingErrorKind kind, int col, std::string v) {
            fail(kind, line, kNames[static_cast<size_t>(col)], std::move(v));
        };
        auto badNumber = [&](int col, const std::string& text, const TypedReading& r) {
            PackingError e = numberFault(text, r);
            e.line = line;
            e.column = kNames[static_cast<size_t>(col)];
            out.errors.push_back(std::move(e));
        };
        PackingRow row;
        row.line = line;
        row.section = value(cSection);
        if (row.section.empty())
            err(PackingErrorKind::missingValue, cSection, {});
        row.structure = value(cStructure);
        if (row.structure.empty())
            err(PackingErrorKind::missingValue, cStructure, {});

        const std::string length = value(cLength);
        if (length.empty()) {
            err(PackingErrorKind::missingValue, cLength, {});
        } else if (const auto v = readNumber(length, NumberKind::Length, decimal); !v.value) {
            badNumber(cLength, length, v.reading);
        } else if (!(*v.value > 0) || *v.value > kFitLengthLimit) {
            err(PackingErrorKind::outOfRange, cLength, length);
        } else {
            row.length = *v.value;
        }
        row.well = value(cWell);

        const std::string filled = value(cFilled);
        if (filled.empty()) {
            err(PackingErrorKind::missingValue, cFilled, {});
        } else if (const auto b = readYesNo(filled); !b) {
            err(PackingErrorKind::notYesNo, cFilled, filled);
        } else {
            row.filled = *b;
        }
        row.type = value(cType);

        // Accessories are optional and must lie from 0 to kMaxAccessories kg.
        if (const std::string acc = value(cAccessories); !acc.empty()) {
            const auto v = readNumber(acc, NumberKind::Weight, decimal);
            if (!v.value)
                badNumber(cAccessories, acc, v.reading);
            else if (*v.value < 0 || *v.value > kMaxAccessories)
                err(PackingErrorKind::outOfRange, cAccessories, acc);
            else
                row.accessories = *v.value;
        }
        if (const std::string end = value(cBottomEnd); !end.empty())
            if (const auto e = readEnd(end, row.fTer, row.fFlan, row.fEnrij))
                err(*e, cBottomEnd, end);
        if (const std::string end = value(cTopEnd); !end.empty())
            if (const auto e = readEnd(end, row.tTer, row.tFlan, row.tEnrij))
                err(*e, cTopEnd, end);
        // Integer columns that are empty keep the row's default; otherwise the value must be whole
        // and lie in lo..hi.
        auto count = [&](int col, int lo, int hi, int& into) {
            const std::string s = value(col);
            if (s.empty())
                return;
            const auto v = readNumber(s, NumberKind::Integer, decimal);
            if (!v.value)
                badNumber(col, s, v.reading);
            else if (*v.value < lo || *v.value > hi)
                err(PackingErrorKind::outOfRange, col, s);
            else
                into = static_cast<int>(*v.value);
        };
        count(cLapsBottom, 0, kMaxLaps, row.lostLapsBottom);
        count(cLapsTop, 0, kMaxLaps, row.lostLapsTop);
        // A laying order starts at 1, so a written 0 is out of range.
        count(cSequence, 1, kMaxSequence, row.sequence);
        row.obs = value(cObs);
        row.container = value(cContainer);
        row.prefer = value(cPrefer);
        out.rows.push_back(std::move(row));
    }
    return out;
}

// Checks that need the other rows, the shipment or the database. Its errors are merged with the
// reading's, and any error at all clears the rows.
void checkPackingRows(PackingList& list, const PackingContext& context)
{
    std::vector<PackingError> found;
    auto err = [&](PackingErrorKind kind, const PackingRow& row, int col, std::string v) {
        found.push_back({kind, row.line, kNames[static_cast<size_t>(col)], std::move(v)});
    };
    std::set<std::string> sections, newWells, newTypes, refusedNames;
    std::set<int> sequences;
    const Carregamento* shipment = context.shipment;
    for (const PackingRow& row : list.rows) {
        // Section names are compared after foldCase; the first row with a name is accepted, and
        // each later one is reported.
        if (!row.section.empty() && !sections.insert(foldCase(row.section)).second)
            err(PackingErrorKind::repeatedSection, row, cSection, row.section);
        const Estrutura* est = row.structure.empty() ? nullptr : findStructure(context, row.structure);
        if (!row.structure.empty() && !est)
            err(PackingErrorKind::unknownStructure, row, cStructure, row.structure);

        // A name that finds no room is said once, not on every row that names it.
        auto refuseName = [&](PackingErrorKind kind, int col, const std::string& name) {
            // The key joins the column and the folded name, so each refused name is reported once
            // per column.
            if (refusedNames.insert(std::to_string(col) + foldCase(name)).second)
                err(kind, row, col, name);
        };
        // Without a shipment every named well or type is refused. known uses up free entries in
        // newWells and newTypes in row order.
        if (!row.well.empty() && !(shipment && known(shipment->pocos, row.well, newWells)))
            refuseName(PackingErrorKind::unknownWell, cWell, row.well);
        if (!row.type.empty() && !(shipment && known(shipment->tipos, row.type, newTypes)))
            refuseName(PackingErrorKind::unknownType, cType, row.type);

        if (row.sequence > 0 && !sequences.insert(row.sequence).second)
            err(PackingErrorKind::repeatedSequence, row, cSequence, std::to_string(row.sequence));
        // The container a row names pins the section there: it must be the vessel's.
        if (!row.container.empty() && shipment && containerNamed(*shipment, row.container) < 0)
            err(PackingErrorKind::unknownContainer, row, cContainer, row.container);
        // A preference names a container or a group of the vessel's.
        if (!row.prefer.empty() && shipment && preferredContainers(*shipment, row.prefer).empty())
            err(PackingErrorKind::unknownPreference, row, cPrefer, row.prefer);

        // The rules the section dialog applies, on the values that read.
        if (est) {
            // A structure that breaks its own rules is reported against the structure column.
            if (!validate(*est).empty())
                err(PackingErrorKind::breaksRule, row, cStructure, row.structure);
            // A scratch section lets validate apply the section rules to the row's values; it owns
            // nothing and is dropped at the end of the scope.
            Tramo t;
            t.est = const_cast<Estrutura*>(est);
            t.num = row.section;
            t.comp = row.length > 0 ? row.length : 1;  // a refused length is named by the reading
            t.pAc = row.accessories;
            t.fLaps = row.lostLapsBottom;
            t.tLaps = row.lostLapsTop;
            for (const RuleBreach& b : validate(t)) {
                // Only breaches of length, accessories and lost laps map to a column; breaches of
                // any other field give -1 and are not reported.
                const int col = b.field == "comp" ? cLength : b.field == "pAc" ? cAccessories
                                : b.field == "fLaps" ? cLapsBottom : b.field == "tLaps" ? cLapsTop : -1;
                const std::string text = col == cLength ? formatReal(row.length)
                                         : col == cAccessories ? formatReal(row.accessories)
                                         : col == cLapsBottom ? std::to_string(row.lostLapsBottom)
                                                              : std::to_string(row.lostLapsTop);
                if (col >= 0)
                    err(PackingErrorKind::breaksRule, row, col, text);
            }
        }
    }
    // In the file's order, the reading's faults of a line before the rules'.
    list.errors.insert(list.errors.end(), found.begin(), found.end());
    // A stable sort by line keeps the reading's errors ahead of these checks' errors within a
    // line.
    std::stable_sort(list.errors.begin(), list.errors.end(),
                     [](const PackingError& a, const PackingError& b) { return a.line < b.line; });
    if (!list.errors.empty())
        list.rows.clear();
}

PackingList readPackingList(std::string_view text, const PackingContext& context)
{
    PackingList list = readPackingRows(text, context.decimal);
    checkPackingRows(list, context);
    return list;
}

// Each well or type name the table lacks takes the first entry with an empty name, in row order. A
// name already given to an entry is matched by hasName and takes no second one. When no free entry
// is left the name is dropped.
void takeNewNames(const std::vector<PackingRow>& rows, std::array<Poco, 10>& wells, std::array<TramoTipo, 10>& types)
{
    for (const PackingRow& row : rows) {
        if (!row.well.empty() && !hasName(wells, row.well))
            for (auto& p : wells)
                if (p.nome.empty()) {
                    p.nome = row.well;
                    // The colour comes from the entry's id, cycling through the ten colours.
                    p.cor = kWellColours[static_cast<size_t>(p.id) % std::size(kWellColours)];
                    break;
                }
        if (!row.type.empty() && !hasName(types, row.type))
            for (auto& t : types)
                if (t.nome.empty()) {
                    t.nome = row.type;
                    break;
                }
    }
}

void takeNewNames(const std::vector<PackingRow>& rows, Carregamento& shipment)
{
    takeNewNames(rows, shipment.pocos, shipment.tipos);
}

const Estrutura* findRowStructure(const PackingRow& row, const PackingContext& context)
{
    return findStructure(context, row.structure);
}

// The section points into wells and types, so those arrays must outlive it. est is const_cast
// because Tramo stores a non-const pointer.
std::unique_ptr<Tramo> makeSectionApart(const PackingRow& row, std::array<Poco, 10>& wells, std::array<TramoTipo, 10>& types,
                                        const Estrutura& est)
{
    auto t = std::make_unique<Tramo>();
    t->est = const_cast<Estrutura*>(&est);
    t->comp = row.length;
    t->num = row.section;
    t->obs = row.obs;
    t->cheia = row.filled;
    t->pAc = row.accessories;
    t->fTer = row.fTer;
    t->fFlan = row.fFlan;
    t->fEnrij = row.fEnrij;
    t->fLaps = row.lostLapsBottom;
    t->tTer = row.tTer;
    t->tFlan = row.tFlan;
    t->tEnrij = row.tEnrij;
    t->tLaps = row.lostLapsTop;
    t->sequence = row.sequence;
    t->askedContainer = row.container;
    t->preferred = row.prefer;
    // A section without a named well or type takes the first entry, as a new
    // section in the dialog does.
    t->poco = &wells[0];
    // Names are matched with sameText; a name takeNewNames did not enter falls back to the first
    // entry.
    for (auto& p : wells)
        if (!row.well.empty() && !p.nome.empty() && sameText(p.nome, row.well)) {
            t->poco = &p;
            break;
        }
    t->tipo = &types[0];
    for (auto& k : types)
        if (!row.type.empty() && !k.nome.empty() && sameText(k.nome, row.type)) {
            t->tipo = &k;
            break;
        }
    return t;
}

// The const_cast lets the section keep non-const pointers to the shipment's well and type entries.
std::unique_ptr<Tramo> makeSectionApart(const PackingRow& row, const Carregamento& shipment, const Estrutura& est)
{
    auto& owner = const_cast<Carregamento&>(shipment);
    return makeSectionApart(row, owner.pocos, owner.tipos, est);
}

// Returns null when the structure is found in neither place. The section points to the structure
// addEstrutura returns from the shipment, not to the database's entry.
std::unique_ptr<Tramo> makeSection(const PackingRow& row, Carregamento& shipment, const BDEstruturas* database)
{
    const PackingContext context{&shipment, database};
    const Estrutura* est = findStructure(context, row.structure);
    if (!est)
        return nullptr;
    return makeSectionApart(row, shipment, *shipment.addEstrutura(*est));
}

// Fields are quoted by csv::quote for the separator, and rows end in CRLF. The header row is
// kNames, so the output reads back through readPackingList.
std::string writeLoadingList(const Carregamento& shipment, const ShipmentFigures& figures, char separator)
{
    std::string out;
    auto put = [&](const std::vector<std::string>& fields) {
        for (size_t i = 0; i < fields.size(); ++i) {
            if (i > 0)
                out += separator;
            out += csv::quote(fields[i], separator);
        }
        out += "\r\n";
    };
    put(kNames);
    // Numbers as a spreadsheet of the separator's language writes them.
    const NumberStyle style = decimalFor(separator) == ',' ? NumberStyle{',', '.'} : NumberStyle{'.', ','};
    auto number = [style](double v) { return showEditable(v, style); };
    // The list's own columns of a section.
    auto fields = [&number](const Tramo& t) {
        std::vector<std::string> f(kColumns);
        f[cSection] = t.num;
        f[cStructure] = t.est ? t.est->cod : "";
        f[cLength] = number(t.comp);
        f[cWell] = t.poco ? t.poco->nome : "";
        f[cFilled] = t.cheia ? "yes" : "no";
        f[cType] = t.tipo ? t.tipo->nome : "";
        f[cAccessories] = number(t.pAc);
        f[cBottomEnd] = writeEnd(t.fTer, t.fFlan, t.fEnrij);
        f[cTopEnd] = writeEnd(t.tTer, t.tFlan, t.tEnrij);
        f[cLapsBottom] = std::to_string(t.fLaps);
        f[cLapsTop] = std::to_string(t.tLaps);
        f[cObs] = t.obs;
        f[cPrefer] = t.preferred;
        return f;
    };
    // The laying order the shipment keeps, when it keeps one; else container
    // by container, each from its last stowed section down.
    bool kept = false;
    // The shipment keeps a laying order when any stowed section has a sequence above 0.
    for (const auto& c : shipment.navio.containers)
        for (int i = 0; c && i < c->numTramos() && !kept; ++i)
            kept = c->tramoAt(i)->sequence > 0;
    // Counts stowed sections as they are written. When no order is kept it numbers them 1, 2, 3…
    // container by container. When one is kept, sections without a sequence get an empty cell.
    int sequence = 0;
    const auto& list = shipment.navio.containers;
    for (size_t k = 0; k < list.size(); ++k) {
        const Container* c = list[k].get();
        if (!c)
            continue;
        const ContainerFigures& figured = figures.of(static_cast<int>(k));
        // From the last stowed section down, since the last stowed is laid first.
        for (int i = c->numTramos() - 1; i >= 0; --i) {
            const Tramo& t = *c->tramoAt(i);
            ++sequence;
            std::vector<std::string> f = fields(t);
            if (!kept)
                f[cSequence] = std::to_string(sequence);
            else if (t.sequence > 0)
                f[cSequence] = std::to_string(t.sequence);
            f[cContainer] = c->nome;
            // Weight is the section's peso scaled by the container figures' fSegPeso; mbr_exceeded
            // says whether the figures find that section bent.
            f[cWeight] = number(t.peso() * figured.inputs.fSegPeso);
            f[cMbr] = figured.isBent(i) ? "yes" : "no";
            put(f);
        }
    }
    // Then the sections not yet stowed, with no container and no figures,
    // their own laying order after the stowed ones: a list of nothing but
    // them reads back with the same numbers.
    for (const auto& t : shipment.naoEstivados) {
        std::vector<std::string> f = fields(*t);
        f[cContainer] = t->askedContainer;
        if (t->sequence > 0)
            f[cSequence] = std::to_string(kept ? t->sequence : std::min(sequence + t->sequence, kMaxSequence));
        put(f);
    }
    return out;
}

} // namespace spoolmar::plan
