#include "shipment_editor/views/FigureTexts.h"

#include <charconv>
#include <cmath>

#include "core/containers/Carretel.h"
#include "core/containers/Container.h"
#include "core/records/Tramo.h"
#include "qtadapter/QtTranslation.h"

namespace FigureTexts {
namespace {

QString fixed(double v, int decimals) { return fixedText(v, decimals); }

int truncToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(v);
}

}  // namespace

QString fixedText(double v, int decimals)
{
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (r.ec != std::errc())
        return QString::number(v, 'f', decimals);
    return QString::fromLatin1(buf, static_cast<int>(r.ptr - buf));
}

int safetyPercent(double factor) { return truncToInt(factor * 100 - 100); }

QString shortWeight(const Container& c)
{
    return fixed(c.peso / 1000, 1) + QLatin1Char('/') + fixed(c.cap / 1000, 1) + QLatin1Char('t');
}

QString weightWithSafety(const Container& c)
{
    return shortWeight(c) + QStringLiteral(" (") + qtr("Safety:") + QLatin1Char(' ') +
           QString::number(safetyPercent(c.fSegPeso)) + QStringLiteral("%)");
}

QString shortVolume(const Container& c) { return fixed(c.pctVol, 2) + QLatin1Char('%'); }

QString volumeWithSafety(const Container& c)
{
    return shortVolume(c) + QStringLiteral(" (") + qtr("Safety:") + QLatin1Char(' ') +
           QString::number(safetyPercent(c.fSegVol)) + QStringLiteral("%)");
}

QString height(const Container& c) { return fixed(c.altura / 1000, 2) + QLatin1Char('m'); }

QString clearance(const Container& c)
{
    const auto* reel = dynamic_cast<const Carretel*>(&c);
    const double altSup = reel ? reel->altSup : 0.0;
    return fixed(((c.diamExt - c.diamInt) / 2 + altSup - c.altura) / 1000, 2) + QLatin1Char('m');
}

QString sectionLength(const Tramo& t) { return fixed(t.comp, 1) + QLatin1Char('m'); }

QString sectionWeight(const Tramo& t) { return fixed(t.peso() / 1000, 1) + QLatin1Char('t'); }

}  // namespace FigureTexts
