#include "shipment_editor/views/FigureTexts.h"

#include "core/report/FigureText.h"

// The texts themselves live in the library, so the report prints what the views show.
namespace FigureTexts {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

QString fixedText(double v, int decimals) { return q(spoolmar::figures::fixedText(v, decimals)); }

int safetyPercent(double factor) { return spoolmar::figures::safetyPercent(factor); }

QString shortWeight(const Container& c) { return q(spoolmar::figures::shortWeight(c)); }

QString weightWithSafety(const Container& c) { return q(spoolmar::figures::weightWithSafety(c)); }

QString shortVolume(const Container& c) { return q(spoolmar::figures::shortVolume(c)); }

QString volumeWithSafety(const Container& c) { return q(spoolmar::figures::volumeWithSafety(c)); }

QString height(const Container& c) { return q(spoolmar::figures::height(c)); }

QString clearance(const Container& c) { return q(spoolmar::figures::clearance(c)); }

QString sectionLength(const Tramo& t) { return q(spoolmar::figures::sectionLength(t)); }

QString sectionWeight(const Tramo& t) { return q(spoolmar::figures::sectionWeight(t)); }

}  // namespace FigureTexts
