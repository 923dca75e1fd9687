// The main window's shipment windows: which one is active, the commands that follow
// it, finding sections in it, and arranging the windows in the area.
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
