/*
 * Builds the translated phrases that state how much length still fits in a container and which
 * limit stops it.
 */
#include "shipment_editor/dialogs/FitTexts.h"

#include "qtadapter/QtTranslation.h"
#include "shipment_editor/views/FigureTexts.h"

namespace FitTexts {

QString limitName(spoolmar::FillLimit limit)
{
    switch (limit) {
    case spoolmar::FillLimit::weight: return qtr("weight");
    case spoolmar::FillLimit::volume: return qtr("volume");
    case spoolmar::FillLimit::height: return qtr("height");
    // No limit has no name, so an empty string is returned.
    case spoolmar::FillLimit::none: break;
    }
    return {};
}

QString metres(double comp) { return FigureTexts::fixedText(comp, 1); }

QString fitsUpTo(double maxComp) { return qtr("fits up to %1 m").arg(metres(maxComp)); }

QString fitLine(const spoolmar::FitResult& r)
{
    QString line = fitsUpTo(r.maxComp);
    if (r.limit != spoolmar::FillLimit::none)
        line += QStringLiteral(" (") + qtr("limit: %1").arg(limitName(r.limit)) + QLatin1Char(')');
    return line;
}

}  // namespace FitTexts
