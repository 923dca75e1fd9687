#pragma once
#include <array>
#include <string>

#include "core/report/ReportSurface.h"
#include "qtadapter/QtCanvas.h"

namespace spoolmar::report {

// The pictures the report draws (the image holder TimgRep): the small accessory
// icons, the maker's logo and the customer's image. Needs a QGuiApplication.
class ReportImageHolder {
public:
    ReportImageHolder();

    // Loads the customer's image. The extension (with its dot) picks the decoder,
    // compared exactly: ".bmp", ".jpg" and ".png"; any other extension loads
    // nothing and keeps the previous image. False when nothing was loaded.
    bool LoadReportImage(const std::string& path, const std::string& extension);
    bool hasCustomerImage() const { return !logoPrev.image.isNull(); }

    ReportImages images() const;

    std::array<QtBitmap, ReportImages::kAccessoryIcons> accSmall;
    QtBitmap makerLogo;  // 739 x 147
    QtBitmap logoPrev;

    // The maker's logo, drawn by the program.
    static QImage drawMakerLogo();
};

}  // namespace spoolmar::report
