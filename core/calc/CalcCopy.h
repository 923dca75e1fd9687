#pragma once
#include <memory>

class Container;

// Scratch copies of a container for figures that must not touch the shipment:
// the same kind, with what its calculation reads and what its page judges by,
// and no sections.
namespace spoolmar {

// Copies the calculation's inputs (geometry, reductions, capacity, safety
// factors; a reel's supports and flange reductions when both are reels).
void copyCalcInputs(const Container& from, Container& to);

// A new container of the same kind with the inputs copied; null for a kind
// that is not one of the three.
std::unique_ptr<Container> calcCopyOf(const Container& c);

} // namespace spoolmar
