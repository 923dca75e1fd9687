#pragma once
#include <string>

class Container;
struct Tramo;

namespace spoolmar {
struct ContainerFigures;
}

// Figures of a container and of a section as the container views and the report
// print them, in the separators of the language in use; "Safety:" passes through
// the catalogue.
namespace spoolmar::figures {

// N decimals, rounded half away from zero on the value as stored (74,550 kg is
// 74.6 t), in the language in use (74,6 in Portuguese).
std::string fixedText(double v, int decimals);

// factor * 100 - 100, rounded to a whole percent: a factor of 1.15 gives 15.
int safetyPercent(double factor);

// "invalid" (translated) stands for every figure of a container that breaks a
// validity rule, holds such a section, or whose figures came out inf or NaN
// (ContainerFigures::trusted), and for a reel's clearance below the deck.
std::string invalidText();

// The texts of a container's figures, all read from its ContainerFigures.
std::string weightWithSafety(const ContainerFigures& f);  // 12.3/150.0t (Safety: 10%)
std::string shortWeight(const ContainerFigures& f);       // 12.3/150.0t
std::string volumeWithSafety(const ContainerFigures& f);  // 45.67% (Safety: 10%)
std::string shortVolume(const ContainerFigures& f);       // 45.67%
std::string height(const ContainerFigures& f);            // 1.23m
// Free height between the winding and the deck; meaningful for reels only.
std::string clearance(const ContainerFigures& f);         // 0.45m

std::string sectionLength(const Tramo& t);  // 123.4m
std::string sectionWeight(const Tramo& t);  // 12.3t, without the container's safety factor
// A total in tonnes with one decimal: 12.3t, "invalid" when not finite.
std::string tonnes(double kg);

// The container's description as the report titles it: a reel shows its mounted reel type.
std::string description(const Container& c);

}  // namespace spoolmar::figures
