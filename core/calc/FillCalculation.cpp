// Winding of reels and coiling of baskets and carousels, as pure arithmetic.
//
// A reel winds layers between its flanges, left to right and back, on the hub
// raised by its increase; each layer's thickness is the thickest pipe in it.
// A carousel coils rows from the floor, the first running from the core
// outwards; a basket the same from its outer wall (clear of the outer
// reduction) inwards. Each section places its bottom lost laps, then turns
// until its length is wound (each turn winds the circumference at the radius
// reached), then its top lost laps.
#include "core/calc/FillCalculation.h"

#include <algorithm>
#include <cmath>

#include "core/calc/CalcMath.h"
#include "core/calc/Winding.h"
#include "core/containers/Carretel.h"
#include "core/containers/Container.h"
#include "core/records/Estrutura.h"
#include "core/records/Tramo.h"

namespace spoolmar {

using calc::itrunc;

SectionInput sectionInputOf(const Tramo& t)
{
    SectionInput s;
    s.hasStructure = t.est != nullptr;
    if (t.est) {
        s.diamExt = t.est->diamExt;
        s.mbr = t.est->mbr;
    }
    s.comp = t.comp;
    s.fLaps = t.fLaps;
    s.tLaps = t.tLaps;
    s.peso = t.peso();
    return s;
}

std::vector<SectionInput> sectionInputsOf(const Container& c)
{
    std::vector<SectionInput> out;
    out.reserve(c.tramos().size());
    for (const auto& t : c.tramos())
        out.push_back(sectionInputOf(*t));
    return out;
}

Winding::Winding(const ContainerInputs& c, FillDetail detail, FillResult& out, PlacementObserver* observer)
    : reel_(c.tipo == 0),
      fromOuterWall_(c.tipo == 1),
      dExt_(calc::dim(c.diamExt)),
      dInt_(calc::dim(c.diamInt)),
      larg_(calc::dim(c.largura)),
      redI_(calc::dim(c.diamIntRed)),
      redE_(calc::dim(c.diamExtRed)),
      sup_(calc::dim(c.altSup)),
      fVol_(calc::factor(c.fSegVol)),
      fPeso_(c.fSegPeso),
      detail_(detail),
      out_(out),
      observer_(observer)
{
    out_.figures = {};
    out_.sections.clear();
    out_.placements.clear();
    out_.layerStarts.clear();
    out_.end = {};
    if (reel_) {
        const double lRed = calc::dim(c.leftRed);
        const double rRed = calc::dim(c.rightRed);
        at_.dir = 1;
        at_.usable = itrunc(larg_ - lRed - rRed);
        at_.R = dInt_ / 2 + redI_;
        at_.base = at_.R;
    } else {
        at_.dir = fromOuterWall_ ? 1 : -1;
        at_.usable = fromOuterWall_ ? itrunc((dExt_ - dInt_) / 2 - redI_ - redE_) : itrunc((dExt_ - dInt_) / 2 - redI_);
        at_.R = fromOuterWall_ ? dExt_ / 2 - redE_ : dInt_ / 2 + redI_;
    }
    out_.layerStarts.push_back(reel_ ? at_.R : 0.0);
}

void Winding::place(bool turn, int section)
{
    if (observer_)
        observer_->beforePlacement(*this);
    if (at_.usable < at_.pos + at_.H) {
        // The position does not fit whole: the next layer (row) starts at the
        // other side, on top of this one, running back.
        at_.pos = 0;
        at_.count = 0;
        double start;
        if (reel_) {
            start = at_.R;
            at_.R = at_.R + at_.E;
            at_.base = start;
        } else {
            start = at_.rows;
            at_.rows = itrunc(at_.rows + at_.E);
        }
        at_.dir = -at_.dir;
        at_.E = at_.H;
        ++at_.layer;
        out_.layerStarts.push_back(start);
    }
    at_.pos = itrunc(at_.pos + at_.H);
    if (!reel_) {
        at_.R = at_.R - at_.dir * at_.H;
        if (at_.R0 > at_.R)
            at_.R0 = itrunc(at_.R);
    }
    // The pipe's axis: half a diameter above the layer's base on a reel, half
    // a diameter back from the edge just reached in a coil.
    const double centreline = reel_ ? at_.base + at_.H / 2 : at_.R + at_.dir * at_.H / 2;
    if (centreline < at_.mbr && section >= 0 && static_cast<size_t>(section) < out_.sections.size())
        out_.sections[static_cast<size_t>(section)].bentAtCentreline = true;
    if (detail_ == FillDetail::placements)
        out_.placements.push_back({at_.H, section, at_.layer, at_.pos, static_cast<int8_t>(at_.dir), turn});
}

void Winding::add(const SectionInput& s)
{
    const int index = static_cast<int>(out_.sections.size());
    SectionResult& r = out_.sections.emplace_back();
    r.first = at_.placed;
    at_.peso += fPeso_ * s.peso;

    if (!reel_)
        at_.R0 = itrunc(at_.R);
    at_.mbr = s.hasStructure ? calc::dim(s.mbr) : 0.0;
    if (s.hasStructure) {
        at_.H = calc::dim(s.diamExt);
        at_.rem = calc::millimetresToWind(s.comp);
        if (reel_) {
            // The bend is tested where the section starts.
            r.mbrExcedido = at_.H / 2 + at_.R < calc::dim(s.mbr);
            if (at_.H > at_.E) {
                at_.R = at_.R + (at_.H - at_.E);
                at_.E = at_.H;
            }
        } else if (at_.pos + at_.H < at_.usable && at_.H > at_.E) {
            at_.rows = itrunc(at_.rows + (at_.H - at_.E));
            at_.E = at_.H;
        }
    } else {
        // No structure: no pipe to wind.
        r.mbrExcedido = false;
        at_.rem = 0;
    }

    int firstLap = -1;
    int firstTurn = -1;
    auto lostLaps = [&](int laps) {
        for (int j = 0; j < laps && at_.placed < calc::kMaxPositions; ++j, ++at_.placed) {
            place(false, index);
            ++at_.count;
            if (firstLap < 0)
                firstLap = at_.placed;
        }
    };
    lostLaps(s.hasStructure ? s.fLaps : 0);
    while (at_.rem > 0 && at_.placed < calc::kMaxPositions) {
        place(true, index);
        if (firstTurn < 0)
            firstTurn = at_.placed;
        ++at_.placed;
        ++at_.count;
        at_.rem = at_.rem - calc::turnLength(at_.R);
    }
    // In a basket or carousel the bend is tested at the smallest radius the
    // coils reached, before the top laps.
    if (!reel_ && s.hasStructure)
        r.mbrExcedido = at_.R0 + at_.H / 2 < calc::dim(s.mbr);
    lostLaps(s.hasStructure ? s.tLaps : 0);

    // out_.sections may not have moved: nothing was added to it since.
    SectionResult& done = out_.sections[static_cast<size_t>(index)];
    done.end = at_.placed;
    done.anchor = firstTurn >= 0 ? firstTurn : firstLap;
}

void Winding::placeNext(bool turn)
{
    place(turn, std::max(0, static_cast<int>(out_.sections.size()) - 1));
    ++at_.placed;
    ++at_.count;
}

void Winding::storeFigures()
{
    FillFigures& f = out_.figures;
    WindingEnd& e = out_.end;
    // Filled half cross-section: completed layers (for a reel, with the hub
    // increase), plus the positions of the current layer.
    e.K = (dExt_ - dInt_) * larg_ / 2;
    if (reel_) {
        e.A = (at_.R - at_.E - dInt_ / 2) * larg_ + at_.count * at_.E * at_.H;
        f.pctVol = calc::percentFilled(e.A, e.K, fVol_);
        f.volume = calc::filledVolume(dExt_, dInt_, larg_, f.pctVol);
        f.altura = at_.R - dInt_ / 2;
        if (!std::isfinite(f.altura))
            f.altura = 0;
        f.clearance = dExt_ / 2 - at_.R + sup_;
        if (!std::isfinite(f.clearance))
            f.clearance = 0;
    } else {
        e.A = (at_.rows - at_.E) * (dExt_ - dInt_) / 2 + at_.count * at_.E * at_.H;
        f.pctVol = calc::percentFilled(e.A, e.K, fVol_);
        f.altura = at_.rows;
        f.volume = calc::filledVolume(dExt_, dInt_, larg_, f.pctVol);
    }
    f.peso = at_.peso;
    e.count = at_.count;
    e.pos = at_.pos;
    e.usable = at_.usable;
    e.dir = at_.dir;
    e.rows = at_.rows;
    e.R = at_.R;
    e.E = at_.E;
    e.H = at_.H;
}

double Winding::height() const
{
    if (!reel_)
        return at_.rows;
    const double altura = at_.R - dInt_ / 2;
    return std::isfinite(altura) ? altura : 0;
}

void calculateFill(const ContainerInputs& c, std::span<const SectionInput> sections, FillDetail detail,
                   FillResult& out)
{
    Winding w(c, detail, out);
    out.sections.reserve(sections.size());
    for (const SectionInput& s : sections)
        w.add(s);
    w.storeFigures();
}

FillResult calculateFill(const ContainerInputs& c, std::span<const SectionInput> sections, FillDetail detail)
{
    FillResult r;
    calculateFill(c, sections, detail, r);
    return r;
}

} // namespace spoolmar
