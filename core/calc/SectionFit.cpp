// The longest section a container still takes, found on the container's own
// calculation.
//
// Why not a bisection over lengths: not every figure is monotone in the length.
// The weight is (peso grows steadily with comp), and so is the number of
// positions a section places: turns are placed until its length is wound, each
// at least 1 mm long, so a longer section never places fewer. The height only
// grows with positions (a reel's outer radius, a coil's stacked rows). But the
// filled area counts the positions of the current layer as count x E x H, H
// being the last section's diameter: when a thicker section follows thinner
// turns in a layer (or, on wide containers, when positions advance by the whole
// millimetres of a diameter with a fraction), the volume can fall when the layer
// closes. A bisection could then step over a red length and promise one beyond
// it (the tests hold such a case, and a scan of every length on random loads).
//
// So the answer is read off one calculation: the new section is wound, long
// enough to reach the weight limit, and before each of its positions the
// container's figures are taken as they would stand if the section ended there
// (the same routine that ends the calculation stores them; lost laps and turns
// take their places alike, so any position can end a section with its top lost
// laps). With the length wound by each turn known, the shortest length that
// ends at a red position is exact; every shorter one ends at a position seen
// below red. The answer is then calculated once more, as it would be added, to
// report its figures and its bend test.
#include "core/calc/SectionFit.h"

#include <algorithm>
#include <vector>

#include "core/calc/CalcCopy.h"
#include "core/calc/CalcMath.h"
#include "core/calc/ShipmentCalc.h"
#include "core/containers/Carretel.h"
#include "core/containers/Carrossel.h"
#include "core/containers/Cesta.h"
#include "core/records/Estrutura.h"
#include "core/records/Tramo.h"

namespace spoolmar {
namespace {

// Lengths are counted in tenths of a metre.
constexpr int kTenthsLimit = static_cast<int>(kFitLengthLimit * 10);
constexpr int kNever = kTenthsLimit + 1;  // no red up to the limit

// The length of a number of tenths, as a typed "12.3" reads.
double metres(int tenths) { return tenths / 10.0; }

// Millimetres a section of that length winds, as the calculation counts them.
long long toWind(int tenths) { return calc::millimetresToWind(metres(tenths)); }

// Largest number of tenths (from 0, at most the limit) that winds no more than mm.
int tenthsWithin(long long mm)
{
    if (mm >= toWind(kTenthsLimit))
        return kTenthsLimit;
    int k = static_cast<int>(std::clamp(mm / 100, 0LL, static_cast<long long>(kTenthsLimit)));
    while (k > 0 && toWind(k) > mm)
        --k;
    while (k < kTenthsLimit && toWind(k + 1) <= mm)
        ++k;
    return k;
}

// Told before each position that the calculation places, i.e. once the
// previous position has been placed, counted and (a turn) its length wound.
class PlacementWatch {
public:
    virtual void beforePlacement() = 0;

protected:
    ~PlacementWatch() = default;
};

// A copy of a container, of its kind, whose placements can be watched.
class Scratch {
public:
    virtual ~Scratch() = default;
    virtual Container& container() = 0;
    // Figures of the winding as it stands.
    virtual void storeFiguresNow() = 0;
    // Millimetres of the current section still to wind.
    virtual int& remaining() = 0;

    PlacementWatch* watch = nullptr;
    long long placements = 0;
};

template <class Kind>
class ScratchOf final : public Kind, public Scratch {
public:
    Container& container() override { return *this; }
    void storeFiguresNow() override { this->storeFigures(); }
    int& remaining() override { return this->rem; }
    int colocaVolta(int turn, Canvas* canvas) override
    {
        if (watch)
            watch->beforePlacement();
        ++placements;
        return Kind::colocaVolta(turn, canvas);
    }
};

std::unique_ptr<Scratch> scratchOf(const Container& c)
{
    if (const auto* reel = dynamic_cast<const Carretel*>(&c)) {
        auto s = std::make_unique<ScratchOf<Carretel>>();
        copyCalcInputs(*reel, *s);
        return s;
    }
    if (dynamic_cast<const Cesta*>(&c)) {
        auto s = std::make_unique<ScratchOf<Cesta>>();
        copyCalcInputs(c, *s);
        return s;
    }
    if (dynamic_cast<const Carrossel*>(&c)) {
        auto s = std::make_unique<ScratchOf<Carrossel>>();
        copyCalcInputs(c, *s);
        return s;
    }
    return nullptr;
}

// The container's calculation as its page runs it, without a drawing.
void calculate(Scratch& s, PlacementWatch* watch = nullptr)
{
    struct Unwatch {
        Scratch& s;
        ~Unwatch() { s.watch = nullptr; }
    } unwatch{s};
    s.watch = watch;
    s.placements = 0;
    Container& c = s.container();
    c.recalcPeso();
    c.calcula(nullptr, 0, 0, kDefaultDrawHeight, kDefaultDrawWidth);
}

// First length (tenths) at which the weight bar turns red; kNever when none.
// peso moves one way with the length (comp times the weight per metre), so
// the ends tell the direction and a bisection finds the step.
int firstWeightOver(Container& c, Tramo& section)
{
    auto over = [&](int k) {
        section.comp = metres(k);
        c.recalcPeso();
        return overLimit(weightPercent(c));
    };
    if (over(1))
        return 1;
    if (!over(kTenthsLimit))
        return kNever;
    int lo = 1, hi = kTenthsLimit;  // below red at lo, red at hi
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        (over(mid) ? hi : lo) = mid;
    }
    return hi;
}

struct WindingOver {
    int tenths = kNever;
    FillLimit limit = FillLimit::none;
};

// Follows the last section of the container through one calculation and finds
// the shortest length whose winding turns the volume or height bar red.
class SectionWatch final : public PlacementWatch {
public:
    SectionWatch(Scratch& s, long long before, int fLaps, int tLaps, long long wound)
        : s_(s), before_(before), fLaps_(fLaps), tLaps_(tLaps), wound_(wound), lastRem_(wound)
    {
    }

    void beforePlacement() override
    {
        const long long p = s_.placements - before_;
        if (p < 0 || found())
            return;
        s_.storeFiguresNow();
        look(p);
        if (found())
            s_.remaining() = 0;  // the section may end here: nothing more to learn
    }

    // After the calculation: its last state, and what its bound on positions hides.
    void finish()
    {
        if (found())
            return;
        const long long p = s_.placements - before_;
        if (p >= 0)
            look(p);
        if (found() || s_.placements < calc::kMaxPositions)
            return;
        // The calculation stopped placing at its bound: every longer section
        // ends in this state. Nothing is promised when it is red.
        const FillLimit red = redBar();
        if (red != FillLimit::none)
            result = {1, red};
    }

    bool found() const { return result.tenths != kNever; }

    WindingOver result;

private:
    FillLimit redBar() const
    {
        const Container& c = s_.container();
        if (overLimit(volumePercent(c)))
            return FillLimit::volume;
        if (overLimit(heightPercent(c)))
            return FillLimit::height;
        return FillLimit::none;
    }

    // The state after p positions of the section.
    void look(long long p)
    {
        const int rem = s_.remaining();
        if (p > fLaps_ && rem < lastRem_)
            turnsWound_.push_back(wound_ - rem);  // a turn: every turn winds at least 1 mm
        lastRem_ = rem;

        // A section ending here has m turns between its lost laps.
        const long long m = p - fLaps_ - tLaps_;
        if (m < 1 || m >= static_cast<long long>(turnsWound_.size()))
            return;
        const FillLimit red = redBar();
        if (red == FillLimit::none)
            return;
        // The shortest length that winds exactly m turns, when there is one.
        const int k = tenthsWithin(turnsWound_[static_cast<size_t>(m - 1)]) + 1;
        if (k > kTenthsLimit || toWind(k) > turnsWound_[static_cast<size_t>(m)])
            return;
        result = {k, red};
    }

    Scratch& s_;
    long long before_;
    long long fLaps_, tLaps_;
    long long wound_;
    long long lastRem_;
    // Millimetres wound after 0, 1, 2, ... turns.
    std::vector<long long> turnsWound_{0};
};

} // namespace

struct SectionFit::Work {
    std::unique_ptr<Scratch> scratch;
    Estrutura est;            // the structure asked about
    Tramo* section = nullptr;  // the section asked about, last of the copy
    FillLimit alreadyRed = FillLimit::none;
    long long placementsBefore = 0;  // positions of the container's own sections
};

SectionFit::SectionFit(const Container& c, const Tramo* excluded) : work_(std::make_unique<Work>())
{
    Work& w = *work_;
    w.scratch = scratchOf(c);
    if (!w.scratch)
        return;
    Container& copy = w.scratch->container();
    std::vector<std::unique_ptr<Tramo>> sections;
    for (const auto& t : c.tramos())
        if (t && t.get() != excluded)
            sections.push_back(std::make_unique<Tramo>(*t));
    copy.addTramos(std::move(sections));

    // The container as it stands: a bar already red leaves no room.
    calculate(*w.scratch);
    w.alreadyRed = firstOverLimit(copy);
    w.placementsBefore = w.scratch->placements;

    auto asked = std::make_unique<Tramo>();
    asked->est = &w.est;
    w.section = asked.get();
    copy.addTramo(std::move(asked));
}

SectionFit::~SectionFit() = default;

bool SectionFit::ask(const FitSection& s)
{
    Work& w = *work_;
    if (!w.scratch || !s.est)
        return false;
    Tramo& section = *w.section;
    w.est = *s.est;
    section.cheia = s.cheia;
    section.fLaps = s.fLaps;
    section.tLaps = s.tLaps;
    section.pAc = s.pAc;
    return true;
}

FitCheck SectionFit::check(const FitSection& s, double comp)
{
    if (!ask(s))
        return {};
    Work& w = *work_;
    w.section->comp = comp;
    calculate(*w.scratch);
    return {firstOverLimit(w.scratch->container()), w.section->mbrExcedido};
}

FitResult SectionFit::longest(const FitSection& s)
{
    if (!ask(s))
        return {};
    Work& w = *work_;
    Container& c = w.scratch->container();
    Tramo& section = *w.section;

    int firstRed = 1;
    FillLimit limit = w.alreadyRed;
    if (limit == FillLimit::none) {
        const int byWeight = firstWeightOver(c, section);
        firstRed = byWeight;
        limit = byWeight == kNever ? FillLimit::none : FillLimit::weight;
        if (byWeight > 1) {
            // Wound as far as the weight allows; it stops early at a red position.
            section.comp = metres(std::min(byWeight, kTenthsLimit));
            SectionWatch watch(*w.scratch, w.placementsBefore, std::max(0, s.fLaps), std::max(0, s.tLaps),
                               toWind(std::min(byWeight, kTenthsLimit)));
            calculate(*w.scratch, &watch);
            watch.finish();
            // At the same length the weight is named, as the page shows it first.
            if (watch.result.tenths < byWeight) {
                firstRed = watch.result.tenths;
                limit = watch.result.limit;
            }
        }
    }
    int tenths = firstRed == kNever ? kTenthsLimit : std::max(0, firstRed - 1);

    // The answer as it would be added: its bend test, and a last check of its
    // figures on the calculation itself.
    section.comp = metres(tenths);
    calculate(*w.scratch);
    if (tenths > 0) {
        const FillLimit red = firstOverLimit(c);
        if (red != FillLimit::none) {
            tenths = 0;
            limit = red;
            section.comp = 0;
            calculate(*w.scratch);
        }
    }
    return {metres(tenths), limit, section.mbrExcedido};
}

FitResult longestFit(const Container& c, const FitSection& s, const Tramo* excluded)
{
    SectionFit fit(c, excluded);
    return fit.longest(s);
}

} // namespace spoolmar
