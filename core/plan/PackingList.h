#pragma once
#include "core/calc/ShipmentFigures.h"
#include "core/records/Poco.h"
#include "core/records/TramoTipo.h"
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class BDEstruturas;
class Carregamento;
struct Estrutura;
struct Tramo;

// A packing list: the sections of a campaign as a spreadsheet lists them, one
// row each, read from and written to delimited text.
namespace spoolmar::plan {

// The largest packing list read (bytes): far above any campaign's, low enough that a
// wrong file chosen by mistake is refused before it fills memory.
inline constexpr size_t kMaxPackingListBytes = size_t(64) << 20;

// One row: a section, all but its container.
struct PackingRow {
    int line = 0;  // line of the file it came from (0 when made here)
    std::string section;    // section number
    std::string structure;  // structure code
    double length = 0;      // m
    std::string well;       // well name, "" for none
    bool filled = false;
    std::string type;       // section type name, "" for none
    double accessories = 0; // kg
    int fTer = 0, fFlan = 0, fEnrij = 0;  // bottom end items
    int tTer = 0, tFlan = 0, tEnrij = 0;  // top end items
    int lostLapsBottom = 0, lostLapsTop = 0;
    std::string obs;
    int sequence = 0;  // laying order, 1 laid first; 0 when not given
    std::string container;  // the container the row is pinned to, "" for any
    std::string prefer;     // a container or group it stays on where that costs no container, "" for none
};

enum class PackingErrorKind {
    notUtf8,           // the file is not UTF-8 text (line: the first bad byte's)
    noHeader,          // nothing but blank lines
    openQuote,         // a quoted field is never closed
    unknownColumn,     // a header names no column of the list (a warning: the column is left out)
    repeatedColumn,    // a header names a column twice
    missingColumn,     // a required column is not in the header
    extraFields,       // a line has more fields than the header
    missingValue,      // a required value is blank
    notNumber,         // a number does not read
    outOfRange,        // a number outside what the column takes
    notYesNo,          // filled is not yes/no, sim/não, 1/0
    unknownStructure,  // no structure of that code
    unknownWell,       // no well of that name in the shipment
    unknownType,       // no section type of that name in the shipment
    unknownEndItem,    // an end item name the section dialog does not offer
    repeatedEndItem,   // two endings (or accessories, stiffeners) at one end
    repeatedSection,   // a section number twice in the list
    ambiguousNumber,   // "1.234": a decimal or a thousands separator, cannot tell
    breaksRule,        // a value no real section has (the section dialog's rules)
    repeatedSequence,  // two sections with the same laying order
    unknownContainer,  // the row is pinned to a container the vessel does not have
    unknownPreference, // the row prefers a container or group the vessel does not have
};

struct PackingError {
    PackingErrorKind kind;
    int line = 0;        // from 1; 0 for the file as a whole
    std::string column;  // the column's name, "" when none applies
    std::string value;   // the text at fault
    std::string detail = {};  // translated, when the kind alone does not say it all
};

// What a row may name: the shipment's wells and types, and structures from a
// database (first) or the shipment's own. Wells and types the shipment lacks
// are taken as new names while its tables of ten have free entries, on every
// road a list comes in by.
struct PackingContext {
    const Carregamento* shipment = nullptr;
    const BDEstruturas* database = nullptr;  // may be null
    // The decimal separator of the list's numbers, ',' or '.'; 0: the one its
    // field separator implies (a semicolon list has decimal commas).
    char decimal = 0;
};

struct PackingList {
    std::vector<PackingRow> rows;
    std::vector<PackingError> errors;    // none: every row is usable
    std::vector<PackingError> warnings;  // said once, nothing refused (unknown columns)
};

// Reads the text and checks its rows. Every error found is listed; rows are
// given only when there is none, so nothing is taken from a file with errors.
PackingList readPackingList(std::string_view text, const PackingContext& context);

// The reading alone: the text's encoding, its delimited rows, the header's
// columns (unknown ones a warning), each value read as its column takes it.
// decimal: as PackingContext's. Rows are given even beside errors, for the check.
PackingList readPackingRows(std::string_view text, char decimal);

// The checking alone, of what the reading gave: the names a row gives against
// the shipment and the database, repeated sections and laying orders, and the
// rules a section is held to. Its errors join the reading's in line order;
// rows are cleared when there is any.
void checkPackingRows(PackingList& list, const PackingContext& context);

// One error as the user reads it, translated: "Line 4, column length_m: ...".
std::string describe(const PackingError& error);

// The decimal separator a list with this field separator writes: ',' for ';'.
char decimalFor(char separator);

// The columns, in the order they are written.
const std::vector<std::string>& packingColumns();

// The shipment's loading list: every stowed section in container order, with
// its container and figures after the list's own columns, so that it reads
// back as a packing list; then the sections not yet stowed, without container
// or figures. Stowed sections are numbered in laying order from the top of
// each container down; those not yet stowed keep their own laying order,
// counted on from the stowed ones.
// Numbers are written with the decimal separator the field separator implies,
// so a spreadsheet of that language reads them back the same. The figures are the
// shipment's (shipmentFigures), read for the weights and bend flags.
std::string writeLoadingList(const Carregamento& shipment, const ShipmentFigures& figures, char separator = ',');

// Gives the wells and types the rows name that the shipment lacks the free
// entries of its tables.
void takeNewNames(const std::vector<PackingRow>& rows, Carregamento& shipment);
// The same on copies of the tables.
void takeNewNames(const std::vector<PackingRow>& rows, std::array<Poco, 10>& wells, std::array<TramoTipo, 10>& types);

// A new section for the row, its structure, well and type pointing into the
// shipment (the structure is taken into the shipment from the database when
// it is not there yet). cont is left 0.
std::unique_ptr<Tramo> makeSection(const PackingRow& row, Carregamento& shipment, const BDEstruturas* database);

// The same section without touching the shipment: its structure points at
// `est`, which must outlive it; its well and type into the shipment's tables.
std::unique_ptr<Tramo> makeSectionApart(const PackingRow& row, const Carregamento& shipment, const Estrutura& est);
// The same with its well and type in the given tables (by name, else the first entry).
std::unique_ptr<Tramo> makeSectionApart(const PackingRow& row, std::array<Poco, 10>& wells, std::array<TramoTipo, 10>& types,
                                        const Estrutura& est);

// The structure a row names: the database's entry first, else the shipment's.
const Estrutura* findRowStructure(const PackingRow& row, const PackingContext& context);

} // namespace spoolmar::plan
