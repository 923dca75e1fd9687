#include "desktop/EditDocument.h"

#include <QFileInfo>
#include <QUndoStack>

#include "qtadapter/FileEditLock.h"

namespace spoolmar {

EditDocument::EditDocument(QObject* parent) : QObject(parent), undo_(new QUndoStack(this))
{
    connect(undo_, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
}

EditDocument::~EditDocument() = default;

bool EditDocument::isModified() const { return !undo_->isClean(); }

QString EditDocument::displayName(const QString& untitled) const
{
    return filePath_.isEmpty() ? untitled : QFileInfo(filePath_).fileName();
}

void EditDocument::setClean() { undo_->setClean(); }

void EditDocument::restartHistory(bool clean)
{
    undo_->clear();
    if (clean)
        undo_->setClean();
    else
        undo_->resetClean();
}

void EditDocument::setEditLock(std::unique_ptr<FileEditLock> lock) { lock_ = std::move(lock); }

std::unique_ptr<FileEditLock> EditDocument::takeEditLock() { return std::move(lock_); }

void EditDocument::releaseEditLock()
{
    if (lock_)
        lock_->release();
    lock_.reset();
}

} // namespace spoolmar
