#pragma once
#include <QString>

#include "core/calc/FillLimits.h"
#include "core/calc/SectionFit.h"

// How the dialogs word what still fits in a container.
namespace FitTexts {

// "weight", "volume" or "height", translated; empty for none.
QString limitName(spoolmar::FillLimit limit);
// "fits up to 123.4 m", translated.
QString fitsUpTo(double maxComp);
// "fits up to 123.4 m (limit: weight)"; without a limit the bracket is left out.
QString fitLine(const spoolmar::FitResult& r);
// A length in metres with one decimal, as the fit is given (whole tenths).
QString metres(double comp);

}  // namespace FitTexts
