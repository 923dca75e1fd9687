#include <cstdio>
#include <cstdlib>
#include <string>

#include "Commands.h"
#include "core/calc/ShipmentCalc.h"
#include "core/files/SaveFaultText.h"
#include "core/files/StagedFile.h"
#include "core/files/NumberFormat.h"
#include "core/shipment/Carregamento.h"
#include "tools/cli/ShipmentInput.h"

#ifdef SPOOLMAR_HAVE_QT
#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "qtadapter/QtCanvas.h"
#endif

namespace {

// Largest side of the picture: beyond it the image would take gigabytes.
constexpr int kMaxSide = 10000;

void drawUsage()
{
    std::fputs("usage: spoolmar-cli draw FILE.vdf --container N [--width W] [--height H] -o OUT.png\n", stderr);
}

bool parseSide(const std::string& text, int& out)
{
    const auto v = parseInt(text);
    if (!v || *v < 1 || *v > kMaxSide)
        return false;
    out = *v;
    return true;
}

} // namespace

// Draws one container as its container page would, into a PNG file.
int cmdDraw(const Args& args)
{
    std::string file, output;
    int index = -1;
    bool haveIndex = false;
    int width = kDefaultDrawWidth, height = kDefaultDrawHeight;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--container" || a == "--width" || a == "--height" || a == "-o") {
            if (!hasValue) {
                std::fprintf(stderr, "spoolmar-cli draw: %s needs a value\n", a.c_str());
                drawUsage();
                return 2;
            }
            const std::string& v = args[++i];
            if (a == "--container") {
                const auto n = parseInt(v);
                if (!n || *n < 0) {
                    std::fprintf(stderr, "spoolmar-cli draw: bad container index '%s'\n", v.c_str());
                    return 2;
                }
                index = *n;
                haveIndex = true;
            } else if (a == "--width" || a == "--height") {
                if (!parseSide(v, a == "--width" ? width : height)) {
                    std::fprintf(stderr, "spoolmar-cli draw: %s must be a whole number from 1 to %d, not '%s'\n",
                                 a.c_str(), kMaxSide, v.c_str());
                    return 2;
                }
            } else {
                output = v;
            }
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "spoolmar-cli draw: unknown option '%s'\n", a.c_str());
            drawUsage();
            return 2;
        } else if (file.empty()) {
            file = a;
        } else {
            std::fprintf(stderr, "spoolmar-cli draw: unexpected argument '%s'\n", a.c_str());
            drawUsage();
            return 2;
        }
    }
    if (file.empty() || output.empty() || !haveIndex) {
        drawUsage();
        return 2;
    }

#ifndef SPOOLMAR_HAVE_QT
    std::fputs("spoolmar-cli draw: this build has no drawing support\n", stderr);
    return 2;
#else
    Carregamento shipment;
    if (!loadShipmentForCommand(file, shipment))
        return 1;
    Container* c = shipment.navio.containerAt(index);
    if (!c) {
        std::fprintf(stderr, "spoolmar-cli draw: container %d does not exist; the ship has %d (0 to %d)\n", index,
                     shipment.navio.numContainers(), shipment.navio.numContainers() - 1);
        return 1;
    }

    // Drawing needs fonts, not a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "spoolmar-cli";
    static char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QtCanvas canvas(painter);
        calculateContainer(*c, &canvas, width, height);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        std::fprintf(stderr, "spoolmar-cli draw: cannot write '%s'\n", output.c_str());
        return 1;
    }
    // Never over the shipment it is drawn from, a pipe or a device.
    if (const spoolmar::SaveResult r =
            spoolmar::saveFile(output, std::string(png.constData(), static_cast<size_t>(png.size())), {file});
        !r) {
        std::fprintf(stderr, "spoolmar-cli draw: %s\n", spoolmar::saveFaultText(r).c_str());
        return 1;
    }
    return 0;
#endif
}
