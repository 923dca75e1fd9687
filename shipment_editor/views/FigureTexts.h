#pragma once
#include <QString>

struct Tramo;
namespace spoolmar {
struct ContainerFigures;
}

// Figures of a container and of a section as the views and the report print them.
// Numbers are written in the separators of the language in use.
namespace FigureTexts {

// N decimals rounded half away from zero on the stored value, in the user's
// language: the views and the report print the same digits.
QString fixedText(double v, int decimals);

// factor * 100 - 100 rounded to a whole percent: a factor of 1.15 gives 15.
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
