#pragma once
#include <functional>
#include <string>

#include <QMainWindow>
#include <QSet>
#include <QString>

#include "core/settings/ConfigPaths.h"
#include "core/settings/Usuario.h"
#include "desktop/DocumentPresenter.h"
#include "ship_editor/document/ShipDocument.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class TfrmSobre;

namespace spoolmar {
class LanguageActions;
class RecentFiles;
class ShortcutsDialog;
class RecoverySlot;
class UndoMenuActions;
class UserDataClient;
class ZoomActions;
class ZoomArea;
}

namespace spoolmar::hullform {

class ContainersPage;
class GroupsPage;
class RulesPage;
class ShipDocument;
class ShipView;
class TfrmCarrTipo;

// The ship editor's window: one ship file at a time, its four pages, the file
// commands with the lock kept in the file, the language and the ships folder.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    void retranslate();
    // The user handed over by the shipment editor (once their message arrived).
    void setUser(const Usuario& user);
    // Connects to the shipment editor for the user.
    void connectToShipmentEditor();
    // Another start of the ship editor (the shipment editor's button pressed again):
    // the window comes to the front and, while it has no user yet, asks again.
    void startedAgain();
    UserDataClient& userClient() const { return *client_; }

    // The file commands; the dialogs they show are the choosers below.
    void ActNovoExecute();
    bool ActAbrirExecute();
    bool openFile(const QString& path);
    bool ActSalvarExecute();
    bool ActSalvarComoExecute();
    void ActPastaNaviosExecute();
    void setLanguage(const std::string& code);
    // The save question and the release of the lock before the ship is replaced.
    bool ConfirmClose();
    // At the start, once the user is known: ships a run that ended unexpectedly left
    // unsaved, offered to restore, compare or discard.
    void offerRecovery();
    bool restoreRecovered(std::unique_ptr<spoolmar::RecoverySlot>& slot);
    // The ship's file was changed on disk by somebody else: reload or keep this version.
    void fileChangedOnDisk(const QString& path);
    // The lock file of a ship about to be opened for editing, held; none when it opens
    // read-only (the user was told, or asked when they may break another's lock).
    std::unique_ptr<FileEditLock> lockForEditing(const QString& path, const ShipDocument::Loaded& loaded);
    // Edits typed but not yet confirmed (the ship's name without Enter, the container
    // form without Ok) are taken into the ship before it is saved or closed, so that
    // neither is dropped silently. False when the form holds a value it refuses (its
    // message says which); the form then stays as typed.
    bool commitPendingEdits();
    // Every page's form with edits waiting for Ok is shown and asked about ("Apply the
    // changes to X?"). False when the user cancelled or an applied form refused a value.
    bool settlePendingForms();

    ShipDocument& document() const { return *doc_; }

    // File choices; tests replace them. Each returns an empty text when cancelled.
    std::function<QString(const QString& folder)> chooseOpenFile;
    std::function<QString(const QString& preset)> chooseSaveFile;
    std::function<QString(const QString& folder)> chooseFolder;
    std::function<QString(const QString& startFolder)> chooseShapeFile;
    // The folder settings (read by the program's start): the ships folder is where the
    // file dialogs open, and Set Ships Folder writes it back.
    ConfigPaths paths;

    QTabWidget* pages = nullptr;
    ContainersPage* tabContainers = nullptr;
    GroupsPage* tabGroups = nullptr;
    ShipView* tabView = nullptr;
    // The View page: the ship view, zoomed and scrolled.
    ZoomArea* viewArea = nullptr;
    ZoomActions* zoom = nullptr;
    RulesPage* rules = nullptr;
    TfrmCarrTipo* frmCarrTipo = nullptr;
    QLineEdit* txtNome = nullptr;
    QPushButton* btShapeFile = nullptr;
    QLabel* lblReadOnly = nullptr;

    QAction* ActNovo = nullptr;
    QAction* ActAbrir = nullptr;
    QAction* ActSalvar = nullptr;
    QAction* ActSalvarComo = nullptr;
    QAction* ActFechar = nullptr;
    QAction* ActDesfazer = nullptr;
    QAction* ActRefazer = nullptr;
    QAction* ActPastaNavios = nullptr;
    QAction* ActSobre = nullptr;
    QAction* ActAtalhos = nullptr;  // Help › Keyboard Shortcuts
    QAction* ActManual = nullptr;   // Help › Manual
    RecentFiles* recentFiles = nullptr;  // File › Open Recent
    QAction* ActLangPT = nullptr;
    QAction* ActLangEN = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createCentral();
    void shipChanged();
    void ResetEditor();
    void UpdateCaption();
    void updateCommands();
    void commitPendingName();
    bool hasPendingEdits() const;
    void updateReadOnlyNote();
    // The Edit menu offers the commands of the page in front.
    void showPageCommands();
    // The mnemonics of each page's fields and buttons.
    void assignMnemonics();
    void btShapeFileClick();

    ShipDocument* doc_ = nullptr;
    // Every failure of reading, locking or saving a ship is told here, and only here.
    spoolmar::DocumentPresenter presenter_{spoolmar::FileRole::Ship};
    UserDataClient* client_ = nullptr;
    LanguageActions* languages_ = nullptr;
    UndoMenuActions* undoMenu_ = nullptr;
    TfrmSobre* frmSobre_ = nullptr;
    ShortcutsDialog* shortcuts_ = nullptr;
    QGroupBox* grpGeneral_ = nullptr;
    QLabel* lblNome_ = nullptr;
    QMenu* mnuFile_ = nullptr;
    QMenu* mnuEdit_ = nullptr;
    QMenu* mnuView_ = nullptr;
    QMenu* mnuSettings_ = nullptr;
    QMenu* mnuLanguage_ = nullptr;
    QMenu* mnuHelp_ = nullptr;
    QString lockHolder_;  // who edits the file opened read-only, as its lock file names them
    bool userArrived_ = false;
    int shownPage_ = 0;         // the page in front, left only after its form is settled
    bool turningBack_ = false;  // the tab change under way is ours
    QString noUserReason_;
    QSet<QChar> pageLetters_;  // the menu bar's mnemonics, which no page field takes
};

}  // namespace spoolmar::hullform
