#pragma once
#include <functional>
#include <vector>

#include <QWidget>

#include "shipment_editor/views/SectionViews.h"
#include "shipment_editor/views/TramoViewEx.h"

class Container;
class ColorBar;
class ImageBox;
class QLabel;
class QMenu;
class QScrollArea;
class SectionList;
struct Tramo;

// The page of one container: its figures and bars, the list of its sections
// and the cross-section drawing that the container's own calculation makes.
namespace spoolmar {
struct ContainerFigures;
class ZoomArea;
}

class ContainerTab : public QWidget, public SectionViews<ContainerTab, TramoViewEx> {
    Q_OBJECT
public:
    // The drawing is made on an image at least this large (more on a larger panel).
    static constexpr int kImageWidth = 1500;
    static constexpr int kImageHeight = 1000;
    static constexpr int kSectionPitch = 95;
    // Width of the figures and section list left of the drawing; height of the
    // page not given to the drawing.
    static constexpr int kLeftColumn = 532;
    static constexpr int kDrawingMargin = 57;
    // Below this the drawing's labels run into each other: a smaller page scrolls.
    static constexpr QSize kSmallestDrawing{640, 560};
    // The figures' font, and the least it shrinks to for a long weight text.
    static constexpr int kLabelPointSize = 12;
    static constexpr int kSmallestLabelPointSize = 9;
    // The smallest page that shows everything without scrolling.
    static QSize smallestReadable();

    // Where the page finds its container's figures and placements (the document's).
    using FillSource = std::function<const spoolmar::ContainerFigures&()>;

    ContainerTab(int index, Container* container, FillSource fill, QMenu* containerMenu, QMenu* sectionMenu,
                 QWidget* parent = nullptr);
    ~ContainerTab() override;

    int index() const { return index_; }
    Container* container() const { return container_; }

    // Repaints the figures and the picture from the container's result. A page
    // not on screen draws its picture when it is shown.
    void atualiza();
    void retranslate();

    // Parts of the page, for the window and for tests.
    ColorBar* weightBar() const { return barPeso_; }
    ColorBar* volumeBar() const { return barVol_; }
    ColorBar* heightBar() const { return barAlt_; }
    QLabel* weightLabel() const { return lblPeso_; }
    QLabel* volumeLabel() const { return lblVol_; }
    QLabel* heightLabel() const { return lblAlt_; }
    QLabel* groupLabel() const { return lblGrupo_; }
    QLabel* groupCaptionLabel() const { return lblGrupoCap_; }
    // The thin rule over the height bar.
    QWidget* heightRule() const { return line3_; }
    SectionList* sectionList() const { return scroll_; }
    // Where the drawing shows: the whole of it at zoom 1, scrolled over when larger.
    QWidget* drawingPanel() const;
    spoolmar::ZoomArea* zoomArea() const { return zoom_; }
    const QImage& drawing() const;

signals:
    void containerMouseDown(int index, QMouseEvent* event);
    void containerDragOver(int index, QDragMoveEvent* event);
    void containerDrop(int index, QDropEvent* event);
    void sectionMouseDown(TramoView* view, QMouseEvent* event);
    void sectionMouseMoved(TramoView* view, QMouseEvent* event);
    void sectionDragOver(TramoView* view, QDragMoveEvent* event);
    void sectionDrop(TramoView* view, QDropEvent* event);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void layoutFixed();
    void sizeContent();
    void applyResizeRule();
    void placeLabels();

    int index_;
    Container* container_;
    FillSource fill_;
    ColorBar* barPeso_;
    ColorBar* barVol_;
    ColorBar* barAlt_;
    SectionList* scroll_;
    QLabel* lblPeso_;
    QLabel* lblVol_;
    QLabel* lblAlt_;
    QLabel* lblGrupo_;
    QLabel* lblGrupoCap_;
    QWidget* line1_;
    QWidget* line2_;
    QWidget* line3_;
    ImageBox* panel_;
    spoolmar::ZoomArea* zoom_;
    QScrollArea* frame_;
    QWidget* content_;
    bool drawingStale_ = true;
};
