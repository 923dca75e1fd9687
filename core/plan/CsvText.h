#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Delimited text as spreadsheets save it: one record a line, fields separated
// by a comma or a semicolon, a field in double quotes may hold the separator,
// line breaks and doubled quotes.
namespace spoolmar::csv {

struct Record {
    int line = 0;  // line of the file on which the record begins, from 1
    std::vector<std::string> fields;
};

struct Table {
    char separator = ',';
    std::vector<Record> records;  // blank lines left out
};

// The line on which a quoted field was left open, when it was.
struct OpenQuote {
    int line = 0;
};

// Splits the text; the separator is the one the first record uses (a semicolon
// when that line holds one outside quotes, else a comma). A first line "sep=;"
// (or "sep=,"), which spreadsheets write to name the separator, names it and is
// no record.
std::optional<Table> split(std::string_view text, OpenQuote* error = nullptr);

// A field as written: quoted when it holds the separator, a quote, a line
// break or blanks at either end.
std::string quote(std::string_view field, char separator);

} // namespace spoolmar::csv
