#pragma once
#include <QString>

struct Tramo;
namespace spoolmar {
struct ContainerFigures;
}

// Figures of a container and of a section as the views and the report print them.
// Numbers always use a point as decimal separator, whatever the locale.
namespace FigureTexts {

// As printf's "%.Nf" in the C locale (ties of exact binary values go to even),
// so the views and the report print the same digits whatever the user's locale.
QString fixedText(double v, int decimals);

// trunc(factor * 100 - 100): a factor of 1.15 gives 14.
int safetyPercent(double factor);

// A container's figures, from the shipment's figures value.
QString weightWithSafety(const spoolmar::ContainerFigures& f);  // 12.3/150.0t (Safety: 10%)
QString shortWeight(const spoolmar::ContainerFigures& f);       // 12.3/150.0t
QString volumeWithSafety(const spoolmar::ContainerFigures& f);  // 45.67% (Safety: 10%)
QString shortVolume(const spoolmar::ContainerFigures& f);       // 45.67%
QString height(const spoolmar::ContainerFigures& f);            // 1.23m
// Free height between the winding and the deck; meaningful for reels only.
QString clearance(const spoolmar::ContainerFigures& f);

QString sectionLength(const Tramo& t);  // 123.4m
QString sectionWeight(const Tramo& t);  // 12.3t, without the container's safety factor

}  // namespace FigureTexts
