// The main window's commands: its actions, menus and tool bar, and their texts in the
// language in use.
#include "shipment_editor/mainwindow/TfrmMain.h"

#include <utility>

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStringList>
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>

#include "core/io/SameFile.h"
#include "core/settings/UserMessage.h"
#include "core/settings/UserPreferences.h"
#include "core/support/Reporter.h"
#include "core/support/Translation.h"
#include "desktop/LanguageActions.h"
#include "desktop/Manual.h"
#include "desktop/RecentFiles.h"
#include "desktop/SettingsNoticeText.h"
#include "desktop/ShortcutsDialog.h"
#include "desktop/StandardKeys.h"
#include "desktop/TfrmLogin.h"
#include "desktop/TfrmSobre.h"
#include "desktop/ToolbarIcons.h"
#include "desktop/UndoMenuActions.h"
#include "desktop/ZoomActions.h"
#include "desktop/ZoomArea.h"
#include "qtadapter/EventLog.h"
#include "qtadapter/QtTranslation.h"
#include "shipment_editor/app/Controlador.h"
#include "shipment_editor/document/ShipmentDocument.h"
#include "shipment_editor/dialogs/TfrmFindSection.h"
#include "shipment_editor/mainwindow/AppInfo.h"
#include "shipment_editor/mainwindow/EditorStart.h"
#include "shipment_editor/mainwindow/ImportPackingListFlow.h"
#include "shipment_editor/mainwindow/PlanLoadFlow.h"
#include "shipment_editor/mainwindow/ShipmentDialogs.h"
#include "shipment_editor/mainwindow/ShipmentFileCommands.h"
#include "shipment_editor/mainwindow/ShipmentSubWindow.h"
#include "shipment_editor/mainwindow/StructureUpdateFlow.h"
#include "shipment_editor/mainwindow/UserDataServer.h"
#include "shipment_editor/mainwindow/WindowArrangement.h"
#include "shipment_editor/report/TfrmImprimir.h"
#include "shipment_editor/report/TfrmPreview.h"
#include "shipment_editor/shipment/SectionEditing.h"
#include "shipment_editor/shipment/SectionSearch.h"
#include "shipment_editor/shipment/TfrmCarregamento.h"
#include "shipment_editor/views/ContainerPages.h"
#include "shipment_editor/views/ContainerTab.h"

void TfrmMain::createActions()
{
    // Each command is made with the frame as its parent and its triggered signal tied to a slot,
    // either a member function or a lambda; the frame is the connection's context, so the
    // connection ends with the frame. The captions, hints and titles are left empty here and set
    // later in retranslate().
    auto make = [this](QAction*& a, const char* name, auto slot) {
        a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
    };
    // files_ is made in the constructor's initializer list, before createActions() runs, and lives
    // as long as the frame. The file commands therefore capture this raw pointer and do not
    // capture the frame itself.
    ShipmentFileCommands* files = files_.get();
    make(ActNovo, "ActNovo", [files] { files->chooseNew(); });
    make(ActAbrir, "ActAbrir", [files] { files->chooseOpen(); });
    make(ActSalvar, "ActSalvar", [files] { files->save(); });
    make(ActSalvarComo, "ActSalvarComo", [files] { files->saveAs(); });
    make(ActSalvarTodos, "ActSalvarTodos", [files] { files->saveAll(); });
    // Update Structures runs with or without a shipment. runUpdateStructures takes a null active
    // window and still reads the settings and the structures database again.
    make(ActAtualizaTipos, "ActAtualizaTipos",
         [this] { spoolmar::runUpdateStructures(ctl_, docEstruturas_, activeShipment()); });
    // Take Structures does nothing while no shipment is open, because runTakeStructures needs a
    // shipment to compare with the database.
    make(ActTomaEstruturas, "ActTomaEstruturas", [this] {
        if (TfrmCarregamento* w = activeShipment())
            spoolmar::runTakeStructures(this, *w, ctl_.estruturas);
    });
    make(ActFechar, "ActFechar", [files] { files->close(); });
    // The result of closeAllShipments() is dropped here. When a save question is cancelled, the
    // shipments not yet closed simply stay open.
    make(ActFecharTodos, "ActFecharTodos", [this] { closeAllShipments(); });
    make(ActImprimir, "ActImprimir", &TfrmMain::imprimir);
    // Packing lists travel with their shipment: start in its folder, or where the ships
    // are while it has no file yet.
    auto listFolder = [this](const TfrmCarregamento* w) {
        // For example, a shipment saved as "/data/ship1.vdf" starts the packing-list dialogs in
        // "/data". A new shipment that has no file yet starts them in ctl_.paths.navios.
        return w->fileName().isEmpty() ? QString::fromStdString(ctl_.paths.navios)
                                       : QFileInfo(w->fileName()).absolutePath();
    };
    // Plan Load and the two packing-list commands have no effect without an active shipment. They
    // work on that shipment's document, so their changes go through the document like any other
    // edit.
    make(ActPlanLoad, "ActPlanLoad", [this, listFolder] {
        if (TfrmCarregamento* w = activeShipment())
            spoolmar::runPlanLoad(this, w->document(), ctl_.estruturas, listFolder(w));
    });
    make(ActImportPackingList, "ActImportPackingList", [this, listFolder] {
        if (TfrmCarregamento* w = activeShipment())
            spoolmar::runImportPackingList(this, w->document(), ctl_.estruturas, listFolder(w));
    });
    make(ActExportPackingList, "ActExportPackingList", [this, listFolder] {
        if (TfrmCarregamento* w = activeShipment())
            spoolmar::runExportPackingList(this, w->document(), listFolder(w), w->fileName());
    });
    make(ActSair, "ActSair", &TfrmMain::sair);
    // The dialogs object is made here, before the wells commands whose lambdas use it.
    // setLanguage() and retranslate() also rely on it existing once the constructor has run.
    dialogs_ = new spoolmar::ShipmentDialogs(this, ctl_.estruturas);
    make(ActWellsDefault, "ActWellsDefault", [this] {
        // The template's wells belong to a user, so Default does nothing before somebody has
        // logged in.
        if (usuario)
            dialogs_->editTemplateWells(ctl_.config, *usuario);
    });
    // The Settings menu entry and the toolbar button both edit the wells of the shipment in front.
    // Each passes activeShipment() as it is, which may be null.
    make(ActWellsCurrent, "ActWellsCurrent", [this] { dialogs_->editShipmentWells(activeShipment()); });
    make(ActEditarPocos, "ActEditarPocos", [this] { dialogs_->editShipmentWells(activeShipment()); });
    make(ActWinCascade, "ActWinCascade", &TfrmMain::cascade);
    make(ActWinTileHorz, "ActWinTileHorz", &TfrmMain::tileHorizontally);
    make(ActWinTileVert, "ActWinTileVert", &TfrmMain::tileVertically);
    make(ActMinAll, "ActMinAll", &TfrmMain::minimizeAll);
    make(ActWinArrangeAll, "ActWinArrangeAll", &TfrmMain::arrangeAll);
    make(ActSobre, "ActSobre", &TfrmMain::sobre);
    // The recent list is kept under the "recent/shipments" key.
    recentFiles = new spoolmar::RecentFiles(QStringLiteral("recent/shipments"), this);
    connect(recentFiles, &spoolmar::RecentFiles::openRequested, this, [this](const QString& path) {
        // A path is dropped from the list only when opening fails and the file no longer exists. A
        // file that is already open, or that exists but does not read, stays in the list.
        if (!files_->openShipment(path) && !QFileInfo::exists(path))
            recentFiles->remove(path);
    });
    make(ActAtalhos, "ActAtalhos", [this] {
        // The shortcuts dialog is built on its first use. By then createMenus() has filled the
        // menu bar that is handed to it.
        if (!shortcuts_)
            shortcuts_ = new spoolmar::ShortcutsDialog(menuBar(), this);
        shortcuts_->showShortcuts();
    });
    make(openHullform, "openHullform", [this] { startEditor(QStringLiteral("Hullform")); });
    make(openPipebook, "openPipebook", [this] { startEditor(QStringLiteral("Pipebook")); });

    // Undo and Redo are made and owned by UndoMenuActions, not by make. The destructor clears
    // undoActions_.
    undoActions_ = new spoolmar::UndoMenuActions(this);
    ActDesfazer = undoActions_->undo();
    ActRefazer = undoActions_->redo();
    // The clipboard commands act on the active shipment's selection, enabled by the
    // same rules as its popup menus. A text field with the focus (the header's
    // rename) takes the same keys first.
    auto editing = [this]() -> spoolmar::SectionEditing* {
        TfrmCarregamento* w = activeShipment();
        // The lambda returns null with no shipment open, so every clipboard command below does
        // nothing then.
        return w ? &w->editing() : nullptr;
    };
    // Cut, Copy, Delete and Pinned each check the same canCopy() test that governs their enabling,
    // and Paste checks canPaste(). A shortcut pressed while the command cannot act therefore
    // changes nothing.
    make(ActCortar, "ActCortar", [editing] { if (auto* e = editing(); e && e->canCopy()) e->cut(); });
    make(ActCopiar, "ActCopiar", [editing] { if (auto* e = editing(); e && e->canCopy()) e->copy(); });
    make(ActColar, "ActColar", [editing] { if (auto* e = editing(); e && e->canPaste()) e->pasteHere(); });
    make(ActExcluir, "ActExcluir", [editing] { if (auto* e = editing(); e && e->canCopy()) e->removeSelected(); });
    make(ActSelecionarTudo, "ActSelecionarTudo", [editing] { if (auto* e = editing()) e->selectAll(); });
    make(ActAddSection, "ActAddSection", [editing] { if (auto* e = editing()) e->addSectionToTarget(); });
    make(ActFixar, "ActFixar", [this, editing] {
        if (auto* e = editing(); e && e->canCopy())
            e->setSelectionPinned(ActFixar->isChecked());
    });
    ActFixar->setCheckable(true);
    spoolmar::setStandardKeys(ActCortar, QKeySequence::Cut);
    spoolmar::setStandardKeys(ActCopiar, QKeySequence::Copy);
    spoolmar::setStandardKeys(ActColar, QKeySequence::Paste);
    spoolmar::setStandardKeys(ActExcluir, QKeySequence::Delete);
    spoolmar::setStandardKeys(ActSelecionarTudo, QKeySequence::SelectAll);
    frmFind_ = new spoolmar::dialogs::TfrmFindSection(this);
    // The find dialog asks for the document on every search. It therefore always searches the
    // shipment in front at that moment, not the one that was in front when the dialog opened.
    frmFind_->document = [this]() -> spoolmar::ShipmentDocument* {
        TfrmCarregamento* w = activeShipment();
        return w ? &w->document() : nullptr;
    };
    connect(frmFind_, &spoolmar::dialogs::TfrmFindSection::goTo, this, &TfrmMain::goToMatch);
    make(ActLocalizar, "ActLocalizar", [this] { frmFind_->showFind(); });
    make(ActLocalizarProxima, "ActLocalizarProxima", &TfrmMain::findNext);
    spoolmar::setStandardKeys(ActLocalizar, QKeySequence::Find);
    spoolmar::setStandardKeys(ActLocalizarProxima, QKeySequence::FindNext);
    // The zoom of the container page in front; the ship view with its cards keeps its size.
    zoom = new spoolmar::ZoomActions(this, [this]() -> spoolmar::ZoomArea* {
        TfrmCarregamento* w = activeShipment();
        // Page 0 is the ship view and container pages start at 1. For example, page 2 maps to
        // builtContainerTab(1). The ship view, a shipment without pages, or no shipment at all
        // gives a null zoom target.
        const int page = w && w->pages() ? w->pages()->currentIndex() : 0;
        ContainerTab* tab = page >= 1 ? w->builtContainerTab(page - 1) : nullptr;
        return tab ? tab->zoomArea() : nullptr;
    });
    ActManual = spoolmar::manual::makeAction(this, QStringLiteral("Spoolmar"));

    // The language commands must exist before the constructor checks ActLangEN. Choosing one goes
    // through setLanguage(), which also records the language on the logged-in user.
    languages_ = new spoolmar::LanguageActions(this);
    ActLangPT = languages_->ActLangPT;
    ActLangEN = languages_->ActLangEN;
    connect(languages_, &spoolmar::LanguageActions::languageChosen, this,
            [this](const std::string& code) { setLanguage(code); });

    // The platform's keys for the standard commands, the same in the three programs.
    spoolmar::setStandardKeys(ActNovo, QKeySequence::New);
    // The keys are set before retranslate() runs, so the toolbar hints built there include them.
    spoolmar::setStandardKeys(ActAbrir, QKeySequence::Open);
    spoolmar::setStandardKeys(ActSalvar, QKeySequence::Save);
    spoolmar::setStandardKeys(ActSalvarComo, QKeySequence::SaveAs);
    spoolmar::setStandardKeys(ActImprimir, QKeySequence::Print);
    spoolmar::setStandardKeys(ActFechar, QKeySequence::Close);
    spoolmar::setStandardKeys(ActSair, QKeySequence::Quit);
    // With these roles Qt may move Exit and About into the platform's application menu, for
    // example on macOS.
    ActSair->setMenuRole(QAction::QuitRole);
    ActSobre->setMenuRole(QAction::AboutRole);

    // Only the commands placed on the toolbar get icons.
    ActNovo->setIcon(ToolbarIcons::novo());
    ActAbrir->setIcon(ToolbarIcons::abrir());
    ActSalvar->setIcon(ToolbarIcons::salvar());
    ActImprimir->setIcon(ToolbarIcons::imprimir());
    ActEditarPocos->setIcon(ToolbarIcons::editarPocos());
    openHullform->setIcon(ToolbarIcons::editorNavios());
    openPipebook->setIcon(ToolbarIcons::editorEstruturas());
}

void TfrmMain::createMenus()
{
    // The menus are made with empty titles, which retranslate() fills in. createMenus() has to run
    // after createActions(), because it uses recentFiles, zoom and languages_ made there.
    mnuArquivo = menuBar()->addMenu(QString());
    mnuArquivo->addAction(ActNovo);
    mnuArquivo->addAction(ActAbrir);
    // Open Recent sits as a submenu straight after Open.
    mnuArquivo->addMenu(recentFiles->menu());
    mnuArquivo->addAction(ActSalvar);
    mnuArquivo->addAction(ActSalvarComo);
    mnuArquivo->addAction(ActSalvarTodos);
    mnuArquivo->addSeparator();
    mnuArquivo->addAction(ActAtualizaTipos);
    mnuArquivo->addAction(ActImportPackingList);
    mnuArquivo->addAction(ActPlanLoad);
    mnuArquivo->addAction(ActExportPackingList);
    mnuArquivo->addAction(ActTomaEstruturas);
    mnuArquivo->addSeparator();
    mnuArquivo->addAction(ActImprimir);
    mnuArquivo->addSeparator();
    mnuArquivo->addAction(ActFechar);
    mnuArquivo->addAction(ActFecharTodos);
    mnuArquivo->addSeparator();
    mnuArquivo->addAction(ActSair);

    mnuEditar = menuBar()->addMenu(QString());
    mnuEditar->addAction(ActDesfazer);
    mnuEditar->addAction(ActRefazer);
    mnuEditar->addSeparator();
    mnuEditar->addAction(ActAddSection);
    mnuEditar->addSeparator();
    mnuEditar->addAction(ActCortar);
    mnuEditar->addAction(ActCopiar);
    mnuEditar->addAction(ActColar);
    mnuEditar->addAction(ActExcluir);
    mnuEditar->addSeparator();
    mnuEditar->addAction(ActSelecionarTudo);
    mnuEditar->addAction(ActFixar);
    // Select All depends on the page in front, which changes without a signal of ours.
    connect(mnuEditar, &QMenu::aboutToShow, this, &TfrmMain::updateEditCommands);

    mnuEditar->addSeparator();
    mnuEditar->addAction(ActLocalizar);
    mnuEditar->addAction(ActLocalizarProxima);

    mnuExibir = menuBar()->addMenu(QString());
    // Each time the View menu opens, the zoom commands are updated for the page then in front.
    // This follows the same reason as the Edit menu above: the page changes without a signal.
    zoom->addTo(mnuExibir);
    connect(mnuExibir, &QMenu::aboutToShow, zoom, &spoolmar::ZoomActions::update);

    mnuConfig = menuBar()->addMenu(QString());
    mnuIdioma = mnuConfig->addMenu(QString());
    languages_->addTo(mnuIdioma);
    mnuPocos = mnuConfig->addMenu(QString());
    mnuPocos->addAction(ActWellsDefault);
    mnuPocos->addAction(ActWellsCurrent);
    // The two editors in a menu too: a toolbar button is out of a keyboard's reach.
    mnuConfig->addSeparator();
    mnuConfig->addAction(openHullform);
    mnuConfig->addAction(openPipebook);

    mnuJanela = menuBar()->addMenu(QString());
    // Tooltips are shown in this menu so that each shipment's entry can show its full file path.
    mnuJanela->setToolTipsVisible(true);
    // The arrangement commands, then one checkable entry per open shipment.
    connect(mnuJanela, &QMenu::aboutToShow, this, [this] {
        // The menu is rebuilt on every opening. The tooltip of a shipment's entry is its file path
        // with native separators. A new shipment without a file, or a child window that is not a
        // shipment, gets an empty tooltip.
        spoolmar::windows::fillWindowMenu(mnuJanela, mdiArea,
                                          {ActWinCascade, ActWinTileHorz, ActWinTileVert, ActMinAll, ActWinArrangeAll},
                                          [](QMdiSubWindow* sub) {
                                              auto* w = qobject_cast<TfrmCarregamento*>(sub->widget());
                                              return w ? QDir::toNativeSeparators(w->fileName()) : QString();
                                          });
    });
    mnuJanela->addAction(ActWinCascade);  // so the menu is not empty before its first show

    mnuAjuda = menuBar()->addMenu(QString());
    mnuAjuda->addAction(ActManual);
    mnuAjuda->addAction(ActAtalhos);
    mnuAjuda->addSeparator();
    mnuAjuda->addAction(ActSobre);

    toolBar = addToolBar(QString());
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    // The toolbar is fixed in place with 24-pixel icons and holds the same commands that get icons
    // in createActions().
    toolBar->setMovable(false);
    toolBar->setIconSize(QSize(24, 24));
    toolBar->addAction(ActNovo);
    toolBar->addAction(ActAbrir);
    toolBar->addAction(ActSalvar);
    toolBar->addAction(ActImprimir);
    toolBar->addSeparator();
    toolBar->addAction(ActEditarPocos);
    toolBar->addSeparator();
    toolBar->addAction(openHullform);
    toolBar->addAction(openPipebook);
}

void TfrmMain::retranslate()
{
    // setLanguage() sets the program title before calling this, so the base title is read again
    // here. showTitle() then rebuilds the window title with the shipment in front in the new
    // language.
    baseTitle_ = QString::fromStdString(appTitle());
    showTitle();

    mnuArquivo->setTitle(qtr("&File"));
    mnuEditar->setTitle(qtr("&Edit"));
    // Undo and Redo take their texts from UndoMenuActions, which may include the name of the step
    // to be undone.
    undoActions_->update();
    ActCortar->setText(qtr("Cu&t"));
    ActCopiar->setText(qtr("&Copy"));
    ActColar->setText(qtr("&Paste"));
    ActExcluir->setText(qtr("&Delete"));
    ActSelecionarTudo->setText(qtr("Select &All"));
    ActAddSection->setText(qtr("Add &Section..."));
    ActAddSection->setStatusTip(qtr("Adds a section to the container in front (Ins in its section list)"));
    ActFixar->setText(qtr("P&inned"));
    ActFixar->setStatusTip(qtr("A plan does not move a pinned section"));
    ActLocalizar->setText(qtr("&Find Section..."));
    ActLocalizar->setStatusTip(qtr("Finds sections by number, structure, well or observation"));
    ActLocalizarProxima->setText(qtr("Find &Next"));
    ActLocalizarProxima->setStatusTip(qtr("Shows the next section found"));
    mnuExibir->setTitle(qtr("&View"));
    zoom->retranslate();
    spoolmar::manual::retranslate(ActManual);
    frmFind_->retranslate();
    mnuConfig->setTitle(qtr("&Settings"));
    mnuIdioma->setTitle(qtr("&Language"));
    mnuPocos->setTitle(qtr("Edit &Wells"));
    mnuJanela->setTitle(qtr("&Window"));
    mnuAjuda->setTitle(qtr("&Help"));
    toolBar->setWindowTitle(qtr("Toolbar"));

    ActNovo->setText(qtr("&New"));
    ActAbrir->setText(qtr("&Open..."));
    ActSalvar->setText(qtr("&Save"));
    ActSalvarComo->setText(qtr("Save &As..."));
    ActSalvarTodos->setText(qtr("Save A&ll"));
    ActAtualizaTipos->setText(qtr("&Update Structures"));
    ActTomaEstruturas->setText(qtr("&Take Structures from Database..."));
    ActFechar->setText(qtr("&Close"));
    ActFecharTodos->setText(qtr("Clos&e All"));
    ActImprimir->setText(qtr("&Print..."));
    ActPlanLoad->setText(qtr("Plan Loa&d..."));
    ActImportPackingList->setText(qtr("&Import Packing List..."));
    ActExportPackingList->setText(qtr("Export Pac&king List..."));
    ActSair->setText(qtr("E&xit"));
    languages_->retranslate();
    ActWellsDefault->setText(qtr("&Default"));
    ActWellsCurrent->setText(qtr("&Current Shipment"));
    ActEditarPocos->setText(qtr("Edit Wells"));
    ActWinCascade->setText(qtr("&Cascade"));
    ActWinTileHorz->setText(qtr("Tile &Horizontally"));
    ActWinTileVert->setText(qtr("Tile &Vertically"));
    ActMinAll->setText(qtr("&Minimize All"));
    ActWinArrangeAll->setText(qtr("&Arrange All"));
    ActSobre->setText(qtr("&About..."));
    ActAtalhos->setText(qtr("&Keyboard Shortcuts"));
    recentFiles->retranslate();
    openHullform->setText(qtr("Open &Ship Editor"));
    openPipebook->setText(qtr("Open S&tructure Editor"));

    // Toolbar hints: the caption without its accelerator mark, plus the shortcut.
    for (QAction* a : {ActNovo, ActAbrir, ActSalvar, ActImprimir, ActEditarPocos, openHullform, openPipebook}) {
        // For example, "&Open..." with Ctrl+O gives "Open (Ctrl+O)" as both the tooltip and the
        // status hint. A command without a shortcut gets its bare caption. The hints are rebuilt
        // on every language switch along with the captions.
        QString hint = a->text();
        hint.remove(QLatin1Char('&'));
        if (hint.endsWith(QStringLiteral("...")))
            hint.chop(3);
        if (!a->shortcut().isEmpty())
            hint += QStringLiteral(" (") + a->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')');
        a->setToolTip(hint);
        a->setStatusTip(hint);
    }
}
