#pragma once
#include "core/calc/ShipmentFigures.h"
#include <array>
#include <functional>

#include <QFrame>
#include <QImage>
#include <QString>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QMenu;
class QMouseEvent;
struct Tramo;

// A widget that shows an image painted by its owner; mouse and drag events go on
// to the parent.
class ImageBox : public QWidget {
    Q_OBJECT
public:
    explicit ImageBox(QWidget* parent);
    // The image, made on first use: a window of thousands of sections holds
    // pixels only for those that have been painted.
    QImage& image();
    const QImage& image() const;
    // Resizes the widget and its image (contents are cleared to transparent).
    void setImageSize(QSize size);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    mutable QImage image_;
    QSize imageSize_;  // of the image to make; invalid when the owner makes it
};

// The compact picture of one section (137 x 60): well strip, number, length,
// weight, structure and the accessories at both ends. It hands its mouse and
// drag events to the shipment window through its signals and starts no drag.
class TramoView : public QFrame {
    Q_OBJECT
public:
    TramoView(Tramo* tramo, QWidget* parent, int left, int top, QMenu* popup = nullptr);
    ~TramoView() override;

    // The section shown, looked up at every use: a view never holds on to a section
    // that an edit may free. Null once the section is gone.
    Tramo* tramo() const { return source_ ? source_() : nullptr; }
    using Source = std::function<Tramo*()>;
    // Shows the section that source finds, known in its shipment by id.
    void setSource(Source source, unsigned long long id);
    unsigned long long sectionId() const { return sectionId_; }
    // The section's bend tests, from its container's figures; none when not set.
    using BendSource = std::function<spoolmar::SectionBend()>;
    void setBendSource(BendSource source) { bend_ = std::move(source); }
    // Selected look: the top text in blue. Call atualiza() to show a change.
    bool marked = false;
    // A section being made has no structure yet: show an empty picture rather than
    // figures of nothing. Call atualiza() to show a change.
    bool blankWithoutStructure = false;
    QMenu* popupMenu() const { return popup_; }

    // Repaints from the section's current data.
    virtual void atualiza();

    // What is shown, for the owner and for tests.
    QString topText() const { return topText_; }
    QColor topTextColor() const { return topColor_; }
    bool showsPin() const { return pinned_; }
    // Icon number shown in accessory image k (0..5), -1 when the image is hidden.
    int accessoryIcon(int k) const { return accIcon_[static_cast<size_t>(k)]; }
    QWidget* accessoryImage(int k) const { return acc_[static_cast<size_t>(k)]; }
    QWidget* pipeBar() const { return bar_; }
    const QImage& stripImage() const
    {
        ensurePainted();
        return strip_->image();
    }
    const QImage& mainImage() const
    {
        ensurePainted();
        return main_->image();
    }

signals:
    void mouseDown(TramoView* view, QMouseEvent* event);
    // Movement with a button held, so that the window can start a drag.
    void mouseMoved(TramoView* view, QMouseEvent* event);
    void dragOver(TramoView* view, QDragMoveEvent* event);
    void dragDrop(TramoView* view, QDropEvent* event);

protected:
    struct Layout {
        QSize size;
        int stripFont;
        QRect strip;
        int mainFont;
        QRect main;
        QRect bar;
        int accHeight;
        int accTopAboveBar;
        std::array<int, 6> accLeft;
        bool large;
    };
    static Layout compactLayout();
    static Layout wideLayout();
    // Builds the children with the given layout without painting them.
    TramoView(Tramo* tramo, QWidget* parent, int left, int top, QMenu* popup, const Layout& layout);

    // Settles what the view shows (top line, hint, accessory icons) and paints it
    // now when on screen, otherwise when it is shown or its pictures are read.
    void refreshView(const QString& warning, int warningSize, bool warningBold);
    void ensurePainted() const;
    void paintNow();
    // The texts of the form below the top line, on the main image.
    virtual void paintTexts(QPainter& p);
    void showEvent(QShowEvent* e) override;
    void drawTextAt(QPainter& p, int x, int y, const QString& text);
    void drawTextRight(QPainter& p, int rightMargin, int y, const QString& text);
    void drawTextCentred(QPainter& p, int y, const QString& text);

    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

    Source source_;
    BendSource bend_;
    bool bentWarning_ = false;  // the top line shows a bend warning
    bool pinned_ = false;       // a pin mark at the top left
    unsigned long long sectionId_ = 0;
    QMenu* popup_;
    Layout layout_;
    ImageBox* strip_ = nullptr;
    ImageBox* main_ = nullptr;
    QWidget* bar_ = nullptr;
    std::array<ImageBox*, 6> acc_{};
    std::array<int, 6> accIcon_{-1, -1, -1, -1, -1, -1};
    QString topText_;
    QColor topColor_;
    int warningSize_ = 7;
    bool warningBold_ = false;
    bool stale_ = true;
};
