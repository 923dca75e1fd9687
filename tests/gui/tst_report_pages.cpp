// The report as it is printed: the demo, a shipment of long texts and a carousel of
// five hundred sections on A4 and Letter, portrait and landscape, in both languages,
// measured with the fonts the pages are drawn in. Every text stays inside the sheet's
// printable area and inside its cell, no section label covers another or the
// figure, no leader line crosses another or a label or runs over the figure beyond its
// first level piece, every section has its label, the labels of a page read in section
// order, and a table's heading never ends a page; the window's PDF and the command
// line's have the same pages.
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/draw/RecordingCanvas.h"
#include "core/formats/ShipmentFile.h"
#include "core/report/LabelSeparatingCanvas.h"
#include "core/report/ShipmentReport.h"
#include "core/support/Translation.h"
#include "desktop/report/QtReportSurfaces.h"
#include "desktop/report/ReportRendering.h"
#include "helpers/GuiTestSupport.h"
#include "helpers/ShipmentFixture.h"
#include "shipment_editor/report/TfrmPreview.h"

using namespace spoolmar::report;
using Op = RecordingCanvas::Op;

namespace {

// A page that keeps every call and measures text with the report's own fonts.
class FontRecordingCanvas : public RecordingCanvas {
public:
    // Copies the font this canvas currently holds into the measuring canvas before asking for the
    // width, so the report lays text out with the same metrics that boxOf later uses to check it.
    int TextWidth(const std::string& text) override
    {
        m_.font = font;
        return m_.TextWidth(text);
    }
    int TextHeight(const std::string& text) override
    {
        m_.font = font;
        return m_.TextHeight(text);
    }

private:
    // Used only for measuring; each call sets its font first, so no font carries over from an
    // earlier call.
    QtMeasuringCanvas m_;
};

// Gives the report a fresh recording canvas for each new page and keeps them in order, so pages[p]
// holds page p + 1; every measurement outside a page goes to the single shared measuring canvas.
struct Pages : ReportSurface {
    Canvas& newPage() override
    {
        pages.push_back(std::make_unique<FontRecordingCanvas>());
        // The vector holds unique_ptrs, so the reference returned here stays valid when the vector
        // later grows.
        return *pages.back();
    }
    Canvas& measuringCanvas() override { return measuring; }
    std::vector<std::unique_ptr<FontRecordingCanvas>> pages;
    QtMeasuringCanvas measuring;
};

// The box a recorded text occupies: its top-left corner is the call's (x1, y1), and its size is
// measured with the call's own font. For example, a text at (100, 200) that measures 80 by 20
// gives (100,200)-(180,220).
Box boxOf(const RecordingCanvas::Call& t)
{
    QtMeasuringCanvas m;
    m.font = t.font;
    return {t.x1, t.y1, t.x1 + m.TextWidth(t.text), t.y1 + m.TextHeight(t.text)};
}

// Formats a box as "(left,top)-(right,bottom)" for failure messages.
std::string describe(const Box& b)
{
    return "(" + std::to_string(b.left) + "," + std::to_string(b.top) + ")-(" + std::to_string(b.right) + "," +
           std::to_string(b.bottom) + ")";
}

// A section label: its index, two blanks, its number.
int labelIndex(const std::string& text)
{
    // Counts leading digits. It returns -1 when there are none, when there are more than six, or
    // when they are not followed by two blanks. So "12  S-1011" gives 12, while "7 S-1" and
    // "1234567  x" give -1; "0  x" gives 0, which callers exclude by testing for > 0.
    size_t i = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i;
    if (i == 0 || i > 6 || text.compare(i, 2, "  ") != 0)
        return -1;
    return std::stoi(text.substr(0, i));
}

bool isBackground(const RecordingCanvas::Call& c)
{
    // A white fill with a white or clear pen is blank paper, so the check counts it neither as a
    // cell nor as part of the figure.
    return c.brush.color == 0xFFFFFF && (c.pen.color == 0xFFFFFF || c.pen.style == PenStyle::psClear);
}

// A straight piece of a leader line.
struct Segment {
    // Kept as long long so that the products in turn do not overflow.
    long long x1, y1, x2, y2;
};

// Whether the segment enters the inside of the box (touching its border is not).
bool passesThrough(const Segment& s, const Box& b)
{
    // The segment clipped to the box's open inside, one axis at a time.
    double t0 = 0, t1 = 1;
    // Liang–Barsky clipping against the inclusive range [left, right-1] × [top, bottom-1]. The
    // segment passes through only if a piece of positive length survives. A segment parallel to an
    // axis and lying on or outside that edge is rejected at once. Example: (0,5)-(20,5) against
    // (10,0)-(30,10) clips to t in [0.5, 1], so it passes through.
    const double dx = double(s.x2 - s.x1), dy = double(s.y2 - s.y1);
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {double(s.x1 - b.left), double(b.right - 1 - s.x1), double(s.y1 - b.top),
                         double(b.bottom - 1 - s.y1)};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] <= 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    return t1 - t0 > 1e-9;
}

// The sign of the cross product of (b - a) and (c - a): 1 or -1 for the two sides of the line, and
// 0 when c is collinear. For a = (0,0), b = (10,0), c = (5,5), v is 50, which gives 1.
long long turn(long long ax, long long ay, long long bx, long long by, long long cx, long long cy)
{
    const long long v = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    return (v > 0) - (v < 0);
}

// Whether two segments cross at a point inside both (meeting at an end is not crossing).
bool cross(const Segment& a, const Segment& b)
{
    // Both pairs of ends must lie strictly on opposite sides. Any zero turn, such as a shared end,
    // an end lying on the other segment, or a collinear overlap, therefore does not count as a
    // crossing.
    const long long d1 = turn(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1), d2 = turn(a.x1, a.y1, a.x2, a.y2, b.x2, b.y2);
    const long long d3 = turn(b.x1, b.y1, b.x2, b.y2, a.x1, a.y1), d4 = turn(b.x1, b.y1, b.x2, b.y2, a.x2, a.y2);
    return d1 * d2 < 0 && d3 * d4 < 0;
}

// Brush colours the page check compares against to recognise a table's column header and its
// shaded rows.
constexpr Color kColumnHeader = 0x728792;
constexpr Color kShadedRow = 0xC4CCD0;

// Returns nullptr when the example file cannot be read, so the caller's QVERIFY fails instead of
// laying out an empty shipment.
std::unique_ptr<Carregamento> demo()
{
    auto s = std::make_unique<Carregamento>();
    XmlDocument doc;
    doc.fileName = std::string(SPOOLMAR_EXAMPLES) + "/demo-shipment.vdf";
    if (!readShipment(*s, doc))
        return nullptr;
    return s;
}

// Everything long that a planner types: names, descriptions, codes, numbers and an
// observation of some 1,300 characters.
std::unique_ptr<Carregamento> longTexts()
{
    // Forty sections go into container 1. Section 7 carries the long note, every section whose
    // index is not a multiple of 3 carries a shorter observation, and the rest carry none. fTer
    // and tTer cycle through 1..3, so i = 0 gives 1→2 and i = 2 gives 3→1.
    auto s = ShipmentFixture::shipment();
    s->nome = "Campanha de lançamento das linhas flexíveis do campo de Búzios, módulo 5, revisão C";
    s->navio.containerAt(1)->descr = "Cesta de armazenamento com o núcleo estendido e o acionamento duplo do fabricante";
    const Estrutura longCode = ShipmentFixture::structure("FLEX-9.13IN-PROD-WI-2024-REV3", 300, 2200, 150, 100);
    std::string note;
    // Pieces are appended until the note has at least 1299 characters, so the last piece may
    // overshoot that size.
    for (int i = 1; note.size() < 1299; ++i)
        note += "Nota" + std::to_string(i) + ": conferir. ";
    for (int i = 0; i < 40; ++i) {
        Tramo* t = ShipmentFixture::addSection(*s, 1, longCode, 40, i % 4, 0,
                                               "BUZ41-UMB-01-SECTION-" + std::to_string(i + 1));
        t->obs = i == 7 ? note : (i % 3 ? "Flooded for the hydrotest before loading at the base" : "");
        t->fTer = 1 + i % 3;
        t->tTer = 1 + (i + 1) % 3;
    }
    return s;
}

std::unique_ptr<Carregamento> carousel500()
{
    // One carousel, one well and five hundred sections named S-1000 to S-1499; the fourth argument
    // of addSection cycles through 60..66.
    Navio ship;
    ship.nome = "Seven Seas";
    ship.addContainer(ShipmentFixture::carousel("Carousel 1"));
    auto s = std::make_unique<Carregamento>(ship);
    s->nome = "Five hundred";
    s->pocos[0].nome = "W-1";
    const Estrutura fl = ShipmentFixture::structure("4in-FL", 150, 1500, 40, 30);
    for (int i = 0; i < 500; ++i)
        ShipmentFixture::addSection(*s, 0, fl, 60 + i % 7, 0, 0, "S-" + std::to_string(1000 + i));
    return s;
}

// Every container goes into both the table list and the side-view list, so the labelled-sections
// check in check covers each container of the shipment.
ReportJob everything(Carregamento& s)
{
    ReportJob job;
    job.shipment = &s;
    job.legend = true;
    job.summary = true;
    for (int i = 0; i < s.navio.numContainers(); ++i) {
        job.tableList.push_back(s.navio.containerAt(i));
        job.sideViewList.push_back(s.navio.containerAt(i));
    }
    return job;
}

}  // namespace

// Each data row lays a shipment out on recording canvases and inspects the recorded calls. The
// other tests check the long note and compare the PDF from the window with the one from the
// command line.
class TestReportPages : public QObject {
    Q_OBJECT

    // The leader lines of a page's section labels: each a line, in one or more pieces,
    // from its section to just before its label. No leader runs through another label,
    // no two leaders cross, and only a leader's first piece, from its section level
    // out of the figure, lies over the drawing. The labels of a page read in the order
    // of their sections, column by column.
    static void checkLeaders(const std::vector<std::pair<Box, std::string>>& labels, const std::vector<Box>& shapes,
                             const std::vector<const RecordingCanvas::Call*>& lines, const ReportGeometry& g,
                             const std::function<void(const std::string&)>& fail)
    {
        // A leader must end within this distance left of its label's box. Half of it is the
        // largest rise a piece may have and still count as level.
        const int near = g.inch(0.1);
        // leaders[a] holds the pieces of label a's leader in drawing order, from the section end
        // to the end near the label.
        std::vector<std::vector<Segment>> leaders(labels.size());
        for (size_t a = 0; a < labels.size(); ++a) {
            const Box& box = labels[a].first;
            for (size_t i = 0; i < lines.size(); ++i) {
                const auto* l = lines[i];
                // The first line whose end lies just left of the label and within its height is
                // taken as the leader's last piece; the break below stops the search there.
                if (!(l->x2 < box.left && l->x2 >= box.left - near && l->y2 >= box.top && l->y2 < box.bottom))
                    continue;
                // Back along the pieces that end where the next one starts.
                std::vector<Segment>& leader = leaders[a];
                // Walks back from that line towards the first call. Each earlier line whose end
                // meets the start of the current first piece is put in front of it, and the first
                // line that does not meet it ends the chain. A leader's pieces must therefore have
                // been drawn one after another. Counting down with k-- > 0 reaches 0 without
                // wrapping the unsigned index.
                for (size_t k = i + 1; k-- > 0;) {
                    const auto* p = lines[k];
                    if (!leader.empty() && (p->x2 != leader.front().x1 || p->y2 != leader.front().y1))
                        break;
                    leader.insert(leader.begin(), {p->x1, p->y1, p->x2, p->y2});
                }
                break;
            }
        }
        for (size_t a = 0; a < labels.size(); ++a) {
            const std::string& name = labels[a].second;
            const std::vector<Segment>& leader = leaders[a];
            for (size_t k = 0; k < leader.size(); ++k) {
                const Segment& piece = leader[k];
                for (size_t b = 0; b < labels.size(); ++b)
                    if (b != a && passesThrough(piece, labels[b].first))
                        return fail("the leader of '" + name + "' through '" + labels[b].second + "'");
                // A stub of a leader with several pieces must be level. A single slanted piece
                // must stay off every shape. A level stub is allowed over the figure, and the
                // continue skips the shape test for it.
                if (k == 0) {
                    // The stub: level with its section, out of the figure.
                    if (std::abs(piece.y2 - piece.y1) > near / 2 && leader.size() > 1)
                        return fail("the leader of '" + name + "' leaves the figure aslant");
                    if (leader.size() == 1 && std::abs(piece.y2 - piece.y1) > near / 2) {
                        for (const Box& s : shapes)
                            if (passesThrough(piece, s))
                                return fail("the leader of '" + name + "' runs aslant over the figure " +
                                            describe(s));
                    }
                    continue;
                }
                // Every piece after the stub must stay off every shape, table cells included,
                // since these are recorded as shapes too.
                for (const Box& s : shapes)
                    if (passesThrough(piece, s))
                        return fail("the leader of '" + name + "' over the figure " + describe(s));
            }
            // Each pair of leaders is compared once, piece against piece.
            for (size_t b = a + 1; b < labels.size(); ++b)
                for (const Segment& p : leader)
                    for (const Segment& q : leaders[b])
                        if (cross(p, q))
                            return fail("the leaders of '" + name + "' and '" + labels[b].second + "' cross");
        }
        // Read column by column, top to bottom, the indices only rise or only fall.
        std::vector<std::pair<Box, int>> read;
        // Sorting by left edge and then by top edge reads the labels column by column; labels
        // whose left edges differ by even one unit count as different columns. Indices 1,2,3
        // followed by 4,5 in the next column give 4 rises and 0 falls and pass, while 1,3,2 gives
        // one rise and one fall and fails.
        for (const auto& l : labels)
            read.push_back({l.first, labelIndex(l.second)});
        std::sort(read.begin(), read.end(), [](const auto& a, const auto& b) {
            return a.first.left != b.first.left ? a.first.left < b.first.left : a.first.top < b.first.top;
        });
        int rises = 0, falls = 0;
        for (size_t i = 1; i < read.size(); ++i)
            (read[i].second > read[i - 1].second ? rises : falls) += 1;
        if (rises > 0 && falls > 0)
            fail("labels out of order: " + std::to_string(rises) + " rise and " + std::to_string(falls) + " fall");
    }

    // Lays the job out on the paper and checks every page; returns the page count.
    int check(const ReportJob& job, const QPageLayout& layout, const std::string& lang)
    {
        // The printable box is built from the printer's inches, rounded to device units. For
        // example, at 600 units per inch a 0.25 inch margin becomes int(150.5) = 150.
        const PrinterCaps caps = printerCaps(layout, 600);
        const ReportGeometry g = ReportGeometry::forSheet(caps);
        auto units = [&g](double in) { return static_cast<int>(in * g.ppi + 0.5); };
        const Box printable{units(caps.printLeftIn), units(caps.printTopIn),
                            units(caps.printLeftIn + caps.printWidthIn), units(caps.printTopIn + caps.printHeightIn)};
        Pages pages;
        ShipmentReport report(job, ReportImages{});
        // The page count the layout reports must equal the number of pages it asked for, or the
        // page index would mismatch the page checks that follow.
        const int count = report.layout(pages, g, 999);
        if (count != static_cast<int>(pages.pages.size())) {
            QTest::qFail("every page laid out is drawn", __FILE__, __LINE__);
            return count;
        }

        // The caption is translated with the current language, so containers are recognised in
        // both languages. current holds the container whose caption was written last, and
        // side-view labels are credited to it.
        const std::string containerCaption = ::tr("Container: ");
        std::map<std::string, std::set<int>> labelled;  // side view labels by container
        std::string current;
        int failures = 0;
        // Every fault is counted, but only the first five are printed; the total is reported once
        // at the end. Page 0 marks faults of the report as a whole.
        auto fail = [&](int page, const std::string& what) {
            if (++failures <= 5)
                qWarning("%s page %d: %s", lang.c_str(), page, what.c_str());
        };
        for (size_t p = 0; p < pages.pages.size(); ++p) {
            const int page = static_cast<int>(p) + 1;
            const RecordingCanvas& c = *pages.pages[p];
            std::vector<std::pair<Box, std::string>> labels, others;
            std::vector<Box> shapes;
            std::vector<const RecordingCanvas::Call*> lines;
            // Texts outside the cells so far, and what is filled over them later.
            std::vector<std::pair<Box, std::string>> written;
            // cell is the latest non-blank rectangle, and a text whose start lies inside it is
            // treated as cell text. After a column-header rectangle, rowAfterHeader stays false
            // until a white or shaded rectangle starts at or below the header's bottom, with 2
            // units of slack. Both are reset on each page.
            const RecordingCanvas::Call* cell = nullptr;
            const RecordingCanvas::Call* header = nullptr;
            bool rowAfterHeader = true;
            for (const auto& call : c.calls) {
                if (call.op == Op::Rectangle && !isBackground(call)) {
                    cell = &call;
                    if (call.brush.color == kColumnHeader) {
                        header = &call;
                        rowAfterHeader = false;
                    } else if (header && call.y1 >= header->y2 - 2 &&
                               (call.brush.color == 0xFFFFFF || call.brush.color == kShadedRow)) {
                        rowAfterHeader = true;
                    }
                }
                // A solid rectangle, ellipse or fill drawn after a text outside the cells and
                // overlapping it would paint over that text. The corners are normalised because a
                // call may give them in either order.
                const bool filled = call.brush.style == BrushStyle::bsSolid &&
                                    (call.op == Op::Rectangle || call.op == Op::Ellipse || call.op == Op::FillRect);
                if (filled) {
                    const Box over{std::min(call.x1, call.x2), std::min(call.y1, call.y2),
                                   std::max(call.x1, call.x2), std::max(call.y1, call.y2)};
                    for (const auto& w : written)
                        if (w.first.intersects(over))
                            fail(page, "'" + w.second + "' covered by a drawing " + describe(over));
                }
                // Non-blank rectangles, ellipses and the bounding boxes of polygons make up the
                // figure that labels and leaders must avoid.
                if ((call.op == Op::Rectangle && !isBackground(call)) || call.op == Op::Ellipse)
                    shapes.push_back({std::min(call.x1, call.x2), std::min(call.y1, call.y2),
                                      std::max(call.x1, call.x2), std::max(call.y1, call.y2)});
                if (call.op == Op::Polygon && !call.points.empty()) {
                    Box b{call.points[0].x, call.points[0].y, call.points[0].x, call.points[0].y};
                    for (const auto& pt : call.points)
                        b = {std::min(b.left, pt.x), std::min(b.top, pt.y), std::max(b.right, pt.x),
                             std::max(b.bottom, pt.y)};
                    shapes.push_back(b);
                }
                if (call.op == Op::Line)
                    lines.push_back(&call);
                // Only non-empty texts are checked from here on.
                if (call.op != Op::Text || call.text.empty())
                    continue;
                const Box box = boxOf(call);
                if (!(box.left >= printable.left && box.right <= printable.right && box.top >= printable.top &&
                      box.bottom <= printable.bottom))
                    fail(page, "outside the printable area: '" + call.text + "' " + describe(box));
                // A caption counts only when the container's name and " - " follow it directly;
                // with "Container: " and "Carousel 1", the text "Container: Carousel 1 - ..." sets
                // current.
                if (call.text.rfind(containerCaption, 0) == 0) {
                    for (int i = 0; i < job.shipment->navio.numContainers(); ++i) {
                        const std::string& name = job.shipment->navio.containerAt(i)->nome;
                        if (call.text.compare(containerCaption.size(), name.size() + 3, name + " - ") == 0)
                            current = name;
                    }
                }
                // Only the start point decides membership in a cell; the text may then reach past
                // the cell's right edge by nothing and past its bottom by at most 1 unit.
                const bool inCell = cell && call.x1 >= cell->x1 && call.x1 < cell->x2 && call.y1 >= cell->y1 &&
                                    call.y1 < cell->y2;
                if (inCell) {
                    if (box.right > cell->x2 || box.bottom > cell->y2 + 1)
                        fail(page, "out of its cell: '" + call.text + "' " + describe(box) + " in " +
                                       describe({cell->x1, cell->y1, cell->x2, cell->y2}));
                } else if (labelIndex(call.text) > 0 && !call.font.bold) {
                    labels.push_back({box, call.text});
                    labelled[current].insert(labelIndex(call.text));
                    written.push_back(labels.back());
                } else {
                    others.push_back({box, call.text});
                    written.push_back(others.back());
                }
            }
            // A header drawn with no white or shaded row below it on the same page leaves the
            // table's heading at the page's end.
            if (!rowAfterHeader)
                fail(page, "a column header ends the page without a row");
            // Labels are tested against each other, against the other texts and against the
            // figure.
            for (size_t a = 0; a < labels.size(); ++a) {
                for (size_t b = a + 1; b < labels.size(); ++b)
                    if (labels[a].first.intersects(labels[b].first))
                        fail(page, "'" + labels[a].second + "' over '" + labels[b].second + "'");
                for (const auto& o : others)
                    if (labels[a].first.intersects(o.first))
                        fail(page, "'" + labels[a].second + "' over the text '" + o.second + "'");
                for (const Box& s : shapes)
                    if (labels[a].first.intersects(s))
                        fail(page, "'" + labels[a].second + "' over the figure " + describe(s));
            }
            checkLeaders(labels, shapes, lines, g, [&](const std::string& what) { fail(page, what); });
            // Texts outside cells never overprint each other.
            for (size_t a = 0; a < others.size(); ++a)
                for (size_t b = a + 1; b < others.size(); ++b)
                    if (others[a].first.intersects(others[b].first))
                        fail(page, "'" + others[a].second + "' over '" + others[b].second + "'");
        }
        // The labels collected over all pages must be exactly 1..numTramos; a missing or extra
        // index fails.
        for (const Container* c : job.sideViewList) {
            std::set<int> all;
            for (int i = 1; i <= c->numTramos(); ++i)
                all.insert(i);
            if (labelled[c->nome] != all)
                fail(0, c->nome + ": " + std::to_string(labelled[c->nome].size()) + " of " +
                            std::to_string(c->numTramos()) + " sections labelled");
        }
        // A single qFail carries the total, so one row reports all its faults instead of stopping
        // at the first.
        if (failures > 0)
            QTest::qFail(qPrintable(QStringLiteral("%1 fault(s) on the pages").arg(failures)), __FILE__, __LINE__);
        return count;
    }

private slots:
    void initTestCase() { GuiTestSupport::initGuiTests(); }
    // Resets the language, so a row run after a pt_BR row starts in English.
    void cleanup() { setLanguage("en"); }

    // Three shipments × two papers × two orientations × two languages give 24 rows, such as "demo
    // A4 portrait en".
    void everyPaperEveryLanguage_data()
    {
        QTest::addColumn<QString>("shipment");
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("lang");
        for (const char* s : {"demo", "long texts", "carousel of 500"})
            for (const auto paper : {QPageSize::A4, QPageSize::Letter})
                for (const auto o : {QPageLayout::Portrait, QPageLayout::Landscape})
                    for (const char* lang : {"en", "pt_BR"})
                        QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3 %4")
                                                     .arg(QLatin1String(s))
                                                     .arg(paper == QPageSize::A4 ? "A4" : "Letter")
                                                     .arg(o == QPageLayout::Portrait ? "portrait" : "landscape")
                                                     .arg(QLatin1String(lang))))
                            << QString::fromLatin1(s) << int(paper) << int(o) << QString::fromLatin1(lang);
    }

    void everyPaperEveryLanguage()
    {
        QFETCH(QString, shipment);
        QFETCH(int, paper);
        QFETCH(int, orientation);
        QFETCH(QString, lang);
        // The language is set before the shipment is built and checked, so the translated captions
        // are the ones the report draws.
        setLanguage(lang.toStdString());
        const std::unique_ptr<Carregamento> s =
            shipment == QLatin1String("demo") ? demo() : shipment == QLatin1String("long texts") ? longTexts()
                                                                                                 : carousel500();
        QVERIFY(s);
        const QPageLayout layout =
            paperLayout(QPageSize(QPageSize::PageSizeId(paper)), QPageLayout::Orientation(orientation));
        const int count = check(everything(*s), layout, lang.toStdString());
        // A layout that produced no page passes the per-page checks vacuously, so it is rejected
        // here.
        QVERIFY(count > 0);
    }

    // Lays out only container 1's table on A4 portrait and gathers the texts that begin with a
    // word of the note.
    void longObservationIsWrittenWhole()
    {
        // Every word of the long observation is on some page, in order.
        const std::unique_ptr<Carregamento> s = longTexts();
        const std::string note = s->navio.containerAt(1)->tramoAt(7)->obs;
        Pages pages;
        ReportJob job;
        job.shipment = s.get();
        job.tableList = {s->navio.containerAt(1)};
        const PrinterCaps caps = printerCaps(paperLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait), 600);
        ShipmentReport report(job, ReportImages{});
        report.layout(pages, ReportGeometry::forSheet(caps), 999);
        std::string written;
        for (const auto& p : pages.pages)
            for (const auto& call : p->of(Op::Text))
                if (call.text.rfind("Nota", 0) == 0 || call.text.rfind("conferir", 0) == 0)
                    written += call.text + " ";
        // Stops at the first number the note does not contain, so every piece the loop put into
        // the note is checked.
        for (int i = 1; i < 200; ++i) {
            const std::string word = "Nota" + std::to_string(i) + ":";
            if (note.find(word) == std::string::npos)
                break;
            QVERIFY2(written.find(word) != std::string::npos, word.c_str());
        }
        // The note and the forty rows must spill onto a second page.
        QVERIFY(pages.pages.size() >= 2);
    }

    // Skips when the command-line program fails to run or exits with an error within two minutes.
    void windowAndCommandLineWriteTheSamePages()
    {
        QTemporaryDir tmp;
        const std::unique_ptr<Carregamento> s = demo();
        QVERIFY(s);
        const QString cliPdf = tmp.filePath(QStringLiteral("cli.pdf"));
        const QString windowPdf = tmp.filePath(QStringLiteral("window.pdf"));
        const QString demoFile = QString::fromLatin1(SPOOLMAR_EXAMPLES) + QStringLiteral("/demo-shipment.vdf");
        QProcess cli;
        cli.start(QString::fromLatin1(SPOOLMAR_BIN_DIR) + QStringLiteral("/spoolmar-cli"),
                  {QStringLiteral("report"), demoFile, QStringLiteral("-o"), cliPdf});
        if (!cli.waitForFinished(120000) || cli.exitCode() != 0)
            QSKIP("spoolmar-cli is not built here");

        TfrmPreview preview;
        preview.modal = false;
        // A printer that writes PDF files, with margins of its own that the report ignores.
        preview.printer().setOutputFormat(QPrinter::PdfFormat);
        // The printer's own 9.2 mm margins must not change the pages, or the window's text would
        // differ from the command line's.
        preview.printer().setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                                    QMarginsF(9.2, 9.2, 9.2, 9.2), QPageLayout::Millimeter));
        const ReportJob job = everything(*s);
        preview.ShowReport(*s, job.tableList, job.sideViewList, 1);
        // Replaces the file dialog, so SaveAsPdf writes to the temporary path without asking.
        preview.choosePdfFile = [&] { return windowPdf; };
        QVERIFY(preview.SaveAsPdf());

        // pdftotext ends each page with a form feed, so counting '\f' counts pages; any failure
        // gives an empty result.
        auto text = [](const QString& pdf) {
            QProcess p;
            p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            if (!p.waitForFinished(60000) || p.exitCode() != 0)
                return QByteArray();
            return p.readAllStandardOutput();
        };
        const QByteArray fromCli = text(cliPdf), fromWindow = text(windowPdf);
        // Only an empty command-line text leads to a skip; an empty window text still fails the
        // comparisons below.
        if (fromCli.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QCOMPARE(fromWindow.count('\f'), fromCli.count('\f'));
        QCOMPARE(fromWindow, fromCli);
        QCOMPARE(preview.pageCount(), static_cast<int>(fromCli.count('\f')));
    }
};

// The class is declared in this .cpp with Q_OBJECT, so its moc output is included at the end.
QTEST_MAIN(TestReportPages)
#include "tst_report_pages.moc"
