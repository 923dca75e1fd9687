/*
 * Builds the ship editor's main window and keeps it in step with its ShipDocument. The constructor
 * creates the document, the user-data client and the file choosers, then the actions, the central
 * pages and the menus in that order. Document signals for ship, state and modified changes drive
 * shipChanged, updateCommands and UpdateCaption, which read the document rather than keeping their
 * own copy. Tab changes pass through a guard that settles a page's pending form before leaving it,
 * with shownPage_ and turningBack_ telling the window's own index changes from the user's.
 * retranslate sets every visible text and then gives the pages' fields keys the menu bar does not
 * use.
 */
#include "ship_editor/mainwindow/TfrmMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

#include "core/support/Reporter.h"
#include "core/support/Translation.h"
#include "desktop/UndoMenuActions.h"
#include "desktop/ActionHint.h"
#include "desktop/DialogMnemonics.h"
#include "desktop/Icons.h"
#include "desktop/LanguageActions.h"
#include "desktop/Manual.h"
#include "desktop/ZoomActions.h"
#include "desktop/ZoomArea.h"
#include "desktop/RecentFiles.h"
#include "desktop/ShortcutsDialog.h"
#include "desktop/StandardKeys.h"
#include "desktop/TfrmSobre.h"
#include "desktop/ToolbarIcons.h"
#include "desktop/UserDataClient.h"
#include "qtadapter/QtTranslation.h"
#include "ship_editor/app/HullformInfo.h"
#include "ship_editor/document/ShipDocument.h"
#include "ship_editor/forms/TfrmCarrTipo.h"
#include "ship_editor/views/ContainersPage.h"
#include "ship_editor/views/GroupsPage.h"
#include "ship_editor/views/PendingForm.h"
#include "ship_editor/views/RulesPage.h"
#include "ship_editor/views/ShipView.h"

namespace spoolmar::hullform {

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(ToolbarIcons::editorNavios());
    // Created before createActions, whose undo menu takes this document's undo stack.
    doc_ = new ShipDocument(this);
    // The document's question when its file changed on disk since it was opened here: true only
    // for Yes, and No is the default button, so Enter keeps the copy on disk.
    doc_->askOverwriteChanged = [this](const QString& path) {
        QMessageBox box(QMessageBox::Warning, QString::fromStdString(appTitle()),
                        qtr("%1 was changed on disk since it was opened here.\nDo you want to overwrite it with this "
                            "copy?")
                            .arg(path),
                        QMessageBox::Yes | QMessageBox::No, this);
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    };
    client_ = new UserDataClient(this);
    frmCarrTipo = new TfrmCarrTipo(this);
    frmSobre_ = new TfrmSobre(N_("Defines the ships: their reels, baskets and carousels, the reel types, the groups, "
                                 "the rules and the outline."),
                              this);
    // createActions comes first because both the pages' tab handler and the menus use its actions;
    // createCentral comes before createMenus because the Edit menu takes the pages' actions;
    // passUndoFrom needs the central widget that createCentral sets.
    createActions();
    createCentral();
    createMenus();
    undoMenu_->passUndoFrom(centralWidget());
    statusBar();  // the commands' hints show there

    // value(0) gives an empty string when nothing is selected, so callers only test isEmpty.
    chooseOpenFile = [this](const QString& folder) {
        QFileDialog dlg(this, qtr("Open"), folder, qtr("Spoolmar Ship File (*.vdn)"));
        dlg.setFileMode(QFileDialog::ExistingFile);
        dlg.setDefaultSuffix(QStringLiteral("vdn"));
        return dlg.exec() == QDialog::Accepted ? dlg.selectedFiles().value(0) : QString();
    };
    chooseSaveFile = [this](const QString& preset) {
        QFileDialog dlg(this, qtr("Save as"), preset, qtr("Spoolmar Ship File (*.vdn)"));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(QStringLiteral("vdn"));
        return dlg.exec() == QDialog::Accepted ? dlg.selectedFiles().value(0) : QString();
    };
    chooseFolder = [this](const QString& folder) {
        return QFileDialog::getExistingDirectory(this, qtr("Select a default Ship Directory"), folder);
    };
    chooseShapeFile = [this](const QString& startFolder) {
        // Outlines come as .shape files (the demo's) or under the older .ship name.
        QFileDialog dlg(this, qtr("Open"), startFolder,
                        qtr("Ship Shape File (*.shape *.ship)") + QStringLiteral(";;") + qtr("All Files (*)"));
        dlg.setFileMode(QFileDialog::ExistingFile);
        return dlg.exec() == QDialog::Accepted ? dlg.selectedFiles().value(0) : QString();
    };

    connect(doc_, &ShipDocument::shipChanged, this, &TfrmMain::shipChanged);
    connect(doc_, &ShipDocument::changedOnDisk, this, &TfrmMain::fileChangedOnDisk);
    connect(doc_, &ShipDocument::stateChanged, this, [this] {
        updateCommands();
        UpdateCaption();
        // A file opened or saved under a name is one to come back to.
        if (doc_->state() == ShipDocument::State::File)
            recentFiles->add(doc_->fileName());
    });
    connect(doc_, &ShipDocument::modifiedChanged, this, [this] {
        updateCommands();
        UpdateCaption();
    });
    // userReceived may come more than once: userArrived_ lets only the first one with a user
    // through, and the user is copied out before the client disconnects.
    connect(client_, &UserDataClient::userReceived, this, [this] {
        if (userArrived_ || !client_->user())
            return;
        // Taken once (unreadable rights were reported by the reader; the user then has none).
        userArrived_ = true;
        const Usuario user = *client_->user();
        client_->disconnectFromServer();
        setUser(user);
    });

    // The reason is shown only while no user has arrived; once one has, updateReadOnlyNote no
    // longer looks at it.
    connect(client_, &UserDataClient::connectionFailed, this, [this](const QString& reason) {
        // Without the user nothing can be edited; say why instead of waiting on.
        noUserReason_ = reason;
        updateReadOnlyNote();
    });

    // Until a user arrives, userArrived_ is false, so updateCommands leaves New and Set Ships
    // Folder disabled.
    retranslate();
    ResetEditor();
    updateCommands();
    resize(1020, 700);
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::createActions()
{
    // Each action starts with an empty text that retranslate fills; the object name lets it be
    // found by name.
    auto make = [this](QAction*& a, const char* name, const QIcon& icon, auto slot) {
        a = new QAction(icon, QString(), this);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
    };
    make(ActNovo, "ActNovo", ToolbarIcons::novo(), [this] { ActNovoExecute(); });
    make(ActAbrir, "ActAbrir", ToolbarIcons::abrir(), [this] { ActAbrirExecute(); });
    make(ActSalvar, "ActSalvar", ToolbarIcons::salvar(), [this] { ActSalvarExecute(); });
    make(ActSalvarComo, "ActSalvarComo", QIcon(), [this] { ActSalvarComoExecute(); });
    make(ActFechar, "ActFechar", QIcon(), [this] { close(); });
    make(ActPastaNavios, "ActPastaNavios", QIcon(), [this] { ActPastaNaviosExecute(); });
    make(ActSobre, "ActSobre", QIcon(), [this] { frmSobre_->exec(); });
    // Created here so that createMenus can add its submenu to File.
    recentFiles = new RecentFiles(QStringLiteral("recent/ships"), this);
    // A recent entry is dropped only when the file is gone; one that exists but fails to read, or
    // whose open was cancelled at the save question, stays listed.
    connect(recentFiles, &RecentFiles::openRequested, this, [this](const QString& path) {
        if (!openFile(path) && !QFileInfo::exists(path))
            recentFiles->remove(path);
    });
    // The shortcuts dialog is built on first use, over the menu bar.
    make(ActAtalhos, "ActAtalhos", QIcon(), [this] {
        if (!shortcuts_)
            shortcuts_ = new ShortcutsDialog(menuBar(), this);
        shortcuts_->showShortcuts();
    });
    // The platform's own keys for the standard commands, as in the other two programs.
    setStandardKeys(ActNovo, QKeySequence::New);
    setStandardKeys(ActAbrir, QKeySequence::Open);
    setStandardKeys(ActSalvar, QKeySequence::Save);
    setStandardKeys(ActSalvarComo, QKeySequence::SaveAs);
    setStandardKeys(ActFechar, QKeySequence::Quit);
    // These roles let platforms that move Quit and About into an application menu find them.
    ActFechar->setMenuRole(QAction::QuitRole);
    ActSobre->setMenuRole(QAction::AboutRole);
    // Undo and Redo name their step in the language of the moment.
    undoMenu_ = new UndoMenuActions(this);
    // The undo and redo actions belong to the undo menu rather than to make, so their icons are
    // set here and their texts follow the stack's next step.
    undoMenu_->setStack(doc_->undoStack());
    ActDesfazer = undoMenu_->undo();
    ActRefazer = undoMenu_->redo();
    ActDesfazer->setIcon(ToolbarIcons::undo());
    ActRefazer->setIcon(ToolbarIcons::redo());
    // Each time the undo texts change, the hints are rebuilt from the new texts.
    connect(undoMenu_, &UndoMenuActions::textsChanged, this, [this] {
        setHintFromText(ActDesfazer);
        setHintFromText(ActRefazer);
    });
    ActManual = manual::makeAction(this, QStringLiteral("Hullform"));
    // Zoom acts only while the View page is in front and gets nullptr elsewhere; pages is still
    // null at this point because createCentral runs later, hence the null test.
    zoom = new ZoomActions(this, [this]() -> ZoomArea* {
        return pages && pages->currentWidget() == viewArea ? viewArea : nullptr;
    });
    languages_ = new LanguageActions(this);
    ActLangPT = languages_->ActLangPT;
    ActLangEN = languages_->ActLangEN;
    // Choosing a language goes through setLanguage, which retranslates the whole window.
    connect(languages_, &LanguageActions::languageChosen, this, &TfrmMain::setLanguage);
}

void TfrmMain::createMenus()
{
    // Menus get empty titles here; retranslate names them.
    mnuFile_ = menuBar()->addMenu(QString());
    mnuFile_->addActions({ActNovo, ActAbrir});
    mnuFile_->addMenu(recentFiles->menu());
    mnuFile_->addActions({ActSalvar, ActSalvarComo});
    mnuFile_->addSeparator();
    mnuFile_->addAction(ActFechar);
    mnuEdit_ = menuBar()->addMenu(QString());
    mnuEdit_->addActions({ActDesfazer, ActRefazer});
    // The pages' commands, which otherwise only their tool buttons offer: a keyboard
    // reaches them here. Each acts while its page is in front.
    mnuEdit_->addSeparator();
    mnuEdit_->addActions({tabContainers->ActContAddCarr, tabContainers->ActContAddCesto,
                          tabContainers->ActContAddCarrossel, tabContainers->ActContRemove});
    mnuEdit_->addSeparator();
    mnuEdit_->addActions({tabContainers->ActCarrAdd, tabContainers->ActCarrEditar, tabContainers->ActCarrRemove});
    mnuEdit_->addSeparator();
    mnuEdit_->addActions({tabGroups->ActGrupoAdd, tabGroups->ActGrupoRemove});
    mnuView_ = menuBar()->addMenu(QString());
    zoom->addTo(mnuView_);
    // Zoom commands are refreshed each time the View menu opens, since the page in front may have
    // changed.
    connect(mnuView_, &QMenu::aboutToShow, zoom, &ZoomActions::update);
    mnuSettings_ = menuBar()->addMenu(QString());
    mnuLanguage_ = mnuSettings_->addMenu(QString());
    languages_->addTo(mnuLanguage_);
    mnuSettings_->addAction(ActPastaNavios);
    mnuHelp_ = menuBar()->addMenu(QString());
    mnuHelp_->addAction(ActManual);
    mnuHelp_->addAction(ActAtalhos);
    mnuHelp_->addSeparator();
    mnuHelp_->addAction(ActSobre);

    // The toolbar holds the same action objects as the menus, so enabling or disabling one changes
    // both.
    QToolBar* tools = addToolBar(QStringLiteral("main"));
    tools->setObjectName(QStringLiteral("toolBar"));
    tools->setMovable(false);
    tools->addActions({ActNovo, ActAbrir, ActSalvar});
    tools->addSeparator();
    tools->addActions({ActDesfazer, ActRefazer});
}

void TfrmMain::createCentral()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    grpGeneral_ = new QGroupBox(central);
    auto* general = new QHBoxLayout(grpGeneral_);
    lblNome_ = new QLabel(grpGeneral_);
    txtNome = new QLineEdit(grpGeneral_);
    txtNome->setObjectName(QStringLiteral("txtNome"));
    txtNome->setMinimumWidth(260);
    lblNome_->setBuddy(txtNome);
    // editingFinished, from Enter or the focus leaving, turns the typed name into one undoable
    // rename; commitPendingName skips a name that did not change.
    connect(txtNome, &QLineEdit::editingFinished, this, [this] { commitPendingName(); });
    // A name typed and not yet confirmed is an edit to save: Save is offered at once.
    connect(txtNome, &QLineEdit::textEdited, this, [this] { updateCommands(); });
    btShapeFile = new QPushButton(grpGeneral_);
    btShapeFile->setObjectName(QStringLiteral("btShapeFile"));
    btShapeFile->setIcon(QIcon(spoolmar::icons::tabIcon(spoolmar::icons::TabShip)));
    connect(btShapeFile, &QPushButton::clicked, this, &TfrmMain::btShapeFileClick);
    general->addWidget(lblNome_);
    general->addWidget(txtNome);
    general->addSpacing(16);
    general->addWidget(btShapeFile);
    general->addStretch();
    layout->addWidget(grpGeneral_);

    lblReadOnly = new QLabel(central);
    lblReadOnly->setObjectName(QStringLiteral("lblReadOnly"));
    lblReadOnly->setWordWrap(true);
    lblReadOnly->setStyleSheet(QStringLiteral("QLabel { background: #fff4c2; color: #5a4300; border: 1px solid #e0c060;"
                                              " padding: 4px; }"));
    // Hidden unless updateReadOnlyNote gives it a text.
    layout->addWidget(lblReadOnly);

    pages = new QTabWidget(central);
    pages->setObjectName(QStringLiteral("pages"));
    // The pages keep references to the document and the reel-type form, both created in the
    // constructor before this and owned by the window.
    tabContainers = new ContainersPage(*doc_, *frmCarrTipo, pages);
    connect(tabContainers, &ContainersPage::formChanged, this, [this] { updateCommands(); });
    // A reel's form and a basket's show other fields: their keys are given again.
    connect(tabContainers, &ContainersPage::fieldsShownChanged, this,
            [this] { DialogMnemonics::assignPage(tabContainers, pageLetters_); });
    tabGroups = new GroupsPage(*doc_, pages);
    // The ship view fits the page, or is zoomed and scrolled over.
    viewArea = new ZoomArea(pages);
    viewArea->setObjectName(QStringLiteral("viewArea"));
    // The ship view is the zoom area's widget and the zoom area is the page, so when View is in
    // front, currentWidget() is viewArea, not tabView.
    tabView = new ShipView(*doc_, viewArea);
    viewArea->setWidget(tabView);
    // Each notice stays in the status bar for 8000 ms.
    connect(tabView, &ShipView::notice, this, [this](const QString& text) { statusBar()->showMessage(text, 8000); });
    rules = new RulesPage(*doc_, pages);
    // The order of addTab fixes the indices that retranslate names: 0 Containers, 1 Groups, 2
    // View, 3 Rules.
    pages->addTab(tabContainers, QIcon(spoolmar::icons::tabIcon(spoolmar::icons::TabKindBase)), QString());
    pages->addTab(tabGroups, QString());
    pages->addTab(viewArea, QIcon(spoolmar::icons::tabIcon(spoolmar::icons::TabShip)), QString());
    pages->addTab(rules, QString());
    // currentChanged fires after the tab has already moved; turningBack_ marks the switches this
    // handler makes itself, so they return at once instead of asking again.
    connect(pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (turningBack_)
            return;
        // The page left with edits waiting for Ok: apply, discard, or stay there. The
        // question is asked over that page, and the other one comes after it.
        auto* form = dynamic_cast<PendingForm*>(pages->widget(shownPage_));
        if (form && index != shownPage_ && form->hasPendingChanges()) {
            turningBack_ = true;
            pages->setCurrentIndex(shownPage_);
            turningBack_ = false;
            // If the user cancels or a value is refused, the old page stays in front and
            // shownPage_ keeps its index.
            if (!settlePendingForm(this, *form))
                return;
            turningBack_ = true;
            // Example: with shownPage_ at 0 and unconfirmed container edits, a click on tab 3
            // brings tab 0 back, asks, and only once it is settled shows tab 3 and sets shownPage_
            // to 3.
            pages->setCurrentIndex(index);
            turningBack_ = false;
        }
        // Also reached for any switch with nothing pending: the page commands and zoom follow the
        // new page, and Containers and Rules are told they are shown.
        shownPage_ = index;
        showPageCommands();
        zoom->update();
        if (pages->currentWidget() == tabContainers)
            tabContainers->pageShown();
        else if (pages->currentWidget() == rules)
            rules->rulesShow();
    });
    layout->addWidget(pages, 1);
    setCentralWidget(central);
}

void TfrmMain::retranslate()
{
    // The application title is set first, since the message boxes and UpdateCaption at the end
    // read it.
    setAppTitle(title());
    mnuFile_->setTitle(qtr("&File"));
    mnuEdit_->setTitle(qtr("&Edit"));
    mnuView_->setTitle(qtr("&View"));
    zoom->retranslate();
    manual::retranslate(ActManual);
    mnuSettings_->setTitle(qtr("&Settings"));
    mnuLanguage_->setTitle(qtr("&Language"));
    mnuHelp_->setTitle(qtr("&Help"));
    // Actions with a null hint get only their text and the hint that setHintFromText derives from
    // it.
    auto set = [](QAction* a, const char* text, const char* hint) {
        a->setText(qtr(text));
        if (hint)
            a->setStatusTip(qtr(hint));
        setHintFromText(a);
        if (hint)
            a->setToolTip(qtr(hint));
    };
    set(ActNovo, "&New", "Creates a new ship file");
    set(ActAbrir, "&Open...", "Opens a ship file");
    set(ActSalvar, "&Save", "Saves the changes made in the ship file");
    set(ActSalvarComo, "Save &As...", "Save the ship file using another name");
    set(ActFechar, "E&xit", nullptr);
    set(ActPastaNavios, "Set &Ships Folder...", nullptr);
    set(ActSobre, "&About...", nullptr);
    set(ActAtalhos, "&Keyboard Shortcuts", nullptr);
    recentFiles->retranslate();
    undoMenu_->update();
    languages_->retranslate();
    grpGeneral_->setTitle(qtr("  General Ship Data:  "));
    lblNome_->setText(qtr("Name"));
    btShapeFile->setText(qtr("Load Shape"));
    pages->setTabText(0, qtr("Containers"));
    pages->setTabText(1, qtr("Groups"));
    pages->setTabText(2, qtr("View"));
    pages->setTabText(3, qtr("Rules"));
    tabContainers->retranslate();
    tabGroups->retranslate();
    rules->retranslate();
    frmCarrTipo->retranslate();
    frmSobre_->retranslate();
    // These three come last because they read texts set above; assignMnemonics needs the menu
    // titles already translated.
    updateReadOnlyNote();
    UpdateCaption();
    assignMnemonics();
}

void TfrmMain::showPageCommands()
{
    // Only Containers and Groups own Edit-menu actions, and at most one of them is in front.
    tabContainers->setInFront(pages->currentWidget() == tabContainers);
    tabGroups->setInFront(pages->currentWidget() == tabGroups);
}

void TfrmMain::assignMnemonics()
{
    // The pages are no dialogs, so their fields are given keys here, none that the menu
    // bar uses. The ship's name above them goes without one: with the menu bar, a
    // basket's form in Portuguese already needs every letter its captions hold (the
    // name field is the first the Tab key reaches).
    pageLetters_.clear();
    // Collects the letter after & in each menu title, for example F, E, V, S and H from the
    // English titles, so no page field is given one of them; the same set is reused when the
    // containers form changes its fields.
    for (QAction* a : menuBar()->actions())
        if (const QChar m = DialogMnemonics::mnemonicOf(a->text()); !m.isNull())
            pageLetters_.insert(m);
    // The View page gets no keys.
    for (QWidget* page : {static_cast<QWidget*>(tabContainers), static_cast<QWidget*>(tabGroups),
                          static_cast<QWidget*>(rules)})
        DialogMnemonics::assignPage(page, pageLetters_);
}


void TfrmMain::setLanguage(const std::string& code)
{
    // The normalized code is applied before retranslate so that qtr returns the new texts; the
    // checked mark follows the code as given.
    applyLanguage(LanguageActions::normalized(code));
    retranslate();
    doc_->setUserLanguage(LanguageActions::normalized(code));
    languages_->setChecked(code);
}

void TfrmMain::connectToShipmentEditor() { client_->connectToServer(); }

void TfrmMain::startedAgain()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    // The connection is made again only while no user has come; a user once taken is kept.
    if (!userArrived_)
        connectToShipmentEditor();
}

void TfrmMain::setUser(const Usuario& user)
{
    // Set here as well as in the client handler, so that a direct call also stops later user
    // messages from being taken.
    userArrived_ = true;
    doc_->setUser(user);
    // Any language other than "en" falls back to pt_BR.
    setLanguage(user.getIdioma() == "en" ? "en" : "pt_BR");
    if (!user.canEditShips())
        reportMessage("You don't have permission to edit ships, all open files are for read only.", MsgIcon::Warning);
    updateCommands();
    // Recovery is offered only now, since it needs the user's login and permission.
    offerRecovery();
}

void TfrmMain::shipChanged()
{
    const Navio& ship = doc_->ship();
    // The text is set only when it differs, so the field is not rewritten, and its cursor moved,
    // when the change came from the field itself.
    if (txtNome->text().toStdString() != ship.nome)
        txtNome->setText(QString::fromStdString(ship.nome));
    tabContainers->refresh();
    tabGroups->refresh();
    rules->rulesShow();
    tabView->refresh();
    updateCommands();
    UpdateCaption();
}

void TfrmMain::ResetEditor()
{
    // The forms are emptied below: nothing on them is left to ask about.
    turningBack_ = true;
    // shownPage_ is set directly because the tab handler returns early while turningBack_ holds.
    pages->setCurrentIndex(0);
    shownPage_ = 0;
    turningBack_ = false;
    txtNome->clear();
    tabContainers->resetPage();
    tabGroups->resetPage();
    rules->resetPage();
    tabView->resetView();
    showPageCommands();
}

void TfrmMain::UpdateCaption()
{
    // As in the other two programs: the document's name, its modified mark, then the program.
    QString caption = QString::fromStdString(title());
    // [*] is where Qt puts the mark that setWindowModified shows; a display name X gives "X[*] - "
    // followed by the program's title.
    if (doc_->hasShip())
        caption = doc_->displayName(qtr("New File")) + QStringLiteral("[*] - ") + caption;
    setWindowTitle(caption);
    setWindowModified(doc_->hasShip() && doc_->isModified());
    // A new ship has no file yet, so the window gets no file path.
    setWindowFilePath(doc_->hasShip() && doc_->state() != ShipDocument::State::NewShip ? doc_->fileName() : QString());
}

void TfrmMain::updateCommands()
{
    const bool open = doc_->hasShip();
    const bool writable = open && !doc_->isReadOnly();
    // Creating ships and setting the ships folder need both a user and the permission; editing
    // needs an open ship that is not read-only.
    const bool mayCreate = userArrived_ && doc_->mayEditShips();
    ActNovo->setEnabled(mayCreate);
    ActPastaNavios->setEnabled(mayCreate);
    // Save is enabled for a modified ship, for typed but unconfirmed edits, or for a new ship that
    // was never saved, even if it is unmodified.
    ActSalvar->setEnabled(writable && (doc_->isModified() || hasPendingEdits() ||
                                       doc_->state() == ShipDocument::State::NewShip));
    ActSalvarComo->setEnabled(writable);
    txtNome->setEnabled(open);
    // With a ship open read-only, the name shows but cannot be typed into; with no ship the field
    // is disabled.
    txtNome->setReadOnly(!writable);
    btShapeFile->setEnabled(writable);
    updateReadOnlyNote();
}

void TfrmMain::updateReadOnlyNote()
{
    QString note;
    // The causes are checked in order: no user and a failure reason, no user yet, then for a
    // read-only ship no permission, a holder named by the lock file, another login in the ship's
    // own lock value, and otherwise a lock that failed. An empty note hides the label.
    if (!userArrived_ && !noUserReason_.isEmpty())
        note = qtr("The shipment editor did not hand over the user (%1): ship files open read-only.")
                   .arg(noUserReason_);
    else if (!userArrived_)
        note = qtr("Waiting for the user from the shipment editor: ship files open read-only until it arrives.");
    else if (doc_->hasShip() && doc_->isReadOnly()) {
        if (!doc_->mayEditShips())
            note = qtr("Read-only: you don't have permission to edit ships.");
        else if (!lockHolder_.isEmpty())
            note = qtr("Read-only: this file is being edited by %1.").arg(lockHolder_);
        else if (!doc_->ship().lock.empty() && doc_->ship().lock != doc_->login())
            note = qtr("Read-only: this file is being edited by %1.").arg(QString::fromStdString(doc_->ship().lock));
        else
            note = qtr("Read-only: the file could not be locked for editing.");
    }
    lblReadOnly->setText(note);
    lblReadOnly->setVisible(!note.isEmpty());
}

void TfrmMain::btShapeFileClick()
{
    // The button is already disabled in these cases; the test also covers calls made some other
    // way.
    if (!doc_->hasShip() || doc_->isReadOnly())
        return;
    const QString path = chooseShapeFile(QString::fromStdString(paths.navios));
    if (!path.isEmpty())
        tabView->loadShapeFile(path);
}

void TfrmMain::commitPendingName()
{
    const std::string name = txtNome->text().toStdString();
    // An unchanged name makes no undo step; N_ marks the step's name for translation and passes it
    // on untranslated.
    if (doc_->hasShip() && !doc_->isReadOnly() && name != doc_->ship().nome)
        doc_->change(N_("Rename Ship"), [&](Navio& ship) { ship.nome = name; });
}

bool TfrmMain::hasPendingEdits() const
{
    if (!doc_->hasShip() || doc_->isReadOnly())
        return false;
    // Only the name field and the containers form are counted here.
    return txtNome->text().toStdString() != doc_->ship().nome || (tabContainers && tabContainers->isDirty());
}

bool TfrmMain::settlePendingForms()
{
    if (!doc_->hasShip() || doc_->isReadOnly())
        return true;
    // Pages are visited in tab order; the first cancel or refused value stops the loop and leaves
    // that page in front, with later pages not asked about.
    for (int i = 0; i < pages->count(); ++i) {
        auto* form = dynamic_cast<PendingForm*>(pages->widget(i));
        if (!form || !form->hasPendingChanges())
            continue;
        // The question is asked over the form it is about.
        turningBack_ = true;
        pages->setCurrentIndex(i);
        shownPage_ = i;
        turningBack_ = false;
        if (!settlePendingForm(this, *form))
            return false;
    }
    return true;
}

bool TfrmMain::commitPendingEdits()
{
    if (!doc_->hasShip() || doc_->isReadOnly())
        return true;
    commitPendingName();
    if (tabContainers && tabContainers->isDirty()) {
        // confirm may refuse a value: if the form is still dirty afterwards, the Containers page
        // is brought forward with the typed values kept, and the caller stops.
        tabContainers->confirm();
        if (tabContainers->isDirty()) {
            pages->setCurrentWidget(tabContainers);
            return false;
        }
    }
    return true;
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // A half-made edit (a question pending, a marker held) is not left dangling.
    if (!ConfirmClose()) {
        event->ignore();
        return;
    }
    // Cleared only after ConfirmClose has settled the edits and the lock.
    doc_->clear();
    event->accept();
}

}  // namespace spoolmar::hullform
