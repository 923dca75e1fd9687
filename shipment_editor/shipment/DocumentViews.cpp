/*
 * Keeps a shipment window's section views in step with its document by reacting to the document's
 * signals. The constructor wires section inserts, removes and moves, container changes and new
 * figures to the handlers here, and sends structure, well, section-type, name and modified changes
 * straight to the window's own refresh calls. A container can show the same section on its card
 * and on its page, and each handler updates whichever of the two is built. A removed section is
 * first dropped from the editing state, so no selection or menu target keeps an id the document no
 * longer has.
 */
#include "shipment_editor/shipment/DocumentViews.h"

#include <algorithm>

#include "core/containers/Container.h"
#include "shipment_editor/document/ShipmentDocument.h"
#include "shipment_editor/shipment/SectionEditing.h"
#include "shipment_editor/shipment/TfrmCarregamento.h"
#include "shipment_editor/views/ContainerTab.h"
#include "shipment_editor/views/ContainerView.h"

namespace spoolmar {

namespace {

// Cards and pages whose views are not made yet have nothing to keep in step:
// they show the document as it is when they are made.
ContainerView* builtCard(const TfrmCarregamento& window, int container)
{
    // A card that exists but has no parts counts as not built, so it is skipped like a missing
    // one.
    ContainerView* card = window.containerView(container);
    return card && card->hasParts() ? card : nullptr;
}

// Moves a section's view between two hosts of views (cards or pages), either
// of which may not be made yet: the other end then takes or drops its own.
template <class Host>
void moveSectionView(Host* from, Host* to, SectionId id, int fromPosition, int toPosition, ShipmentDocument& doc,
                     const std::vector<SectionId>& selected)
{
    // With both ends built, the destination host takes the existing view across from the source
    // instead of making a new one.
    if (from && to) {
        to->moveView(from, fromPosition, toPosition);
    } else if (from) {
        from->removeSection(id, false);
    } else if (to) {
        // The view gets a lambda, not a pointer to the section, so each paint looks the section up
        // by id in the document as it is then.
        ShipmentDocument* d = &doc;
        TramoView* view = to->insertSection(toPosition, id, [d, id] { return d->section(id); }, false);
        // A view made fresh at the destination copies whether the section is selected, so a moved
        // selected section still shows as marked.
        view->marked = std::find(selected.begin(), selected.end(), id) != selected.end();
    }
}

}  // namespace

// Parenting to the window ties this object's lifetime, and so its connections, to the window.
DocumentViews::DocumentViews(TfrmCarregamento& window, ShipmentDocument& doc, SectionEditing& editing)
    : QObject(&window), window_(window), doc_(doc), editing_(editing)
{
    ShipmentDocument* d = &doc_;
    TfrmCarregamento* w = &window_;
    connect(d, &ShipmentDocument::sectionInserted, this, &DocumentViews::sectionInserted);
    connect(d, &ShipmentDocument::sectionRemoved, this, &DocumentViews::sectionRemoved);
    connect(d, &ShipmentDocument::sectionMoved, this, &DocumentViews::sectionMoved);
    connect(d, &ShipmentDocument::containerChanged, this, &DocumentViews::containerChanged);
    connect(d, &ShipmentDocument::figuresChanged, this, &DocumentViews::figuresChanged);
    // These changes can touch any container, so the whole window refreshes; the next two touch
    // only the title, so only the header is redrawn.
    connect(d, &ShipmentDocument::structuresChanged, w, &TfrmCarregamento::refresh);
    connect(d, &ShipmentDocument::wellsChanged, w, &TfrmCarregamento::refresh);
    connect(d, &ShipmentDocument::sectionTypesChanged, w, &TfrmCarregamento::refresh);
    connect(d, &ShipmentDocument::nameChanged, w, &TfrmCarregamento::refreshHeader);
    connect(d, &ShipmentDocument::modifiedChanged, w, &TfrmCarregamento::refreshHeader);
    // The card is placed at the container's stored vx, vy when both exist; the ship view is
    // redrawn in every case.
    connect(d, &ShipmentDocument::cardMoved, this, [this](int container) {
        if (ContainerView* card = window_.containerView(container))
            if (const Container* c = doc_.shipment().navio.containerAt(container))
                card->moveTo(c->vx, c->vy);
        window_.drawShipView();
    });
}

void DocumentViews::addSectionViews(int container, int position, SectionId id, bool refresh)
{
    ShipmentDocument* doc = &doc_;
    // One lookup lambda serves both the card's view and the page's view.
    auto source = [doc, id] { return doc->section(id); };
    if (ContainerView* v = builtCard(window_, container))
        v->insertSection(position, id, source, refresh);
    if (ContainerTab* tab = window_.builtContainerTab(container))
        tab->insertSection(position, id, source, refresh);
}

void DocumentViews::figuresChanged(int container)
{
    if (ContainerTab* tab = window_.builtContainerTab(container))
        tab->atualiza();
    // Unlike the section handlers, any existing card is repainted here, even one builtCard would
    // skip.
    if (ContainerView* card = window_.containerView(container))
        card->atualiza();
    window_.refreshHeader();
}

void DocumentViews::sectionInserted(int container, int position, SectionId id)
{
    addSectionViews(container, position, id, false);
}

void DocumentViews::sectionRemoved(int container, int, SectionId id)
{
    // Editing forgets the id before the views go, so the selection and the menu target never name
    // a removed section.
    editing_.forget(id);
    if (ContainerView* v = builtCard(window_, container))
        v->removeSection(id, false);
    if (ContainerTab* tab = window_.builtContainerTab(container))
        tab->removeSection(id, false);
}

void DocumentViews::sectionMoved(SectionId id, int fromContainer, int fromPosition, int toContainer, int toPosition)
{
    // The card pair and the page pair are moved separately, because either end of either pair may
    // be unbuilt.
    moveSectionView(builtCard(window_, fromContainer), builtCard(window_, toContainer), id, fromPosition, toPosition,
                    doc_, editing_.selection());
    moveSectionView(window_.builtContainerTab(fromContainer), window_.builtContainerTab(toContainer), id,
                    fromPosition, toPosition, doc_, editing_.selection());
}

// The container index is unused: the whole window is refreshed, whichever container changed.
void DocumentViews::containerChanged(int)
{
    // Titles (rule), captions and the ship view follow the new type; the
    // figures are announced next.
    window_.refresh();
    window_.drawShipView();
}

} // namespace spoolmar
