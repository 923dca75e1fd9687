#pragma once
#include <memory>
#include <vector>

#include <QImage>
#include <QPainter>

#include "core/draw/MeasuringCanvas.h"
#include "core/report/ReportSurface.h"
#include "qtadapter/QtCanvas.h"

class QPagedPaintDevice;

namespace spoolmar::report {

// A scratch picture painted through a QtCanvas.
class QtScratchBitmap : public ScratchBitmap {
public:
    QtScratchBitmap(int width, int height, int dpi);
    Canvas& canvas() override;
    const Bitmap& bitmap() override;

private:
    QtBitmap bitmap_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<QtCanvas> canvas_;
    int dpi_;
};

// Page images of pageWidth x pageHeight at the screen's resolution (the preview).
class ImagePages : public ReportSurface {
public:
    ImagePages(int pageWidth, int pageHeight, int dpi);
    ~ImagePages() override;
    Canvas& newPage() override;
    std::unique_ptr<ScratchBitmap> scratch(int width, int height) override;

    // Ends the drawing on the last page; the pages are complete afterwards.
    void finish();
    // A canvas on page i (from 0) for drawing on a finished page; ends with the next call.
    Canvas& reopen(size_t i);
    std::vector<QImage> pages;

private:
    int width_, height_, dpi_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<QtCanvas> canvas_;
};

// The pages of one document on a printer or PDF writer; the painter is opened
// on the first page and ended by finish().
class DevicePages : public ReportSurface {
public:
    DevicePages(QPagedPaintDevice& device, int dpi);
    ~DevicePages() override;
    Canvas& newPage() override;
    std::unique_ptr<ScratchBitmap> scratch(int width, int height) override;
    // False when the device could not be painted on (no file, no printer).
    bool finish();
    bool failed() const { return failed_; }

private:
    QPagedPaintDevice& device_;
    int dpi_;
    bool firstPage_ = true;
    bool failed_ = false;
    QPainter painter_;
    std::unique_ptr<QtCanvas> canvas_;
    MeasuringCanvas nowhere_;
};

}  // namespace spoolmar::report
