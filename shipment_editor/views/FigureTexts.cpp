/*
 * Gives the views the figure texts of containers and sections by calling the same-named functions
 * in spoolmar::figures and turning each returned std::string into a QString. safetyPercent passes
 * its integer through unchanged. No formatting is done here, so any change to digits, units or
 * rounding belongs to the library.
 */
#include "shipment_editor/views/FigureTexts.h"

#include "core/calc/ShipmentFigures.h"
#include "core/report/FigureText.h"

// The texts themselves live in the library, so the report prints what the views show.
namespace FigureTexts {
namespace {

// QString::fromStdString reads the bytes as UTF-8, so the library's texts are expected in that
// encoding.
QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

QString fixedText(double v, int decimals) { return q(spoolmar::figures::fixedText(v, decimals)); }

int safetyPercent(double factor) { return spoolmar::figures::safetyPercent(factor); }

QString shortWeight(const spoolmar::ContainerFigures& f) { return q(spoolmar::figures::shortWeight(f)); }

QString weightWithSafety(const spoolmar::ContainerFigures& f) { return q(spoolmar::figures::weightWithSafety(f)); }

QString shortVolume(const spoolmar::ContainerFigures& f) { return q(spoolmar::figures::shortVolume(f)); }

QString volumeWithSafety(const spoolmar::ContainerFigures& f) { return q(spoolmar::figures::volumeWithSafety(f)); }

QString height(const spoolmar::ContainerFigures& f) { return q(spoolmar::figures::height(f)); }

QString clearance(const spoolmar::ContainerFigures& f) { return q(spoolmar::figures::clearance(f)); }

QString sectionLength(const Tramo& t) { return q(spoolmar::figures::sectionLength(t)); }

QString sectionWeight(const Tramo& t) { return q(spoolmar::figures::sectionWeight(t)); }

}  // namespace FigureTexts
