#pragma once
#include <functional>
#include <memory>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "core/draw/MeasuringCanvas.h"
#include "core/report/ReportSurface.h"
#include "qtadapter/QtCanvas.h"

class QPagedPaintDevice;

namespace spoolmar::report {

// Measures text as a QtCanvas at the layout's resolution does, and draws nothing.
class QtMeasuringCanvas : public MeasuringCanvas {
public:
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;

private:
    const QFontMetrics& metrics();
    Font last_;
    std::unique_ptr<QFontMetrics> metrics_;  // of last_, kept: layouts measure thousands of texts
};

// The pages wanted, from first to last (numbered from 1).
struct PageRange {
    int first = 1;
    int last = 1 << 30;
    bool contains(int page) const { return page >= first && page <= last; }
};

// Sheets drawn one at a time into an image at a resolution, each handed to a sink
// as soon as it is complete: a report of any length holds one page image at a time.
class ImagePages : public ReportSurface {
public:
    using Sink = std::function<bool(int page, const QImage& image)>;
    // The sheet of the layout geometry g drawn at dpi.
    ImagePages(int sheetWidth, int sheetHeight, int dpi, PageRange range, Sink sink);
    ~ImagePages() override;
    Canvas& newPage() override;
    bool wants(int page) override
    {
        next_ = page;
        return range_.contains(page);
    }
    Canvas& measuringCanvas() override { return measuring_; }
    bool done(int pagesLaidOut) override
    {
        return failed_ || (range_.last >= range_.first && pagesLaidOut >= range_.last);
    }

    // Hands the last page to the sink; false when the sink refused a page.
    bool finish();

private:
    int width_, height_, dpi_;
    PageRange range_;
    Sink sink_;
    int page_ = 0;  // the page in the image, 0 when none
    int next_ = 0;  // the page the layout is about to start
    bool failed_ = false;
    QImage image_;
    std::unique_ptr<QPainter> painter_;
    std::unique_ptr<QtCanvas> canvas_;
    QtMeasuringCanvas measuring_;
};

// The pages of one document on a printer or PDF writer, the layout's units scaled
// to the device's pixels; the painter is opened on the first page and ended by finish().
class DevicePages : public ReportSurface {
public:
    // offsetX, offsetY: the corner of the device's printable area on the sheet, in
    // device pixels at deviceDpi.
    DevicePages(QPagedPaintDevice& device, int deviceDpi, int offsetX, int offsetY);
    ~DevicePages() override;
    Canvas& newPage() override;
    Canvas& measuringCanvas() override { return measuring_; }
    // False when the device could not be painted on (no file, no printer).
    bool finish();
    bool failed() const { return failed_; }

private:
    QPagedPaintDevice& device_;
    int dpi_, offsetX_, offsetY_;
    bool firstPage_ = true;
    bool failed_ = false;
    QPainter painter_;
    std::unique_ptr<QtCanvas> canvas_;
    QtMeasuringCanvas measuring_;
    MeasuringCanvas nowhere_;
};

}  // namespace spoolmar::report
