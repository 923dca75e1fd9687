#include "core/report/SectionTables.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/containers/Container.h"
#include "core/draw/AccessoryPictogram.h"
#include "core/records/Estrutura.h"
#include "core/records/Poco.h"
#include "core/records/Tramo.h"
#include "core/records/TramoTipo.h"
#include "core/report/ContainerWarnings.h"
#include "core/report/FigureText.h"
#include "core/report/ReportColours.h"
#include "core/report/ReportDrawing.h"
#include "core/report/TextFit.h"
#include "core/report/TitleTab.h"
#include "core/shipment/Carregamento.h"
#include "core/support/TextArgs.h"
#include "core/support/Translation.h"

namespace spoolmar::report {

struct SectionTables::Row {
    std::string texts[kColumnCount - 1];
    Fit fits[kColumnCount - 1];
    int otherExtra = 0;  // height beyond one row that the cells other than the observation need
    int lineHeight = 0;  // of a line of the observation
    bool bent = false;
    int index = 0;
};

namespace {

const char* const kHeaders[kColumnCount] = {N_("#"),         N_("Section"), N_("Weight"), N_("Length"),
                                            N_("Structure"), N_("Well"),    N_("Type"),   N_("Filling"),
                                            N_("Observation"), N_("B  -  Accessories  -  T")};

const CellMode kModes[kColumnCount - 1] = {CellMode::Centred, CellMode::Centred, CellMode::Right,
                                           CellMode::Centred, CellMode::Centred, CellMode::Centred,
                                           CellMode::Centred, CellMode::Centred, CellMode::Wrapped};
const double kInsets[kColumnCount - 1] = {0, 0, 0.09, 0, 0, 0, 0, 0, 0.06};

// A section's weight in tenths of a tonne read back from the text its row prints, so
// that the total is the sum of what the reader sees, whatever the rounding; false when
// the row shows no number.
bool printedTenths(const Tramo& t, long long& tenths)
{
    std::string text = figures::sectionWeight(t);
    if (!text.empty() && text.back() == 't')
        text.pop_back();
    std::replace(text.begin(), text.end(), ',', '.');
    long long whole = 0, tenth = 0;
    bool negative = false;
    size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    const size_t digits = i;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        if (whole > 100000000000000LL)
            return false;
        whole = whole * 10 + (text[i] - '0');
    }
    if (i == digits || i + 2 != text.size() || text[i] != '.' || !std::isdigit(static_cast<unsigned char>(text[i + 1])))
        return false;
    tenth = text[i + 1] - '0';
    tenths = (negative ? -1 : 1) * (whole * 10 + tenth);
    return true;
}

std::string tenthsText(long long tenths) { return figures::fixedText(double(tenths) / 10, 1) + "t"; }

}  // namespace

void SectionTables::layoutContainers()
{
    p_.y = g_.B;  // so that the first container opens a page
    p_.repeatHeader = [this] { repeatColumnHeader(); };
    for (Container* c : job_.tableList) {
        if (p_.finished())
            return;
        if (!c)
            continue;
        const std::string title = c->nome + " - " + figures::description(*c);
        const ContainerWarnings warnings = warningsOf(*c, figures_.of(*c));
        const std::vector<std::string> warningTexts = warnings.texts(*c);
        const int count = c->numTramos();
        // The title, its summary, its warnings, the column header and the first row
        // (or its first lines) stand together: a heading never ends a page alone.
        int need = trunc(g_.R) + drawTitleTab(p_, title, false) - 1 + trunc(g_.inch(0.02) + g_.R) +
                   drawWarnings(warningTexts, false);
        if (count > 0) {
            const Tramo* last = c->tramoAt(count - 1);
            int first = trunc(g_.R);
            if (last) {
                const Row row = prepareRow(*last, count - 1, warnings.bent(count - 1));
                first = trunc(g_.R + std::max(row.otherExtra, std::min<int>(2, int(row.fits[kObservationColumn].lines.size()) - 1) * row.lineHeight));
            }
            // A single section's row keeps its totals row with it.
            need += columnHeaderHeight() + first + (count == 1 ? trunc(g_.R) : 0);
        }
        if (5 * g_.R > g_.B - p_.y || need > g_.B - p_.y) {
            if (!p_.newPage())
                return;
            p_.y = g_.T;
        }
        p_.y = trunc(p_.y + g_.R);  // an empty row before each container
        p_.tableTitle = title;
        p_.y = trunc(p_.y + drawTitleTab(p_, title, p_.drawing()) - 1);
        drawSummaryBar(*c);
        p_.y = trunc(p_.y + g_.inch(0.02) + g_.R);
        p_.y += drawWarnings(warningTexts, p_.drawing());
        if (count > 0) {
            drawColumnHeader();
            p_.y = trunc(p_.y + (columnHeaderHeight() - 1));
        }
        // From the last section stowed to the first.
        std::vector<const Tramo*> shown;
        for (int i = count - 1; i >= 0 && !p_.finished(); --i)
            if (const Tramo* t = c->tramoAt(i)) {
                // The last row keeps the totals row below it on its page.
                drawRow(prepareRow(*t, i, warnings.bent(i)), *t, (count - i) % 2 == 0, i == 0 ? trunc(g_.R) : 0);
                shown.push_back(t);
            }
        if (count > 0)
            drawTotalsRow(shown, c);
    }
}

void SectionTables::layoutUnstowed()
{
    if (p_.finished())
        return;
    if (!job_.unstowed || (job_.tableList.empty() && !job_.summary) || !job_.shipment ||
        job_.shipment->naoEstivados.empty())
        return;
    const auto& list = job_.shipment->naoEstivados;
    const std::string title = tr("Sections not yet stowed");
    int need = trunc(g_.R) + drawTitleTab(p_, title, false) + columnHeaderHeight() + trunc(2 * g_.R);
    if (p_.y >= g_.B || need > g_.B - p_.y) {
        if (!p_.newPage())
            return;
        p_.y = g_.T;
    }
    p_.repeatHeader = [this] { repeatColumnHeader(); };
    p_.y = trunc(p_.y + g_.R);
    p_.tableTitle = title;
    p_.y = trunc(p_.y + drawTitleTab(p_, title, p_.drawing()) + g_.inch(0.02));
    drawColumnHeader();
    p_.y = trunc(p_.y + (columnHeaderHeight() - 1));
    std::vector<const Tramo*> shown;
    const int n = static_cast<int>(list.size());
    for (int i = 0; i < n && !p_.finished(); ++i)
        if (const Tramo* t = list[static_cast<size_t>(i)].get()) {
            drawRow(prepareRow(*t, i, false), *t, i % 2 == 1, i == n - 1 ? trunc(g_.R) : 0);
            shown.push_back(t);
        }
    drawTotalsRow(shown, nullptr);
}

int SectionTables::drawWarnings(const std::vector<std::string>& texts, bool draw)
{
    if (texts.empty())
        return 0;
    Canvas& cv = draw ? p_.canvas() : p_.measuring();
    const int inset = g_.inch(0.06);
    int y = p_.y + g_.inch(0.03);
    for (const std::string& text : texts) {
        setFont(cv, 8, true);
        const std::vector<std::string> lines = wrapLines(cv, text, cols_.tableWidth - 2 * inset);
        const int h = cv.TextHeight("Ag");
        for (const std::string& line : lines) {
            if (draw) {
                setFont(cv, 8, true);
                cv.font.color = kWarningText;
                solidBrush(cv, kWhite);
                cv.TextOut(g_.L + inset, y, line);
            }
            y += h;
        }
    }
    if (draw)
        setFont(cv, 8, false);
    return y + g_.inch(0.05) - p_.y;
}

void SectionTables::drawSummaryBar(const Container& c)
{
    Canvas& cv = p_.canvas();
    if (!p_.drawing())
        return;
    solidPen(cv);
    solidBrush(cv, kSummaryBar);
    const int barRight = g_.L + cols_.barWidth;
    cv.Rectangle(g_.L, p_.y, barRight, trunc(p_.y + g_.R));
    const int ys = p_.y + g_.inch(0.06);
    const int x1 = g_.L + g_.inch(0.06);
    const int x2 = x1 + g_.inch(2);
    const ContainerFigures& f = figures_.of(c);
    std::vector<std::pair<int, std::string>> fields = {
        {x1, tr("Weight: ") + figures::weightWithSafety(f)},
        {x2, tr("Volume: ") + figures::volumeWithSafety(f)},
        {x2 + g_.inch(1.9), tr("Height: ") + figures::height(f)},
    };
    if (c.tipo == kReel)
        fields.push_back({x2 + g_.inch(1.9) + g_.inch(1.16), tr("Clearance: ") + figures::clearance(f)});
    // Each figure at its place, or after the one before it with a gap where a
    // translation is longer; smaller type when the bar would overflow.
    const int gap = g_.inch(0.12);
    const int end = barRight - g_.inch(0.06);
    std::vector<int> xs(fields.size());
    int size = 8;
    for (; size >= kMinTextSize; --size) {
        setFont(cv, size, false);
        int prevEnd = 0;
        for (size_t i = 0; i < fields.size(); ++i) {
            xs[i] = std::max(fields[i].first, i ? prevEnd + gap : 0);
            prevEnd = xs[i] + cv.TextWidth(fields[i].second);
        }
        if (prevEnd <= end || size == kMinTextSize)
            break;
    }
    const int textTop = p_.y + (trunc(g_.R) - cv.TextHeight("Ag")) / 2;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (xs[i] >= end)
            break;
        const std::string text = cv.TextWidth(fields[i].second) > end - xs[i] ? elide(cv, fields[i].second, end - xs[i])
                                                                             : fields[i].second;
        cv.TextOut(xs[i], size == 8 ? ys : textTop, text);
    }
}

int SectionTables::columnHeaderHeight()
{
    // The same on every page of a pass: measured once.
    if (headerHeight_ > 0)
        return headerHeight_;
    Canvas& cv = p_.measuring();
    int lines = 1;
    for (int i = 0; i < kColumnCount; ++i) {
        setFont(cv, 8, true);
        const Fit fit = fitText(cv, tr(kHeaders[i]), cols_.widths[i] - g_.inch(0.06), 8, kMinTextSize, 2);
        lines = std::max(lines, static_cast<int>(fit.lines.size()));
    }
    setFont(cv, kMinTextSize, true);
    headerHeight_ = lines == 1 ? trunc(g_.R) : std::max(trunc(g_.R), lines * cv.TextHeight("Ag") + g_.inch(0.04));
    return headerHeight_;
}

void SectionTables::drawColumnHeader()
{
    const int height = columnHeaderHeight();
    if (!p_.drawing())
        return;
    Canvas& cv = p_.canvas();
    solidPen(cv);
    solidBrush(cv, kColumnHeader);
    int x = g_.L;
    const int bottom = p_.y + height;
    for (int i = 0; i < kColumnCount; ++i) {
        const int w = cols_.widths[i];
        setFont(cv, 8, true);
        const Fit fit = fitText(cv, tr(kHeaders[i]), w - g_.inch(0.06), 8, kMinTextSize, 2);
        drawFitted(cv, fit, x, p_.y, x + w, bottom, CellMode::Centred, 0);
        x += w;
    }
}

void SectionTables::repeatColumnHeader()
{
    drawColumnHeader();
    p_.y = trunc(p_.y + (columnHeaderHeight() - 1));
}

SectionTables::Row SectionTables::prepareRow(const Tramo& t, int index, bool bent)
{
    Row row;
    row.bent = bent;
    row.index = index;
    row.texts[0] = std::to_string(index + 1);
    row.texts[1] = t.num;
    row.texts[2] = figures::sectionWeight(t);
    row.texts[3] = figures::sectionLength(t);
    row.texts[4] = t.est ? t.est->cod : std::string();
    row.texts[5] = t.poco ? t.poco->nome : std::string();
    row.texts[6] = t.tipo ? t.tipo->sigla : std::string();
    row.texts[7] = t.cheia ? tr("Full") : tr("Empty");
    row.texts[8] = t.obs;

    // Every cell keeps its text inside: figures and names take smaller type down to
    // the smallest readable size, then more lines; the row is as tall as its tallest
    // cell. The observation wraps at its own size, as long as it is, and continues on
    // the next page when it is longer than one. Measured in the row's own font, so
    // that the lines counted are the lines drawn.
    Canvas& m = p_.measuring();
    setFont(m, 8, false);
    row.lineHeight = m.TextHeight("Ag");
    for (int i = 0; i < kColumnCount - 1; ++i) {
        const int w = cols_.widths[i];
        const int inset = g_.inch(kInsets[i]);
        setFont(m, 8, false);
        if (kModes[i] == CellMode::Wrapped) {
            row.fits[i] = fitText(m, row.texts[i], w - 3 * inset, 8, 8, 1 << 20);
            if (row.fits[i].lines.empty())
                row.fits[i].lines.emplace_back();
        } else {
            const int pad = kModes[i] == CellMode::Right ? 2 * inset : g_.inch(0.1);  // clear of both edges
            row.fits[i] = fitText(m, row.texts[i], w - pad, 8, kMinTextSize, 6);
            setFont(m, row.fits[i].size, false);
            row.otherExtra =
                std::max(row.otherExtra, (static_cast<int>(row.fits[i].lines.size()) - 1) * m.TextHeight("Ag"));
        }
    }
    return row;
}

void SectionTables::drawRow(const Row& row, const Tramo& t, bool shaded, int keepBelow)
{
    if (p_.finished())
        return;
    const std::vector<std::string>& lines = row.fits[kObservationColumn].lines;
    const size_t total = lines.size();
    // The height of a part of the row holding n lines of the observation. The next
    // row is drawn over the bottom strip of this one: a row of several lines keeps
    // its last line clear of it.
    auto heightFor = [&](size_t n, bool first) {
        int extra = std::max(first ? row.otherExtra : 0, (static_cast<int>(n) - 1) * row.lineHeight);
        if (extra > 0)
            extra += g_.inch(0.05);
        return trunc(g_.R + extra);
    };
    const int pageRoom = g_.B - (trunc(g_.T + g_.R) + trunc(g_.R) + columnHeaderHeight());
    size_t from = 0;
    bool first = true;
    while (from < total || first) {
        const size_t left = total - from;
        const int room = g_.B - p_.y - keepBelow;
        size_t n = left;
        if (heightFor(n, first) > room) {
            // A row that fits a page whole goes to the next page whole; a longer one
            // starts here when a few of its lines fit, and continues.
            const bool fitsAPage = heightFor(left, first) <= pageRoom;
            while (n > 1 && heightFor(n, first) > room)
                --n;
            if (fitsAPage || heightFor(n, first) > room || n < std::min<size_t>(3, left)) {
                if (!p_.continueTable())
                    return;
                continue;
            }
        }
        const int height = heightFor(n, first);
        drawRowPart(row, t, shaded, first, from, n, height);
        p_.y = trunc(p_.y + height) - g_.inch(0.05);
        from += n;
        first = false;
        if (from < total && !p_.continueTable())
            return;
    }
}

void SectionTables::drawRowPart(const Row& row, const Tramo& t, bool shaded, bool first, size_t from,
                                 size_t lines, int height)
{
    if (!p_.drawing())
        return;
    Canvas& cv = p_.canvas();
    const Color colour = shaded ? kShadedRow : kWhite;
    const int top = p_.y;
    const int yb = p_.y + height;
    int x = g_.L;
    for (int i = 0; i < kColumnCount - 1; ++i) {
        const int w = cols_.widths[i];
        const int inset = g_.inch(kInsets[i]);
        solidPen(cv);
        solidBrush(cv, colour);
        setFont(cv, 8, false);
        // The index and the number name the section on every part of it.
        if (row.bent && i <= 1)
            cv.font.color = kWarningText;
        if (i == kObservationColumn) {
            Fit part = row.fits[i];
            part.lines.assign(row.fits[i].lines.begin() + static_cast<long>(from),
                              row.fits[i].lines.begin() + static_cast<long>(from + lines));
            drawFitted(cv, part, x, top, x + w, yb, CellMode::Wrapped, inset);
        } else if (first || i <= 1) {
            Fit fit = row.fits[i];
            drawFitted(cv, fit, x, top, x + w, yb, kModes[i], inset);
        } else {
            cv.Rectangle(x, top, x + w, yb);
        }
        x += w;
    }
    setFont(cv, 8, false);
    solidBrush(cv, colour);
    if (first) {
        drawAccessories(t, colour, x, top, yb);
    } else {
        cv.Rectangle(x, top, x + cols_.widths[kColumnCount - 1], yb);
    }
}

void SectionTables::drawTotalsRow(const std::vector<const Tramo*>& sections, const Container* c)
{
    // What the rows add up to as printed, and the container's weight with its safety
    // factor beside it, so that the reader sees which weight holds the factor.
    long long tenths = 0;
    bool valid = true;
    for (const Tramo* t : sections) {
        long long row = 0;
        valid = valid && printedTenths(*t, row);
        tenths += row;
    }
    const std::string sum = valid ? tenthsText(tenths) : figures::invalidText();
    std::string note;
    if (c) {
        const std::string factor = figures::fixedText(c->fSegPeso, 2);
        note = fillArgs(tr("Sections without the weight safety factor; the container's weight with it (x %1): %2"),
                        {factor, figures_.of(*c).trusted ? figures::tonnes(figures_.of(*c).weight) : figures::invalidText()});
    } else {
        note = tr("Sections without any safety factor");
    }
    if (p_.finished() || (g_.B - p_.y < g_.R && !p_.continueTable()))
        return;
    if (!p_.drawing()) {
        p_.y = trunc(p_.y + g_.R);
        return;
    }
    Canvas& cv = p_.canvas();
    const int top = p_.y, yb = trunc(p_.y + g_.R);
    solidPen(cv);
    solidBrush(cv, kSummaryBar);
    setFont(cv, 8, true);
    const int x0 = g_.L, x1 = x0 + cols_.widths[0] + cols_.widths[1], x2 = x1 + cols_.widths[2];
    drawFitted(cv, fitText(cv, tr("Total"), x1 - x0 - g_.inch(0.1), 8, kMinTextSize, 1), x0, top, x1, yb,
               CellMode::Centred, 0);
    setFont(cv, 8, true);
    drawFitted(cv, fitText(cv, sum, x2 - x1 - 2 * g_.inch(0.09), 8, kMinTextSize, 1), x1, top, x2, yb,
               CellMode::Right, g_.inch(0.09));
    setFont(cv, 8, false);
    const int right = g_.L + cols_.tableWidth;
    drawFitted(cv, fitText(cv, note, right - x2 - 2 * g_.inch(0.06), 8, kMinTextSize, 1), x2, top, right, yb,
               CellMode::Left, g_.inch(0.06));
    p_.y = yb;
}
void SectionTables::drawAccessories(const Tramo& t, Color rowColour, int x9, int top, int bottom)
{
    Canvas& cv = p_.canvas();
    cv.Rectangle(x9, top, x9 + g_.inch(1.36), bottom);

    // The strip is laid out on a grid of 120 x 13 and stretched into the cell; the
    // pictograms are drawn as shapes, sharp at the printer's resolution.
    const double c = top + (bottom - top) / 2 - 0.5 * g_.R;
    const double left = trunc(x9 + g_.inch(0.06)), right = trunc(x9 + g_.inch(1.28));
    const double high = trunc(c + g_.inch(0.05)), low = trunc(c + g_.inch(0.2));
    auto sx = [&](double x) { return static_cast<int>(std::lround(left + x * (right - left) / 120)); };
    auto sy = [&](double y) { return static_cast<int>(std::lround(high + y * (low - high) / 13)); };
    const Pen pen = cv.pen;
    const Brush brush = cv.brush;
    cv.brush = Brush{rowColour, BrushStyle::bsSolid};
    cv.FillRect(sx(0), sy(0), sx(120), sy(13));
    cv.brush = Brush{0x000000, BrushStyle::bsSolid};
    cv.FillRect(sx(0), sy(4), sx(119), sy(7));
    const int values[6] = {t.fTer, t.fFlan, t.fEnrij, t.tEnrij, t.tFlan, t.tTer};
    const int xs[6] = {0, 10, 30, 70, 90, 110};
    for (int p = 0; p < 6; ++p) {
        const int pictogram = AccessoryPictogram::forPosition(p, values[p]);
        if (pictogram < 0)
            continue;
        const int w = AccessoryPictogram::designWidth(pictogram, false);
        // Clear under the whole pictogram, so the bar does not show through it.
        cv.brush = Brush{rowColour, BrushStyle::bsSolid};
        cv.FillRect(sx(xs[p]), sy(0), sx(xs[p] + w), sy(12));
        AccessoryPictogram::draw(cv, pictogram, sx(xs[p]), sy(0), sx(xs[p] + w), sy(11),
                                 AccessoryPictogram::mirroredAt(p), false);
    }
    cv.pen = pen;
    cv.brush = brush;
}

}  // namespace spoolmar::report
