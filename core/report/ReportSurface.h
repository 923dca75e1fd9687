#pragma once
#include <array>
#include <memory>

#include "core/draw/Canvas.h"

namespace spoolmar::report {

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
};

// The pictures the report draws; any of them may be missing.
struct ReportImages {
    const Bitmap* makerLogo = nullptr;
    const Bitmap* logoPrev = nullptr;  // the customer's image for the page header
};

}  // namespace spoolmar::report
