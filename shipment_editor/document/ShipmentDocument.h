#pragma once
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <QPoint>
#include <QString>

#include "core/calc/ShipmentFigures.h"
#include "core/containers/ContainerSettings.h"
#include "core/records/Poco.h"
#include "core/records/TramoTipo.h"
#include "core/validity/RuleBreach.h"
#include "core/shipment/Carregamento.h"
#include "desktop/EditDocument.h"
#include "qtadapter/FileEditLock.h"
#include "shipment_editor/document/SectionRecord.h"

namespace spoolmar {

// One open shipment with its undo history. Every change goes through an undoable
// command pushed here; the commands change the shipment only through its own
// operations and the document tells the views what changed by its signals.
// Sections are known by a SectionId that stays the same for as long as the
// shipment is open, also across undo and redo.
class ShipmentDocument : public EditDocument {
    Q_OBJECT
public:
    // saved: nothing to save yet (a file just read, see markSaved, or a new shipment as
    // made from its ship); otherwise modified until saved, whatever is undone (restored
    // changes).
    ShipmentDocument(std::unique_ptr<Carregamento> shipment, bool saved, QObject* parent = nullptr);
    ~ShipmentDocument() override;

    Carregamento& shipment() { return *shipment_; }
    const Carregamento& shipment() const { return *shipment_; }

    // The shipment's figures as it stands: recomputed whenever a change
    // reaches a container, before the change is announced, and announced
    // itself by figuresChanged. Every view reads its figures here.
    const ShipmentFigures& figures() const { return figures_; }
    // Container `container`'s part of them; an empty, untrusted value for an
    // index out of range.
    const ContainerFigures& figures(int container) const { return figures_.of(container); }
    // Writes the shipment to its file (NoName without one; HeldByOther while another
    // editor has it, so that this copy goes under another name).
    SaveResult save() override;
    // Writes it to path, locked for this editor first (a file another editor has is not
    // written); path is then the shipment's file and the document editable.
    SaveResult saveAs(const QString& path) override;
    // After a successful write to path (or a read from it): the state now on disk
    // there is the clean one, and path the shipment's file.
    void markSaved(const QString& path);
    // The same for the file it already has.
    void markSaved();

    // Opened while another editor has the file: Save writes only under another name.
    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);
    // The lock on the file, held while this document edits it; null gives it up.
    void holdLock(std::unique_ptr<FileEditLock> lock);
    FileEditLock* fileLock() const { return editLock(); }
    // Gives the lock to another document of the same file (a reload).
    std::unique_ptr<FileEditLock> handOverLock() { return takeEditLock(); }

    struct Place {
        int container = -1;
        int position = -1;
        bool valid() const { return container >= 0; }
        bool operator==(const Place&) const = default;
    };
    SectionId idOf(const Tramo* t) const;
    Tramo* section(SectionId id) const;
    Place placeOf(SectionId id) const;
    // The section's bend tests as its container's figures have them.
    SectionBend bendOf(SectionId id) const;
    // The ids of a container's sections, in stowing order.
    std::vector<SectionId> sectionsOf(int container) const;

    // ---- editing: one undoable step each; false when nothing was changed ----
    // Appends the sections to the container (Add Section and Paste).
    bool addSections(int container, const std::vector<SectionRecord>& records, const char* msgid);
    // Removes the sections in the given order (Remove and Cut).
    bool removeSections(const std::vector<SectionId>& ids, const char* msgid);
    // Moves the section to container `container` before the section that stood at
    // position b there (-1: the end), as the shipment's move does.
    bool moveSection(SectionId id, int container, int b);
    bool editSection(SectionId id, const SectionRecord& value);
    bool rename(const std::string& name);
    // Names and colours of the ten wells; a change even when they are equal (OK in
    // the wells dialog marks the shipment modified).
    bool setWells(const std::array<Poco, 10>& wells);
    bool configureContainer(int container, const ContainerSettings& settings);
    // A container card dragged on the ship view from `from` to `to` (its top-left);
    // the card already stands at `to`.
    bool moveCard(int container, QPoint from, QPoint to);
    // The ten section types (Update Structures); no step when they are already equal.
    bool setSectionTypes(const std::array<TramoTipo, 10>& types);
    // Appends the sections to the not-yet-stowed list (Import Packing List).
    bool importSections(const std::vector<SectionRecord>& records, const char* msgid);
    // Moves the not-yet-stowed section at `index` into container `container` before
    // the section at position b there (-1: the end); false, and nothing done, when
    // the section breaks a rule (unstowedBreaches).
    bool stowSection(int index, int container, int b);
    // The rules the not-yet-stowed section at `index` (or its structure) breaks.
    std::vector<RuleBreach> unstowedBreaches(int index) const;
    // Takes the section off its container to the end of the not-yet-stowed list.
    bool unstowSection(SectionId id);
    // Stows not-yet-stowed sections at once (a plan): for each container, the list's
    // sections at the given indices appended in that order. One step, whose redo and
    // undo take time in proportion to the sections moved.
    bool stowSections(const std::vector<std::vector<int>>& indicesByContainer, const char* msgid);
    // The laying order of the not-yet-stowed section at `index` (0: none; at most
    // 1,000,000); no step when it is the same or out of range.
    bool setUnstowedOrder(int index, int sequence);
    // What the not-yet-stowed section at `index` asks of a plan: the container it
    // must go to, or the container or group it stays on where that costs no
    // container ("" for none). A name the vessel does not have is refused; no step
    // when it is the same or out of range.
    enum class PlanWish { container, prefer };
    bool setUnstowedWish(int index, PlanWish which, const std::string& name);
    // The report's cover page; no step when it is the same.
    bool setCover(const CoverPage& cover);
    // The shipment's structures replaced by `after` (the same codes, in the same order);
    // no step when they are the same.
    bool takeStructures(std::vector<Estrutura> after);
    // Pins or unpins the stowed sections (a plan never moves a pinned one); one
    // step, none when every one is so already.
    bool setPinned(const std::vector<SectionId>& ids, bool pinned);
    // Pins or unpins a container (a plan made again keeps its sections); no step
    // when it is so already.
    bool setContainerPinned(int container, bool pinned);

    // The shipment's structures as a list (what Update Structures compares).
    std::vector<Estrutura> structures() const;
    // A card the window had to move to keep it in view: the document takes the place
    // without an undo step (as on reading), so that the next save stores where it is seen.
    void settleCardPosition(int container, QPoint topLeft) { setCardPosition(container, topLeft); }

signals:
    void readOnlyChanged();
    void sectionInserted(int container, int position, spoolmar::SectionId id);
    void sectionRemoved(int container, int position, spoolmar::SectionId id);
    void sectionMoved(spoolmar::SectionId id, int fromContainer, int fromPosition, int toContainer, int toPosition);
    // The section's values changed (its container's figures with them).
    void sectionChanged(spoolmar::SectionId id);
    // A structure entry changed: every section of that code may weigh differently.
    void structuresChanged();
    void containerChanged(int container);
    // The container's card has another place on the ship view.
    void cardMoved(int container);
    void wellsChanged();
    void sectionTypesChanged();
    // The not-yet-stowed list changed.
    void unstowedChanged();
    void nameChanged();
    void coverChanged();
    // The container's figures (and its picture) were recomputed.
    void figuresChanged(int container);

protected:
    bool writeRecoveryCopy(const QString& path) const override;
    QString recoverySuffix() const override;
    QString untitledName() const override;

private:
    // ---- steps of the commands: no undo history of their own, so only the commands,
    // pushed by the editing operations above, take them ----
    friend class AddSectionsCommand;
    friend class RemoveSectionsCommand;
    friend class MoveSectionCommand;
    friend class EditSectionCommand;
    friend class RenameCommand;
    friend class CoverCommand;
    friend class WellsCommand;
    friend class SectionTypesCommand;
    friend class ContainerStateCommand;
    friend class MoveCardCommand;
    friend class StructuresCommand;
    friend class ImportSectionsCommand;
    friend class StowSectionCommand;
    friend class StowSectionsCommand;
    friend class UnstowedOrderCommand;
    friend class UnstowedWishCommand;
    friend class UnstowSectionCommand;
    friend class PinSectionsCommand;
    friend class PinContainerCommand;
    // Adds the record's section at `position` of the container (-1: the end) under
    // the given id, or a new id when it is 0; returns the id.
    SectionId insertRecord(const SectionRecord& record, int container, int position, SectionId id = 0);
    // Takes the section out of the shipment and hands back its values.
    SectionRecord takeSection(SectionId id);
    // Puts the section at `position` of `container` as its final place.
    void placeSection(SectionId id, int container, int position);
    void replaceSection(SectionId id, const SectionRecord& value);
    void setName(const std::string& name);
    void setWellValues(const std::array<Poco, 10>& wells);
    void applySettings(int container, const ContainerSettings& settings);
    void setCardPosition(int container, QPoint topLeft);
    void setTypeValues(const std::array<TramoTipo, 10>& types);
    // Puts the record's section at `index` of the not-yet-stowed list (-1: the end).
    void insertUnstowed(const SectionRecord& record, int index);
    // Takes the not-yet-stowed section at `index` out and hands back its values.
    SectionRecord takeUnstowed(int index);
    // Appends the records' sections to the not-yet-stowed list and tells it once, so
    // a list of thousands is not shown again for each one; how many went in.
    size_t appendUnstowed(const std::vector<SectionRecord>& records);
    // Takes the last n not-yet-stowed sections out, told once.
    void dropLastUnstowed(size_t n);
    void applyUnstowedOrder(int index, int sequence);
    void applyUnstowedWish(int index, PlanWish which, const std::string& name);
    void applyCover(const CoverPage& cover);
    void applyPinned(SectionId id, bool pinned);
    void applyContainerPinned(int container, bool pinned);
    // Many sections at once, each container's figures reckoned and the not-yet-stowed
    // list told once. Takes the sections at the given ascending indices out of the list.
    std::vector<SectionRecord> takeUnstowedAt(const std::vector<int>& ascending);
    // Puts the records back so that they stand at the given ascending indices.
    void insertUnstowedAt(const std::vector<int>& ascending, const std::vector<SectionRecord>& records);
    // Appends the records to the container under the given ids (0: a new one); the ids.
    std::vector<SectionId> appendRecords(int container, const std::vector<SectionRecord>& records,
                                         std::vector<SectionId> ids);
    // Takes the sections, which stand last in their container, out; their values.
    std::vector<SectionRecord> dropRecords(int container, const std::vector<SectionId>& ids);
    // Puts the structure list back as it was (values and length).
    void restoreStructures(const std::vector<Estrutura>& list);

    // Recomputes the container's figures; announced by announceFigures once the
    // change that caused it has been announced.
    void refigure(int container);
    void refigureAll();
    void announceFigures(int container);
    void announceAllFigures();
    SectionId track(Tramo* t, SectionId id);
    SaveResult writeTo(const QString& path);
    void forget(SectionId id);

    std::unique_ptr<Carregamento> shipment_;
    std::unordered_map<SectionId, Tramo*> byId_;
    std::unordered_map<const Tramo*, SectionId> ids_;
    SectionId nextId_ = 1;
    ShipmentFigures figures_;
    bool readOnly_ = false;
};

} // namespace spoolmar
