#include "desktop/report/ReportImageHolder.h"

#include <QBuffer>
#include <QFont>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "core/io/RegularFile.h"

namespace spoolmar::report {

ReportImageHolder::ReportImageHolder() { makerLogo.image = drawMakerLogo(); }

DecodedPicture ReportImageHolder::decodePicture(const QByteArray& bytes)
{
    DecodedPicture out;
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format().toLower();
    if (format != "bmp" && format != "jpeg" && format != "jpg" && format != "png") {
        out.fault = PictureFault::notAPicture;
        return out;
    }
    out.size = reader.size();
    if (out.size.width() > kMaxPictureSide || out.size.height() > kMaxPictureSide) {
        out.fault = PictureFault::tooLarge;
        return out;
    }
    out.image = reader.read();
    if (out.image.isNull() || out.image.height() <= 0)
        out.fault = PictureFault::notAPicture;
    return out;
}

bool ReportImageHolder::LoadReportImage(const std::string& path, const std::string& extension)
{
    // The extension says whether the file is meant as a picture; its content, what kind.
    if (extension != ".bmp" && extension != ".jpg" && extension != ".png")
        return false;
    // Only a regular file of a picture's size is read: a pipe or device named like a
    // picture (or a link to one) would block or never end.
    constexpr size_t kMaxImageBytes = size_t(256) << 20;
    std::string bytes;
    if (!readRegularFile(path, bytes, kMaxImageBytes))
        return false;
    const DecodedPicture picture = decodePicture(QByteArray::fromStdString(bytes));
    if (picture.fault != PictureFault::none)
        return false;
    const QImage& img = picture.image;
    // Transparent parts print as the white of the paper, not as black.
    QImage onWhite(img.size(), QImage::Format_RGB32);
    onWhite.fill(Qt::white);
    {
        QPainter p(&onWhite);
        p.drawImage(0, 0, img);
    }
    logoPrev.image = onWhite;
    return true;
}

ReportImages ReportImageHolder::images() const
{
    ReportImages out;
    out.makerLogo = &makerLogo;
    out.logoPrev = logoPrev.image.isNull() ? nullptr : &logoPrev;
    return out;
}

QImage ReportImageHolder::drawMakerLogo()
{
    // A reel seen from the side, with the pipe paying out under the name.
    QImage img(739, 147, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor navy(0x1F, 0x3A, 0x5F);
    const QColor pipe(0xE0, 0x8A, 0x1E);
    const QPointF c(74, 73);

    p.setPen(QPen(navy, 6));
    p.setBrush(QColor(0xE6, 0xEC, 0xF2));
    p.drawEllipse(c, 64, 64);
    for (int i = 4; i >= 0; --i) {
        p.setPen(QPen(pipe.darker(100 + i * 10), 7));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 26.0 + i * 7.5, 26.0 + i * 7.5);
    }
    p.setPen(QPen(navy, 4));
    p.setBrush(navy);
    p.drawEllipse(c, 20, 20);
    p.setBrush(Qt::white);
    p.drawEllipse(c, 7, 7);

    // The pipe leaves the reel at its foot and runs under the name.
    QPainterPath lay;
    lay.moveTo(c.x() + 4, c.y() + 56);
    lay.cubicTo(c.x() + 60, c.y() + 62, 190, 128, 260, 128);
    lay.lineTo(725, 128);
    p.setPen(QPen(pipe, 8, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(lay);

    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(92);
    f.setBold(true);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    p.setFont(f);
    p.setPen(navy);
    p.drawText(QRect(160, 0, 575, 118), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("CORVANE"));
    return img;
}

}  // namespace spoolmar::report
