#include "desktop/MessageBoxFit.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace spoolmar {

namespace {

// Room beside the caption for the title bar's icon and buttons.
constexpr int kTitleBarExtra = 140;
const char* const kFitted = "spoolmarCaptionFitted";

}  // namespace

bool MessageBoxFit::eventFilter(QObject* watched, QEvent* event)
{
    // Before the box's own show, which sizes it from its layout.
    if (event->type() == QEvent::Show) {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box && !box->property(kFitted).toBool()) {
            box->setProperty(kFitted, true);
            QFont titleFont = box->font();
            titleFont.setBold(true);
            const int needed = QFontMetrics(titleFont).horizontalAdvance(box->windowTitle()) + kTitleBarExtra;
            if (auto* grid = qobject_cast<QGridLayout*>(box->layout()))
                grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(),
                              0, 1, grid->columnCount());
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace spoolmar
