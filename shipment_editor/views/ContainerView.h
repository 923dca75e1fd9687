#pragma once
#include <functional>
#include <vector>

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QFrame>

#include "shipment_editor/views/CardPicture.h"
#include "shipment_editor/views/SectionViews.h"
#include "shipment_editor/views/TramoView.h"

class ColorBar;
class Container;
namespace spoolmar {
struct ContainerFigures;
}
class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QToolButton;
class SectionList;
class CardTitle;
class CardGrip;
class CardFrame;
struct Tramo;
namespace spoolmar {
class CardLayer;
}

// The movable card of one container on the ship view: title bar with the name,
// collapse and settings buttons, the figures with their bars, the kind icon and
// a compact list of the sections. The card does not run the calculation: it
// shows the container's figures as the shipment's document keeps them.
//
// A shipment may hold thousands of cards: until the mouse comes to a card (or
// a caller asks for its widget or one of its parts) the card has no widget at
// all and its area's CardLayer paints it. Its widget, parts and section views
// are made then, once.
class ContainerView : public QObject, public SectionViews<ContainerView, TramoView> {
    Q_OBJECT
public:
    static constexpr int kWidth = spoolmar::cardGeometry::kWidth;
    static constexpr int kCollapsedHeight = spoolmar::cardGeometry::kCollapsedHeight;
    static constexpr int kSectionPitch = 65;

    // The card is placed on `area` at the container's vx, vy, kept inside the area
    // (the corrected position is written back). drawLines is triggered when a
    // title drag ends; it may be null.
    ContainerView(int index, Container* container, QWidget* area, QMenu* containerMenu, QMenu* sectionMenu,
                  QAction* drawLines);
    ~ContainerView() override;

    int index() const { return index_; }
    Container* container() const { return container_; }
    // Where the card finds its container's figures (the document's).
    using FiguresSource = std::function<const spoolmar::ContainerFigures&()>;
    void setFigures(FiguresSource source) { figures_ = std::move(source); }
    const spoolmar::ContainerFigures& figures() const;
    // The card's widget, made now if it was not yet.
    QFrame* card() const;
    // Where the card stands on the area, whether it has a widget or not.
    QRect geometry() const;
    bool expanded() const { return expanded_; }

    // Whether the card's widget, parts and section views have been made (the
    // card is live).
    bool hasParts() const { return partsBuilt_; }
    // Makes the widget and parts now if they are not yet.
    void ensureParts() const;
    // Called when the parts are made, to connect the card's signals and add
    // the views of the container's sections as they are then (nothing is kept
    // in step before; a card emits only once it has its parts).
    using Populate = std::function<void(ContainerView&)>;
    void setPopulate(Populate populate) { populate_ = std::move(populate); }

    void atualiza();
    void retranslate();

    // Collapse button.
    void toggleExpanded();
    // Moves the card as a title drag does: kept inside the area, vx and vy follow.
    void moveTo(int left, int top);

    // Parts of the card, for the window and for tests; asking makes them.
    QWidget* titleBar() const;
    QColor titleColor() const;
    QString titleHint() const;
    QToolButton* collapseButton() const;
    QToolButton* settingsButton() const;
    QGroupBox* groupBox() const;
    ColorBar* weightBar() const;
    ColorBar* volumeBar() const;
    ColorBar* heightBar() const;
    QLabel* weightLabel() const;
    QLabel* volumeLabel() const;
    QLabel* heightLabel() const;
    QLabel* clearanceLabel() const;
    QWidget* grip() const;
    SectionList* sectionList() const;
    const std::vector<TramoView*>& views() const
    {
        ensureParts();
        return SectionViews::views();
    }

signals:
    void containerMouseDown(int index, QMouseEvent* event);
    void containerDragOver(int index, QDragMoveEvent* event);
    void containerDrop(int index, QDropEvent* event);
    void sectionMouseDown(TramoView* view, QMouseEvent* event);
    void sectionMouseMoved(TramoView* view, QMouseEvent* event);
    void sectionDragOver(TramoView* view, QDragMoveEvent* event);
    void sectionDrop(TramoView* view, QDropEvent* event);
    // The settings button; its argument is the container index.
    void settingsRequested(int index);
    // A title drag ended with the card at another place (top-left on the area).
    void cardDragged(int index, QPoint from, QPoint to);

private:
    friend class CardTitle;
    friend class CardGrip;
    friend class CardFrame;
    friend class spoolmar::CardLayer;
    // Makes the widget and its parts; the layer calls it, keeping the stacking.
    void makeLive();
    void buildParts();
    void raiseCard();
    void titlePressed(QPoint pos);
    void titleMoved(QPoint pos);
    void titleReleased();
    void gripPressed(QPoint pos);
    void gripMoved(QPoint pos);
    void setTitleColor(const QColor& c);
    QPoint clamped(int left, int top) const;
    void placeFigureLabels();

    int index_;
    Container* container_;
    FiguresSource figures_;
    QWidget* area_;
    QAction* drawLines_;
    QPoint dragStart_;
    bool expanded_ = false;
    bool titleDown_ = false;
    QPoint pressPoint_;
    int left_ = 0;
    int top_ = 0;
    int height_ = kCollapsedHeight;
    QPointer<spoolmar::CardLayer> layer_;
    // The card's place in its layer's stack (higher is above).
    unsigned long long stackOrder_ = 0;
    QMenu* containerMenu_;
    bool partsBuilt_ = false;
    Populate populate_;

    QPointer<CardFrame> card_;
    CardTitle* title_ = nullptr;
    QToolButton* collapse_ = nullptr;
    QToolButton* settings_ = nullptr;
    QGroupBox* gb_ = nullptr;
    ColorBar* barPeso_ = nullptr;
    ColorBar* barVol_ = nullptr;
    ColorBar* barAlt_ = nullptr;
    QLabel* lblPeso_ = nullptr;
    QLabel* lblVol_ = nullptr;
    QLabel* lblAlt_ = nullptr;
    QLabel* lblFolga_ = nullptr;
    QWidget* underline_ = nullptr;
    QLabel* kind_ = nullptr;
    SectionList* scroll_ = nullptr;
    CardGrip* grip_ = nullptr;
};
