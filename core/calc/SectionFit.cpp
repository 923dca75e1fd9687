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

#include "core/validity/Validity.h"

#include <algorithm>
#include <vector>

#include "core/calc/CalcMath.h"
#include "core/calc/FillCalculation.h"
#include "core/calc/Winding.h"
#include "core/containers/Container.h"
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

// The question's load: the container's inputs and sections, the one asked
// about last, and the result of its latest calculation.
struct Load {
    ContainerInputs in;
    std::vector<SectionInput> sections;
    Estrutura est;    // the structure asked about
    Tramo asked;      // the section asked about; its weight is the section's own
    double othersPeso = 0;  // the other sections' weight, summed as the container sums it
    FillResult result;

    SectionInput& last() { return sections.back(); }
    // The asked section's length, in its input and its weight.
    void setComp(double comp)
    {
        asked.comp = comp;
        last() = sectionInputOf(asked);
    }
    double peso() const { return othersPeso + in.fSegPeso * asked.peso(); }
};

class SectionWatch;

// The container's calculation, as its page runs it; returns the positions placed.
int calculate(Load& load, SectionWatch* watch = nullptr);

// First length (tenths) at which the weight bar turns red; kNever when none.
// peso moves one way with the length (comp times the weight per metre), so
// the ends tell the direction and a bisection finds the step.
int firstWeightOver(Load& load)
{
    auto over = [&](int k) {
        load.asked.comp = metres(k);
        return overLimit(load.in.cap > 0 ? load.peso() * 100 / load.in.cap : 0.0);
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
class SectionWatch final : public PlacementObserver {
public:
    SectionWatch(const ContainerInputs& in, long long before, int fLaps, int tLaps, long long wound)
        : in_(in), before_(before), fLaps_(fLaps), tLaps_(tLaps), wound_(wound), lastRem_(wound)
    {
    }

    void beforePlacement(Winding& w) override
    {
        const long long p = w.placed() - before_;
        if (p < 0 || found())
            return;
        w.storeFigures();
        look(p, w);
        if (found())
            w.remaining() = 0;  // the section may end here: nothing more to learn
    }

    // After the calculation: its last state, and what its bound on positions hides.
    void finish(Winding& w)
    {
        if (found())
            return;
        const long long p = w.placed() - before_;
        if (p >= 0)
            look(p, w);
        if (found() || w.placed() < calc::kMaxPositions)
            return;
        // The calculation stopped placing at its bound: every longer section
        // ends in this state. Nothing is promised when it is red.
        const FillLimit red = redBar(w);
        if (red != FillLimit::none)
            result = {1, red};
    }

    bool found() const { return result.tenths != kNever; }

    WindingOver result;

private:
    FillLimit redBar(const Winding& w) const
    {
        const FillFigures& f = w.result().figures;
        if (overLimit(f.pctVol))
            return FillLimit::volume;
        if (overLimit(heightPercent(in_, f)))
            return FillLimit::height;
        return FillLimit::none;
    }

    // The state after p positions of the section.
    void look(long long p, Winding& w)
    {
        const int rem = w.remaining();
        if (p > fLaps_ && rem < lastRem_)
            turnsWound_.push_back(wound_ - rem);  // a turn: every turn winds at least 1 mm
        lastRem_ = rem;

        // A section ending here has m turns between its lost laps.
        const long long m = p - fLaps_ - tLaps_;
        if (m < 1 || m >= static_cast<long long>(turnsWound_.size()))
            return;
        const FillLimit red = redBar(w);
        if (red == FillLimit::none)
            return;
        // The shortest length that winds exactly m turns, when there is one.
        const int k = tenthsWithin(turnsWound_[static_cast<size_t>(m - 1)]) + 1;
        if (k > kTenthsLimit || toWind(k) > turnsWound_[static_cast<size_t>(m)])
            return;
        result = {k, red};
    }

    const ContainerInputs& in_;
    long long before_;
    long long fLaps_, tLaps_;
    long long wound_;
    long long lastRem_;
    // Millimetres wound after 0, 1, 2, ... turns.
    std::vector<long long> turnsWound_{0};
};

int calculate(Load& load, SectionWatch* watch)
{
    Winding w(load.in, FillDetail::figures, load.result, watch);
    for (const SectionInput& s : load.sections)
        w.add(s);
    w.storeFigures();
    if (watch)
        watch->finish(w);
    return w.placed();
}

} // namespace

struct SectionFit::Work {
    Load load;
    FillLimit alreadyRed = FillLimit::none;
    long long placementsBefore = 0;  // positions of the container's own sections
};

SectionFit::SectionFit(const Container& c, const Tramo* excluded) : work_(std::make_unique<Work>())
{
    Load& load = work_->load;
    load.in = inputsOf(c);
    for (const auto& t : c.tramos()) {
        if (t && t.get() != excluded) {
            load.sections.push_back(sectionInputOf(*t));
            load.othersPeso += load.in.fSegPeso * t->peso();
        }
    }

    // The container as it stands: a bar already red leaves no room.
    work_->placementsBefore = calculate(load);
    work_->alreadyRed = firstOverLimit(load.in, load.result.figures);

    load.asked.est = &load.est;
    load.sections.push_back(sectionInputOf(load.asked));
}

SectionFit::~SectionFit() = default;

bool SectionFit::ask(const FitSection& s)
{
    if (!s.est)
        return false;
    Load& load = work_->load;
    load.est = *s.est;
    load.asked.cheia = s.cheia;
    load.asked.fLaps = s.fLaps;
    load.asked.tLaps = s.tLaps;
    load.asked.pAc = s.pAc;
    load.last() = sectionInputOf(load.asked);
    return true;
}

FitCheck SectionFit::check(const FitSection& s, double comp)
{
    if (!ask(s))
        return {};
    Load& load = work_->load;
    load.setComp(comp);
    calculate(load);
    return {firstOverLimit(load.in, load.result.figures), load.result.sections.back().mbrExcedido};
}

FitResult SectionFit::longest(const FitSection& s)
{
    if (!ask(s))
        return {};
    Work& w = *work_;
    Load& load = w.load;

    int firstRed = 1;
    FillLimit limit = w.alreadyRed;
    if (limit == FillLimit::none) {
        const int byWeight = firstWeightOver(load);
        firstRed = byWeight;
        limit = byWeight == kNever ? FillLimit::none : FillLimit::weight;
        if (byWeight > 1) {
            // Wound as far as the weight allows; it stops early at a red position.
            load.setComp(metres(std::min(byWeight, kTenthsLimit)));
            SectionWatch watch(load.in, w.placementsBefore, std::max(0, s.fLaps), std::max(0, s.tLaps),
                               toWind(std::min(byWeight, kTenthsLimit)));
            calculate(load, &watch);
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
    load.setComp(metres(tenths));
    calculate(load);
    if (tenths > 0) {
        const FillLimit red = firstOverLimit(load.in, load.result.figures);
        if (red != FillLimit::none) {
            tenths = 0;
            limit = red;
            load.setComp(0);
            calculate(load);
        }
    }
    return {metres(tenths), limit, load.result.sections.back().mbrExcedido};
}

bool fitInvalid(const Container& c, const FitSection& s, const Tramo* excluded)
{
    if (!validate(c).empty())
        return true;
    for (const auto& t : c.tramos())
        if (t.get() != excluded && (!validate(*t).empty() || (t->est && !validate(*t->est).empty())))
            return true;
    if (s.est && !validate(*s.est).empty())
        return true;
    // The section asked about, at the shortest length an answer has.
    Tramo asked;
    asked.est = const_cast<Estrutura*>(s.est);
    asked.comp = 0.1;
    asked.pAc = s.pAc;
    asked.fLaps = s.fLaps;
    asked.tLaps = s.tLaps;
    return s.est && !validate(asked).empty();
}

FitResult longestFit(const Container& c, const FitSection& s, const Tramo* excluded)
{
    SectionFit fit(c, excluded);
    return fit.longest(s);
}

} // namespace spoolmar
