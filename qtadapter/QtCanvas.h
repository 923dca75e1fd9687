#pragma once
#include <QImage>
#include <QPoint>

#include "core/draw/Canvas.h"

class QPainter;
class QFont;

// A picture a QtCanvas can draw.
class QtBitmap : public Bitmap {
public:
    QtBitmap() = default;
    explicit QtBitmap(QImage img) : image(std::move(img)) {}
    int width() const override { return image.width(); }
    int height() const override { return image.height(); }
    QImage image;
};

// Canvas over a QPainter (images, widgets, printers), with the desktop look:
// crisp shapes without antialiasing, boxes whose right and bottom edges are
// x2 - 1 and y2 - 1, lines without their end point, text on an opaque
// background of the brush colour. Font sizes are points at 96 dpi, or at the
// printer's resolution on a printer.
class QtCanvas : public Canvas {
public:
    // dpi 0: 96 on screens and images, the device's own on printers.
    explicit QtCanvas(QPainter& painter, int dpi = 0);

    void Rectangle(int x1, int y1, int x2, int y2) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Polygon(const std::vector<CanvasPoint>& points) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void FillRect(int x1, int y1, int x2, int y2) override;
    void TextOut(int x, int y, const std::string& text) override;
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;
    void Draw(int x, int y, const Bitmap& bitmap) override;
    void StretchDraw(int x1, int y1, int x2, int y2, const Bitmap& bitmap) override;
    double penWidthPerUnit() const override;

    int dpi() const { return dpi_; }
    QFont qfont() const;
    // The font that draws f at dpi: every canvas at one dpi measures text alike.
    static QFont qfontFor(const Font& f, int dpi);
    // Pens of a width in device pixels whatever the painter's scale: for drawing in
    // units finer than the device's pixels.
    void setCosmeticPens(bool on) { cosmetic_ = on; }

private:
    void applyPen();
    void applyBrush();
    QPainter& p_;
    int dpi_;
    bool cosmetic_ = false;
    QPoint current_;
};

// 0xBBGGRR to a Qt colour.
class QColor;
QColor toQColor(Color c);
