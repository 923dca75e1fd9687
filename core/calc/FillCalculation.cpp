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

ContainerInputs inputsOf(const Container& c)
{
    ContainerInputs in;
    in.tipo = c.tipo;
    in.diamExt = c.diamExt;
    in.diamInt = c.diamInt;
    in.diamExtRed = c.diamExtRed;
    in.diamIntRed = c.diamIntRed;
    in.largura = c.largura;
    in.fSegVol = c.fSegVol;
    in.fSegPeso = c.fSegPeso;
    in.cap = c.cap;
    if (const auto* reel = dynamic_cast<const Carretel*>(&c)) {
        in.altSup = reel->altSup;
        in.leftRed = reel->leftRed;
        in.rightRed = reel->rightRed;
    }
    return in;
}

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
        dir_ = 1;
        usable_ = itrunc(larg_ - lRed - rRed);
        R_ = dInt_ / 2 + redI_;
    } else {
        dir_ = fromOuterWall_ ? 1 : -1;
        usable_ = fromOuterWall_ ? itrunc((dExt_ - dInt_) / 2 - redI_ - redE_) : itrunc((dExt_ - dInt_) / 2 - redI_);
        R_ = fromOuterWall_ ? dExt_ / 2 - redE_ : dInt_ / 2 + redI_;
    }
    out_.layerStarts.push_back(reel_ ? R_ : 0.0);
}

void Winding::place(bool turn, int section)
{
    if (observer_)
        observer_->beforePlacement(*this);
    if (usable_ < pos_ + H_) {
        // The position does not fit whole: the next layer (row) starts at the
        // other side, on top of this one, running back.
        pos_ = 0;
        count_ = 0;
        double start;
        if (reel_) {
            start = R_;
            R_ = R_ + E_;
        } else {
            start = rows_;
            rows_ = itrunc(rows_ + E_);
        }
        dir_ = -dir_;
        E_ = H_;
        ++layer_;
        out_.layerStarts.push_back(start);
    }
    pos_ = itrunc(pos_ + H_);
    if (!reel_) {
        R_ = R_ - dir_ * H_;
        if (R0_ > R_)
            R0_ = itrunc(R_);
    }
    if (detail_ == FillDetail::placements)
        out_.placements.push_back({H_, section, layer_, pos_, static_cast<int8_t>(dir_), turn});
}

void Winding::add(const SectionInput& s)
{
    const int index = static_cast<int>(out_.sections.size());
    SectionResult& r = out_.sections.emplace_back();
    r.first = placed_;
    peso_ += fPeso_ * s.peso;

    if (!reel_)
        R0_ = itrunc(R_);
    if (s.hasStructure) {
        H_ = calc::dim(s.diamExt);
        rem_ = calc::millimetresToWind(s.comp);
        if (reel_) {
            // The bend is tested where the section starts.
            r.mbrExcedido = H_ / 2 + R_ < calc::dim(s.mbr);
            if (H_ > E_) {
                R_ = R_ + (H_ - E_);
                E_ = H_;
            }
        } else if (pos_ + H_ < usable_ && H_ > E_) {
            rows_ = itrunc(rows_ + (H_ - E_));
            E_ = H_;
        }
    } else {
        // No structure: no pipe to wind.
        r.mbrExcedido = false;
        rem_ = 0;
    }

    int firstLap = -1;
    int firstTurn = -1;
    auto lostLaps = [&](int laps) {
        for (int j = 0; j < laps && placed_ < calc::kMaxPositions; ++j, ++placed_) {
            place(false, index);
            ++count_;
            if (firstLap < 0)
                firstLap = placed_;
        }
    };
    lostLaps(s.hasStructure ? s.fLaps : 0);
    while (rem_ > 0 && placed_ < calc::kMaxPositions) {
        place(true, index);
        if (firstTurn < 0)
            firstTurn = placed_;
        ++placed_;
        ++count_;
        rem_ = rem_ - calc::turnLength(R_);
    }
    // In a basket or carousel the bend is tested at the smallest radius the
    // coils reached, before the top laps.
    if (!reel_ && s.hasStructure)
        r.mbrExcedido = R0_ + H_ / 2 < calc::dim(s.mbr);
    lostLaps(s.hasStructure ? s.tLaps : 0);

    // out_.sections may not have moved: nothing was added to it since.
    SectionResult& done = out_.sections[static_cast<size_t>(index)];
    done.end = placed_;
    done.anchor = firstTurn >= 0 ? firstTurn : firstLap;
}

void Winding::placeNext(bool turn)
{
    place(turn, std::max(0, static_cast<int>(out_.sections.size()) - 1));
    ++placed_;
    ++count_;
}

void Winding::storeFigures()
{
    FillFigures& f = out_.figures;
    WindingEnd& e = out_.end;
    // Filled half cross-section: completed layers (for a reel, with the hub
    // increase), plus the positions of the current layer.
    e.K = (dExt_ - dInt_) * larg_ / 2;
    if (reel_) {
        e.A = (R_ - E_ - dInt_ / 2) * larg_ + count_ * E_ * H_;
        f.pctVol = calc::percentFilled(e.A, e.K, fVol_);
        f.volume = calc::filledVolume(dExt_, dInt_, larg_, f.pctVol);
        f.altura = R_ - dInt_ / 2;
        if (!std::isfinite(f.altura))
            f.altura = 0;
    } else {
        e.A = (rows_ - E_) * (dExt_ - dInt_) / 2 + count_ * E_ * H_;
        f.pctVol = calc::percentFilled(e.A, e.K, fVol_);
        f.altura = rows_;
        f.volume = calc::filledVolume(dExt_, dInt_, larg_, f.pctVol);
    }
    f.peso = peso_;
    e.count = count_;
    e.pos = pos_;
    e.usable = usable_;
    e.dir = dir_;
    e.rows = rows_;
    e.R = R_;
    e.E = E_;
    e.H = H_;
}

WindingState Winding::state() const
{
    return {pos_, count_, dir_, usable_, rows_, R0_, layer_, rem_, placed_, R_, E_, H_, peso_};
}

void Winding::resume(const WindingState& s)
{
    pos_ = s.pos;
    count_ = s.count;
    dir_ = s.dir;
    usable_ = s.usable;
    rows_ = s.rows;
    R0_ = s.R0;
    layer_ = s.layer;
    rem_ = s.rem;
    placed_ = s.placed;
    R_ = s.R;
    E_ = s.E;
    H_ = s.H;
    peso_ = s.peso;
}

double Winding::height() const
{
    if (!reel_)
        return rows_;
    const double altura = R_ - dInt_ / 2;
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

void applyFigures(Container& c, const FillResult& r)
{
    c.pctVol = r.figures.pctVol;
    c.volume = r.figures.volume;
    c.altura = r.figures.altura;
    const size_t n = std::min(r.sections.size(), c.tramos().size());
    for (size_t i = 0; i < n; ++i)
        c.tramos()[i]->mbrExcedido = r.sections[i].mbrExcedido;
}

} // namespace spoolmar
