#pragma once
#include <memory>

#include <QObject>
#include <QString>

class FileEditLock;
class QUndoStack;

namespace spoolmar {

// What the documents of the three editors share: the file a document belongs to, the
// undo history through which every change goes, and the edit lock on the file.
// "Modified" is only the history's distance from the state last written or read, so
// undoing back to a save clears it and undoing past one sets it again; nothing else
// writes it.
class EditDocument : public QObject {
    Q_OBJECT
public:
    explicit EditDocument(QObject* parent = nullptr);
    ~EditDocument() override;

    QUndoStack* undoStack() const { return undo_; }
    bool isModified() const;
    // The file's path; empty for a document never written.
    const QString& filePath() const { return filePath_; }
    bool hasFilePath() const { return !filePath_.isEmpty(); }
    // The file's name without its folder, or untitled for a document never written.
    QString displayName(const QString& untitled) const;

signals:
    // Emitted only when the modified state flips.
    void modifiedChanged(bool modified);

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

private:
    QUndoStack* undo_;
    QString filePath_;
    std::unique_ptr<FileEditLock> lock_;
};

} // namespace spoolmar
