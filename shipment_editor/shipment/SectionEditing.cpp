/*
 * Runs the section editing of one shipment window: the selection, its own clipboard, the section
 * and container menus, drag and drop, page keyboard keys and the dialogs. Mouse, key and drop
 * handlers update the state held here, which is the selected ids, the menu's target section and
 * container, the container last clicked and a pending press. Every change to the shipment goes
 * through a ShipmentDocument call. Those calls' signals, handled elsewhere, rebuild the views;
 * only the marking of selected views is set here directly. updateActions mirrors this state onto
 * the window's actions after each change. Dialogs run through replaceable function members, and a
 * command whose hook is unset does nothing.
 */
#include "shipment_editor/shipment/SectionEditing.h"

#include <algorithm>
#include <cstdlib>

#include <QAction>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

#include "core/containers/Container.h"
#include "core/support/Reporter.h"
#include "core/support/Translation.h"
#include "desktop/SaveQuestion.h"
#include "desktop/BreachText.h"
#include "qtadapter/ReportText.h"
#include "qtadapter/QtTranslation.h"
#include "shipment_editor/document/ShipmentDocument.h"
#include "shipment_editor/shipment/SectionSearch.h"
#include "shipment_editor/shipment/TfrmCarregamento.h"
#include "shipment_editor/shipment/UnstowedList.h"
#include "shipment_editor/views/ContainerPages.h"
#include "shipment_editor/views/ContainerTab.h"
#include "shipment_editor/views/ContainerView.h"
#include "shipment_editor/views/TramoView.h"
#include "shipment_editor/views/ViewParts.h"

namespace spoolmar {

namespace {

// Drag payloads are Latin-1 text "address:value", where the address is this object's and the value
// is a section id or a not-yet-stowed index.
const QString kSectionMime = QStringLiteral("application/x-spoolmar-section");
const QString kUnstowedMime = QStringLiteral("application/x-spoolmar-unstowed");
// A drag starts once the mouse has moved this far with the button held.
constexpr int kDragDistance = 20;

} // namespace

// Parented to the window, so it is destroyed with it.
SectionEditing::SectionEditing(TfrmCarregamento& window, ShipmentDocument& doc)
    : QObject(&window), window_(window), doc_(doc)
{
}

// ---- selection -----------------------------------------------------------------

void SectionEditing::setMarked(SectionId id, bool marked)
{
    // A section can appear on its container's card and on its page; both views are marked and
    // repainted, the page only when it is built.
    for (int i = 0; i < window_.numContainerViews(); ++i) {
        if (TramoView* v = window_.containerView(i)->viewOfId(id)) {
            v->marked = marked;
            v->atualiza();
        }
        ContainerTab* tab = window_.builtContainerTab(i);
        if (TramoView* v = tab ? tab->viewOfId(id) : nullptr) {
            v->marked = marked;
            v->atualiza();
        }
    }
}

void SectionEditing::select(SectionId id)
{
    // The callers here empty the selection or check membership first, so an id is not added twice;
    // the last id pushed is the one the page keys act on.
    selection_.push_back(id);
    setMarked(id, true);
}

void SectionEditing::unselect(SectionId id)
{
    selection_.erase(std::remove(selection_.begin(), selection_.end(), id), selection_.end());
    setMarked(id, false);
}

void SectionEditing::emptySelection()
{
    // The selection is emptied before the views are unmarked, so nothing seen while unmarking
    // still counts as selected.
    const std::vector<SectionId> was = std::exchange(selection_, {});
    for (SectionId id : was)
        setMarked(id, false);
    updateActions();
}

// Only state is cleared here; the removed section's views are taken down by DocumentViews. 0 means
// no target and no press.
void SectionEditing::forget(SectionId id)
{
    selection_.erase(std::remove(selection_.begin(), selection_.end(), id), selection_.end());
    if (popupTarget_ == id)
        popupTarget_ = 0;
    if (pressed_ == id)
        pressed_ = 0;
    updateActions();
}

void SectionEditing::updateActions()
{
    window_.actCopiar()->setEnabled(!selection_.empty());
    window_.actCortar()->setEnabled(!selection_.empty());
    // Paste needs only a clipboard; where it lands is decided when it runs.
    window_.actColar()->setEnabled(!clipboard_.empty());
    window_.actRemover()->setEnabled(!selection_.empty());
    window_.actEditar()->setEnabled(popupTarget_ != 0);
    window_.actOndeCabe()->setEnabled(popupTarget_ != 0);
    window_.actFixar()->setEnabled(!selection_.empty() && !doc_.isReadOnly());
    // Shown as checked only when every selected section is pinned.
    window_.actFixar()->setChecked(selectionPinned());
    // The container pin command needs the container the menu was opened on to exist.
    const Container* c = doc_.shipment().navio.containerAt(popupContainer_);
    window_.actFixarContainer()->setEnabled(c && !doc_.isReadOnly());
    window_.actFixarContainer()->setChecked(popupContainerPinned());
    emit actionsChanged();
}

int SectionEditing::pageContainer() const
{
    // Page 0 is the ship view; page i + 1 shows container i.
    const int page = window_.pages() ? window_.pages()->currentIndex() : 0;
    // For example, tab index 3 gives container 2; index 0, the ship view, gives -1.
    return page >= 1 ? page - 1 : -1;
}

int SectionEditing::pasteTarget() const
{
    const int page = pageContainer();
    // For example, on the ship view after last clicking container 4, the target is 4 if the
    // shipment has a container 4, else -1. Before any click lastContainer_ is -1, so there is no
    // target.
    const int t = page >= 0 ? page : lastContainer_;
    return doc_.shipment().navio.containerAt(t) ? t : -1;
}

bool SectionEditing::canAddSection() const { return pasteTarget() >= 0 && !doc_.isReadOnly(); }

void SectionEditing::addSectionToTarget()
{
    if (!canAddSection())
        return;
    popupContainer_ = pasteTarget();
    addSection();
}

bool SectionEditing::canSelectAll() const
{
    const int page = pageContainer();
    if (page >= 0)
        return !doc_.sectionsOf(page).empty();
    for (int i = 0; i < doc_.shipment().navio.numContainers(); ++i)
        if (!doc_.sectionsOf(i).empty())
            return true;
    return false;
}

void SectionEditing::selectAll()
{
    // select does not update the actions, so they are updated once at the end.
    emptySelection();
    const int page = pageContainer();
    const int n = doc_.shipment().navio.numContainers();
    for (int i = 0; i < n; ++i)
        if (page < 0 || page == i)
            for (SectionId id : doc_.sectionsOf(i))
                select(id);
    updateActions();
}

// ---- mouse -----------------------------------------------------------------------

void SectionEditing::containerMouseDown(int index, QMouseEvent* event)
{
    // Any button on a container records it as last clicked. A right click makes it the menu's
    // container but leaves the menu's section target as it was.
    lastContainer_ = index;
    if (event->button() == Qt::RightButton)
        popupContainer_ = index;
    else if (event->button() == Qt::LeftButton)
        emptySelection();
}

void SectionEditing::sectionMouseDown(TramoView* view, QMouseEvent* event)
{
    // The first SectionList that accepts focus, walking up from the clicked view, gets the
    // keyboard focus.
    const SectionId id = view ? view->sectionId() : 0;
    // The keys go on from the section clicked (a page's list takes the focus).
    for (QWidget* p = view; p; p = p->parentWidget())
        if (auto* list = qobject_cast<SectionList*>(p); list && list->focusPolicy() != Qt::NoFocus) {
            list->setFocus(Qt::MouseFocusReason);
            break;
        }
    const Tramo* t = doc_.section(id);
    if (!t)
        return;
    // Membership is read before the click changes anything, so the right and left branches below
    // act on the selection as it was.
    const bool selected = std::find(selection_.begin(), selection_.end(), id) != selection_.end();
    lastContainer_ = t->cont;
    if (event->button() == Qt::RightButton) {
        // Right-clicking an unselected section selects it alone; right-clicking a selected one
        // keeps the multi-selection, so the menu acts on all of it.
        if (!selected) {
            emptySelection();
            select(id);
        }
        popupTarget_ = id;
        popupContainer_ = t->cont;
    } else if (event->button() == Qt::LeftButton) {
        // With Ctrl held, a left click toggles just this section, and no drag can start from it.
        if (event->modifiers() & Qt::ControlModifier) {
            if (selected)
                unselect(id);
            else
                select(id);
        } else {
            emptySelection();
            select(id);
            // A plain left click records the press and its screen point; sectionMouseMoved starts
            // a drag from these.
            pressed_ = id;
            pressPoint_ = event->globalPosition().toPoint();
        }
    }
    updateActions();
}

void SectionEditing::sectionMouseMoved(TramoView* view, QMouseEvent* event)
{
    // Only a move over the pressed view with the left button still held can start a drag.
    if (!view || pressed_ == 0 || view->sectionId() != pressed_ || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint moved = event->globalPosition().toPoint() - pressPoint_;
    // A drag starts once either axis reaches 20: a move of (15, -25) starts one, but (19, 19) does
    // not.
    if (std::abs(moved.x()) < kDragDistance && std::abs(moved.y()) < kDragDistance)
        return;
    // The press is cleared first, so one press starts at most one drag.
    const SectionId id = std::exchange(pressed_, 0);
    auto* drag = new QDrag(view);
    drag->setMimeData(dragData(id));
    // The drag image is the view's snapshot, scaled to at most 160 pixels wide.
    drag->setPixmap(view->grab().scaledToWidth(std::min(view->width(), 160)));
    drag->exec(Qt::MoveAction);
}

// ---- drag and drop ------------------------------------------------------------------

QMimeData* SectionEditing::dragData(SectionId id) const
{
    auto* data = new QMimeData;
    // The window's address keeps a drop in another shipment window from taking an
    // id that means nothing there.
    const QString text = QStringLiteral("%1:%2").arg(reinterpret_cast<quintptr>(this)).arg(id);
    data->setData(kSectionMime, text.toLatin1());
    return data;
}

SectionId SectionEditing::draggedSection(const QMimeData* data) const
{
    if (!data || !data->hasFormat(kSectionMime))
        return 0;
    const QList<QByteArray> parts = data->data(kSectionMime).split(':');
    // A payload from another window, or one not made of exactly two parts, is refused.
    if (parts.size() != 2 || parts[0].toULongLong() != reinterpret_cast<quintptr>(this))
        return 0;
    const SectionId id = parts[1].toULongLong();
    // The id must still name a section of the document; 0 otherwise.
    return doc_.section(id) ? id : 0;
}

QMimeData* SectionEditing::unstowedDragData(int index) const
{
    auto* data = new QMimeData;
    const QString text = QStringLiteral("%1:%2").arg(reinterpret_cast<quintptr>(this)).arg(index);
    data->setData(kUnstowedMime, text.toLatin1());
    return data;
}

int SectionEditing::draggedUnstowed(const QMimeData* data) const
{
    if (!data || !data->hasFormat(kUnstowedMime))
        return -1;
    const QList<QByteArray> parts = data->data(kUnstowedMime).split(':');
    if (parts.size() != 2 || parts[0].toULongLong() != reinterpret_cast<quintptr>(this))
        return -1;
    bool ok = false;
    const int index = parts[1].toInt(&ok);
    // The index must parse and fall inside the current not-yet-stowed list.
    if (!ok || index < 0 || static_cast<size_t>(index) >= doc_.shipment().naoEstivados.size())
        return -1;
    return index;
}

void SectionEditing::dragOver(QDragMoveEvent* event)
{
    // Only payloads that this window recognises are accepted, so the cursor shows a drop is
    // refused anywhere else.
    if (draggedSection(event->mimeData()) != 0 || draggedUnstowed(event->mimeData()) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void SectionEditing::stowOrSayWhy(int unstowed, int container, int b)
{
    // When the stow succeeds nothing is said. When it fails, a message is shown only if the
    // document lists broken rules; otherwise the failure passes silently.
    if (doc_.stowSection(unstowed, container, b))
        return;
    const std::vector<RuleBreach> breaches = doc_.unstowedBreaches(unstowed);
    if (!breaches.empty())
        reportText("The section breaks a rule and cannot be stowed:",
                   qtr("The section breaks a rule and cannot be stowed:") + QLatin1Char('\n') + breachList(breaches),
                   MsgIcon::Warning);
}

void SectionEditing::dropAt(SectionId id, int t, int b)
{
    // Only the dragged section moves; the selection stays as it was.
    doc_.moveSection(id, t, b);
}

void SectionEditing::containerDrop(int index, QDropEvent* event)
{
    // A not-yet-stowed section dropped on a container is stowed at its end (-1).
    if (const int u = draggedUnstowed(event->mimeData()); u >= 0) {
        event->acceptProposedAction();
        stowOrSayWhy(u, index, -1);
        return;
    }
    const SectionId id = draggedSection(event->mimeData());
    if (id == 0) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    dropAt(id, index, -1);
}

void SectionEditing::sectionDrop(TramoView* view, QDropEvent* event)
{
    const SectionId id = draggedSection(event->mimeData());
    const int unstowed = draggedUnstowed(event->mimeData());
    const ShipmentDocument::Place target = doc_.placeOf(view ? view->sectionId() : 0);
    if ((id == 0 && unstowed < 0) || !target.valid()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Right after the section dropped on; on the last one, at the end.
    int b = target.position + 1;
    const Container* c = doc_.shipment().navio.containerAt(target.container);
    if (!c || b >= c->numTramos())
        b = -1;
    if (unstowed >= 0)
        stowOrSayWhy(unstowed, target.container, b);
    else
        dropAt(id, target.container, b);
}

// ---- commands -------------------------------------------------------------------------

void SectionEditing::addSection()
{
    // The container is the one set by a right click, by Ins on a page or by addSectionToTarget.
    const int t = popupContainer_;
    if (!runSectionDialog || !doc_.shipment().navio.containerAt(t))
        return;
    // A null existing section asks the dialog for a new one.
    std::optional<SectionRecord> r = runSectionDialog(nullptr, t);
    if (!r)
        return;
    // Added as one undoable step; the N_ title is marked for translation.
    doc_.addSections(t, {*r}, N_("Add Section"));
}

void SectionEditing::editSection()
{
    const Tramo* t = doc_.section(popupTarget_);
    if (!t || !runSectionDialog)
        return;
    // The target id is taken before the dialog runs and used for the edit.
    const SectionId id = popupTarget_;
    std::optional<SectionRecord> r = runSectionDialog(t, t->cont);
    if (!r)
        return;
    doc_.editSection(id, *r);
}

bool SectionEditing::selectionPinned() const
{
    if (selection_.empty())
        return false;
    for (SectionId id : selection_)
        if (const Tramo* t = doc_.section(id); !t || !t->pinned)
            return false;
    return true;
}

void SectionEditing::setSelectionPinned(bool pinned)
{
    // The whole selection is pinned or unpinned in a single document call.
    doc_.setPinned(selection_, pinned);
    updateActions();
}

bool SectionEditing::popupContainerPinned() const
{
    const Container* c = doc_.shipment().navio.containerAt(popupContainer_);
    return c && c->pinned;
}

void SectionEditing::setPopupContainerPinned(bool pinned)
{
    doc_.setContainerPinned(popupContainer_, pinned);
    updateActions();
}

void SectionEditing::removeSelected()
{
    // The ids are copied because emptySelection below clears selection_.
    const std::vector<SectionId> ids = selection_;
    if (ids.empty())
        return;
    // One key may take a whole page of sections (Select All, then Delete): more than one
    // is removed only after the user has seen how many.
    const int count = static_cast<int>(ids.size());
    // For example, removing 1 section asks nothing; removing 3 calls confirmRemove(3) when set,
    // else the message box, and stops on a no.
    if (count > 1 && !(confirmRemove ? confirmRemove(count) : askToRemove(count)))
        return;
    emptySelection();
    // All ids go in one call, one step; the plural title carries a %1 placeholder.
    doc_.removeSections(ids, count > 1 ? N_("Remove %1 Sections") : N_("Remove Section"));
    updateActions();
}

namespace {

// Hands the keys pressed on a page's section list to the editing.
class PageKeys : public QObject {
public:
    // The filter is parented to the page, so it goes away with the page.
    PageKeys(SectionEditing& editing, ContainerTab& page) : QObject(&page), editing_(editing), page_(page) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A key pageKey takes is consumed; anything else passes on to the list.
        if (event->type() == QEvent::KeyPress && editing_.pageKey(page_, static_cast<QKeyEvent*>(event)))
            return true;
        if (event->type() == QEvent::ContextMenu && static_cast<QContextMenuEvent*>(event)->reason() ==
                                                        QContextMenuEvent::Keyboard) {
            // A context menu asked for from the keyboard is turned into a Menu key press, so it
            // takes the same path as that key.
            QKeyEvent menu(QEvent::KeyPress, Qt::Key_Menu, Qt::NoModifier);
            if (editing_.pageKey(page_, &menu))
                return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    SectionEditing& editing_;
    ContainerTab& page_;
};

}  // namespace

void SectionEditing::watchKeys(ContainerTab& page)
{
    SectionList* list = page.sectionList();
    if (!list)
        return;
    // Strong focus lets the list take keys after a click or Tab.
    list->setFocusPolicy(Qt::StrongFocus);
    list->installEventFilter(new PageKeys(*this, page));
}

bool SectionEditing::pageKey(ContainerTab& page, QKeyEvent* event)
{
    // Ins adds a section here, also to a container that has none yet.
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        // On a read-only document or a missing container the key is not taken and passes on.
        if (doc_.isReadOnly() || !doc_.shipment().navio.containerAt(page.index()))
            return false;
        popupContainer_ = page.index();
        addSection();
        return true;
    }
    // In the order the list shows them, top to bottom (the last stowed may be on top).
    std::vector<TramoView*> views(page.views().begin(), page.views().end());
    if (views.empty())
        return false;
    // The page's views are sorted by their y position; stable_sort keeps views that share a y in
    // their stored order.
    std::stable_sort(views.begin(), views.end(), [](const TramoView* a, const TramoView* b) { return a->y() < b->y(); });
    // The section the keys act on: the last one chosen on this page, else none yet.
    int at = -1;
    for (int i = 0; i < static_cast<int>(views.size()); ++i)
        if (!selection_.empty() && views[static_cast<size_t>(i)]->sectionId() == selection_.back())
            at = i;
    const int last = static_cast<int>(views.size()) - 1;
    int to = at;
    const bool menuKey = event->key() == Qt::Key_Menu ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    switch (event->key()) {
    // For example, with 4 views and none current, Up gives 3 and Down gives 0. At 0, Up stays at
    // 0; at 3, Down stays at 3.
    case Qt::Key_Up: to = at < 0 ? last : std::max(0, at - 1); break;
    case Qt::Key_Down: to = at < 0 ? 0 : std::min(last, at + 1); break;
    case Qt::Key_Home: to = 0; break;
    case Qt::Key_End: to = last; break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        if (at < 0)
            return false;
        // Enter and F2 make the current section the menu target and edit it; with no current
        // section the key is not taken.
        popupTarget_ = views[static_cast<size_t>(at)]->sectionId();
        editSection();
        return true;
    default:
        if (!menuKey)
            return false;
        if (at < 0)
            return false;
        {
            TramoView* v = views[static_cast<size_t>(at)];
            popupTarget_ = v->sectionId();
            // Target and container are set and the actions updated before the menu pops up, so its
            // commands are enabled for this section.
            popupContainer_ = page.index();
            updateActions();
            // The menu opens at the centre of the section's view.
            window_.sectionMenu()->popup(v->mapToGlobal(QPoint(v->width() / 2, v->height() / 2)));
        }
        return true;
    }
    if (to < 0)
        return false;
    TramoView* v = views[static_cast<size_t>(to)];
    // The chosen section becomes the only selection and is scrolled into view; it also becomes the
    // last clicked container for Paste.
    emptySelection();
    select(v->sectionId());
    lastContainer_ = page.index();
    page.sectionList()->ensureWidgetVisible(v);
    updateActions();
    return true;
}

void SectionEditing::reveal(const SectionMatch& match)
{
    if (!match.stowed()) {
        QTreeWidget* list = window_.unstowedList() ? window_.unstowedList()->list() : nullptr;
        // For a section not yet stowed, match.position is its row in the list.
        QTreeWidgetItem* row = list ? list->topLevelItem(match.position) : nullptr;
        if (!row)
            return;
        list->setCurrentItem(row);
        list->scrollToItem(row);
        list->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Where the section is now: it may have moved since it was found.
    const ShipmentDocument::Place place = doc_.placeOf(match.id);
    if (!place.valid())
        return;
    if (window_.pages())
        window_.pages()->setCurrentIndex(place.container + 1);
    emptySelection();
    select(match.id);
    lastContainer_ = place.container;
    if (ContainerTab* page = window_.containerTab(place.container)) {
        if (TramoView* v = page->viewOfId(match.id))
            page->sectionList()->ensureWidgetVisible(v);
        page->sectionList()->setFocus(Qt::OtherFocusReason);
    }
    updateActions();
}

bool SectionEditing::askToRemove(int count) const
{
    // The window is brought to the front before the modal box.
    bringToFront(&window_);
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(appTitle()),
                    qtr("Remove %1 sections?").arg(count), QMessageBox::Yes | QMessageBox::Cancel, window_.window());
    box.setInformativeText(qtr("Undo puts them back."));
    box.button(QMessageBox::Yes)->setText(qtr("&Remove"));
    box.button(QMessageBox::Cancel)->setText(qtr("Cancel"));
    // Cancel is both the default and the Escape button, so Enter alone removes nothing.
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Yes;
}

void SectionEditing::copy()
{
    // The clipboard is replaced, not added to, and holds records by value.
    clipboard_.clear();
    for (SectionId id : selection_)
        if (const Tramo* t = doc_.section(id))
            clipboard_.push_back(SectionRecord::of(*t));
    updateActions();
}

void SectionEditing::cut()
{
    // Cut copies first, then removes as one step, and never asks first as removeSelected does.
    copy();
    const std::vector<SectionId> ids = selection_;
    emptySelection();
    doc_.removeSections(ids, ids.size() > 1 ? N_("Cut %1 Sections") : N_("Cut"));
    updateActions();
}

// Paste from the section or container menu fills the container the menu was opened on.
void SectionEditing::paste() { pasteInto(popupContainer_); }

void SectionEditing::pasteHere() { pasteInto(pasteTarget()); }

void SectionEditing::pasteInto(int t)
{
    if (clipboard_.empty() || !doc_.shipment().navio.containerAt(t))
        return;
    std::vector<SectionRecord> records = clipboard_;
    for (SectionRecord& r : records) {
        // The clipboard refers to the shipment's structures: a pasted section takes
        // the entry as it stands now.
        if (const Estrutura* e = doc_.shipment().estruturas.findEstrutura(r.est.cod))
            r.est = *e;
    }
    // A record whose structure code is no longer found keeps the structure it was copied with.
    doc_.addSections(t, records, N_("Paste"));
}

void SectionEditing::whereDoesItFit()
{
    const SectionId id = popupTarget_;
    if (!doc_.section(id) || !runFitDialog)
        return;
    std::optional<int> target = runFitDialog(id);
    // What fits was measured after the container's last section: it goes at the end.
    if (target && doc_.section(id))
        doc_.moveSection(id, *target, -1);
}

void SectionEditing::containerSettings(int index)
{
    // With no dialog hook or no such container, nothing happens.
    if (!runContainerDialog || !doc_.shipment().navio.containerAt(index))
        return;
    std::optional<ContainerSettings> s = runContainerDialog(index);
    // Cancel returns nothing, and the container stays as it was.
    if (s)
        doc_.configureContainer(index, *s);
}

} // namespace spoolmar
