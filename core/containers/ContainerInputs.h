#pragma once
#include <cstdint>

class Container;

namespace spoolmar {

// What the fill calculation reads of a container. It lives with the model so
// that a container's settings can carry it without the model calling the calculation.
struct ContainerInputs {
    int32_t tipo = 0;           // 0 reel, 1 basket, 2 carousel
    double diamExt = 1.0;       // flange (reel) or outer wall diameter
    double diamInt = 1.0;       // hub or core diameter
    double diamExtRed = 0;      // outer reduction (basket, carousel)
    double diamIntRed = 0;      // hub or core increase
    double largura = 1.0;       // reel width between flanges; basket or carousel height
    double fSegVol = 1.0;       // volume safety factor
    double fSegPeso = 1.0;      // weight safety factor
    double cap = 1.0;           // weight capacity; read by the limits, not by the winding
    double altSup = 0;          // reel: support height under the flanges
    double leftRed = 0;         // reel: reductions at the left and right flanges
    double rightRed = 0;

    bool operator==(const ContainerInputs&) const = default;
};

ContainerInputs inputsOf(const Container& c);

}  // namespace spoolmar
