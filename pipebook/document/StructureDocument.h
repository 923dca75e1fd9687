#pragma once
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QList>
#include <QString>

#include "core/records/Estrutura.h"
#include "desktop/EditDocument.h"
#include "qtadapter/FileEditLock.h"

namespace spoolmar::pipebook {

// One structures database being edited: its structures in file order, with the file,
// the undo history and the lock that keeps a second editor from changing it at the
// same time kept by the shared document base. Views learn of changes from the
// signals; operations that fail return why and show nothing (the window tells the user).
class StructureDocument : public EditDocument {
    Q_OBJECT
public:
    // Why the structures cannot be changed.
    enum class ReadOnly { No, NoRights, HeldByOther, NoAccess };

    explicit StructureDocument(QObject* parent = nullptr);
    ~StructureDocument() override;

    const std::vector<Estrutura>& structures() const { return list_; }
    int count() const { return static_cast<int>(list_.size()); }
    const Estrutura& at(int row) const { return list_.at(static_cast<size_t>(row)); }

    // Changes, each one step of the undo stack. Nothing happens on a read-only document.
    // row -1 appends.
    void addStructure(const Estrutura& e, int row = -1);
    void duplicateStructure(int source, const Estrutura& copy);
    // No step when the values are those already stored.
    void editStructure(int row, const Estrutura& e);
    void removeStructures(QList<int> rows);

    // Whether the editor may change databases at all (without that right nothing is locked, so nobody is kept out).
    void setEditingAllowed(bool allowed);
    bool editingAllowed() const { return editingAllowed_; }

    // Absolute path of the file; empty for a database not yet saved.
    const QString& fileName() const { return filePath(); }
    bool isReadOnly() const { return readOnly() != ReadOnly::No; }
    ReadOnly readOnly() const;
    // Who holds the file when another editor does.
    std::optional<FileEditLock::Holder> lockHolder() const;
    // Removes the lock of a holder on another machine and takes it.
    bool breakLock();
    // The editor whose lock, left behind when its program ended, the last open or new
    // database took over; asked once.
    std::optional<FileEditLock::Holder> takeLockTakenOver() { return std::exchange(takenOverFrom_, std::nullopt); }

    // An empty database; with a path, Save writes there (a database still to be created).
    void newDatabase(const QString& path = {});
    // Reads the database at path and locks it for editing when that is allowed and free.
    // When it does not read, the document is as it was.
    spoolmar::ReadResult open(const QString& path);
    // Writes the database to its file atomically (Declined when the user keeps a file
    // changed elsewhere; nothing happens on a read-only document).
    spoolmar::SaveResult save() override;
    // Writes to another file, which then becomes the document's, locked (HeldByOther,
    // and nothing written, when another editor holds it).
    spoolmar::SaveResult saveAs(const QString& path) override;

    // Makes the list a recovered copy's (read from copyPath) as one undoable change.
    // baseHash: the content of the file the copy's edits were made on; when the file is no
    // longer that, saving asks first. False when the copy does not read (told) or the
    // database cannot be changed here.
    bool restoreCopy(const QString& copyPath, const QByteArray& baseHash);

signals:
    void aboutToInsert(int row);
    void inserted(int row);
    void aboutToRemove(int row);
    void removed(int row);
    void changed(int row);
    void aboutToReset();
    void wasReset();
    // The file, its lock or the right to edit changed.
    void stateChanged();
    // A change touched this row (after an undo or redo too): views show it.
    void rowTouched(int row);

protected:
    bool writeRecoveryCopy(const QString& path) const override;
    QString recoverySuffix() const override;

private:
    // The commands' steps: only the commands, pushed by the changes above, take them.
    friend class AddStructureCommand;
    friend class EditStructureCommand;
    friend class RemoveStructuresCommand;
    void insertAt(int row, const Estrutura& e);
    void removeAt(int row);
    void replaceAt(int row, const Estrutura& e);

    void resetTo(std::vector<Estrutura> list, const QString& fileName, std::unique_ptr<FileEditLock> lock);
    std::unique_ptr<FileEditLock> lockFor(const QString& path);

    std::vector<Estrutura> list_;
    bool editingAllowed_ = true;
    QByteArray readHash_;  // of the file as last read
    std::optional<FileEditLock::Holder> takenOverFrom_;
};

}  // namespace spoolmar::pipebook
