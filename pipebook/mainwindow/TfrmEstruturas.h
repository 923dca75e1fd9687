#pragma once
#include <QMainWindow>
#include <QString>

#include "core/settings/Usuario.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class TfrmSobre;

namespace spoolmar {
class LanguageActions;
class RecentFiles;
class ShortcutsDialog;
class UndoMenuActions;
}

namespace spoolmar::pipebook {

class DatabaseFiles;
class ReadOnlyBanner;
class StructureDocument;
class StructureTableView;
class TfrmEstrutura;

// The structure editor's window: the table of every structure of one database, the
// file and editing commands, the language menu and the about box.
class TfrmEstruturas : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmEstruturas(QWidget* parent = nullptr);
    ~TfrmEstruturas() override;

    void retranslate();
    // Switches the interface to "en" or "pt_BR".
    void setLanguage(const std::string& code);
    // The user handed over by the shipment editor: their language, their name on the
    // lock, and whether they may change the database (the first permission).
    void setUser(const Usuario& user);
    // Without a user handed over or logged in: the account's name on the lock, and
    // editing only when mayEdit.
    void setLocalUser(const QString& name, bool mayEdit);

    // Opens the database at start: the file given, or else the one the folder settings
    // name. A file that does not exist yet becomes a new database saved there.
    void openAtStart(const QString& path);
    // As File › Open without the dialog (asks about unsaved changes first).
    bool openFile(const QString& path);

    StructureDocument& document() const { return *doc_; }

    // New, open, save; tests replace its file choices.
    DatabaseFiles* files = nullptr;
    StructureTableView* grdEstruturas = nullptr;
    QLineEdit* txtFiltro = nullptr;
    ReadOnlyBanner* pnlSomenteLeitura = nullptr;
    TfrmEstrutura* frmEstrutura = nullptr;
    QToolBar* toolBar = nullptr;
    QMenu* mnuArquivo = nullptr;
    QMenu* mnuEditar = nullptr;
    QMenu* mnuConfig = nullptr;
    QMenu* mnuIdioma = nullptr;
    QMenu* mnuAjuda = nullptr;

    QAction* ActNovo = nullptr;
    QAction* ActAbrir = nullptr;
    QAction* ActSalvar = nullptr;
    QAction* ActSalvarComo = nullptr;
    QAction* ActSair = nullptr;
    QAction* ActDesfazer = nullptr;
    QAction* ActRefazer = nullptr;
    QAction* ActIncluir = nullptr;
    QAction* ActDuplicar = nullptr;
    QAction* ActEditar = nullptr;
    QAction* ActExcluir = nullptr;
    QAction* ActFiltrar = nullptr;
    QAction* ActLangPT = nullptr;
    QAction* ActLangEN = nullptr;
    QAction* ActSobre = nullptr;
    QAction* ActAtalhos = nullptr;  // Help › Keyboard Shortcuts
    QAction* ActManual = nullptr;   // Help › Manual
    spoolmar::RecentFiles* recentFiles = nullptr;  // File › Open Recent

    // The editing commands, callable without their menus.
    void incluir();
    void duplicar();
    void editar();
    void excluir();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createCentral();
    void updateCommands();
    void updateCaption();
    void updateStatus();

    StructureDocument* doc_ = nullptr;
    spoolmar::LanguageActions* languages_ = nullptr;
    spoolmar::UndoMenuActions* undoMenu_ = nullptr;
    TfrmSobre* frmSobre_ = nullptr;
    spoolmar::ShortcutsDialog* shortcuts_ = nullptr;
    QLabel* lblContagem_ = nullptr;
    QLabel* lblUsuario_ = nullptr;
    QLabel* lblFiltro_ = nullptr;
    QString userName_;
};

}  // namespace spoolmar::pipebook
