#pragma once
#include <array>
#include <memory>

#include "core/draw/Canvas.h"

namespace spoolmar::report {

// A small off-screen picture the layout draws on and then stretches onto the page.
class ScratchBitmap {
public:
    virtual ~ScratchBitmap() = default;
    // The canvas to draw on; valid until bitmap() is asked for.
    virtual Canvas& canvas() = 0;
    // The finished picture.
    virtual const Bitmap& bitmap() = 0;
};

// Where the pages of a report go: page images for the preview, or the pages of
// one printer (or PDF) document.
class ReportSurface {
public:
    virtual ~ReportSurface() = default;
    // Starts a page and returns its canvas, white; valid until the next call.
    virtual Canvas& newPage() = 0;
    // Whether page number n (from 1) is to be drawn; the pages before it are laid out
    // on measuringCanvas() only, so that one page can be drawn without the others.
    virtual bool wants(int /*page*/) { return true; }
    // Measures text exactly as the page canvases do and draws nothing.
    virtual Canvas& measuringCanvas() = 0;
    // True once every page wanted has been drawn: the layout may stop.
    virtual bool done(int /*pagesLaidOut*/) { return false; }
    virtual std::unique_ptr<ScratchBitmap> scratch(int width, int height) = 0;
};

// The pictures the report draws; any of them may be missing.
struct ReportImages {
    static constexpr int kAccessoryIcons = 18;
    // Icon 3 * position + value - 1: value 1 to 3 of each of the six accessory positions.
    std::array<const Bitmap*, kAccessoryIcons> accSmall{};
    const Bitmap* makerLogo = nullptr;
    const Bitmap* logoPrev = nullptr;  // the customer's image for the page header
};

}  // namespace spoolmar::report
