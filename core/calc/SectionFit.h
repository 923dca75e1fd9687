#pragma once
#include <memory>

#include "core/calc/FillLimits.h"

class Container;
struct Estrutura;
struct Tramo;

// What still fits: the longest section of a structure that a container can
// take after its last section with no bar of its page turning red.
namespace spoolmar {

// The section asked about, all but its length.
struct FitSection {
    const Estrutura* est = nullptr;  // copied when asked; need not outlive the question
    bool cheia = false;
    int fLaps = 0;    // lost laps at the bottom end
    int tLaps = 0;    // lost laps at the top end
    double pAc = 0;   // accessories (kg)
};

struct FitResult {
    // Longest length in metres, a whole number of tenths: a section of this
    // length or any shorter one (from 0.1 m) leaves every bar below red.
    double maxComp = 0;
    // The bar that turns red just beyond maxComp (for 0, the bar already red or
    // red at 0.1 m); none when nothing turns red up to kFitLengthLimit.
    FillLimit limit = FillLimit::none;
    // A section of maxComp metres would be bent below its structure's mbr. In
    // a basket or carousel a longer section may come closer to the core than a
    // shorter one, so this can hold at maxComp and not at a shorter length.
    bool mbrExcedido = false;
    // Set by the readers that ask fitInvalid first: no length is an answer.
    bool invalid = false;
};

// What a container would show with a section of a given length added after its last.
struct FitCheck {
    FillLimit limit = FillLimit::none;  // first red bar in page order, or none
    bool mbrExcedido = false;           // the section's bend test
};

// Longest length looked at (m): 1,000 km, beyond any real container.
inline constexpr double kFitLengthLimit = 1'000'000;

// The question for one container, asked any number of times: it copies what the
// container's calculation reads (geometry, safety factors, capacity and the
// sections, one of them left out on request) and never touches the container
// again, so the shipment and its figures stay as they are. Each answer costs
// about three calculations of the container; make a new one once the container
// or its sections change.
class SectionFit {
public:
    // excluded: a section of the container to leave out (the one being edited),
    // or null.
    explicit SectionFit(const Container& c, const Tramo* excluded = nullptr);
    ~SectionFit();
    SectionFit(const SectionFit&) = delete;
    SectionFit& operator=(const SectionFit&) = delete;

    // A section without a structure fits nowhere: 0, no limit.
    FitResult longest(const FitSection& s);
    // The figures of one length (m), as the page would judge them after adding it.
    // Not monotone in the length: a longer section may show no red where a
    // shorter one does. A section without a structure: no limit, no bend.
    FitCheck check(const FitSection& s, double comp);

private:
    struct Work;
    // Makes the copy's last section the one asked about; false without a structure.
    bool ask(const FitSection& s);
    std::unique_ptr<Work> work_;
};

// The container, its sections but `excluded`, or the section asked about break a
// rule: an answer would read as a real length, and the readers show "invalid".
bool fitInvalid(const Container& c, const FitSection& s, const Tramo* excluded = nullptr);

// One question on its own. It answers whatever the values (the search is
// bounded); ask fitInvalid first before showing the answer.
FitResult longestFit(const Container& c, const FitSection& s, const Tramo* excluded = nullptr);

} // namespace spoolmar
