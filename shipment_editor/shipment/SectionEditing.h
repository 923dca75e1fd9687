#pragma once
#include <functional>
#include <optional>
#include <vector>

#include <QObject>
#include <QPoint>
#include <QPointer>

#include "core/containers/ContainerSettings.h"
#include "shipment_editor/document/SectionRecord.h"

class ContainerTab;
class QDragMoveEvent;
class QKeyEvent;
class QDropEvent;
class QMimeData;
class QMouseEvent;
class TfrmCarregamento;
class TramoView;

namespace spoolmar {

class ShipmentDocument;
struct SectionMatch;

// The editing of one shipment window: the selection, the window's clipboard, the
// section and container menus, dragging a section to another place and the
// container settings. Every change becomes one undoable step of the document;
// the views follow the document's signals. Sections are known by their id only.
class SectionEditing : public QObject {
    Q_OBJECT
signals:
    // What the commands may act on changed (selection, clipboard, target).
    void actionsChanged();

public:
    SectionEditing(TfrmCarregamento& window, ShipmentDocument& doc);

    // The dialogs, replaceable so that tests answer without showing them.
    // Section dialog: existing is null for a new section; nothing for Cancel.
    std::function<std::optional<SectionRecord>(const Tramo* existing, int container)> runSectionDialog;
    // Container settings dialog for container i; nothing for Cancel.
    std::function<std::optional<ContainerSettings>(int container)> runContainerDialog;
    // "Where does it fit?" for a section: the container chosen to move it to, or nothing.
    std::function<std::optional<int>(SectionId id)> runFitDialog;
    // Whether to remove `count` sections (asked for more than one); the default asks in a box.
    std::function<bool(int count)> confirmRemove;

    const std::vector<SectionId>& selection() const { return selection_; }
    const std::vector<SectionRecord>& clipboard() const { return clipboard_; }
    SectionId popupTarget() const { return popupTarget_; }
    int popupContainer() const { return popupContainer_; }

    void emptySelection();
    // Selects every section of the page in front (on the ship view, of the shipment).
    void selectAll();
    // The container that Paste from the Edit menu fills: the page in front, else the
    // container last clicked; -1 when there is none.
    int pasteTarget() const;
    bool canCopy() const { return !selection_.empty(); }
    bool canPaste() const { return !clipboard_.empty() && pasteTarget() >= 0; }
    bool canSelectAll() const;
    // A new section for the container Paste would fill, through the section dialog
    // (the Edit menu's Add Section, and Ins in a page's section list).
    bool canAddSection() const;
    void addSectionToTarget();
    // The section is gone: it leaves the selection and the menu's target.
    void forget(SectionId id);
    // Enables the menu commands by the selection, the clipboard and the menu's target.
    void updateActions();

    // Mouse and drag handlers of the container areas and section views.
    void containerMouseDown(int index, QMouseEvent* event);
    void sectionMouseDown(TramoView* view, QMouseEvent* event);
    void sectionMouseMoved(TramoView* view, QMouseEvent* event);
    void dragOver(QDragMoveEvent* event);
    void containerDrop(int index, QDropEvent* event);
    void sectionDrop(TramoView* view, QDropEvent* event);

    // What a drag carries: the section's id, known to this window only.
    QMimeData* dragData(SectionId id) const;
    // The section a drag carries, 0 when it is not a section of this window.
    SectionId draggedSection(const QMimeData* data) const;
    // What a drag from the not-yet-stowed list carries: the section's index there.
    QMimeData* unstowedDragData(int index) const;
    // The not-yet-stowed section a drag carries, -1 when it carries none of this window.
    int draggedUnstowed(const QMimeData* data) const;

    // The menu commands.
    void addSection();
    void editSection();
    void removeSelected();
    void cut();
    void copy();
    void paste();
    // Paste from the Edit menu, into pasteTarget().
    void pasteHere();
    void whereDoesItFit();
    void containerSettings(int index);
    // Whether every selected section is pinned (none selected: false).
    bool selectionPinned() const;
    // Pins or unpins the selected sections, one step.
    void setSelectionPinned(bool pinned);
    // The container the container menu was opened on: pinned or not.
    bool popupContainerPinned() const;
    void setPopupContainerPinned(bool pinned);

    // Shows a section found: its container's page in front with the section alone
    // selected and in view, the keys of the page's list then acting on it; or its row
    // of the list of sections not yet stowed.
    void reveal(const SectionMatch& match);

    // The keyboard on a container page's section list: Up and Down (Home, End) choose
    // the section, Enter and F2 edit it, the Menu key and Shift+F10 open its menu.
    void watchKeys(ContainerTab& page);
    // A key pressed on the page's section list; true when it was taken.
    bool pageKey(ContainerTab& page, QKeyEvent* event);

private:
    bool askToRemove(int count) const;
    void select(SectionId id);
    void unselect(SectionId id);
    void setMarked(SectionId id, bool marked);
    // The container whose page is in front, -1 on the ship view.
    int pageContainer() const;
    void pasteInto(int container);
    // Drop of `id` into container t before position b (-1: the end).
    void dropAt(SectionId id, int t, int b);
    // Stows the not-yet-stowed section, or says which rules keep it out.
    void stowOrSayWhy(int unstowed, int container, int b);

    TfrmCarregamento& window_;
    ShipmentDocument& doc_;
    std::vector<SectionId> selection_;
    std::vector<SectionRecord> clipboard_;
    SectionId popupTarget_ = 0;
    int popupContainer_ = 0;
    int lastContainer_ = -1;  // the container last clicked, for Paste from the Edit menu
    SectionId pressed_ = 0;
    QPoint pressPoint_;
};

} // namespace spoolmar
