#pragma once
#include <functional>
#include <memory>

#include <QObject>
#include <QString>
#include <QTimer>

#include "core/io/ReadResult.h"
#include "core/io/SaveResult.h"

class FileEditLock;
class QUndoStack;

namespace spoolmar {

class DiskWatch;
class RecoverySlot;

// What the documents of the three editors share: the file a document belongs to, the
// undo history through which every change goes, the edit lock on the file, what is known
// of the file on disk (to ask before overwriting somebody else's change and to tell when
// it changes), and the recovery copy written a while after a change.
// "Modified" is only the history's distance from the state last written or read, so
// undoing back to a save clears it and undoing past one sets it again; nothing else
// writes it.
class EditDocument : public QObject {
    Q_OBJECT
public:
    explicit EditDocument(QObject* parent = nullptr);
    ~EditDocument() override;

    QUndoStack* undoStack() const { return undo_; }
    // Runs changes, each a step of this document's own, as one undo step named by the
    // message id (translated when shown). Windows and flows go through the document's
    // steps and this, never onto the history themselves.
    void groupSteps(const char* msgid, const std::function<void()>& changes);
    bool isModified() const;
    // The file's path; empty for a document never written.
    const QString& filePath() const { return filePath_; }
    bool hasFilePath() const { return !filePath_.isEmpty(); }
    // The file's name without its folder, or untitled for a document never written.
    QString displayName(const QString& untitled) const;

    // ---- saving: the one way for every program. Each returns what became of it and shows
    // nothing; the window hands a failure to its program's DocumentPresenter. On a
    // failure the file on disk and the document are as they were. ----
    // Writes the document to its own file (NoName for a document never written).
    virtual SaveResult save() = 0;
    // Writes it to path, which from then on is the document's file, locked for this
    // editor (HeldByOther, and nothing written, when another editor has it).
    virtual SaveResult saveAs(const QString& path) = 0;

    // Who edits, as the lock shows it to other editors.
    void setHolderName(const QString& name) { holderName_ = name; }
    const QString& holderName() const { return holderName_; }

    // The document's file as known here; changed() tells of a change made elsewhere.
    DiskWatch& disk() const { return *disk_; }
    // Before a write to target: true to go on. A write over the document's own file that
    // changed on disk since it was read or written here asks askOverwriteChanged first
    // (without one such a write is refused).
    bool mayOverwrite(const QString& target);
    std::function<bool(const QString& path)> askOverwriteChanged;

    // How long after a change the recovery copy is written.
    static int autosaveDelayMs;
    // Writes the recovery copy now when the document has unsaved changes (and the program
    // keeps copies); false when none was written.
    bool autosaveNow();
    // The copy being kept of this document, if any.
    const RecoverySlot* recoverySlot() const { return slot_.get(); }
    // A copy restored at the start: this document carries on from it, writing it again
    // after its next change and removing it once saved or discarded. baseHash is the
    // content of the file the edits were made on.
    void adoptRecovery(std::unique_ptr<RecoverySlot> slot);

signals:
    // Emitted only when the modified state flips.
    void modifiedChanged(bool modified);
    // The document's file was changed on disk by somebody else.
    void changedOnDisk(const QString& path);

protected:
    void setFilePath(const QString& path) { filePath_ = path; }
    // The state now is the one on disk (after a successful write or a read).
    void setClean();
    // A fresh history: clean when the content equals its file; otherwise (a document
    // never written) modified until saved, whatever is undone.
    void restartHistory(bool clean);

    FileEditLock* editLock() const { return lock_.get(); }
    void setEditLock(std::unique_ptr<FileEditLock> lock);
    std::unique_ptr<FileEditLock> takeEditLock();
    // Gives the lock up (a lock taken over by another editor is left to them) and forgets it.
    void releaseEditLock();

    // Writes the document as it stands into a file at path, in its own file format and
    // atomically; false when it was not written. Documents without one are not kept.
    virtual bool writeRecoveryCopy(const QString& path) const;
    // The suffix of the document's files (vdf, vdn, xml).
    virtual QString recoverySuffix() const;
    // The name a recovery offer shows for a document never saved.
    virtual QString untitledName() const;

private:
    void changeMade();
    void dropRecovery();

    QUndoStack* undo_;
    QString filePath_;
    QString holderName_;
    std::unique_ptr<FileEditLock> lock_;
    DiskWatch* disk_;
    QTimer autosave_;
    std::unique_ptr<RecoverySlot> slot_;
};

} // namespace spoolmar
