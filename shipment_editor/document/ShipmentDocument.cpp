/*
 * Holds one open shipment for editing: the shipment, its computed figures, and a two-way map
 * between stable section ids and the live section objects. The public editing methods check their
 * arguments against the shipment as it is now and push one undo command, returning false when
 * nothing would be pushed. The commands call the step methods further down, which change the
 * shipment, recompute the figures of the containers they touch, and only then emit the change
 * signals, so a view that reacts to a signal already finds figures that include the change. Saving
 * goes through writeTo, which declines to overwrite an outside change unasked and marks the
 * document clean; saveAs also takes the new file's edit lock.
 */
#include "shipment_editor/document/ShipmentDocument.h"

#include "core/plan/ShipmentPlanning.h"

#include <algorithm>

#include <QFile>
#include <QUndoStack>

#include "core/io/SameFile.h"
#include "core/formats/ShipmentFile.h"
#include "desktop/DiskChangeQuestions.h"
#include "desktop/DiskWatch.h"
#include "qtadapter/EventLog.h"
#include "qtadapter/FileEditLock.h"

#include "core/containers/Container.h"
#include "core/records/Estrutura.h"
#include "core/validity/PlausibleBounds.h"
#include "core/validity/Validity.h"
#include "core/support/Translation.h"
#include "qtadapter/QtTranslation.h"
#include "shipment_editor/commands/PinContainerCommand.h"
#include "shipment_editor/commands/PinSectionsCommand.h"
#include "shipment_editor/commands/StructuresCommand.h"
#include "shipment_editor/commands/SectionCommands.h"
#include "shipment_editor/commands/ShipmentCommands.h"
#include "shipment_editor/commands/UnstowedCommands.h"

namespace spoolmar {

// Each stowed section gets a fresh id, in container order; unstowed sections are not tracked.
// Figures are computed before the history starts, so the first view already has them.
ShipmentDocument::ShipmentDocument(std::unique_ptr<Carregamento> shipment, bool saved, QObject* parent)
    : EditDocument(parent), shipment_(std::move(shipment))
{
    for (const auto& c : shipment_->navio.containers)
        if (c)
            for (const auto& t : c->tramos())
                track(t.get(), 0);
    refigureAll();
    restartHistory(saved);
}

ShipmentDocument::~ShipmentDocument()
{
    // The views are going too: nobody is told of the history's end.
    blockSignals(true);
    // The stack is disconnected before it is cleared, so the signals the clearing raises reach no
    // connection to this document.
    undoStack()->disconnect(this);
    undoStack()->clear();
}

SaveResult ShipmentDocument::save()
{
    if (!hasFilePath())
        return SaveResult::failed(SaveFault::NoName, {});
    // A read-only document is refused as held by another; the holder text is empty when no lock
    // object is held.
    if (readOnly_) {
        const FileEditLock* lock = editLock();
        return SaveResult::failed(SaveFault::HeldByOther, filePath().toStdString(),
                                  lock ? describeLockHolder(*lock).toStdString() : std::string());
    }
    return writeTo(filePath());
}

SaveResult ShipmentDocument::saveAs(const QString& path)
{
    if (path.isEmpty())
        return SaveResult::failed(SaveFault::NoName, {});
    // Saving over the file the document already has, while not read-only, needs no new lock: the
    // one held covers it.
    if (hasFilePath() && sameFile(path.toStdString(), filePath().toStdString()) && !readOnly_)
        return writeTo(path);
    // The new file is edited here from now on: it is locked before it is written, and a
    // file another editor has is not written at all.
    auto lock = std::make_unique<FileEditLock>(path);
    // Only a lock held by someone else stops the save. Any other refusal writes without a lock,
    // and holdLock is then given an empty pointer.
    if (!lock->tryAcquire(holderName())) {
        if (lock->refusal() == FileEditLock::Refusal::Held)
            return SaveResult::failed(SaveFault::HeldByOther, path.toStdString(), describeLockHolder(*lock).toStdString());
        lock.reset();  // no lock can be made there: the save itself says whether the file can be written
    }
    // On a failed write the new lock object is destroyed at return, and the document's current
    // lock and path stay as they were.
    if (SaveResult saved = writeTo(path); !saved)
        return saved;
    holdLock(std::move(lock));
    // The document now edits the file it just wrote and locked, so it is no longer read-only.
    setReadOnly(false);
    return {};
}

SaveResult ShipmentDocument::writeTo(const QString& path)
{
    // Somebody else's change to the file is not overwritten unasked.
    if (!mayOverwrite(path))
        return SaveResult::failed(SaveFault::Declined, path.toStdString());
    // The write goes through the XML document's file name: the path must be set before
    // writeShipment.
    XmlDocument doc;
    doc.fileName = path.toStdString();
    const SaveResult saved = writeShipment(*shipment_, doc);
    qCInfo(logFiles).noquote() << (saved ? "saved" : "could not save") << path;
    if (!saved)
        return saved;
    // Only after a successful write: the path becomes the document's own, the history is marked
    // clean, and the disk watch takes the file as just written, so this save is not later reported
    // as an outside change.
    markSaved(path);
    disk().track(path);
    return {};
}

void ShipmentDocument::markSaved(const QString& path)
{
    setFilePath(path);
    setClean();
}

void ShipmentDocument::markSaved() { setClean(); }

void ShipmentDocument::setReadOnly(bool readOnly)
{
    if (readOnly_ == readOnly)
        return;
    readOnly_ = readOnly;
    emit readOnlyChanged();
}

void ShipmentDocument::holdLock(std::unique_ptr<FileEditLock> lock)
{
    releaseEditLock();
    setEditLock(std::move(lock));
}

// Writes the shipment elsewhere without touching the path, the clean state or the disk watch; the
// path is put in the file system's encoding.
bool ShipmentDocument::writeRecoveryCopy(const QString& path) const
{
    XmlDocument doc;
    doc.fileName = QFile::encodeName(path).toStdString();
    return static_cast<bool>(writeShipment(*shipment_, doc));
}

QString ShipmentDocument::recoverySuffix() const { return QStringLiteral("vdf"); }

QString ShipmentDocument::untitledName() const { return QString::fromStdString(shipment_->nome); }

// Recomputes the figures of one container only, in place in figures_.
void ShipmentDocument::refigure(int container) { refigureContainer(figures_, *shipment_, container); }

// Recomputes every container's figures and the totals from scratch.
void ShipmentDocument::refigureAll() { figures_ = shipmentFigures(*shipment_); }

void ShipmentDocument::announceFigures(int container)
{
    // No signal for an index the ship has no container at.
    if (shipment_->navio.containerAt(container))
        emit figuresChanged(container);
}

void ShipmentDocument::announceAllFigures()
{
    // One figuresChanged per container in figures_, each checked by announceFigures.
    for (int i = 0; i < static_cast<int>(figures_.containers.size()); ++i)
        announceFigures(i);
}

// Id 0 asks for a fresh id. A given id, as when an undo brings a section back, is kept and nextId_
// is moved past it, so no fresh id can repeat it: with nextId_ 5, track(t, 9) sets nextId_ to 10.
// Both maps are written, so either side finds the other.
SectionId ShipmentDocument::track(Tramo* t, SectionId id)
{
    if (id == 0)
        id = nextId_++;
    else if (id >= nextId_)
        nextId_ = id + 1;
    byId_[id] = t;
    ids_[t] = id;
    return id;
}

void ShipmentDocument::forget(SectionId id)
{
    // An unknown id is ignored; otherwise the id and the section pointer leave both maps together.
    auto it = byId_.find(id);
    if (it == byId_.end())
        return;
    ids_.erase(it->second);
    byId_.erase(it);
}

SectionId ShipmentDocument::idOf(const Tramo* t) const
{
    auto it = ids_.find(t);
    // 0 means the section is not tracked.
    return it == ids_.end() ? 0 : it->second;
}

Tramo* ShipmentDocument::section(SectionId id) const
{
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

ShipmentDocument::Place ShipmentDocument::placeOf(SectionId id) const
{
    // An invalid place comes back when the id is unknown, its container is missing, or the
    // container's list does not hold the section.
    const Tramo* t = section(id);
    if (!t)
        return {};
    const Container* c = shipment_->navio.containerAt(t->cont);
    const int pos = c ? c->indexOf(t) : -1;
    if (pos < 0)
        return {};
    return {t->cont, pos};
}

SectionBend ShipmentDocument::bendOf(SectionId id) const
{
    const Place at = placeOf(id);
    // Uses the figures of the section's container, read at its position; an invalid place gives a
    // default bend.
    return at.valid() ? figures(at.container).bendOf(at.position) : SectionBend{};
}

std::vector<SectionId> ShipmentDocument::sectionsOf(int container) const
{
    std::vector<SectionId> out;
    // In container order; an untracked section shows as 0.
    if (const Container* c = shipment_->navio.containerAt(container))
        for (const auto& t : c->tramos())
            out.push_back(idOf(t.get()));
    return out;
}

// ---- editing -------------------------------------------------------------------

bool ShipmentDocument::moveCard(int container, QPoint from, QPoint to)
{
    // Moving a card onto its own point, or in a container the ship lacks, pushes nothing.
    if (from == to || !shipment_->navio.containerAt(container))
        return false;
    undoStack()->push(new MoveCardCommand(*this, container, from, to));
    return true;
}

void ShipmentDocument::setCardPosition(int container, QPoint topLeft)
{
    Container* c = shipment_->navio.containerAt(container);
    if (!c)
        return;
    // The step a card command applies: the card's top-left is stored on the container.
    c->vx = topLeft.x();
    c->vy = topLeft.y();
    emit cardMoved(container);
}

bool ShipmentDocument::addSections(int container, const std::vector<SectionRecord>& records, const char* msgid)
{
    // An empty list or a missing container pushes nothing.
    if (records.empty() || !shipment_->navio.containerAt(container))
        return false;
    undoStack()->push(new AddSectionsCommand(*this, container, records, QString::fromUtf8(msgid)));
    return true;
}

bool ShipmentDocument::removeSections(const std::vector<SectionId>& ids, const char* msgid)
{
    // Only ids that stand in a container now go into the command; when none do, nothing is pushed.
    std::vector<SectionId> present;
    for (SectionId id : ids)
        if (placeOf(id).valid())
            present.push_back(id);
    if (present.empty())
        return false;
    undoStack()->push(new RemoveSectionsCommand(*this, present, QString::fromUtf8(msgid)));
    return true;
}

bool ShipmentDocument::moveSection(SectionId id, int container, int b)
{
    const Place from = placeOf(id);
    const Container* target = shipment_->navio.containerAt(container);
    if (!from.valid() || !target)
        return false;
    // Where the section ends up: before the section that stood at position b when
    // the move began (negative b counts back from the end).
    const int n = target->numTramos();
    // A negative b counts from past the end: with 5 sections, b = -1 gives anchor 5 (after the
    // last) and b = -2 gives 4; the clamp keeps the anchor in 0..5.
    int anchor = b < 0 ? n + 1 + b : b;
    anchor = std::clamp(anchor, 0, n);
    int to = anchor;
    // In its own container, an anchor on the section or just after it leaves it in place. A later
    // anchor loses one, since taking the section out shifts the rest up: from position 1 to anchor
    // 4, it ends at 3.
    if (container == from.container) {
        if (anchor == from.position || anchor == from.position + 1)
            return false;  // it would stay where it is
        if (anchor > from.position)
            to = anchor - 1;
    }
    // The command receives the final place, not the anchor; placeSection turns it back into an
    // anchor when it runs.
    auto* cmd = new MoveSectionCommand(*this, id, from, Place{container, to});
    cmd->setText(QStringLiteral(N_("Move Section")));
    undoStack()->push(cmd);
    return true;
}

bool ShipmentDocument::editSection(SectionId id, const SectionRecord& value)
{
    // Any tracked section can be edited; no comparison with its present values is made.
    if (!section(id))
        return false;
    undoStack()->push(new EditSectionCommand(*this, id, value));
    return true;
}

bool ShipmentDocument::rename(const std::string& name)
{
    // An unchanged name pushes nothing.
    if (name == shipment_->nome)
        return false;
    undoStack()->push(new RenameCommand(*this, shipment_->nome, name));
    return true;
}

bool ShipmentDocument::setCover(const CoverPage& cover)
{
    // An unchanged cover pushes nothing.
    if (cover == shipment_->capa)
        return false;
    undoStack()->push(new CoverCommand(*this, shipment_->capa, cover));
    return true;
}

bool ShipmentDocument::takeStructures(std::vector<Estrutura> after)
{
    // The list as it is now becomes the command's before state; an equal list pushes nothing.
    std::vector<Estrutura> before = structures();
    if (after == before)
        return false;
    undoStack()->push(new StructuresCommand(*this, std::move(before), std::move(after)));
    return true;
}

void ShipmentDocument::applyCover(const CoverPage& cover)
{
    // The step the cover command applies, in either direction.
    shipment_->capa = cover;
    emit coverChanged();
}

bool ShipmentDocument::setWells(const std::array<Poco, 10>& wells)
{
    // No comparison here, unlike the types: every call pushes a command, even when no well
    // differs.
    undoStack()->push(new WellsCommand(*this, shipment_->pocos, wells));
    return true;
}

bool ShipmentDocument::setSectionTypes(const std::array<TramoTipo, 10>& types)
{
    if (types == shipment_->tipos)
        return false;
    undoStack()->push(new SectionTypesCommand(*this, shipment_->tipos, types));
    return true;
}

bool ShipmentDocument::configureContainer(int container, const ContainerSettings& settings)
{
    const Container* c = shipment_->navio.containerAt(container);
    if (!c)
        return false;
    // The container's settings as they are now are read through settingsOf for the command's undo;
    // equal settings still push a command.
    undoStack()->push(new ContainerStateCommand(*this, container, settingsOf(*c), settings));
    return true;
}

bool ShipmentDocument::importSections(const std::vector<SectionRecord>& records, const char* msgid)
{
    // An empty list pushes nothing.
    if (records.empty())
        return false;
    undoStack()->push(new ImportSectionsCommand(*this, records, QString::fromUtf8(msgid)));
    return true;
}

bool ShipmentDocument::stowSection(int index, int container, int b)
{
    const Container* target = shipment_->navio.containerAt(container);
    // The index must be in the unstowed list and the container must exist.
    if (index < 0 || static_cast<size_t>(index) >= shipment_->naoEstivados.size() || !target)
        return false;
    // No figure can be had of a section that breaks a rule: it waits where it is.
    if (!unstowedBreaches(index).empty())
        return false;
    const int n = target->numTramos();
    // A position outside the container's sections means the end: with 3 sections, b = 3 and b = -2
    // both give -1.
    const int position = b < 0 || b >= n ? -1 : b;
    undoStack()->push(new StowSectionCommand(*this, index, container, position));
    return true;
}

bool ShipmentDocument::stowSections(const std::vector<std::vector<int>>& indicesByContainer, const char* msgid)
{
    // Each outer index is a container. A non-empty list for a missing container, or any index
    // outside the unstowed list, rejects the whole batch; all lists empty pushes nothing.
    size_t n = 0;
    for (size_t c = 0; c < indicesByContainer.size(); ++c) {
        if (!indicesByContainer[c].empty() && !shipment_->navio.containerAt(static_cast<int>(c)))
            return false;
        for (int i : indicesByContainer[c])
            if (i < 0 || static_cast<size_t>(i) >= shipment_->naoEstivados.size())
                return false;
        n += indicesByContainer[c].size();
    }
    if (n == 0)
        return false;
    undoStack()->push(new StowSectionsCommand(*this, indicesByContainer, QString::fromUtf8(msgid)));
    return true;
}

bool ShipmentDocument::setUnstowedOrder(int index, int sequence)
{
    const auto& list = shipment_->naoEstivados;
    // The sequence must lie in 0..kMaxLayingOrder, both ends included.
    if (index < 0 || static_cast<size_t>(index) >= list.size() || sequence < 0 || sequence > spoolmar::bounds::kMaxLayingOrder)
        return false;
    const int before = list[static_cast<size_t>(index)]->sequence;
    if (before == sequence)
        return false;
    undoStack()->push(new UnstowedOrderCommand(*this, index, before, sequence));
    return true;
}

bool ShipmentDocument::setPinned(const std::vector<SectionId>& ids, bool pinned)
{
    std::vector<SectionId> changed;
    std::vector<bool> before;
    // Only sections that exist and differ from the asked state are kept, each id once; their old
    // states are stored in the same order for the undo.
    for (SectionId id : ids)
        if (const Tramo* t = section(id); t && t->pinned != pinned
            && std::find(changed.begin(), changed.end(), id) == changed.end()) {
            changed.push_back(id);
            before.push_back(t->pinned);
        }
    if (changed.empty())
        return false;
    undoStack()->push(new PinSectionsCommand(*this, std::move(changed), std::move(before), pinned));
    return true;
}

void ShipmentDocument::applyPinned(SectionId id, bool pinned)
{
    Tramo* t = section(id);
    // No signal when the section is gone or already in that state.
    if (!t || t->pinned == pinned)
        return;
    t->pinned = pinned;
    emit sectionChanged(id);
}

bool ShipmentDocument::setContainerPinned(int container, bool pinned)
{
    const Container* c = shipment_->navio.containerAt(container);
    // A missing container or one already in that state pushes nothing.
    if (!c || c->pinned == pinned)
        return false;
    undoStack()->push(new PinContainerCommand(*this, container, pinned));
    return true;
}

void ShipmentDocument::applyContainerPinned(int container, bool pinned)
{
    Container* c = shipment_->navio.containerAt(container);
    if (!c)
        return;
    // Unlike applyPinned, the signal is sent even when the value does not change.
    c->pinned = pinned;
    emit containerChanged(container);
}

void ShipmentDocument::applyUnstowedOrder(int index, int sequence)
{
    auto& list = shipment_->naoEstivados;
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return;
    // The step the order command applies; an index outside the list changes nothing.
    list[static_cast<size_t>(index)]->sequence = sequence;
    emit unstowedChanged();
}

bool ShipmentDocument::setUnstowedWish(int index, PlanWish which, const std::string& name)
{
    const auto& list = shipment_->naoEstivados;
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return false;
    // The same names a packing list's rows may give.
    if (!name.empty() && (which == PlanWish::container ? plan::containerNamed(*shipment_, name) < 0
                                                       : plan::preferredContainers(*shipment_, name).empty()))
        return false;
    const Tramo& t = *list[static_cast<size_t>(index)];
    // The wish that is asked for picks which of the section's two fields is compared and kept as
    // the before value.
    const std::string& before = which == PlanWish::container ? t.askedContainer : t.preferred;
    if (before == name)
        return false;
    undoStack()->push(new UnstowedWishCommand(*this, index, which, before, name));
    return true;
}

void ShipmentDocument::applyUnstowedWish(int index, PlanWish which, const std::string& name)
{
    auto& list = shipment_->naoEstivados;
    if (index < 0 || static_cast<size_t>(index) >= list.size())
        return;
    Tramo& t = *list[static_cast<size_t>(index)];
    (which == PlanWish::container ? t.askedContainer : t.preferred) = name;
    emit unstowedChanged();
}

std::vector<RuleBreach> ShipmentDocument::unstowedBreaches(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= shipment_->naoEstivados.size())
        return {};
    const Tramo& t = *shipment_->naoEstivados[static_cast<size_t>(index)];
    // The section's own breaches, given the context "not yet stowed", followed by its structure's;
    // an index outside the list gives none.
    std::vector<RuleBreach> out = validate(t, "not yet stowed");
    if (t.est)
        for (RuleBreach& b : validate(*t.est))
            out.push_back(std::move(b));
    return out;
}

bool ShipmentDocument::unstowSection(SectionId id)
{
    const Place from = placeOf(id);
    if (!from.valid())
        return false;
    // The command keeps the section's place so the undo can put it back there.
    undoStack()->push(new UnstowSectionCommand(*this, id, from));
    return true;
}

// ---- steps -----------------------------------------------------------------------

SectionId ShipmentDocument::insertRecord(const SectionRecord& record, int container, int position, SectionId id)
{
    // The new section's structure points at the record's copy until addTramo takes it, so the
    // record must be alive here.
    std::unique_ptr<Tramo> t = record.make(*shipment_);
    t->cont = container;
    Tramo* added = shipment_->addTramo(std::move(t));
    // A section the shipment refuses gets no id and raises no signal.
    if (!added)
        return 0;
    id = track(added, id);
    const Container* c = shipment_->navio.containerAt(container);
    // The section is added at the end and moved only to a place before the last: with 4 sections
    // after the add (last 3), position 1 moves it to 1, while -1 or 7 leaves it at 3 and 3 is
    // reported.
    const int last = c->numTramos() - 1;
    if (position >= 0 && position < last)
        shipment_->moveTramo(added, container, position);
    else
        position = last;
    // Figures first, then the insert, then the figures signal, so a view told of the section finds
    // figures that include it.
    refigure(container);
    emit sectionInserted(container, position, id);
    announceFigures(container);
    return id;
}

SectionRecord ShipmentDocument::takeSection(SectionId id)
{
    Tramo* t = section(id);
    const Place at = placeOf(id);
    if (!t || !at.valid())
        return {};
    // The record is taken before removal, and the id is forgotten before the shipment drops the
    // object, so no map holds a pointer to a removed section.
    SectionRecord record = SectionRecord::of(*t);
    forget(id);
    shipment_->removeTramo(t);
    refigure(at.container);
    // The place reported is where the section stood before it was removed.
    emit sectionRemoved(at.container, at.position, id);
    announceFigures(at.container);
    return record;
}

void ShipmentDocument::placeSection(SectionId id, int container, int position)
{
    Tramo* t = section(id);
    const Place from = placeOf(id);
    const Container* target = shipment_->navio.containerAt(container);
    // A missing section or container, or the place it already has, changes nothing.
    if (!t || !from.valid() || !target || from == Place{container, position})
        return;
    // The shipment's move puts the section before an anchor taken from the list as
    // it stands, the section itself included when it stays in its container.
    int b = position;
    // position is the final index. In its own container moving down, the anchor is one further on:
    // from 1 to 3 gives b = 4, the section that will be at 3 once this one leaves. An anchor past
    // the last section means the end, e.g. with 5 sections b = 5 becomes -1.
    if (container == from.container && from.position < position)
        b = position + 1;
    if (b >= target->numTramos())
        b = -1;
    shipment_->moveTramo(t, container, b);
    // The place is read back from the container rather than assumed from the asked position.
    const Place to = placeOf(id);
    refigure(from.container);
    if (to.container != from.container)
        refigure(to.container);
    emit sectionMoved(id, from.container, from.position, to.container, to.position);
    announceFigures(from.container);
    if (to.container != from.container)
        announceFigures(to.container);
}

void ShipmentDocument::replaceSection(SectionId id, const SectionRecord& value)
{
    Tramo* t = section(id);
    if (!t)
        return;
    // The shipment's entry is looked up before applyTo, which passes the record's structure
    // through addEstrutura, so that the comparison is with the entry as it was.
    const Estrutura* entry = shipment_->estruturas.findEstrutura(value.est.cod);
    const bool entryChanges = entry && !(*entry == value.est);
    value.applyTo(*t, *shipment_);
    const int container = t->cont;
    // Without an existing entry, or with an equal one, only the section's own container is
    // recomputed.
    if (entryChanges) {
        // Other sections of the structure weigh and wind as the new entry says.
        refigureAll();
        emit structuresChanged();
        emit sectionChanged(id);
        announceAllFigures();
        return;
    }
    refigure(container);
    emit sectionChanged(id);
    announceFigures(container);
}

void ShipmentDocument::setName(const std::string& name)
{
    // The shipment's own setter sets the name; nameChanged follows.
    shipment_->setNome(name);
    emit nameChanged();
}

void ShipmentDocument::setWellValues(const std::array<Poco, 10>& wells)
{
    // Only names and colours are copied; each well keeps its id and its place in the array, so the
    // sections' well pointers stay valid.
    for (size_t i = 0; i < wells.size(); ++i) {
        shipment_->pocos[i].nome = wells[i].nome;
        shipment_->pocos[i].cor = wells[i].cor;
    }
    emit wellsChanged();
}

void ShipmentDocument::setTypeValues(const std::array<TramoTipo, 10>& types)
{
    // Assigned element by element into the same array, so the sections' type pointers still point
    // at the same entries.
    shipment_->tipos = types;
    emit sectionTypesChanged();
}

void ShipmentDocument::applySettings(int container, const ContainerSettings& settings)
{
    Container* c = shipment_->navio.containerAt(container);
    if (!c)
        return;
    // The free function applySettings, not this method, writes the values onto the container.
    spoolmar::applySettings(*c, settings);
    refigure(container);
    emit containerChanged(container);
    announceFigures(container);
}

std::vector<Estrutura> ShipmentDocument::structures() const
{
    // Copies of every entry, in the list's order; the undo of a structures change compares and
    // restores whole lists of them.
    std::vector<Estrutura> out;
    const BDEstruturas& list = shipment_->estruturas;
    for (int i = 0; i < list.numEstruturas(); ++i)
        out.push_back(*list.estruturaAt(i));
    return out;
}

namespace {

bool addUnstowed(Carregamento& shipment, const SectionRecord& record, int index)
{
    // index -1 asks for the end; false when the shipment adds nothing.
    return shipment.addNaoEstivado(record.make(shipment), index) != nullptr;
}

} // namespace

void ShipmentDocument::insertUnstowed(const SectionRecord& record, int index)
{
    if (addUnstowed(*shipment_, record, index)) {
        // Unstowed sections are in no container, so only the totals are recomputed.
        totalFigures(figures_, *shipment_);
        emit unstowedChanged();
    }
}

size_t ShipmentDocument::appendUnstowed(const std::vector<SectionRecord>& records)
{
    // Returns how many were added; a single signal follows, and none when nothing was added.
    size_t added = 0;
    for (const SectionRecord& r : records)
        added += addUnstowed(*shipment_, r, -1) ? 1 : 0;
    if (added > 0) {
        totalFigures(figures_, *shipment_);
        emit unstowedChanged();
    }
    return added;
}

void ShipmentDocument::dropLastUnstowed(size_t n)
{
    auto& list = shipment_->naoEstivados;
    // n is clamped to the list: asking for 5 of 3 takes 3; 0 changes nothing.
    n = std::min(n, list.size());
    if (n == 0)
        return;
    list.erase(list.end() - static_cast<std::ptrdiff_t>(n), list.end());
    totalFigures(figures_, *shipment_);
    emit unstowedChanged();
}

// One pass, so the indices must be in ascending order: an entry smaller than the one before it
// never matches. The sections not taken keep their order and move into the new list.
std::vector<SectionRecord> ShipmentDocument::takeUnstowedAt(const std::vector<int>& ascending)
{
    auto& list = shipment_->naoEstivados;
    std::vector<SectionRecord> taken;
    std::vector<std::unique_ptr<Tramo>> rest;
    rest.reserve(list.size());
    size_t k = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (k < ascending.size() && static_cast<size_t>(ascending[k]) == i) {
            taken.push_back(SectionRecord::of(*list[i]));
            ++k;
        } else {
            rest.push_back(std::move(list[i]));
        }
    }
    list = std::move(rest);
    if (!taken.empty())
        emit unstowedChanged();
    return taken;
}

void ShipmentDocument::insertUnstowedAt(const std::vector<int>& ascending, const std::vector<SectionRecord>& records)
{
    auto& list = shipment_->naoEstivados;
    const size_t before = list.size();
    size_t added = 0;
    for (const SectionRecord& r : records)
        added += addUnstowed(*shipment_, r, -1) ? 1 : 0;
    if (added == 0)
        return;
    // Appended at the end; merged into their places in one pass.
    if (added == records.size() && added == ascending.size()) {
        std::vector<std::unique_ptr<Tramo>> merged;
        merged.reserve(list.size());
        size_t old = 0, fresh = before, k = 0;
        for (size_t pos = 0; pos < list.size(); ++pos) {
            if (k < ascending.size() && static_cast<size_t>(ascending[k]) == pos && fresh < list.size()) {
                merged.push_back(std::move(list[fresh++]));
                ++k;
            } else if (old < before) {
                merged.push_back(std::move(list[old++]));
            } else {
                // Once the old sections are used up, the rest of the slots take the appended ones
                // in order.
                merged.push_back(std::move(list[fresh++]));
            }
        }
        list = std::move(merged);
    }
    emit unstowedChanged();
}

std::vector<SectionId> ShipmentDocument::appendRecords(int container, const std::vector<SectionRecord>& records,
                                                        std::vector<SectionId> ids)
{
    // ids is padded with 0 to one per record; a 0 asks for a fresh id, another value is kept, and
    // a record the shipment refuses comes back as 0.
    ids.resize(records.size(), 0);
    const Container* c = shipment_->navio.containerAt(container);
    if (!c)
        return ids;
    // All in first and the figures reckoned once, then told: a view told of a
    // section finds the figures that include it.
    std::vector<std::pair<int, SectionId>> inserted;
    for (size_t i = 0; i < records.size(); ++i) {
        std::unique_ptr<Tramo> t = records[i].make(*shipment_);
        t->cont = container;
        // Clears the note a waiting section carried.
        t->planNote.clear();  // stowed: the reason it waited is past
        Tramo* added = shipment_->addTramo(std::move(t));
        if (!added) {
            ids[i] = 0;
            continue;
        }
        ids[i] = track(added, ids[i]);
        // Each section is appended, so its position is the last index right after its own add.
        inserted.emplace_back(c->numTramos() - 1, ids[i]);
    }
    refigure(container);
    for (const auto& [position, id] : inserted)
        emit sectionInserted(container, position, id);
    announceFigures(container);
    return ids;
}

std::vector<SectionRecord> ShipmentDocument::dropRecords(int container, const std::vector<SectionId>& ids)
{
    // records[k] belongs to ids[k]; a missing or misplaced id leaves an empty record at its index.
    std::vector<SectionRecord> records(ids.size());
    Container* c = shipment_->navio.containerAt(container);
    if (!c)
        return records;
    std::vector<std::pair<int, SectionId>> removed;
    // Runs from the last id back. With ids in container order, each removal leaves the positions
    // of the ones still to go unchanged, so every reported position holds for a view that removes
    // rows in the order of the signals.
    for (size_t k = ids.size(); k-- > 0;) {
        Tramo* t = section(ids[k]);
        if (!t)
            continue;
        const int position = c->indexOf(t);
        if (position < 0)
            continue;
        records[k] = SectionRecord::of(*t);
        forget(ids[k]);
        shipment_->removeTramo(t);
        removed.emplace_back(position, ids[k]);
    }
    refigure(container);
    for (const auto& [position, id] : removed)
        emit sectionRemoved(container, position, id);
    announceFigures(container);
    return records;
}

SectionRecord ShipmentDocument::takeUnstowed(int index)
{
    // A null section from the shipment gives an empty record and no signal.
    std::unique_ptr<Tramo> t = shipment_->takeNaoEstivado(index);
    if (!t)
        return {};
    SectionRecord record = SectionRecord::of(*t);
    // As with other unstowed changes, only the totals are recomputed.
    totalFigures(figures_, *shipment_);
    emit unstowedChanged();
    return record;
}

void ShipmentDocument::restoreStructures(const std::vector<Estrutura>& list)
{
    const std::vector<Estrutura> now = structures();
    // An equal list changes nothing and raises no signal.
    if (now == list)
        return;
    for (const Estrutura& e : list)
        shipment_->addEstrutura(e);
    // Each entry of the list is passed to addEstrutura, then every entry from the list's length on
    // is dropped.
    shipment_->dropEstruturasFrom(static_cast<int>(list.size()));
    // Any section may use a changed structure, so every container is recomputed and announced.
    refigureAll();
    emit structuresChanged();
    announceAllFigures();
}

} // namespace spoolmar
