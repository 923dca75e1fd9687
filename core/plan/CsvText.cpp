/*
 * Splits spreadsheet-style delimited text into records of fields, and quotes single fields for
 * writing back. split strips a byte order mark, takes the separator from the first line or from a
 * "sep=" line, then walks the text once, switching between quoted and unquoted states and counting
 * lines so that each record and an unclosed quote report where they began.
 */
#include "core/plan/CsvText.h"

namespace spoolmar::csv {
namespace {

// Only the first record is looked at: a line break inside quotes does not end it, and a semicolon
// inside quotes does not count, so "a;b",c gives a comma.
char separatorOf(std::string_view text)
{
    bool quoted = false;
    for (char ch : text) {
        if (ch == '"')
            quoted = !quoted;
        else if (!quoted && (ch == '\n' || ch == '\r'))
            break;
        else if (!quoted && ch == ';')
            return ';';
    }
    return ',';
}

struct NamedSeparator {
    char separator;
    size_t length;  // of the line with its end
};

// "sep=;" alone on the first line, as spreadsheets write it.
std::optional<NamedSeparator> namedSeparator(std::string_view text)
{
    const size_t end = text.find_first_of("\r\n");
    std::string_view first = text.substr(0, end);
    while (!first.empty() && (first.back() == ' ' || first.back() == '\t'))
        first.remove_suffix(1);
    if (first.size() != 5 || (first.substr(0, 4) != "sep=" && first.substr(0, 4) != "SEP=") ||
        (first[4] != ';' && first[4] != ',' && first[4] != '\t'))
        return std::nullopt;
    // The length covers the line end so that split drops the line whole: "sep=;\r\nx" gives 7,
    // "sep=;\nx" gives 6.
    size_t length = end == std::string_view::npos ? text.size() : end + 1;
    if (end != std::string_view::npos && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
        ++length;
    return NamedSeparator{first[4], length};
}

bool blank(const Record& r)
{
    for (const auto& f : r.fields)
        if (f.find_first_not_of(" \t") != std::string::npos)
            return false;
    return true;
}

} // namespace

std::optional<Table> split(std::string_view text, OpenQuote* error)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")  // byte order mark some spreadsheets write
        text.remove_prefix(3);
    Table table;
    table.separator = separatorOf(text);
    int line = 1;
    if (const auto named = namedSeparator(text)) {
        table.separator = named->separator;
        text.remove_prefix(named->length);
        line = 2;
    }
    Record record;
    std::string field;
    record.line = line;
    bool quoted = false, wasQuoted = false;
    int quoteLine = 0;
    // wasQuoted is cleared with each field, so only one quoted part can open per field.
    auto endField = [&] {
        record.fields.push_back(std::move(field));
        field.clear();
        wasQuoted = false;
    };
    auto endRecord = [&] {
        endField();
        // Drops records whose fields all hold nothing but blanks or tabs, such as empty lines or
        // the empty record after a final line end.
        if (!blank(record))
            table.records.push_back(std::move(record));
        record = Record{};
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quoted) {
            if (ch == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // Only \n advances the count here, so a \r\n kept inside the field counts once.
                if (ch == '\n')
                    ++line;
                field += ch;
            }
            continue;
        }
        // A quote opens a quoted field only at the field's start, and any blanks before it are
        // dropped. Text after the closing quote is appended, so "a"b gives ab, and a further quote
        // stays literal.
        if (ch == '"' && !wasQuoted && field.find_first_not_of(" \t") == std::string::npos) {
            field.clear();
            quoted = wasQuoted = true;
            quoteLine = line;
        } else if (ch == table.separator) {
            endField();
        } else if (ch == '\r' || ch == '\n') {
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            endRecord();
            ++line;
            record.line = line;
        } else {
            field += ch;
        }
    }
    // An unclosed quote fails the whole split, reporting the line where that quote opened.
    if (quoted) {
        if (error)
            error->line = quoteLine;
        return std::nullopt;
    }
    endRecord();
    return table;
}

std::string quote(std::string_view field, char separator)
{
    // Tabs at either end do not force quotes. A quote inside is doubled, so a"b is written "a""b".
    const bool needs = field.find_first_of(std::string{separator, '"', '\n', '\r'}) != std::string_view::npos ||
                       (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!needs)
        return std::string(field);
    std::string out = "\"";
    for (char ch : field) {
        if (ch == '"')
            out += '"';
        out += ch;
    }
    out += '"';
    return out;
}

} // namespace spoolmar::csv
