#include "desktop/report/QtReportSurfaces.h"

#include <QPagedPaintDevice>

namespace spoolmar::report {

QtScratchBitmap::QtScratchBitmap(int width, int height, int dpi)
    : bitmap_(QImage(width, height, QImage::Format_RGB32)), dpi_(dpi)
{
    bitmap_.image.fill(Qt::white);
}

Canvas& QtScratchBitmap::canvas()
{
    if (!canvas_) {
        painter_ = std::make_unique<QPainter>(&bitmap_.image);
        canvas_ = std::make_unique<QtCanvas>(*painter_, dpi_);
    }
    return *canvas_;
}

const Bitmap& QtScratchBitmap::bitmap()
{
    canvas_.reset();
    painter_.reset();
    return bitmap_;
}

ImagePages::ImagePages(int pageWidth, int pageHeight, int dpi)
    : width_(std::max(1, pageWidth)), height_(std::max(1, pageHeight)), dpi_(dpi)
{
}

ImagePages::~ImagePages() { finish(); }

Canvas& ImagePages::newPage()
{
    finish();
    QImage page(width_, height_, QImage::Format_RGB32);
    page.fill(Qt::white);
    pages.push_back(std::move(page));
    return reopen(pages.size() - 1);
}

Canvas& ImagePages::reopen(size_t i)
{
    finish();
    painter_ = std::make_unique<QPainter>(&pages[i]);
    canvas_ = std::make_unique<QtCanvas>(*painter_, dpi_);
    return *canvas_;
}

void ImagePages::finish()
{
    canvas_.reset();
    painter_.reset();
}

std::unique_ptr<ScratchBitmap> ImagePages::scratch(int width, int height)
{
    return std::make_unique<QtScratchBitmap>(width, height, dpi_);
}

DevicePages::DevicePages(QPagedPaintDevice& device, int dpi) : device_(device), dpi_(dpi) {}

DevicePages::~DevicePages() { finish(); }

Canvas& DevicePages::newPage()
{
    if (firstPage_) {
        firstPage_ = false;
        if (!painter_.begin(&device_))
            failed_ = true;
    } else if (!failed_ && !device_.newPage()) {
        failed_ = true;
    }
    if (failed_) {
        // Keep the layout going on a canvas that draws nothing; the caller reports the failure.
        return nowhere_;
    }
    if (!canvas_)
        canvas_ = std::make_unique<QtCanvas>(painter_, dpi_);
    return *canvas_;
}

std::unique_ptr<ScratchBitmap> DevicePages::scratch(int width, int height)
{
    return std::make_unique<QtScratchBitmap>(width, height, dpi_);
}

bool DevicePages::finish()
{
    canvas_.reset();
    if (painter_.isActive() && !painter_.end())
        failed_ = true;
    return !failed_;
}

}  // namespace spoolmar::report
