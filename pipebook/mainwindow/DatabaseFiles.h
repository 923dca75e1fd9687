#pragma once
#include <functional>
#include <memory>

#include <QObject>
#include <QString>

#include "desktop/DocumentPresenter.h"

class QWidget;

namespace spoolmar {
class RecoverySlot;
}

namespace spoolmar::pipebook {

class StructureDocument;

// The file side of the structure editor: new, open, save and save as of the document,
// the question before unsaved changes are dropped, and telling the user why a database
// opened read-only.
class DatabaseFiles : public QObject {
    Q_OBJECT
public:
    DatabaseFiles(StructureDocument& doc, QWidget* window);

    // File choices; they default to the file dialogs and tests replace them. Argument:
    // the folder to start in; result: the path, empty on Cancel.
    std::function<QString(const QString& startFolder)> chooseOpenFile;
    std::function<QString(const QString& startFolder)> chooseSaveFile;

    // The database at start: the file given, else the folder settings' one ("" for none).
    // A file that does not exist yet becomes a new database that Save creates there.
    void openAtStart(const QString& path);
    // The commands. Each asks about unsaved changes first where they would be lost.
    void newDatabase();
    void open();
    bool openFile(const QString& path);
    bool save();
    bool saveAs();
    // Asks whether to save unsaved changes. False when the user cancelled or the save
    // failed: the changes must then stay.
    bool maySave();
    // Reads the database again and edits it when it is free now.
    void retryEditing();
    // Takes over a lock left on another machine, after a question.
    void takeOver();
    // Databases a run that ended unexpectedly left unsaved, offered to restore, compare
    // or discard (once, at the start).
    void offerRecovery();
    bool restoreRecovered(std::unique_ptr<RecoverySlot>& slot);

private:
    void openFirst(const QString& path);
    void tellReadOnly();
    QString startFolder() const;
    QString ask(bool save, const QString& folder);

    StructureDocument& doc_;
    QWidget* window_;
    // Every failure of opening or saving is told here, and only here.
    DocumentPresenter presenter_{FileRole::Structures};
};

}  // namespace spoolmar::pipebook
