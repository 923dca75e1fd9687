#pragma once
#include <cstdint>
#include <string>

class Container;

namespace spoolmar {

// The values of a container that its validity depends on, apart from the object, so
// that a dialog can check what the user typed before anything is stored.
struct ContainerValues {
    int32_t tipo = 0;  // 0 reel, 1 basket, 2 carousel
    std::string nome;
    double diamExt = 1, diamInt = 1, largura = 1;
    double diamExtRed = 0, diamIntRed = 0;
    double pCont = 0, cap = 1;
    double fSegPeso = 1, fSegVol = 1;
    double x = 0, y = 0;
    // Reels only.
    double altSup = 0, leftRed = 0, rightRed = 0;
    bool hasReelType = false;  // the drum's sizes come from the mounted reel type

    static ContainerValues of(const Container& c);
};

}  // namespace spoolmar
