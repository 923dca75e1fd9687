/*
 * The main window of the structures editor: one StructureDocument shown in a filtered table, with
 * menus, toolbar, a read-only banner and a status bar. File commands go to DatabaseFiles, and add,
 * duplicate, edit and remove go through the TfrmEstrutura form into the document's change methods.
 * Document signals, undo stack steps, the filter and the table selection drive updateCommands,
 * updateCaption and updateStatus, which derive enabled states and texts from the document.
 * retranslate sets all visible texts and runs again on every change of language. Closing asks
 * about unsaved changes, then replaces the document with a new one so its lock goes.
 */
#include "pipebook/mainwindow/TfrmEstruturas.h"

#include <algorithm>

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolBar>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

#include "core/support/Reporter.h"
#include "core/support/Text.h"
#include "core/support/Translation.h"
#include "desktop/ActionHint.h"
#include "desktop/LanguageActions.h"
#include "desktop/Manual.h"
#include "desktop/TfrmSobre.h"
#include "desktop/ToolbarIcons.h"
#include "desktop/RecentFiles.h"
#include "desktop/ShortcutsDialog.h"
#include "desktop/StandardKeys.h"
#include "desktop/UndoMenuActions.h"
#include "pipebook/app/PipebookInfo.h"
#include "pipebook/document/StructureCommands.h"
#include "pipebook/document/StructureDocument.h"
#include "pipebook/forms/TfrmEstrutura.h"
#include "pipebook/mainwindow/DatabaseFiles.h"
#include "pipebook/mainwindow/ReadOnlyBanner.h"
#include "pipebook/views/StructureTableModel.h"
#include "pipebook/views/StructureTableView.h"
#include "qtadapter/QtTranslation.h"
#include "qtadapter/ReportText.h"

namespace spoolmar::pipebook {

namespace {

// A free code for a copy: the original's with "-2", "-3", ... appended.
std::string copyCode(const std::string& cod, const std::vector<Estrutura>& list)
{
    // Counts up from 2 until no structure has the code under sameText. For example, P10 with P10-2
    // already present gives P10-3. The list is finite, so the loop always ends.
    for (int n = 2;; ++n) {
        const std::string candidate = cod + "-" + std::to_string(n);
        if (std::none_of(list.begin(), list.end(), [&](const Estrutura& e) { return sameText(e.cod, candidate); }))
            return candidate;
    }
}

}  // namespace

TfrmEstruturas::TfrmEstruturas(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmEstruturas"));
    setWindowIcon(ToolbarIcons::editorEstruturas());

    // The document and file handler exist before createActions, whose actions and undo menu use
    // them.
    doc_ = new StructureDocument(this);
    files = new DatabaseFiles(*doc_, this);
    frmEstrutura = new TfrmEstrutura(this);
    frmSobre_ = new TfrmSobre(N_("Keeps the structures database: the flexible pipes of which sections are made, "
                                 "with their diameters, bend radius and weights."),
                              this);

    createActions();
    createMenus();
    createCentral();

    // Any change of the document's state refreshes the banner, the command states and the caption
    // together.
    connect(doc_, &StructureDocument::stateChanged, this, [this] {
        pnlSomenteLeitura->refresh();
        updateCommands();
        updateCaption();
    });
    connect(doc_, &StructureDocument::modifiedChanged, this, [this] { updateCaption(); });
    // Each undo or redo step changes what can be undone and may change the row count.
    connect(doc_->undoStack(), &QUndoStack::indexChanged, this, [this] {
        updateCommands();
        updateStatus();
    });
    connect(doc_, &StructureDocument::wasReset, this, &TfrmEstruturas::updateStatus);
    // A database opened or saved under a name is one to come back to.
    for (auto signal : {&StructureDocument::wasReset, &StructureDocument::stateChanged})
        connect(doc_, signal, this, [this] {
            // An untitled database never enters the recent list.
            if (!doc_->fileName().isEmpty())
                recentFiles->add(doc_->fileName());
        });
    // Duplicate, Edit and Remove depend on how many rows are selected.
    connect(grdEstruturas->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TfrmEstruturas::updateCommands);
    // Rows entering or leaving through the filter change the count in the status bar.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(grdEstruturas->filterModel(), signal, this, &TfrmEstruturas::updateStatus);
    // When the view drops its filter, the filter box is emptied to match.
    connect(grdEstruturas, &StructureTableView::filterDropped, txtFiltro, &QLineEdit::clear);
    connect(pnlSomenteLeitura, &ReadOnlyBanner::retryRequested, files, &DatabaseFiles::retryEditing);
    connect(pnlSomenteLeitura, &ReadOnlyBanner::takeOverRequested, files, &DatabaseFiles::takeOver);

    // Starts as an unnamed local user who may edit, with English checked, until setUser says
    // otherwise.
    setLocalUser(QString(), true);
    ActLangEN->setChecked(true);
    retranslate();
    updateCommands();
    resize(1480, 820);
    grdEstruturas->setFocus();
}

TfrmEstruturas::~TfrmEstruturas() = default;

void TfrmEstruturas::createActions()
{
    // Gives an action its object name, shortcut and slot; the slot may be a member function or a
    // lambda.
    auto make = [this](QAction*& a, const char* name, QKeySequence key, auto slot) {
        a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
    };
    // The standard commands take the platform's keys, the same in the three programs.
    auto standard = [&make](QAction*& a, const char* name, QKeySequence::StandardKey key, auto slot) {
        // make gets no key; setStandardKeys then sets the platform's keys for the given
        // StandardKey.
        make(a, name, QKeySequence(), slot);
        spoolmar::setStandardKeys(a, key);
    };
    standard(ActNovo, "ActNovo", QKeySequence::New, [this] { files->newDatabase(); });
    standard(ActAbrir, "ActAbrir", QKeySequence::Open, [this] { files->open(); });
    standard(ActSalvar, "ActSalvar", QKeySequence::Save, [this] { files->save(); });
    standard(ActSalvarComo, "ActSalvarComo", QKeySequence::SaveAs, [this] { files->saveAs(); });
    standard(ActSair, "ActSair", QKeySequence::Quit, &TfrmEstruturas::close);
    ActSair->setMenuRole(QAction::QuitRole);
    // Undo and Redo name their step in the language of the moment; nothing is undone
    // on a database opened read-only.
    undoMenu_ = new spoolmar::UndoMenuActions(this);
    undoMenu_->setStack(doc_->undoStack());
    undoMenu_->setAllowed([this] { return !doc_->isReadOnly(); });
    ActDesfazer = undoMenu_->undo();
    ActRefazer = undoMenu_->redo();
    // Step names change with each undo or redo, so the hints are set again from the new texts.
    connect(undoMenu_, &spoolmar::UndoMenuActions::textsChanged, this, [this] {
        setHintFromText(ActDesfazer);
        setHintFromText(ActRefazer);
    });
    make(ActIncluir, "ActIncluir", QKeySequence(Qt::Key_Insert), &TfrmEstruturas::incluir);
    make(ActDuplicar, "ActDuplicar", QKeySequence(Qt::CTRL | Qt::Key_D), &TfrmEstruturas::duplicar);
    make(ActEditar, "ActEditar", QKeySequence(Qt::Key_F2), &TfrmEstruturas::editar);
    standard(ActExcluir, "ActExcluir", QKeySequence::Delete, &TfrmEstruturas::excluir);
    standard(ActFiltrar, "ActFiltrar", QKeySequence::Find, [this] {
        txtFiltro->setFocus();
        txtFiltro->selectAll();
    });
    recentFiles = new spoolmar::RecentFiles(QStringLiteral("recent/databases"), this);
    connect(recentFiles, &spoolmar::RecentFiles::openRequested, this, [this](const QString& path) {
        // A recent entry is dropped only when the open failed and the file no longer exists. A
        // cancelled question, or a file that exists but failed to open, stays listed.
        if (!files->openFile(path) && !QFileInfo::exists(path))
            recentFiles->remove(path);
    });
    make(ActAtalhos, "ActAtalhos", QKeySequence(), [this] {
        // The shortcuts dialog is built on first use, from the menu bar as it is then.
        if (!shortcuts_)
            shortcuts_ = new spoolmar::ShortcutsDialog(menuBar(), this);
        shortcuts_->showShortcuts();
    });
    ActManual = spoolmar::manual::makeAction(this, QStringLiteral("Pipebook"));
    make(ActSobre, "ActSobre", QKeySequence(), [this] {
        // Retranslated before each showing, so the About box follows the current language.
        frmSobre_->retranslate();
        frmSobre_->exec();
    });

    languages_ = new spoolmar::LanguageActions(this);
    ActLangPT = languages_->ActLangPT;
    ActLangEN = languages_->ActLangEN;
    connect(languages_, &spoolmar::LanguageActions::languageChosen, this,
            [this](const std::string& code) { setLanguage(code); });

    ActNovo->setIcon(ToolbarIcons::novo());
    ActAbrir->setIcon(ToolbarIcons::abrir());
    ActSalvar->setIcon(ToolbarIcons::salvar());
    ActDesfazer->setIcon(ToolbarIcons::undo());
    ActRefazer->setIcon(ToolbarIcons::redo());
    ActIncluir->setIcon(ToolbarIcons::addRow());
    ActDuplicar->setIcon(ToolbarIcons::duplicateRow());
    ActEditar->setIcon(ToolbarIcons::editRow());
    ActExcluir->setIcon(ToolbarIcons::removeRow());
}

void TfrmEstruturas::createMenus()
{
    // Menu titles start empty; retranslate fills them in the constructor and on every change of
    // language.
    mnuArquivo = menuBar()->addMenu(QString());
    mnuArquivo->addActions({ActNovo, ActAbrir});
    mnuArquivo->addMenu(recentFiles->menu());
    mnuArquivo->addActions({ActSalvar, ActSalvarComo});
    mnuArquivo->addSeparator();
    mnuArquivo->addAction(ActSair);

    mnuEditar = menuBar()->addMenu(QString());
    mnuEditar->addActions({ActDesfazer, ActRefazer});
    mnuEditar->addSeparator();
    mnuEditar->addActions({ActIncluir, ActDuplicar, ActEditar, ActExcluir});
    mnuEditar->addSeparator();
    mnuEditar->addAction(ActFiltrar);

    mnuConfig = menuBar()->addMenu(QString());
    mnuIdioma = mnuConfig->addMenu(QString());
    languages_->addTo(mnuIdioma);

    mnuAjuda = menuBar()->addMenu(QString());
    mnuAjuda->addAction(ActManual);
    mnuAjuda->addAction(ActAtalhos);
    mnuAjuda->addSeparator();
    mnuAjuda->addAction(ActSobre);

    toolBar = addToolBar(QString());
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setMovable(false);
    toolBar->setIconSize(QSize(24, 24));
    toolBar->addActions({ActNovo, ActAbrir, ActSalvar});
    toolBar->addSeparator();
    toolBar->addActions({ActDesfazer, ActRefazer});
    toolBar->addSeparator();
    toolBar->addActions({ActIncluir, ActDuplicar, ActEditar, ActExcluir});
    toolBar->addSeparator();
    lblFiltro_ = new QLabel(toolBar);
    lblFiltro_->setContentsMargins(6, 0, 6, 0);
    toolBar->addWidget(lblFiltro_);
    txtFiltro = new QLineEdit(toolBar);
    txtFiltro->setObjectName(QStringLiteral("txtFiltro"));
    txtFiltro->setClearButtonEnabled(true);
    txtFiltro->setFixedWidth(260);
    toolBar->addWidget(txtFiltro);
    // Escape in the filter shows every structure again; a second Escape (the filter
    // empty) goes back to the table.
    auto* clearFilter = new QAction(txtFiltro);
    clearFilter->setShortcut(QKeySequence(Qt::Key_Escape));
    // WidgetShortcut limits this Escape to the filter box while it has focus.
    clearFilter->setShortcutContext(Qt::WidgetShortcut);
    txtFiltro->addAction(clearFilter);
    connect(clearFilter, &QAction::triggered, this, [this] {
        if (txtFiltro->text().isEmpty())
            grdEstruturas->setFocus(Qt::ShortcutFocusReason);
        else
            txtFiltro->clear();
    });
    // The filter changes the shown count, so the status and the command states are recomputed.
    connect(txtFiltro, &QLineEdit::textChanged, this, [this](const QString& t) {
        grdEstruturas->setFilterText(t);
        updateStatus();
        updateCommands();
    });
}

void TfrmEstruturas::createCentral()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pnlSomenteLeitura = new ReadOnlyBanner(*doc_, central);
    layout->addWidget(pnlSomenteLeitura);

    grdEstruturas = new StructureTableView(*doc_, central);
    // Enter and a double click open the structure.
    connect(grdEstruturas, &QAbstractItemView::activated, this, &TfrmEstruturas::editar);
    layout->addWidget(grdEstruturas, 1);
    setCentralWidget(central);

    lblContagem_ = new QLabel(this);
    lblUsuario_ = new QLabel(this);
    // The count stretches on the left; the user name stays at the right.
    statusBar()->addWidget(lblContagem_, 1);
    statusBar()->addPermanentWidget(lblUsuario_);
}

void TfrmEstruturas::retranslate()
{
    mnuArquivo->setTitle(qtr("&File"));
    mnuEditar->setTitle(qtr("&Edit"));
    mnuConfig->setTitle(qtr("&Settings"));
    mnuIdioma->setTitle(qtr("&Language"));
    mnuAjuda->setTitle(qtr("&Help"));
    toolBar->setWindowTitle(qtr("Toolbar"));

    ActNovo->setText(qtr("&New"));
    ActAbrir->setText(qtr("&Open..."));
    ActSalvar->setText(qtr("&Save"));
    ActSalvarComo->setText(qtr("Save &As..."));
    ActSair->setText(qtr("E&xit"));
    ActIncluir->setText(qtr("&Add Structure..."));
    ActDuplicar->setText(qtr("&Duplicate Structure..."));
    ActExcluir->setText(qtr("Re&move Structures"));
    // Edit's text depends on the read-only state, so updateCommands sets it instead of this
    // method.
    updateCommands();
    ActFiltrar->setText(qtr("&Filter"));
    ActSobre->setText(qtr("&About..."));
    ActAtalhos->setText(qtr("&Keyboard Shortcuts"));
    spoolmar::manual::retranslate(ActManual);
    recentFiles->retranslate();
    languages_->retranslate();
    undoMenu_->update();

    // ActEditar is left out because updateCommands has already set its text and hint.
    for (QAction* a : {ActNovo, ActAbrir, ActSalvar, ActSalvarComo, ActSair, ActIncluir, ActDuplicar, ActExcluir,
                       ActFiltrar})
        setHintFromText(a);
    lblFiltro_->setText(qtr("Filter:"));
    txtFiltro->setPlaceholderText(qtr("code or maker"));
    txtFiltro->setToolTip(qtr("Shows only the structures whose code or maker contains this text."));

    grdEstruturas->tableModel()->retranslate();
    frmEstrutura->retranslate();
    frmSobre_->retranslate();
    // refresh also sets the banner's texts in the new language.
    pnlSomenteLeitura->refresh();
    updateCaption();
    updateStatus();
}

void TfrmEstruturas::setLanguage(const std::string& code)
{
    // The code is normalized first, so applyLanguage and the checked menu entry use the same code.
    const std::string lang = spoolmar::LanguageActions::normalized(code);
    applyLanguage(lang);
    setAppTitle(title());
    retranslate();
    languages_->setChecked(lang);
}

void TfrmEstruturas::setUser(const Usuario& user)
{
    const QString login = QString::fromStdString(user.getLogin());
    const QString name = QString::fromStdString(user.getNomeCompleto());
    // The login alone when the full name is empty or equal to it; otherwise full name N and login
    // L give "N (L)".
    userName_ = name.isEmpty() || name == login ? login : QStringLiteral("%1 (%2)").arg(name, login);
    // The same text becomes the document's holder name, which offerRecovery also hands to the
    // recovery store.
    doc_->setHolderName(userName_);
    // The right to edit comes from the first permission entry: nonzero allows editing.
    doc_->setEditingAllowed(user.permissoes[0] != 0);
    setLanguage(user.getIdioma());
    updateStatus();
    // A user without the right sees it on the banner over the table (and in the title),
    // not in a box to click away first.
}

void TfrmEstruturas::setLocalUser(const QString& name, bool mayEdit)
{
    userName_ = name;
    doc_->setHolderName(name);
    doc_->setEditingAllowed(mayEdit);
    updateStatus();
}

void TfrmEstruturas::updateCommands()
{
    // editable means not read-only for any reason, while editingAllowed is only the user's right.
    // New and Save As follow the right; the other commands follow editable.
    const bool editable = !doc_->isReadOnly();
    const int selected = static_cast<int>(grdEstruturas->selectedRows().size());
    ActNovo->setEnabled(doc_->editingAllowed());
    ActSalvar->setEnabled(editable);
    ActSalvarComo->setEnabled(doc_->editingAllowed());
    undoMenu_->update();
    ActIncluir->setEnabled(editable);
    // Duplicate needs exactly one selected row. Edit needs at least one and stays on for read-only
    // databases, where the form only shows the structure.
    ActDuplicar->setEnabled(editable && selected == 1);
    ActEditar->setEnabled(selected >= 1);
    // On a read-only database the form only shows the structure.
    ActEditar->setText(editable ? qtr("&Edit Structure...") : qtr("&Show Structure..."));
    setHintFromText(ActEditar);
    ActExcluir->setEnabled(editable && selected >= 1);
}

void TfrmEstruturas::updateCaption()
{
    QString name = doc_->displayName(qtr("Untitled"));
    if (doc_->isReadOnly())
        name += QLatin1Char(' ') + qtr("(read-only)");
    // "[*]" is where Qt shows the modified mark set by setWindowModified.
    setWindowTitle(name + QStringLiteral("[*] - ") + QString::fromStdString(title()));
    setWindowModified(doc_->isModified());
    setWindowFilePath(doc_->fileName());
}

void TfrmEstruturas::updateStatus()
{
    const int all = doc_->count();
    const int shown = grdEstruturas->shownCount();
    // For example, a filter showing 12 of 40 gives "12 of 40 structures shown"; with no filter it
    // gives "40 structures".
    lblContagem_->setText(shown == all ? qtr("%1 structures").arg(all)
                                       : qtr("%1 of %2 structures shown").arg(shown).arg(all));
    lblUsuario_->setText(userName_.isEmpty() ? QString() : qtr("User: %1").arg(userName_));
}

void TfrmEstruturas::incluir()
{
    if (doc_->isReadOnly())
        return;
    // -1 gives the new structure no place of its own, so its code is checked against every
    // existing one.
    frmEstrutura->setEstrutura(Estrutura{}, TfrmEstrutura::Mode::Add, doc_->structures(), -1);
    if (frmEstrutura->exec() == QDialog::Accepted)
        doc_->addStructure(frmEstrutura->estrutura());
}

void TfrmEstruturas::duplicar()
{
    // The current row is copied, not the whole selection; with no current row (-1) nothing
    // happens.
    const int row = grdEstruturas->currentRow();
    if (doc_->isReadOnly() || row < 0)
        return;
    Estrutura copy = doc_->at(row);
    // The copy gets a free code before the form opens, so OK on an unchanged form never repeats a
    // code.
    copy.cod = copyCode(copy.cod, doc_->structures());
    frmEstrutura->setEstrutura(copy, TfrmEstrutura::Mode::Duplicate, doc_->structures(), -1);
    // duplicateStructure gets the source row together with the accepted values.
    if (frmEstrutura->exec() == QDialog::Accepted)
        doc_->duplicateStructure(row, frmEstrutura->estrutura());
}

void TfrmEstruturas::editar()
{
    const int row = grdEstruturas->currentRow();
    if (row < 0)
        return;
    // A read-only database opens the form in View mode, and even OK applies nothing then.
    const bool view = doc_->isReadOnly();
    frmEstrutura->setEstrutura(doc_->at(row), view ? TfrmEstrutura::Mode::View : TfrmEstrutura::Mode::Edit,
                               doc_->structures(), row);
    if (frmEstrutura->exec() == QDialog::Accepted && !view)
        doc_->editStructure(row, frmEstrutura->estrutura());
}

void TfrmEstruturas::excluir()
{
    const QList<int> rows = grdEstruturas->selectedRows();
    if (rows.isEmpty() || doc_->isReadOnly())
        return;
    // A slip of the Delete key on a selection of thousands should not pass unseen.
    const QString question =
        rows.size() == 1 ? qtr("Remove the structure %1?").arg(QString::fromStdString(doc_->at(rows.first()).cod))
                         : qtr("Remove %1 structures?").arg(rows.size());
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(appTitle()), question,
                    QMessageBox::Yes | QMessageBox::No, this);
    // Yes is the default button, so Enter confirms the removal.
    box.setDefaultButton(QMessageBox::Yes);
    if (box.exec() != QMessageBox::Yes)
        return;
    // All selected rows are removed in one call to the document.
    doc_->removeStructures(rows);
}

void TfrmEstruturas::openAtStart(const QString& path) { files->openAtStart(path); }

bool TfrmEstruturas::openFile(const QString& path) { return files->openFile(path); }

void TfrmEstruturas::closeEvent(QCloseEvent* event)
{
    // Cancel, or a save that failed, keeps the window open with its changes.
    if (!files->maySave()) {
        event->ignore();
        return;
    }
    // The lock goes with the window, so another editor may take the database at once.
    doc_->newDatabase();
    event->accept();
}

}  // namespace spoolmar::pipebook
