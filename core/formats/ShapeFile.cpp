#include "core/formats/ShapeFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>
#include <vector>

#include "core/io/RegularFile.h"
#include "core/io/WholeFile.h"
#include "core/ship/Navio.h"
#include "core/support/NumberFormat.h"

namespace {

int32_t truncToInt(double v)
{
    if (!(v == v))
        return 0;
    if (v >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    if (v <= static_cast<double>(INT32_MIN))
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

} // namespace

namespace spoolmar {

ReadResult loadShape(Navio& ship, const std::string& fileName)
{
    // Far beyond any real outline; a larger file is not a shape file.
    constexpr size_t kMaxShapeFile = 64u << 20;
    std::string text;
    if (!readRegularFile(fileName, text, kMaxShapeFile))
        return whyUnread(fileName);

    // Records of three numbers, "x y cmd", separated by any white space, line ends
    // included. A word that is not a number, or a record cut short, refuses the whole
    // file: reading on would pair the numbers wrongly, and the ship stays as it was.
    std::vector<Coord> read;
    double minX = 10000, minY = 10000, maxX = -10000, maxY = -10000;
    auto blank = [](char ch) { return ch == ' ' || (ch >= '\t' && ch <= '\r'); };
    std::string_view rest(text);
    std::string_view words[3];
    int n = 0;
    size_t record = 0;
    for (;;) {
        while (!rest.empty() && blank(rest.front()))
            rest.remove_prefix(1);
        if (rest.empty())
            break;
        size_t len = 0;
        while (len < rest.size() && !blank(rest[len]))
            ++len;
        words[n++] = rest.substr(0, len);
        rest.remove_prefix(len);
        if (n < 3)
            continue;
        n = 0;
        ++record;
        auto x = parseReal(words[0]);
        auto y = parseReal(words[1]);
        auto cmd = parseInt(words[2]);
        if (!x || !y || !cmd) {
            const std::string_view bad = !x ? words[0] : !y ? words[1] : words[2];
            // Whatever the file holds: a short, printable piece of the word.
            std::string shown;
            for (char ch : bad.substr(0, 24))
                shown += ch >= ' ' && ch <= '~' ? ch : '?';
            return ReadResult::failed(ReadFault::BadContent, fileName,
                                      "'" + shown + (bad.size() > 24 ? "...'" : "'") + " is not a number (point "
                                          + std::to_string(record) + ")");
        }
        minX = std::min(minX, *x);
        minY = std::min(minY, *y);
        maxX = std::max(maxX, *x);
        maxY = std::max(maxY, *y);
        read.push_back(Coord{*x, *y, *cmd});
    }
    if (n != 0)
        return ReadResult::failed(ReadFault::BadContent, fileName,
                                  "the last point has " + std::to_string(n) + " of its three numbers");
    ship.shape = std::move(read);
    ship.comp = truncToInt(std::fabs(maxY - minY));
    ship.largura = truncToInt(std::fabs(maxX - minX));
    return {};
}

}  // namespace spoolmar
