#pragma once
#include <cstdint>

#include <QColor>
#include <QString>

// The model stores colours as 0xBBGGRR (red in the low byte); every widget
// colour goes through here so the byte order is handled in one place.
inline QColor bgrColor(uint32_t c)
{
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// A widget's colour as the model stores it.
inline uint32_t bgrOf(const QColor& c)
{
    return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
           (static_cast<uint32_t>(c.blue()) << 16);
}

// The same colour as a style-sheet value ("#rrggbb").
inline QString bgrCss(uint32_t c) { return bgrColor(c).name(QColor::HexRgb); }
