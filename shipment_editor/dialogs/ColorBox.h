#pragma once
#include <cstdint>

#include <QComboBox>

namespace spoolmar::dialogs {

// A drop-down list of named colours with a swatch each: the standard and extended
// colours (without Aqua and Sky Blue) and a custom colour chosen in the colour dialog.
// Colours are 0xBBGGRR, as the model keeps them; white by default.
class ColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit ColorBox(QWidget* parent = nullptr);

    int32_t color() const;
    // Selects the named entry of the colour, or shows it as the custom colour.
    void setColor(int32_t bgr);
    void retranslate();

private:
    void chosen(int index);
    void setCustom(int32_t bgr);

    int32_t custom_ = 0xFFFFFF;
    int last_ = 0;
};

}  // namespace spoolmar::dialogs
