#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include "core/formats/XmlDocument.h"
#include "core/settings/Usuario.h"
#include "desktop/EditorLauncher.h"

class Controlador;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
class ShipmentFileCommands;
class TfrmCarregamento;
class TfrmImprimir;
class TfrmPreview;
class TfrmLogin;
class TfrmSobre;
class UserDataServer;
namespace spoolmar {
class LanguageActions;
class RecentFiles;
class ShortcutsDialog;
class ShipmentDialogs;
class UndoMenuActions;
class ZoomActions;
struct SectionMatch;
namespace dialogs {
class TfrmFindSection;
}
}

// The shipment editor's frame: one child window per open shipment, the commands on
// them, the login at start, the language switch, the editors it starts and the end.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(Controlador& ctl, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Sets every text again through the translation lookup.
    void retranslate();

    // The login; without a user the window closes (which ends the program). Runs by
    // itself when the window is first shown. True when somebody logged in.
    bool login();
    // Switches the interface to "en" or "pt_BR" and retranslates the open windows.
    void setLanguage(const std::string& code);

    QList<TfrmCarregamento*> shipmentWindows() const;
    TfrmCarregamento* activeShipment() const;
    int numAbertos = 0;

    // The logged-in user, from the login to the end.
    std::optional<Usuario> usuario;

    // File choices; they default to the file dialogs and tests replace them.
    // Arguments: the folder to start in. Result: the chosen path, empty on Cancel.
    std::function<QString(const QString& startFolder)> chooseShipFile;
    std::function<QString(const QString& startFolder)> chooseShipmentFile;
    // The login dialog's run, replaceable by tests that do not drive the dialog.
    std::function<std::optional<Usuario>(const std::string& usersFile)> runLogin;
    // Whether the login runs by itself on the first show (tests may call login() instead).
    bool loginOnShow = true;
    // Starts the ship and structure editors; tests point it at programs of their own.
    spoolmar::EditorLauncher& editorLauncher() { return launcher_; }

    UserDataServer* server() const { return server_; }
    // The section, container settings, fit and wells dialogs of the whole run.
    spoolmar::ShipmentDialogs* dialogs() const { return dialogs_; }
    TfrmLogin* loginDialog() const { return frmLogin_; }
    TfrmImprimir* printDialog() const { return frmImprimir_; }
    TfrmPreview* previewWindow() const { return frmPreview_; }

    // Opens the shipment file at path as under Open, without the dialog. False when
    // it was open already or could not be read.
    bool openShipment(const QString& path);
    // New shipment of the ship file at path, as under New without the dialog.
    bool newShipment(const QString& shipPath);
    // Shipment files named on the command line, opened as under Open once the user has logged in.
    QStringList filesToOpen;
    // Files handed over by a second start of the program (a double click in a file
    // manager): shipments open, a ship file (.vdn) starts a new shipment; before the
    // login they wait in filesToOpen. The window comes to the front.
    void openRequested(const QStringList& files);

    QMdiArea* mdiArea = nullptr;
    QToolBar* toolBar = nullptr;
    QMenu* mnuArquivo = nullptr;
    QMenu* mnuEditar = nullptr;
    QMenu* mnuExibir = nullptr;  // View
    QMenu* mnuConfig = nullptr;
    QMenu* mnuIdioma = nullptr;
    QMenu* mnuPocos = nullptr;
    QMenu* mnuJanela = nullptr;
    QMenu* mnuAjuda = nullptr;

    QAction* ActNovo = nullptr;
    QAction* ActAbrir = nullptr;
    QAction* ActSalvar = nullptr;
    QAction* ActSalvarComo = nullptr;
    QAction* ActSalvarTodos = nullptr;
    QAction* ActAtualizaTipos = nullptr;
    QAction* ActTomaEstruturas = nullptr;
    QAction* ActFechar = nullptr;
    QAction* ActFecharTodos = nullptr;
    QAction* ActImprimir = nullptr;
    QAction* ActPlanLoad = nullptr;
    QAction* ActImportPackingList = nullptr;
    QAction* ActExportPackingList = nullptr;
    QAction* ActSair = nullptr;
    QAction* ActLangPT = nullptr;
    QAction* ActLangEN = nullptr;
    QAction* ActWellsDefault = nullptr;
    QAction* ActWellsCurrent = nullptr;
    QAction* ActEditarPocos = nullptr;
    QAction* ActWinCascade = nullptr;
    QAction* ActWinTileHorz = nullptr;
    QAction* ActWinTileVert = nullptr;
    QAction* ActMinAll = nullptr;
    QAction* ActWinArrangeAll = nullptr;
    QAction* ActSobre = nullptr;
    QAction* ActAtalhos = nullptr;  // Help › Keyboard Shortcuts
    QAction* ActManual = nullptr;   // Help › Manual
    // Edit › Find Section... and Find Next, over the active shipment.
    QAction* ActLocalizar = nullptr;
    QAction* ActLocalizarProxima = nullptr;
    // View › Zoom In, Zoom Out, Fit to Window, on the container page in front.
    spoolmar::ZoomActions* zoom = nullptr;
    spoolmar::dialogs::TfrmFindSection* findDialog() const { return frmFind_; }
    // File › Open Recent.
    spoolmar::RecentFiles* recentFiles = nullptr;
    QAction* openHullform = nullptr;
    QAction* openPipebook = nullptr;
    // Undo and Redo of the active shipment (Edit menu).
    QAction* ActDesfazer = nullptr;
    QAction* ActRefazer = nullptr;
    // Cut, Copy, Paste, Delete and Select All on the active shipment's selection.
    QAction* ActCortar = nullptr;
    QAction* ActCopiar = nullptr;
    QAction* ActColar = nullptr;
    QAction* ActExcluir = nullptr;
    QAction* ActAddSection = nullptr;  // a new section on the page in front
    QAction* ActSelecionarTudo = nullptr;
    QAction* ActFixar = nullptr;  // the selected sections pinned

signals:
    // After a language switch, for the dialogs that live for the whole run.
    void languageChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The file commands put the shipments they open into the frame's windows.
    friend class ShipmentFileCommands;

    void createActions();
    void createMenus();
    void updateShipmentCommands();
    // Undo, Redo and the clipboard commands follow the active shipment.
    void followActiveShipment();
    void updateEditCommands();
    // Find Next: the match after the one shown last, of the text last looked for.
    void findNext();
    void goToMatch(const spoolmar::SectionMatch& match);
    void addShipmentWindow(TfrmCarregamento* w);
    void shipmentWindowClosed(QMdiSubWindow* sub);
    void focusInto(QMdiSubWindow* sub);
    void showTitle();
    QMdiSubWindow* subWindowOf(TfrmCarregamento* w) const;
    bool closeAllShipments();

    void sair();
    void sobre();
    void imprimir();
    void tileHorizontally();
    void tileVertically();
    // Tiles the windows that are not minimized along `direction` (Qt::Vertical: stacked).
    void tile(Qt::Orientation direction);
    // Cascades the windows that are not minimized over the whole area.
    void cascade();
    void minimizeAll();
    void arrangeAll();

    // Starts the ship editor ("Hullform") or the structure editor ("Pipebook").
    void startEditor(const QString& name);

    Controlador& ctl_;
    XmlDocument docEstruturas_;
    UserDataServer* server_ = nullptr;
    TfrmLogin* frmLogin_ = nullptr;
    TfrmSobre* frmSobre_ = nullptr;
    TfrmPreview* frmPreview_ = nullptr;
    TfrmImprimir* frmImprimir_ = nullptr;
    spoolmar::LanguageActions* languages_ = nullptr;
    spoolmar::UndoMenuActions* undoActions_ = nullptr;
    spoolmar::ShortcutsDialog* shortcuts_ = nullptr;
    spoolmar::ShipmentDialogs* dialogs_ = nullptr;
    spoolmar::dialogs::TfrmFindSection* frmFind_ = nullptr;
    QPointer<TfrmCarregamento> foundIn_;  // the shipment of the match shown last
    std::unique_ptr<spoolmar::SectionMatch> lastFound_;
    spoolmar::EditorLauncher launcher_;
    std::unique_ptr<ShipmentFileCommands> files_;
    QList<QPointer<QMdiSubWindow>> shipments_;
    QPointer<QMdiSubWindow> lastActive_;
    bool shownOnce_ = false;
    bool closing_ = false;
    QString baseTitle_;         // the program's title, without a maximized window's caption
    bool settingTitle_ = false;
};
