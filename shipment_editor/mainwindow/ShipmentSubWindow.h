#pragma once
#include <functional>
#include <utility>

#include <QCloseEvent>
#include <QMdiSubWindow>

namespace spoolmar {

// A child window that tells when it has really closed (its shipment may refuse).
class ShipmentSubWindow : public QMdiSubWindow {
public:
    std::function<void(QMdiSubWindow*)> onClosed;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        QMdiSubWindow::closeEvent(event);
        if (event->isAccepted() && onClosed) {
            auto notify = std::move(onClosed);
            onClosed = nullptr;
            notify(this);
        }
    }
};

} // namespace spoolmar
