#pragma once
#include <vector>

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QFrame>

#include "shipment_editor/views/SectionViews.h"
#include "shipment_editor/views/TramoView.h"

class ColorBar;
class Container;
class QAction;
class QGroupBox;
class QLabel;
class QMenu;
class QToolButton;
class SectionList;
class CardTitle;
class CardGrip;
struct Tramo;

// The movable card of one container on the ship view: title bar with the name,
// collapse and settings buttons, the figures with their bars, the kind icon and
// a compact list of the sections. The card does not run the calculation: it
// shows the results the container's page computed last.
class ContainerView : public QObject, public SectionViews<ContainerView, TramoView> {
    Q_OBJECT
public:
    static constexpr int kWidth = 170;
    static constexpr int kCollapsedHeight = 154;
    static constexpr int kSectionPitch = 65;

    // The card is placed on `area` at the container's vx, vy, kept inside the area
    // (the corrected position is written back). drawLines is triggered when a
    // title drag ends; it may be null.
    ContainerView(int index, Container* container, QWidget* area, QMenu* containerMenu, QMenu* sectionMenu,
                  QAction* drawLines);
    ~ContainerView() override;

    int index() const { return index_; }
    Container* container() const { return container_; }
    QFrame* card() const { return card_; }
    bool expanded() const { return expanded_; }

    void atualiza();
    void retranslate();

    // Collapse button.
    void toggleExpanded();
    // Moves the card as a title drag does: kept inside the area, vx and vy follow.
    void moveTo(int left, int top);

    // Parts of the card, for the window and for tests.
    QWidget* titleBar() const;
    QColor titleColor() const;
    QString titleHint() const;
    QToolButton* collapseButton() const { return collapse_; }
    QToolButton* settingsButton() const { return settings_; }
    QGroupBox* groupBox() const { return gb_; }
    ColorBar* weightBar() const { return barPeso_; }
    ColorBar* volumeBar() const { return barVol_; }
    ColorBar* heightBar() const { return barAlt_; }
    QLabel* weightLabel() const { return lblPeso_; }
    QLabel* volumeLabel() const { return lblVol_; }
    QLabel* heightLabel() const { return lblAlt_; }
    QLabel* clearanceLabel() const { return lblFolga_; }
    QWidget* grip() const;
    SectionList* sectionList() const { return scroll_; }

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class CardTitle;
    friend class CardGrip;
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
    QWidget* area_;
    QAction* drawLines_;
    QPoint dragStart_;
    bool expanded_ = false;
    bool titleDown_ = false;
    QPoint pressPoint_;
    int left_ = 0;
    int top_ = 0;

    QPointer<QFrame> card_;
    CardTitle* title_;
    QToolButton* collapse_;
    QToolButton* settings_;
    QGroupBox* gb_;
    ColorBar* barPeso_;
    ColorBar* barVol_;
    ColorBar* barAlt_;
    QLabel* lblPeso_;
    QLabel* lblVol_;
    QLabel* lblAlt_;
    QLabel* lblFolga_;
    QWidget* underline_;
    QLabel* kind_;
    SectionList* scroll_;
    CardGrip* grip_;
};
