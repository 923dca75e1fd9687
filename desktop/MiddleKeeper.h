#pragma once
#include <optional>

#include <QObject>

class QScrollArea;

namespace spoolmar {

// Keeps what a scroll area shows at the middle of its view there as the view changes
// width (a window tiled, cascaded, restored), where the area alone keeps its left edge
// and so shows another part of a wide drawing. Owned by the area; made once the area
// shows what it should (it keeps that, not the place of a view still being laid out).
class MiddleKeeper : public QObject {
public:
    explicit MiddleKeeper(QScrollArea* area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollArea* area_;
    // The place to scroll to once the area has its new range (several resizes may come
    // in one turn of the event loop: each builds on the last).
    std::optional<int> pending_;
    int lastWidth_ = 0;
};

}  // namespace spoolmar
