#pragma once
#include <string>

#include <QByteArray>
#include <QImage>
#include <QSize>

#include "core/report/ReportSurface.h"
#include "qtadapter/QtCanvas.h"

namespace spoolmar::report {

// What keeps a picture out of the report's page header.
enum class PictureFault { none, notAPicture, tooLarge };

// A picture decoded from its bytes, whatever its file is named: by its content.
struct DecodedPicture {
    PictureFault fault = PictureFault::none;
    QImage image;
    QSize size;  // as the file states it, also when it is refused as too large
};

// The pictures the report draws: the maker's logo and the customer's image (the
// accessory pictograms are drawn as shapes by the report itself). Needs a
// QGuiApplication.
class ReportImageHolder {
public:
    ReportImageHolder();

    // Loads the customer's image. The extension (with its dot) picks the decoder,
    // compared exactly: ".bmp", ".jpg" and ".png"; any other extension loads
    // nothing and keeps the previous image. False when nothing was loaded.
    bool LoadReportImage(const std::string& path, const std::string& extension);
    bool hasCustomerImage() const { return !logoPrev.image.isNull(); }

    ReportImages images() const;

    QtBitmap makerLogo;  // 739 x 147
    QtBitmap logoPrev;

    // Decodes a BMP, JPEG or PNG picture by its content. A picture of more than
    // kMaxPictureSide pixels on a side is refused before it is decoded: a header
    // image is drawn less than an inch wide.
    static DecodedPicture decodePicture(const QByteArray& bytes);
    static constexpr int kMaxPictureSide = 4000;

    // The maker's logo, drawn by the program.
    static QImage drawMakerLogo();
};

}  // namespace spoolmar::report
