/*
 * Builds the three zoom commands, gives them names, keys and texts, and connects each to a slot
 * that asks the target callback for the drawing in front at the moment of the trigger, applies the
 * matching ZoomArea step to it and then runs update(). Because the callback is asked anew each
 * time, the commands follow whichever drawing is in front. The constructor runs retranslate once;
 * it must run again when the language changes.
 */
#include "desktop/ZoomActions.h"

#include <QAction>
#include <QMenu>

#include "desktop/ActionHint.h"
#include "desktop/StandardKeys.h"
#include "desktop/ZoomArea.h"
#include "qtadapter/QtTranslation.h"

namespace spoolmar {

// The actions are children of parent, not of this object, so their lifetime follows parent's.
ZoomActions::ZoomActions(QObject* parent, std::function<ZoomArea*()> target)
    : QObject(parent), target_(std::move(target)), zoomIn_(new QAction(parent)), zoomOut_(new QAction(parent)),
      fit_(new QAction(parent))
{
    zoomIn_->setObjectName(QStringLiteral("ActZoomIn"));
    zoomOut_->setObjectName(QStringLiteral("ActZoomOut"));
    fit_->setObjectName(QStringLiteral("ActFitToWindow"));
    setStandardKeys(zoomIn_, QKeySequence::ZoomIn);
    setStandardKeys(zoomOut_, QKeySequence::ZoomOut);
    fit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    // act turns a member-function pointer into a slot: act(&ZoomArea::zoomIn) gives a lambda that
    // calls area->zoomIn() on the area found at that moment; with no callback or a null area it
    // only runs update, which disables all three.
    auto act = [this](void (ZoomArea::*step)()) {
        return [this, step] {
            if (ZoomArea* area = target_ ? target_() : nullptr)
                (area->*step)();
            update();
        };
    };
    connect(zoomIn_, &QAction::triggered, this, act(&ZoomArea::zoomIn));
    connect(zoomOut_, &QAction::triggered, this, act(&ZoomArea::zoomOut));
    connect(fit_, &QAction::triggered, this, act(&ZoomArea::fitToWindow));
    retranslate();
}

void ZoomActions::addTo(QMenu* menu) const
{
    menu->addAction(zoomIn_);
    menu->addAction(zoomOut_);
    menu->addAction(fit_);
}

void ZoomActions::retranslate()
{
    zoomIn_->setText(qtr("Zoom &In"));
    zoomOut_->setText(qtr("Zoom &Out"));
    fit_->setText(qtr("&Fit to Window"));
    zoomIn_->setStatusTip(qtr("Shows the drawing larger"));
    zoomOut_->setStatusTip(qtr("Shows the drawing smaller"));
    fit_->setStatusTip(qtr("Shows the whole drawing in the window"));
    for (QAction* a : {zoomIn_, zoomOut_, fit_})
        setHintFromText(a);
}

void ZoomActions::update()
{
    // The callback is asked here too, so the enabled state matches the drawing in front after each
    // command.
    ZoomArea* area = target_ ? target_() : nullptr;
    // Enabled with a drawing in front, whatever its zoom: a key pressed at the limit
    // just does nothing, and the keys keep working while the menu is closed.
    for (QAction* a : {zoomIn_, zoomOut_, fit_})
        a->setEnabled(area != nullptr);
}

}  // namespace spoolmar
