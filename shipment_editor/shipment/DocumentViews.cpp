#include "shipment_editor/shipment/DocumentViews.h"

#include <algorithm>

#include "core/containers/Container.h"
#include "shipment_editor/document/ShipmentDocument.h"
#include "shipment_editor/shipment/SectionEditing.h"
#include "shipment_editor/shipment/TfrmCarregamento.h"
#include "shipment_editor/views/ContainerTab.h"
#include "shipment_editor/views/ContainerView.h"

namespace spoolmar {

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
    connect(d, &ShipmentDocument::structuresChanged, w, &TfrmCarregamento::refresh);
    connect(d, &ShipmentDocument::wellsChanged, w, &TfrmCarregamento::refresh);
    connect(d, &ShipmentDocument::sectionTypesChanged, w, &TfrmCarregamento::refresh);
    connect(d, &ShipmentDocument::nameChanged, w, &TfrmCarregamento::refreshHeader);
    connect(d, &ShipmentDocument::modifiedChanged, w, &TfrmCarregamento::refreshHeader);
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
    auto source = [doc, id] { return doc->section(id); };
    if (ContainerView* v = window_.containerView(container))
        v->insertSection(position, id, source, refresh);
    if (ContainerTab* tab = window_.builtContainerTab(container))
        tab->insertSection(position, id, source, refresh);
}

void DocumentViews::figuresChanged(int container)
{
    if (ContainerTab* tab = window_.builtContainerTab(container))
        tab->atualiza();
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
    editing_.forget(id);
    if (ContainerView* v = window_.containerView(container))
        v->removeSection(id, false);
    if (ContainerTab* tab = window_.builtContainerTab(container))
        tab->removeSection(id, false);
}

void DocumentViews::sectionMoved(SectionId id, int fromContainer, int fromPosition, int toContainer, int toPosition)
{
    if (ContainerView* toCard = window_.containerView(toContainer))
        toCard->moveView(window_.containerView(fromContainer), fromPosition, toPosition);
    // Pages not yet built have no views to move: the other end takes or drops its own.
    ContainerTab* fromTab = window_.builtContainerTab(fromContainer);
    ContainerTab* toTab = window_.builtContainerTab(toContainer);
    if (fromTab && toTab) {
        toTab->moveView(fromTab, fromPosition, toPosition);
    } else if (fromTab) {
        fromTab->removeSection(id, false);
    } else if (toTab) {
        ShipmentDocument* doc = &doc_;
        TramoView* view = toTab->insertSection(toPosition, id, [doc, id] { return doc->section(id); }, false);
        const std::vector<SectionId>& selected = editing_.selection();
        view->marked = std::find(selected.begin(), selected.end(), id) != selected.end();
    }
}

void DocumentViews::containerChanged(int)
{
    // Titles (rule), captions and the ship view follow the new type; the
    // figures are announced next.
    window_.refresh();
    window_.drawShipView();
}

} // namespace spoolmar
