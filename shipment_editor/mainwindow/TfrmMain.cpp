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

TfrmMain::TfrmMain(Controlador& ctl, QWidget* parent)
    : QMainWindow(parent), ctl_(ctl), files_(std::make_unique<ShipmentFileCommands>(*this, ctl))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(ToolbarIcons::programa());

    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("mdiArea"));
    mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
        followActiveShipment();
        if (!w)
            return;
        lastActive_ = w;
        focusInto(w);
        showTitle();
    });

    server_ = new UserDataServer(this);
    server_->setMessageSource([this] { return usuario ? buildUserMessage(*usuario) : std::string(); });

    frmSobre_ = new TfrmSobre(
        N_("Planning of flexible pipe stowage on reels, carousels and baskets of pipe-laying vessels."), this);
    frmLogin_ = new TfrmLogin(this);
    frmPreview_ = new TfrmPreview(this);
    frmImprimir_ = new TfrmImprimir(*frmPreview_, this);

    createActions();
    createMenus();
    statusBar();  // the commands' hints show there

    // Start-up of the window: folder settings again, the event log, English until the
    // user's language is known, then the structures database.
    spoolmar::reportSettingsNotices(ctl_.paths.ler());
    if (!ctl_.paths.arqIni.empty()) {
        // The event log is the user's alone, in the user's state folder; nothing is made
        // beside the folder settings, which may be shared by every user of the machine.
        spoolmar::eventlog::start(spoolmar::eventlog::defaultFolder(QStringLiteral("Spoolmar")),
                                  QStringLiteral("Spoolmar"));
        qCInfo(logStartup).noquote() << "Spoolmar" << QString::fromLatin1(AppInfo::kVersion).trimmed() << "started; folder settings"
                                     << QString::fromStdString(ctl_.paths.arqIni);
    }
    applyLanguage("en");
    setAppTitle(AppInfo::title());
    ActLangEN->setChecked(true);
    retranslate();

    spoolmar::reloadStructures(ctl_, docEstruturas_);

    numAbertos = 0;
    updateShipmentCommands();
    resize(1280, 860);
}

TfrmMain::~TfrmMain()
{
    // The child windows go after this object's members: their last activation and
    // state changes must not reach it any more (the sub-windows and the area among
    // every other child).
    for (QObject* child : findChildren<QObject*>())
        QObject::disconnect(child, nullptr, this, nullptr);
    undoActions_ = nullptr;
}

void TfrmMain::createActions()
{
    auto make = [this](QAction*& a, const char* name, auto slot) {
        a = new QAction(this);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
    };
    ShipmentFileCommands* files = files_.get();
    make(ActNovo, "ActNovo", [files] { files->chooseNew(); });
    make(ActAbrir, "ActAbrir", [files] { files->chooseOpen(); });
    make(ActSalvar, "ActSalvar", [files] { files->save(); });
    make(ActSalvarComo, "ActSalvarComo", [files] { files->saveAs(); });
    make(ActSalvarTodos, "ActSalvarTodos", [files] { files->saveAll(); });
    make(ActAtualizaTipos, "ActAtualizaTipos",
         [this] { spoolmar::runUpdateStructures(ctl_, docEstruturas_, activeShipment()); });
    make(ActTomaEstruturas, "ActTomaEstruturas", [this] {
        if (TfrmCarregamento* w = activeShipment())
            spoolmar::runTakeStructures(this, *w, ctl_.estruturas);
    });
    make(ActFechar, "ActFechar", [files] { files->close(); });
    make(ActFecharTodos, "ActFecharTodos", [this] { closeAllShipments(); });
    make(ActImprimir, "ActImprimir", &TfrmMain::imprimir);
    // Packing lists travel with their shipment: start in its folder, or where the ships
    // are while it has no file yet.
    auto listFolder = [this](const TfrmCarregamento* w) {
        return w->fileName().isEmpty() ? QString::fromStdString(ctl_.paths.navios)
                                       : QFileInfo(w->fileName()).absolutePath();
    };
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
    dialogs_ = new spoolmar::ShipmentDialogs(this, ctl_.estruturas);
    make(ActWellsDefault, "ActWellsDefault", [this] {
        if (usuario)
            dialogs_->editTemplateWells(ctl_.config, *usuario);
    });
    make(ActWellsCurrent, "ActWellsCurrent", [this] { dialogs_->editShipmentWells(activeShipment()); });
    make(ActEditarPocos, "ActEditarPocos", [this] { dialogs_->editShipmentWells(activeShipment()); });
    make(ActWinCascade, "ActWinCascade", &TfrmMain::cascade);
    make(ActWinTileHorz, "ActWinTileHorz", &TfrmMain::tileHorizontally);
    make(ActWinTileVert, "ActWinTileVert", &TfrmMain::tileVertically);
    make(ActMinAll, "ActMinAll", &TfrmMain::minimizeAll);
    make(ActWinArrangeAll, "ActWinArrangeAll", &TfrmMain::arrangeAll);
    make(ActSobre, "ActSobre", &TfrmMain::sobre);
    recentFiles = new spoolmar::RecentFiles(QStringLiteral("recent/shipments"), this);
    connect(recentFiles, &spoolmar::RecentFiles::openRequested, this, [this](const QString& path) {
        if (!files_->openShipment(path) && !QFileInfo::exists(path))
            recentFiles->remove(path);
    });
    make(ActAtalhos, "ActAtalhos", [this] {
        if (!shortcuts_)
            shortcuts_ = new spoolmar::ShortcutsDialog(menuBar(), this);
        shortcuts_->showShortcuts();
    });
    make(openHullform, "openHullform", [this] { startEditor(QStringLiteral("Hullform")); });
    make(openPipebook, "openPipebook", [this] { startEditor(QStringLiteral("Pipebook")); });

    undoActions_ = new spoolmar::UndoMenuActions(this);
    ActDesfazer = undoActions_->undo();
    ActRefazer = undoActions_->redo();
    // The clipboard commands act on the active shipment's selection, enabled by the
    // same rules as its popup menus. A text field with the focus (the header's
    // rename) takes the same keys first.
    auto editing = [this]() -> spoolmar::SectionEditing* {
        TfrmCarregamento* w = activeShipment();
        return w ? &w->editing() : nullptr;
    };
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
        const int page = w && w->pages() ? w->pages()->currentIndex() : 0;
        ContainerTab* tab = page >= 1 ? w->builtContainerTab(page - 1) : nullptr;
        return tab ? tab->zoomArea() : nullptr;
    });
    ActManual = spoolmar::manual::makeAction(this, QStringLiteral("Spoolmar"));

    languages_ = new spoolmar::LanguageActions(this);
    ActLangPT = languages_->ActLangPT;
    ActLangEN = languages_->ActLangEN;
    connect(languages_, &spoolmar::LanguageActions::languageChosen, this,
            [this](const std::string& code) { setLanguage(code); });

    // The platform's keys for the standard commands, the same in the three programs.
    spoolmar::setStandardKeys(ActNovo, QKeySequence::New);
    spoolmar::setStandardKeys(ActAbrir, QKeySequence::Open);
    spoolmar::setStandardKeys(ActSalvar, QKeySequence::Save);
    spoolmar::setStandardKeys(ActSalvarComo, QKeySequence::SaveAs);
    spoolmar::setStandardKeys(ActImprimir, QKeySequence::Print);
    spoolmar::setStandardKeys(ActFechar, QKeySequence::Close);
    spoolmar::setStandardKeys(ActSair, QKeySequence::Quit);
    ActSair->setMenuRole(QAction::QuitRole);
    ActSobre->setMenuRole(QAction::AboutRole);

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
    mnuArquivo = menuBar()->addMenu(QString());
    mnuArquivo->addAction(ActNovo);
    mnuArquivo->addAction(ActAbrir);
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
    mnuJanela->setToolTipsVisible(true);
    // The arrangement commands, then one checkable entry per open shipment.
    connect(mnuJanela, &QMenu::aboutToShow, this, [this] {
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
    baseTitle_ = QString::fromStdString(appTitle());
    showTitle();

    mnuArquivo->setTitle(qtr("&File"));
    mnuEditar->setTitle(qtr("&Edit"));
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

bool TfrmMain::login()
{
    std::optional<Usuario> user = runLogin ? runLogin(ctl_.paths.usuarios) : frmLogin_->login(ctl_.paths);
    if (!user) {
        qCInfo(logLogin) << "no user logged in; the program ends";
        // Nobody logged in: the program ends, with no user to write back.
        close();
        return false;
    }
    usuario = *user;
    spoolmar::preferences::applyAtLogin(*usuario, ctl_.paths.usuarios, spoolmar::preferences::defaultFile());
    qCInfo(logLogin).noquote() << "user" << QString::fromStdString(usuario->getLogin()) << "logged in";
    if (usuario->getIdioma() == "en")
        ActLangEN->trigger();
    else
        ActLangPT->trigger();
    files_->offerRecovery();
    const QStringList files = std::exchange(filesToOpen, {});
    for (const QString& f : files)
        files_->openFileArgument(f);
    return true;
}

void TfrmMain::openRequested(const QStringList& files)
{
    if (isMinimized())
        showMaximized();
    raise();
    activateWindow();
    if (!usuario) {
        filesToOpen << files;
        return;
    }
    for (const QString& f : files)
        files_->openFileArgument(f);
}

void TfrmMain::setLanguage(const std::string& code)
{
    const std::string lang = spoolmar::LanguageActions::normalized(code);
    applyLanguage(lang);
    // The title carries a translated word; every box after the switch shows it translated.
    setAppTitle(AppInfo::title());
    retranslate();
    frmLogin_->retranslate();
    frmSobre_->retranslate();
    dialogs_->retranslate();
    emit languageChanged();
    for (TfrmCarregamento* w : shipmentWindows()) {
        w->retranslate();
        w->refresh();
    }
    if (usuario)
        usuario->setIdioma(lang);
    languages_->setChecked(lang);
}

QList<TfrmCarregamento*> TfrmMain::shipmentWindows() const
{
    QList<TfrmCarregamento*> list;
    for (const auto& sub : shipments_)
        if (sub)
            if (auto* w = qobject_cast<TfrmCarregamento*>(sub->widget()))
                list.append(w);
    return list;
}

TfrmCarregamento* TfrmMain::activeShipment() const
{
    QMdiSubWindow* sub = mdiArea->currentSubWindow();
    if (!sub || !shipments_.contains(sub))
        sub = lastActive_ && shipments_.contains(lastActive_) ? lastActive_.data() : nullptr;
    // Without a window system focus (off screen) nothing may be current yet: take the newest.
    if (!sub && !shipments_.isEmpty())
        sub = shipments_.last();
    return sub ? qobject_cast<TfrmCarregamento*>(sub->widget()) : nullptr;
}

QMdiSubWindow* TfrmMain::subWindowOf(TfrmCarregamento* w) const
{
    for (const auto& sub : shipments_)
        if (sub && sub->widget() == w)
            return sub;
    return nullptr;
}

void TfrmMain::updateShipmentCommands()
{
    const bool open = !shipments_.isEmpty();
    for (QAction* a : {ActSalvar, ActSalvarComo, ActSalvarTodos, ActFechar, ActFecharTodos, ActImprimir, ActPlanLoad,
                       ActImportPackingList, ActExportPackingList,
                       ActWellsCurrent, ActEditarPocos, ActWinCascade, ActWinTileHorz, ActWinTileVert,
                       ActMinAll, ActWinArrangeAll})
        a->setEnabled(open);
}

void TfrmMain::followActiveShipment()
{
    if (!undoActions_)
        return;
    TfrmCarregamento* w = activeShipment();
    undoActions_->setStack(w ? w->document().undoStack() : nullptr);
    updateEditCommands();
}

void TfrmMain::findNext()
{
    TfrmCarregamento* w = activeShipment();
    if (!w)
        return;
    // Nothing looked for yet: the dialog asks what.
    if (frmFind_->text().trimmed().isEmpty()) {
        frmFind_->showFind();
        return;
    }
    const std::vector<spoolmar::SectionMatch> found = spoolmar::findSections(w->document(), frmFind_->text());
    const spoolmar::SectionMatch none;
    const int next = spoolmar::nextMatch(found, foundIn_ == w && lastFound_ ? *lastFound_ : none);
    if (next < 0) {
        statusBar()->showMessage(qtr("No section holds %1.").arg(QStringLiteral("\u201C%1\u201D").arg(frmFind_->text().trimmed())), 5000);
        return;
    }
    goToMatch(found[static_cast<size_t>(next)]);
}

void TfrmMain::goToMatch(const spoolmar::SectionMatch& match)
{
    TfrmCarregamento* w = activeShipment();
    if (!w)
        return;
    foundIn_ = w;
    lastFound_ = std::make_unique<spoolmar::SectionMatch>(match);
    w->editing().reveal(match);
    zoom->update();
}

void TfrmMain::updateEditCommands()
{
    TfrmCarregamento* w = activeShipment();
    const spoolmar::SectionEditing* e = w ? &w->editing() : nullptr;
    const bool copy = e && e->canCopy();
    ActCortar->setEnabled(copy);
    ActCopiar->setEnabled(copy);
    ActExcluir->setEnabled(copy);
    ActColar->setEnabled(e && e->canPaste());
    ActSelecionarTudo->setEnabled(e && e->canSelectAll());
    ActAddSection->setEnabled(e && e->canAddSection());
    ActFixar->setEnabled(copy && !w->document().isReadOnly());
    ActFixar->setChecked(e && e->selectionPinned());
    ActLocalizar->setEnabled(w != nullptr);
    ActLocalizarProxima->setEnabled(w != nullptr);
    zoom->update();
}

void TfrmMain::addShipmentWindow(TfrmCarregamento* w)
{
    dialogs_->attach(*w);
    w->isOpenElsewhere = [this, w](const QString& path) {
        for (TfrmCarregamento* other : shipmentWindows())
            if (other != w && spoolmar::sameFile(other->fileName().toStdString(), path.toStdString()))
                return true;
        return false;
    };
    auto* sub = new spoolmar::ShipmentSubWindow;
    sub->setWidget(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(ToolbarIcons::programa());
    sub->onClosed = [this](QMdiSubWindow* s) { shipmentWindowClosed(s); };
    QMdiSubWindow* current = mdiArea->currentSubWindow();
    const bool maximize = shipments_.isEmpty() || (current && current->isMaximized());
    mdiArea->addSubWindow(sub);
    // The child window's own menu closes with the same keys as File › Close (shown in
    // the menu bar while it is maximized); a key with two owners does nothing, so
    // File › Close keeps them.
    if (QMenu* own = sub->systemMenu())
        for (QAction* a : own->actions()) {
            QList<QKeySequence> keys = a->shortcuts();
            keys.removeIf([this](const QKeySequence& k) { return ActFechar->shortcuts().contains(k); });
            if (keys.size() != a->shortcuts().size())
                a->setShortcuts(keys);
        }
    // A minimized window shows only its caption: its tip gives the whole path.
    auto showCaption = [sub, w] {
        sub->setWindowTitle(w->windowTitle());
        sub->setToolTip(sub->isMinimized() ? QDir::toNativeSeparators(w->fileName()) : QString());
    };
    connect(w, &TfrmCarregamento::captionChanged, sub, [this, showCaption] {
        showCaption();
        showTitle();
    });
    showCaption();
    connect(sub, &QMdiSubWindow::windowStateChanged, this, [this, showCaption] {
        showCaption();
        showTitle();
    });
    connect(w->document().undoStack(), &QUndoStack::indexChanged, this, &TfrmMain::updateEditCommands);
    shipments_.append(sub);
    ++numAbertos;
    if (maximize) {
        sub->showMaximized();
    } else {
        // In front of the others at the next place of a cascade, not at Qt's small
        // default size.
        sub->show();
        spoolmar::windows::placeAtCascadeEnd(mdiArea, sub);
    }
    mdiArea->setActiveSubWindow(sub);
    lastActive_ = sub;
    focusInto(sub);
    updateShipmentCommands();
    connect(&w->editing(), &spoolmar::SectionEditing::actionsChanged, this, &TfrmMain::updateEditCommands);
    if (w->pages())
        connect(w->pages(), &spoolmar::ContainerPages::currentChanged, zoom, &spoolmar::ZoomActions::update);
    followActiveShipment();
}

void TfrmMain::focusInto(QMdiSubWindow* sub)
{
    // The keyboard focus goes with the active shipment window. Left behind in the
    // previous one (as when the window was made behind a file dialog), it would come
    // back there as soon as the main window is active again, after the dialog, a
    // message box or the About box, and take the activation along: Save would then
    // write the other shipment.
    QWidget* f = focusWidget();
    if (f && (f == sub || sub->isAncestorOf(f)))
        return;
    if (QWidget* content = sub->widget())
        content->setFocus(Qt::OtherFocusReason);
    else
        sub->setFocus(Qt::OtherFocusReason);
}

void TfrmMain::shipmentWindowClosed(QMdiSubWindow* sub)
{
    if (shipments_.removeAll(sub) > 0)
        --numAbertos;
    QTimer::singleShot(0, this, [this] { showTitle(); });  // once the window is gone
    updateShipmentCommands();
    // The closed window is gone by the next turn of the event loop.
    QTimer::singleShot(0, undoActions_, [this] { followActiveShipment(); });
}

bool TfrmMain::closeAllShipments()
{
    const auto subs = shipments_;
    for (const auto& sub : subs)
        if (sub)
            sub->close();
    shipments_.removeAll(QPointer<QMdiSubWindow>());
    updateShipmentCommands();
    return shipments_.isEmpty();
}

bool TfrmMain::openShipment(const QString& path) { return files_->openShipment(path); }

bool TfrmMain::newShipment(const QString& shipPath) { return files_->newShipment(shipPath); }

void TfrmMain::sair()
{
    // Close All first; when a save question was cancelled the program goes on
    // (the window's own end would only ask the same question again).
    if (closeAllShipments())
        close();
}

void TfrmMain::sobre()
{
    frmSobre_->retranslate();
    frmSobre_->exec();
}

void TfrmMain::imprimir()
{
    TfrmCarregamento* w = activeShipment();
    if (!w)
        return;
    // The document keeps every container's figures current: the report prints them as they stand.
    frmPreview_->sourceFiles = {w->fileName().toStdString(), ctl_.paths.imagem};
    frmPreview_->author = usuario ? usuario->getNomeCompleto() : std::string();
    frmImprimir_->Execute(w->carregamento(), ctl_.paths.imagem, ctl_.paths, &w->document().figures(),
                          &w->document());
}

void TfrmMain::tileHorizontally() { tile(Qt::Vertical); }

void TfrmMain::tileVertically() { tile(Qt::Horizontal); }

void TfrmMain::tile(Qt::Orientation direction) { spoolmar::windows::tile(mdiArea, direction); }

void TfrmMain::cascade() { spoolmar::windows::cascade(mdiArea); }

void TfrmMain::minimizeAll()
{
    for (QMdiSubWindow* s : mdiArea->subWindowList())
        s->showMinimized();
    arrangeAll();
}

void TfrmMain::arrangeAll() { spoolmar::windows::arrangeMinimized(mdiArea); }

void TfrmMain::startEditor(const QString& name)
{
    // The editor could not be handed the user; the title shows that something failed.
    if (EditorStart(*server_, launcher_).start(name, usuario) == EditorStart::Outcome::StartedWithoutUser &&
        baseTitle_ != QStringLiteral(".")) {
        baseTitle_ += QStringLiteral(".");
        showTitle();
    }
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!shownOnce_ && loginOnShow) {
        shownOnce_ = true;
        // After the window is on screen, so the dialog opens over it.
        QTimer::singleShot(0, this, [this] { login(); });
    }
}

void TfrmMain::showTitle()
{
    // As in the other two programs: the shipment in front, its modified mark, then the
    // program ("ship1.vdf* - Spoolmar - ..."); only the program with none open.
    if (!mdiArea)
        return;
    QString title = baseTitle_;
    bool modified = false;
    QMdiSubWindow* sub = mdiArea->currentSubWindow();
    if (!sub || !shipments_.contains(sub))
        sub = lastActive_ && shipments_.contains(lastActive_) ? lastActive_.data() : nullptr;
    if (auto* w = sub ? qobject_cast<TfrmCarregamento*>(sub->widget()) : nullptr) {
        QString name = w->document().displayName(qtr("New Shipment"));
        name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));  // a name's own "[*]" is no mark
        title = name + QStringLiteral("[*] - ") + QString(baseTitle_).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
        modified = w->isModified();
    }
    // A maximized child window writes its caption into ours ("... - [child]") whenever
    // ours changes; ours is kept by seeing the title changes first (see eventFilter).
    removeEventFilter(this);
    installEventFilter(this);
    settingTitle_ = true;
    setWindowTitle(title);
    setWindowModified(modified);
    settingTitle_ = false;
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::WindowTitleChange) {
        // Our own change needs nobody's notice; another's (a maximized child's) is undone.
        if (!settingTitle_)
            showTitle();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Qt writes a maximized child window's caption into ours, and back what it took
    // for the original when the child is restored, which may be stale (the language
    // changed meanwhile) or already carry another caption: ours is built here instead.
    if (event->type() == QEvent::WindowTitleChange && !settingTitle_)
        showTitle();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    server_->stop();
    closeAllShipments();
    if (numAbertos >= 1) {
        // A save question was cancelled: the program goes on.
        event->ignore();
        return;
    }
    if (usuario && !closing_) {
        closing_ = true;
        if (spoolmar::preferences::keep(*usuario, ctl_.paths.usuarios, spoolmar::preferences::defaultFile())
            == WriteBackResult::NoFile)
            spoolmar::reportSettingsNotice({spoolmar::SettingsFault::UsersFileUnopened, ctl_.paths.usuarios, {}});
    }
    event->accept();
}
