#pragma once
#include <memory>
#include <vector>

#include "core/containers/CarretelTipo.h"
#include "core/containers/Container.h"

// A reel: pipe wound layer by layer between two flanges.
class Carretel : public Container {
public:
    Carretel();

    double altSup = 0;
    double leftRed = 0;
    double rightRed = 0;
    std::shared_ptr<CarretelTipo> carr;
    std::vector<std::shared_ptr<CarretelTipo>> perm;
    // Ids read from a file's carr or perm that name no reel type of the ship.
    struct UnknownId {
        const char* field;
        int32_t id;
    };
    std::vector<UnknownId> unknownTypeIds;

    void setCarretelTipo(const std::shared_ptr<CarretelTipo>& type);
    CarretelTipo* permAt(int i) const;

    int colocaVolta(int turn, Canvas* canvas) override;
    void calcula(Canvas* canvas, int x, int y, int height, int width) override;

    // Working values of the winding; they keep their last values after calcula.
    double s = 0;
    double W = 0, Dext = 0, Dint = 0, rad = 0, redInt = 0, Alt = 0;
    double quarter = 0;
    int x0 = 0, y0 = 0;
    int xL = 0, xR = 0;
    int dir = 1;
    int xp = 0;
    int yTop = 0, yBot = 0;
    int pos = 0;
    int usable = 0;
    double H = 0;
    double E = 0;
    double R = 0;
    int count = 0;
    int rem = 0;
    int ax = 0, ay = 0;
    double K = 0, A = 0;

protected:
    // pctVol, volume and altura (and K, A) of the winding as it stands: the end
    // of calcula, and what a section ending at the last placed position would give.
    void storeFigures();
};
