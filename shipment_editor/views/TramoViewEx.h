#pragma once
#include "shipment_editor/views/TramoView.h"

// The wide picture of a section (455 x 90) on the container pages: adds the
// section type, full or empty, and the lost laps at both ends.
class TramoViewEx : public TramoView {
    Q_OBJECT
public:
    TramoViewEx(Tramo* tramo, QWidget* parent, int left, int top, QMenu* popup = nullptr);

    void atualiza() override;

protected:
    void paintTexts(QPainter& p) override;
};
