#include "desktop/report/QtReportSurfaces.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>

#include "core/report/ReportGeometry.h"

namespace spoolmar::report {
namespace {

constexpr int kLayoutPpi = ReportGeometry::kLayoutPpi;

// A canvas in layout units on a painter scaled to the device's pixels.
std::unique_ptr<QtCanvas> layoutCanvas(QPainter& painter)
{
    auto canvas = std::make_unique<QtCanvas>(painter, kLayoutPpi);
    canvas->setCosmeticPens(true);
    return canvas;
}

}  // namespace

const QFontMetrics& QtMeasuringCanvas::metrics()
{
    if (!metrics_ || !(font == last_)) {
        last_ = font;
        metrics_ = std::make_unique<QFontMetrics>(QtCanvas::qfontFor(font, kLayoutPpi));
    }
    return *metrics_;
}

int QtMeasuringCanvas::TextWidth(const std::string& text)
{
    return metrics().horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

int QtMeasuringCanvas::TextHeight(const std::string&) { return metrics().height(); }

ImagePages::ImagePages(int sheetWidth, int sheetHeight, int dpi, PageRange range, Sink sink)
    : width_(std::max(1, sheetWidth)), height_(std::max(1, sheetHeight)), dpi_(dpi), range_(range),
      sink_(std::move(sink))
{
}

ImagePages::~ImagePages()
{
    canvas_.reset();
    painter_.reset();
}

Canvas& ImagePages::newPage()
{
    finish();
    page_ = next_;
    if (image_.isNull())
        image_ = QImage(width_, height_, QImage::Format_RGB32);
    image_.fill(Qt::white);
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->scale(double(dpi_) / kLayoutPpi, double(dpi_) / kLayoutPpi);
    canvas_ = layoutCanvas(*painter_);
    return *canvas_;
}

bool ImagePages::finish()
{
    canvas_.reset();
    painter_.reset();
    if (page_ > 0) {
        if (!failed_ && sink_ && !sink_(page_, image_))
            failed_ = true;
        page_ = 0;
    }
    return !failed_;
}

DevicePages::DevicePages(QPagedPaintDevice& device, int deviceDpi, int offsetX, int offsetY)
    : device_(device), dpi_(deviceDpi > 0 ? deviceDpi : kLayoutPpi), offsetX_(offsetX), offsetY_(offsetY)
{
}

DevicePages::~DevicePages() { finish(); }

Canvas& DevicePages::newPage()
{
    if (firstPage_) {
        firstPage_ = false;
        if (!painter_.begin(&device_))
            failed_ = true;
        // Pictures go into a PDF as they are: a logo's edges and transparency stay
        // sharp, where the default would store it as a JPEG.
        painter_.setRenderHint(QPainter::LosslessImageRendering);
    } else if (!failed_ && !device_.newPage()) {
        failed_ = true;
    }
    if (failed_) {
        // Keep the layout going on a canvas that draws nothing; the caller reports the failure.
        return nowhere_;
    }
    // The painter starts at the printable area's corner; the layout at the sheet's.
    painter_.resetTransform();
    painter_.translate(-offsetX_, -offsetY_);
    painter_.scale(double(dpi_) / kLayoutPpi, double(dpi_) / kLayoutPpi);
    if (!canvas_)
        canvas_ = layoutCanvas(painter_);
    return *canvas_;
}

bool DevicePages::finish()
{
    canvas_.reset();
    if (painter_.isActive() && !painter_.end())
        failed_ = true;
    return !failed_;
}

}  // namespace spoolmar::report
