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
