/*
 * Implements the draw subcommand, which renders one container of a shipment as a PNG image.
 * cmdDraw loads the shipment, finds the container by name or index, refuses a shipment that fails
 * validation, computes that container's fill figures and hands them to drawFill, which paints
 * through a Qt painter onto an in-memory image. The PNG bytes then go to standard output for "-",
 * or through saveFile to the named path. In a build without Qt, the command only reports that
 * drawing is unavailable.
 */
#include <cstdio>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "Commands.h"
#include "core/calc/FillDrawing.h"
#include "core/calc/ShipmentFigures.h"
#include "core/validity/Validity.h"
#include "tools/cli/InvalidFigures.h"
#include "core/io/SaveFaultText.h"
#include "core/io/StagedFile.h"
#include "core/support/NumberFormat.h"
#include "core/shipment/Carregamento.h"
#include "tools/cli/ShipmentInput.h"
#include "tools/cli/StandardStreams.h"

#ifdef SPOOLMAR_HAVE_QT
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>

#include "qtadapter/QtCanvas.h"
#include "tools/cli/OffscreenQt.h"
#endif

namespace {

// Largest side of the picture: beyond it the image would take gigabytes.
constexpr int kMaxSide = 10000;

// width and height start at kDefaultDrawWidth and kDefaultDrawHeight; the options keep both within
// 1..kMaxSide.
struct DrawOptions {
    std::string file, output, container;
    int width = kDefaultDrawWidth, height = kDefaultDrawHeight;
};

// The container by name (letter case ignored), else by its index in the ship's list.
[[maybe_unused]] Container* findContainer(Navio& ship, const std::string& which)
{
    // A name match wins, so a container whose name looks like a number is found by its name before
    // that number is tried as an index.
    if (Container* c = ship.findContainer(which))
        return c;
    // Only text that parses as an integer is tried as an index.
    const auto n = parseInt(which);
    return n ? ship.containerAt(*n) : nullptr;
}

} // namespace

// Draws one container as its container page would, into a PNG file.
int cmdDraw(const DrawOptions& o)
{
#ifndef SPOOLMAR_HAVE_QT
    (void)o;
    return fail(kExitUsage, say(N_("this build has no drawing support")));
#else
    Carregamento shipment;
    if (!loadShipmentForCommand(o.file, shipment))
        return 1;
    Container* c = findContainer(shipment.navio, o.container);
    // The message gives numContainers() - 1 as the highest index, because indexes count from 0.
    if (!c)
        return fail(kExitRefused, say(N_("the ship has no container '%1' (a name, or an index from 0 to %2)"),
                                      {o.container, std::to_string(shipment.navio.numContainers() - 1)}));

    // No picture, and no dimension, from values calc refuses.
    if (refuseInvalid("draw", o.file, spoolmar::validate(shipment)))
        return 1;
    const spoolmar::ContainerFigures figures = spoolmar::containerFigures(*c);

    // Held in app until cmdDraw returns, so it outlives both the painting and the PNG encoding
    // below.
    const auto app = startOffscreenQt();
    QImage image(o.width, o.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QtCanvas canvas(painter);
        spoolmar::drawFill(*c, figures.fill, canvas, {0, 0, o.height, o.width});
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The image is encoded into memory first, so the same bytes serve both standard output and a
    // file.
    if (!image.save(&buffer, "PNG"))
        return fail(kExitRefused, say(N_("cannot write '%1'"), {o.output}));
    if (o.output == "-") {
        writeOut(std::string_view(png.constData(), static_cast<size_t>(png.size())));
        return kExitOk;
    }
    // Never over the shipment it is drawn from, a pipe or a device.
    if (const spoolmar::SaveResult r =
            spoolmar::saveFile(o.output, std::string(png.constData(), static_cast<size_t>(png.size())), {o.file});
        !r)
        return fail(kExitRefused, spoolmar::saveFaultText(r));
    return kExitOk;
#endif
}

Command addDraw(CLI::App& cli)
{
    auto o = std::make_shared<DrawOptions>();
    CLI::App* c = cli.add_subcommand("draw", "draw one container as its page does, into a PNG file");
    setUsage(c, "FILE.vdf --container NAME -o OUT.png\n"
                "       [--width W] [--height H]");
    c->add_option("FILE.vdf", o->file, "the shipment file")->required();
    c->add_option("--container", o->container,
                  "the container, by name (letter case ignored) or by its index in the ship (from 0)")
        ->type_name("NAME")->required();
    c->add_option("-o,--output", o->output, "the PNG file to write (replaced atomically; - for standard output)")
        ->type_name("OUT.png")->required();
    c->add_option("--width", o->width, "width of the picture in pixels (default 1500)")
        ->type_name("W")->check(wholeNumber(1, kMaxSide));
    c->add_option("--height", o->height, "height of the picture in pixels (default 1000)")
        ->type_name("H")->check(wholeNumber(1, kMaxSide));
    return {c, [o] { return cmdDraw(*o); }};
}
