/*
 * This is the shipment window: a header, pages (the ship view first, then one lazily built page
 * per container) and the unstowed list, all around a ShipmentDocument that owns the shipment.
 * SectionEditing holds the selection and the section commands. Every menu action and every mouse
 * or drag signal from cards and tabs is forwarded to it, and DocumentViews ties the views to the
 * document. Each constructor prepares the document and then calls buildWindow, which must create
 * the editing before the widgets that use it. Saving, closing and disk-change questions go through
 * the document, and the save dialog and the close question can be replaced.
 */
#include "shipment_editor/shipment/TfrmCarregamento.h"

#include <cmath>
#include <stdexcept>

#include <QAction>
#include <QCloseEvent>
#include <QDragMoveEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QUndoStack>
#include <QToolButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/calc/ShipOutline.h"
#include "core/draw/Canvas.h"
#include "core/draw/PixelClamp.h"
#include "desktop/SaveFaultReport.h"
#include "desktop/SaveQuestion.h"
#include "core/io/SameFile.h"
#include "desktop/DiskChangeQuestions.h"
#include "desktop/DiskWatch.h"
#include "qtadapter/FileEditLock.h"
#include "core/formats/ShipmentFile.h"
#include "core/support/Reporter.h"
#include "qtadapter/QtTranslation.h"
#include "qtadapter/ReportText.h"
#include "desktop/Icons.h"
#include "desktop/MiddleKeeper.h"
#include "shipment_editor/settings/Configuracao.h"
#include "shipment_editor/shipment/ShipmentHeader.h"
#include "shipment_editor/shipment/UnstowedList.h"
#include "desktop/BgrColor.h"
#include "shipment_editor/views/CardLayer.h"
#include "shipment_editor/views/ContainerDrawing.h"
#include <QCoreApplication>
#include "shipment_editor/views/ContainerPages.h"
#include "shipment_editor/views/ContainerTab.h"
#include "shipment_editor/views/ContainerView.h"
#include "shipment_editor/views/FigureTexts.h"
#include "shipment_editor/views/TramoView.h"
#include "shipment_editor/document/ShipmentDocument.h"
#include "shipment_editor/shipment/DocumentViews.h"
#include "shipment_editor/shipment/SectionEditing.h"
#include "qtadapter/EventLog.h"

namespace {

// The ship view's drawing panel has a fixed size; the scroll area shows part of it, and the legend
// is placed from its right and bottom edges.
constexpr int kPanelWidth = 1900;
constexpr int kPanelHeight = 1010;
// drawLegend keeps this width and only changes the legend's height.
constexpr int kLegendWidth = 160;
// Line colour for a container with no group, or with a group name that the ship does not have.
constexpr Color kNoGroupColor = 0x8CB4D2;

// This is the default save-as chooser. It returns the chosen path, or an empty string when the
// dialog is cancelled or yields no file, and saveAs treats an empty string as doing nothing.
QString defaultChooseFile(QWidget* parent, const QString& current)
{
    QFileDialog dlg(parent, qtr("Save as"));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilter(qtr("Spoolmar Shipment File (*.vdf)"));
    // A name typed without an extension gets .vdf appended by the dialog.
    dlg.setDefaultSuffix(QStringLiteral("vdf"));
    if (!current.isEmpty())
        dlg.selectFile(current);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}

// This is the default close question. It maps the three-way answer onto QMessageBox buttons so
// that closeEvent handles it like any replacement question; any answer other than Save or Discard
// becomes Cancel.
QMessageBox::StandardButton defaultAskSave(QWidget* parent)
{
    // When the parent is not a shipment window, the question carries an empty name.
    auto* w = qobject_cast<TfrmCarregamento*>(parent);
    const QString name = w ? w->document().displayName(qtr("New Shipment")) : QString();
    switch (spoolmar::askToSave(parent, name)) {
    case spoolmar::SaveAnswer::Save: return QMessageBox::Save;
    case spoolmar::SaveAnswer::Discard: return QMessageBox::Discard;
    default: return QMessageBox::Cancel;
    }
}

// Autofill must be on, or the palette's Window colour is not painted behind the widget.
void fillWith(QWidget* w, const QColor& c)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    w->setPalette(pal);
}

}  // namespace

// Plain pointers to the window's widgets, menus and actions, which live in Qt's parent tree, plus
// the two replaceable callbacks, which start as the defaults.
struct TfrmCarregamento::Ui {
    spoolmar::ShipmentHeader* header = nullptr;
    spoolmar::ContainerPages* pages = nullptr;
    QWidget* shipView = nullptr;
    QScrollArea* ScrollView = nullptr;
    QWidget* panelFundo = nullptr;
    ImageBox* shipViewImg = nullptr;
    ImageBox* imgLeg = nullptr;
    spoolmar::UnstowedList* unstowed = nullptr;
    QMenu* PopUpContainer = nullptr;
    QMenu* PopUpTramo = nullptr;
    QAction* ActAddTramo = nullptr;
    QAction* ActEditar = nullptr;
    QAction* ActRemover = nullptr;
    QAction* ActCortar = nullptr;
    QAction* ActCopiar = nullptr;
    QAction* ActColar = nullptr;
    QAction* ActOndeCabe = nullptr;
    QAction* ActDrawLines = nullptr;
    QAction* ActFixar = nullptr;           // the selected sections pinned
    QAction* ActFixarContainer = nullptr;  // the menu's container pinned

    // There is one card per container, card i for container i. Its size is what numContainerViews
    // reports and the bound used by every index check.
    std::vector<ContainerView*> containerViews;
    // Set on the first show, so that the view is centred only once.
    bool scrolledOnce = false;

    FileChooser chooseFile = defaultChooseFile;
    SaveQuestion askSave = defaultAskSave;
};

// For a new shipment on a ship, the wells' ids, colours and names and the section types are copied
// from the configuration, index for index. The configuration must therefore have at least as many
// wells and types as the shipment has wells.
TfrmCarregamento::TfrmCarregamento(const Navio& ship, const Configuracao& config, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui>())
{
    auto shipment = std::make_unique<Carregamento>(ship);
    shipment->setNome(qtr("New Shipment").toStdString());
    for (size_t i = 0; i < shipment->pocos.size(); ++i) {
        shipment->pocos[i].id = config.pocos[i].id;
        shipment->pocos[i].cor = config.pocos[i].cor;
        shipment->pocos[i].nome = config.pocos[i].nome;
        shipment->tipos[i] = config.tipos[i];
    }
    // Nothing is lost by closing it untouched: the ship's file and the templates still
    // hold all of it. It is modified from its first edit.
    document_ = new spoolmar::ShipmentDocument(std::move(shipment), true, this);
    buildWindow();
}

// For a shipment read from a file, wells and types are renumbered 0, 1, 2 and so on by position,
// so that each id equals its list index. markSaved then binds the document to the path as
// unmodified.
TfrmCarregamento::TfrmCarregamento(std::unique_ptr<Carregamento> shipment, const QString& path, QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui>())
{
    for (size_t i = 0; i < shipment->pocos.size(); ++i) {
        shipment->pocos[i].id = static_cast<int32_t>(i);
        shipment->tipos[i].id = static_cast<int32_t>(i);
    }
    document_ = new spoolmar::ShipmentDocument(std::move(shipment), true, this);
    document_->markSaved(path);
    buildWindow();
}

// Like the file constructor, but the document is made with false instead of true, and its clean
// mark is cleared so that it counts as modified from the start.
TfrmCarregamento::TfrmCarregamento(std::unique_ptr<Carregamento> shipment, const QString& path, QWidget* parent,
                                   RecoveredTag)
    : QWidget(parent), ui_(std::make_unique<Ui>())
{
    for (size_t i = 0; i < shipment->pocos.size(); ++i) {
        shipment->pocos[i].id = static_cast<int32_t>(i);
        shipment->tipos[i].id = static_cast<int32_t>(i);
    }
    document_ = new spoolmar::ShipmentDocument(std::move(shipment), false, this);
    document_->markSaved(path);
    // markSaved made it clean: the restored changes are still to be saved.
    document_->undoStack()->resetClean();
    buildWindow();
}

TfrmCarregamento::~TfrmCarregamento()
{
    // Nothing of the window is told of the history that goes with the document.
    document_->disconnect();
    // Views refer to the shipment's sections: they go before the shipment.
    delete ui_->pages;
    delete ui_->header;
}

Carregamento& TfrmCarregamento::carregamento() { return document_->shipment(); }
bool TfrmCarregamento::isModified() const { return document_->isModified(); }

QString TfrmCarregamento::fileName() const { return document_->filePath(); }

void TfrmCarregamento::setSaveFileChooser(FileChooser chooser)
{
    // An empty chooser restores the default dialog, so chooseFile is never empty when called.
    ui_->chooseFile = chooser ? std::move(chooser) : FileChooser(defaultChooseFile);
}

void TfrmCarregamento::setSaveQuestion(SaveQuestion question)
{
    // Likewise, an empty question restores the default close question.
    ui_->askSave = question ? std::move(question) : SaveQuestion(defaultAskSave);
}

int TfrmCarregamento::numContainerViews() const { return static_cast<int>(ui_->containerViews.size()); }

ContainerView* TfrmCarregamento::containerView(int i) const
{
    // An index out of range gives nullptr rather than failing.
    return i >= 0 && i < numContainerViews() ? ui_->containerViews[static_cast<size_t>(i)] : nullptr;
}

// Page 0 is the ship view; page i + 1 is the page of container i.
ContainerTab* TfrmCarregamento::containerTab(int i) const
{
    // Asking for the page builds it when it is not yet made; builtContainerTab only returns one
    // that already exists.
    return i >= 0 && i < numContainerViews() ? static_cast<ContainerTab*>(ui_->pages->page(i + 1)) : nullptr;
}

ContainerTab* TfrmCarregamento::builtContainerTab(int i) const
{
    return i >= 0 && i < numContainerViews() ? static_cast<ContainerTab*>(ui_->pages->builtPage(i + 1)) : nullptr;
}

std::vector<ContainerTab*> TfrmCarregamento::builtContainerTabs() const
{
    // Only tabs already built are returned, so refreshing or retranslating them leaves the other
    // pages unbuilt.
    std::vector<ContainerTab*> tabs;
    for (int i = 0; i < numContainerViews(); ++i)
        if (ContainerTab* tab = builtContainerTab(i))
            tabs.push_back(tab);
    return tabs;
}

// Gives the host, a card or a tab, one appended section view per section of the container, in the
// document's order. A view is marked when its id is in the current selection.
template <class Host>
void TfrmCarregamento::addDocumentSections(Host& host, int container)
{
    // The views show the document as it is now, selection included.
    const std::vector<spoolmar::SectionId>& selected = editing_->selection();
    for (spoolmar::SectionId id : document_->sectionsOf(container)) {
        // The view gets its section through a lookup by id into the document on each call, not
        // through a stored pointer.
        TramoView* view = host.insertSection(-1, id, [doc = document_, id] { return doc->section(id); }, false);
        view->marked = std::find(selected.begin(), selected.end(), id) != selected.end();
    }
}

// Forwards a card's mouse and drag signals to the window's handlers and its settings request to
// the editing. A dragged card goes straight to the document as a move. This runs when the card's
// parts are made.
void TfrmCarregamento::connectCard(ContainerView& card)
{
    connect(&card, &ContainerView::containerMouseDown, this, &TfrmCarregamento::containerMouseDown);
    connect(&card, &ContainerView::containerDragOver, this, &TfrmCarregamento::containerDragOver);
    connect(&card, &ContainerView::containerDrop, this, &TfrmCarregamento::containerDrop);
    connect(&card, &ContainerView::sectionMouseDown, this, &TfrmCarregamento::sectionMouseDown);
    connect(&card, &ContainerView::sectionDragOver, this, &TfrmCarregamento::sectionDragOver);
    connect(&card, &ContainerView::sectionDrop, this, &TfrmCarregamento::sectionDrop);
    connect(&card, &ContainerView::sectionMouseMoved, this, &TfrmCarregamento::sectionMouseMoved);
    connect(&card, &ContainerView::settingsRequested, editing_, &spoolmar::SectionEditing::containerSettings);
    connect(&card, &ContainerView::cardDragged, document_, &spoolmar::ShipmentDocument::moveCard);
}

ContainerTab* TfrmCarregamento::buildContainerTab(int i)
{
    Ui& u = *ui_;
    Container* c = carregamento().navio.containerAt(i);
    // The tab reads container i's figures from the document at each call and shares the window's
    // two popup menus with the cards.
    auto* tab = new ContainerTab(
        i, c, [this, i]() -> const spoolmar::ContainerFigures& { return document_->figures(i); }, u.PopUpContainer,
        u.PopUpTramo);
    tab->setBendLookup([doc = document_](unsigned long long id) { return doc->bendOf(id); });
    connect(tab, &ContainerTab::containerMouseDown, this, &TfrmCarregamento::containerMouseDown);
    connect(tab, &ContainerTab::containerDragOver, this, &TfrmCarregamento::containerDragOver);
    connect(tab, &ContainerTab::containerDrop, this, &TfrmCarregamento::containerDrop);
    connect(tab, &ContainerTab::sectionMouseDown, this, &TfrmCarregamento::sectionMouseDown);
    connect(tab, &ContainerTab::sectionDragOver, this, &TfrmCarregamento::sectionDragOver);
    connect(tab, &ContainerTab::sectionDrop, this, &TfrmCarregamento::sectionDrop);
    connect(tab, &ContainerTab::sectionMouseMoved, this, &TfrmCarregamento::sectionMouseMoved);
    addDocumentSections(*tab, i);
    // Keys are watched only when the editing already exists.
    if (editing_)
        editing_->watchKeys(*tab);
    // Drawn once, with the section views just given.
    tab->atualiza();
    return tab;
}

spoolmar::ContainerPages* TfrmCarregamento::pages() const { return ui_->pages; }
spoolmar::ShipmentHeader* TfrmCarregamento::header() const { return ui_->header; }
std::vector<QLabel*> TfrmCarregamento::headerLabels() const { return ui_->header->labels(); }
QGroupBox* TfrmCarregamento::shipBox() const { return ui_->header->shipBox(); }
QLabel* TfrmCarregamento::nameLabel() const { return ui_->header->nameLabel(); }
QWidget* TfrmCarregamento::legend() const { return ui_->imgLeg; }
QWidget* TfrmCarregamento::shipViewArea() const { return ui_->panelFundo; }
const QImage& TfrmCarregamento::shipViewImage() const { return ui_->shipViewImg->image(); }
const std::vector<spoolmar::SectionId>& TfrmCarregamento::selection() const { return editing_->selection(); }
QMenu* TfrmCarregamento::containerMenu() const { return ui_->PopUpContainer; }
QMenu* TfrmCarregamento::sectionMenu() const { return ui_->PopUpTramo; }
QAction* TfrmCarregamento::actAddTramo() const { return ui_->ActAddTramo; }
QAction* TfrmCarregamento::actEditar() const { return ui_->ActEditar; }
QAction* TfrmCarregamento::actRemover() const { return ui_->ActRemover; }
QAction* TfrmCarregamento::actCortar() const { return ui_->ActCortar; }
QAction* TfrmCarregamento::actCopiar() const { return ui_->ActCopiar; }
QAction* TfrmCarregamento::actColar() const { return ui_->ActColar; }
QAction* TfrmCarregamento::actOndeCabe() const { return ui_->ActOndeCabe; }
QAction* TfrmCarregamento::actFixar() const { return ui_->ActFixar; }
QAction* TfrmCarregamento::actFixarContainer() const { return ui_->ActFixarContainer; }
QAction* TfrmCarregamento::actDrawLines() const { return ui_->ActDrawLines; }
spoolmar::UnstowedList* TfrmCarregamento::unstowedList() const { return ui_->unstowed; }

// ---- building -------------------------------------------------------------------

void TfrmCarregamento::createComponents()
{
    Ui& u = *ui_;
    fillWith(this, QColor(0xA0, 0xA0, 0xA0));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    u.header = new spoolmar::ShipmentHeader(this);
    layout->addWidget(u.header);
    connect(u.header, &spoolmar::ShipmentHeader::renameFinished, this, &TfrmCarregamento::finishRename);

    u.pages = new spoolmar::ContainerPages(this);
    // A window given the focus hands it to its pages, so that their keys (Ctrl+PgDn,
    // the arrows of a section list) work as soon as the window is opened or activated.
    setFocusProxy(u.pages);
    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(u.pages, 1);
    // editing_ is dereferenced here and in the actions below, so createComponents must only run
    // after buildWindow has made it.
    u.unstowed = new spoolmar::UnstowedList(*document_, *editing_, this);
    body->addWidget(u.unstowed);
    u.unstowed->refresh();
    layout->addLayout(body, 1);

    // The ship view, page 0, is a fixed-size white panel inside a scroll area. It holds the drawn
    // ship picture, the legend and the container cards.
    u.shipView = new QWidget;
    auto* svLayout = new QVBoxLayout(u.shipView);
    svLayout->setContentsMargins(0, 0, 0, 0);
    u.ScrollView = new QScrollArea(u.shipView);
    u.ScrollView->setObjectName(QStringLiteral("ScrollView"));
    u.ScrollView->setFrameShape(QFrame::NoFrame);
    // Not resizable: the panel keeps its fixed size and the scroll area scrolls over it instead of
    // shrinking it.
    u.ScrollView->setWidgetResizable(false);
    fillWith(u.ScrollView->viewport(), QColor(0x80, 0x80, 0x80));
    svLayout->addWidget(u.ScrollView);
    u.panelFundo = new QWidget;
    u.panelFundo->resize(kPanelWidth, kPanelHeight);
    fillWith(u.panelFundo, Qt::white);
    u.shipViewImg = new ImageBox(u.panelFundo);
    // The ship picture covers the whole panel.
    u.shipViewImg->setImageSize(u.panelFundo->size());
    u.shipViewImg->image().fill(Qt::white);
    u.imgLeg = new ImageBox(u.panelFundo);
    u.imgLeg->setImageSize(QSize(kLegendWidth, 40));
    // Over the ship picture and the legend, under every card given a widget.
    spoolmar::CardLayer::on(u.panelFundo);
    u.ScrollView->setWidget(u.panelFundo);
    u.pages->addTab(u.shipView, spoolmar::icons::tabIcon(spoolmar::icons::TabShip), QString());
    // Switching pages clears the selection, so a selection does not carry over to another page.
    connect(u.pages, &spoolmar::ContainerPages::currentChanged, this, [this](int) { emptySelection(); });

    // Menus: the commands act through the window's editing.
    u.ActAddTramo = new QAction(this);
    u.ActEditar = new QAction(this);
    u.ActRemover = new QAction(this);
    u.ActCortar = new QAction(this);
    u.ActCopiar = new QAction(this);
    u.ActColar = new QAction(this);
    u.ActOndeCabe = new QAction(this);
    // The window only owns these actions; what they do is done by the editing.
    spoolmar::SectionEditing* e = editing_;
    connect(u.ActAddTramo, &QAction::triggered, e, &spoolmar::SectionEditing::addSection);
    connect(u.ActEditar, &QAction::triggered, e, &spoolmar::SectionEditing::editSection);
    connect(u.ActRemover, &QAction::triggered, e, &spoolmar::SectionEditing::removeSelected);
    connect(u.ActCortar, &QAction::triggered, e, &spoolmar::SectionEditing::cut);
    connect(u.ActCopiar, &QAction::triggered, e, &spoolmar::SectionEditing::copy);
    connect(u.ActColar, &QAction::triggered, e, &spoolmar::SectionEditing::paste);
    connect(u.ActOndeCabe, &QAction::triggered, e, &spoolmar::SectionEditing::whereDoesItFit);
    u.ActFixar = new QAction(this);
    u.ActFixar->setCheckable(true);
    connect(u.ActFixar, &QAction::triggered, e, &spoolmar::SectionEditing::setSelectionPinned);
    u.ActFixarContainer = new QAction(this);
    u.ActFixarContainer->setCheckable(true);
    connect(u.ActFixarContainer, &QAction::triggered, e, &spoolmar::SectionEditing::setPopupContainerPinned);
    u.ActDrawLines = new QAction(this);
    // Redrawing runs drawShipView, which draws the container lines again from where the cards now
    // stand.
    connect(u.ActDrawLines, &QAction::triggered, this, &TfrmCarregamento::drawShipView);

    u.PopUpContainer = new QMenu(this);
    u.PopUpContainer->setToolTipsVisible(true);
    u.PopUpContainer->addAction(u.ActAddTramo);
    u.PopUpContainer->addAction(u.ActColar);
    u.PopUpContainer->addSeparator();
    u.PopUpContainer->addAction(u.ActFixarContainer);
    // The right button chose the container before the menu opens: its pin shows.
    connect(u.PopUpContainer, &QMenu::aboutToShow, e, &spoolmar::SectionEditing::updateActions);
    u.PopUpTramo = new QMenu(this);
    u.PopUpTramo->setToolTipsVisible(true);
    u.PopUpTramo->addAction(u.ActEditar);
    u.PopUpTramo->addAction(u.ActRemover);
    u.PopUpTramo->addSeparator();
    u.PopUpTramo->addAction(u.ActCortar);
    u.PopUpTramo->addAction(u.ActCopiar);
    u.PopUpTramo->addAction(u.ActColar);
    u.PopUpTramo->addSeparator();
    u.PopUpTramo->addAction(u.ActOndeCabe);
    u.PopUpTramo->addAction(u.ActFixar);
    connect(u.PopUpTramo, &QMenu::aboutToShow, e, &spoolmar::SectionEditing::updateActions);
}

// The order matters. The editing and document views come first, then the widgets that use them,
// then one card and one deferred page per container, then disk-change handling, and last the first
// texts and drawings.
void TfrmCarregamento::buildWindow()
{
    Ui& u = *ui_;
    editing_ = new spoolmar::SectionEditing(*this, *document_);
    sync_ = new spoolmar::DocumentViews(*this, *document_, *editing_);
    createComponents();
    u.panelFundo->resize(kPanelWidth, kPanelHeight);

    Navio& ship = carregamento().navio;
    for (int i = 0; i < ship.numContainers(); ++i) {
        Container* c = ship.containerAt(i);
        // Cards are children of the panel, so they scroll with the ship picture. They share the
        // window's two menus and the redraw action.
        auto* card = new ContainerView(i, c, u.panelFundo, u.PopUpContainer, u.PopUpTramo, u.ActDrawLines);
        // The card reads container i's figures from the document on each call, so it never holds
        // stale values.
        card->setFigures([doc = document_, i]() -> const spoolmar::ContainerFigures& { return doc->figures(i); });
        card->setBendLookup([doc = document_](unsigned long long id) { return doc->bendOf(id); });
        // A card kept inside the area stands elsewhere than its container says: the
        // document takes the corrected place (a step of no history, as on reading),
        // so that the next save stores where the card is seen.
        if (c && card->geometry().topLeft() != QPoint(c->vx, c->vy))
            document_->settleCardPosition(i, card->geometry().topLeft());
        u.containerViews.push_back(card);
        // The card is connected and given its section views when its parts are
        // made, from the document as it is then: thousands of cards that never
        // come to life cost no connections.
        card->setPopulate([this, i](ContainerView& v) {
            connectCard(v);
            addDocumentSections(v, i);
        });
        // The page is built when first shown or asked for.
        u.pages->addPage([this, i] { return buildContainerTab(i); },
                         spoolmar::icons::tabIcon(spoolmar::icons::TabKindBase + (c ? std::clamp(c->tipo, 0, 2) : 0)),
                         c ? QString::fromStdString(c->nome) : QString());
    }
    // Somebody else changed the file: the user decides at once, not at the next save.
    connect(document_, &spoolmar::EditDocument::changedOnDisk, this, [this](const QString& path) {
        // Reloading is left to whoever handles reloadRequested. Keeping the window's version has
        // the document take the file's current disk state as the known one.
        if (spoolmar::askReloadOrKeep(this, path, isModified()) == spoolmar::DiskChangeAnswer::Reload)
            emit reloadRequested();
        else
            document_->disk().acceptDiskState();
    });
    // The document asks this before a save would overwrite a file changed elsewhere, and the
    // user's answer decides.
    document_->askOverwriteChanged = [this](const QString& path) { return spoolmar::askOverwriteChangedFile(this, path); };
    // The read-only state shows in the caption, so the header is refreshed when it changes.
    connect(document_, &spoolmar::ShipmentDocument::readOnlyChanged, this, &TfrmCarregamento::refreshHeader);
    // Sets the texts and refreshes every card (and any page already made).
    retranslate();
    drawShipView();
    editing_->updateActions();
    drawLegend();
}

// ---- texts and header ---------------------------------------------------------

void TfrmCarregamento::retranslate()
{
    Ui& u = *ui_;
    u.header->retranslate();
    u.pages->setTabText(0, qtr("Ship View"));
    u.pages->retranslate();
    u.unstowed->retranslate();
    u.ActAddTramo->setText(qtr("Add Section"));
    u.ActAddTramo->setToolTip(qtr("Add a new section in the container"));
    u.ActEditar->setText(qtr("Edit"));
    u.ActRemover->setText(qtr("Remove"));
    u.ActCortar->setText(qtr("Cu&t"));
    u.ActCopiar->setText(qtr("&Copy"));
    u.ActColar->setText(qtr("&Paste"));
    u.ActOndeCabe->setText(qtr("Where does it fit?"));
    u.ActFixar->setText(qtr("Pinned"));
    u.ActFixar->setToolTip(qtr("A plan does not move a pinned section"));
    u.ActFixarContainer->setText(qtr("Container Pinned"));
    u.ActFixarContainer->setToolTip(qtr("Planning the shipment again keeps a pinned container's sections where they are"));
    u.ActDrawLines->setText(qtr("Redraw Ship View"));
    // Every card is retranslated, but only the tabs already built.
    for (ContainerView* card : u.containerViews)
        card->retranslate();
    for (ContainerTab* tab : builtContainerTabs())
        tab->retranslate();
    refreshHeader();
    // The legend carries the translated "Groups".
    if (u.imgLeg->isVisible() || !carregamento().navio.grupos.empty())
        drawLegend();
}

void TfrmCarregamento::refreshHeader()
{
    // The file's name tells windows apart; the whole path is in the Window menu's tip.
    QString caption = document_->displayName(qtr("New Shipment"));
    // The star marks unsaved edits. A modified read-only shipment whose display name is plan.vdf
    // shows as "plan.vdf* (read-only)".
    if (isModified())
        caption += QLatin1Char('*');
    if (document_->isReadOnly())
        caption += QLatin1Char(' ') + qtr("(read-only)");
    setWindowTitle(caption);
    // The header shows the shipment's name and figures as they are now.
    ui_->header->showShipment(carregamento(), document_->figures());
    // Emitted after every caption update, including those after a rename or a save.
    emit captionChanged();
}

// Redraws the built tabs and every card from the document, then the header. Unbuilt pages are
// drawn when they are built.
void TfrmCarregamento::refresh()
{
    Ui& u = *ui_;
    for (ContainerTab* tab : builtContainerTabs())
        tab->atualiza();
    for (ContainerView* card : u.containerViews)
        card->atualiza();
    refreshHeader();
}

// ---- ship view ------------------------------------------------------------------

void TfrmCarregamento::drawShipView()
{
    // Redraws the ship picture: a white ground, the outline centred across at y 388, and one line
    // per container in its group colour, running from its place on the ship to its card.
    Ui& u = *ui_;
    const QSize size = u.panelFundo->size();
    // The panel may have been resized, and the image follows it.
    if (u.shipViewImg->size() != size)
        u.shipViewImg->setImageSize(size);
    QImage& img = u.shipViewImg->image();
    const Navio& ship = carregamento().navio;
    paintWithCanvas(img, [&](Canvas& cv) {
        cv.brush = Brush{0xFFFFFF, BrushStyle::bsSolid};
        cv.FillRect(0, 0, img.width(), img.height());
        cv.pen = Pen{0x000000, 1, PenStyle::psSolid};
        // A ship without a length (a degenerate outline) is drawn at 677 px per metre
        // rather than dividing by zero.
        const double s = 677.0 / std::max<int32_t>(ship.comp, 1);
        const int cx = img.width() / 2;
        const int y0 = 388;
        spoolmar::drawShipOutline(ship, cv, cx, y0, s, true);
        for (size_t i = 0; i < u.containerViews.size(); ++i) {
            const Container* c = ship.containerAt(static_cast<int>(i));
            // A container the ship cannot give is skipped, and card i stays paired with container
            // i.
            if (!c)
                continue;
            Color color = kNoGroupColor;
            if (!c->group.empty())
                if (const ContainerGroup* g = ship.findGroup(c->group))
                    color = g->cor;
            cv.pen = Pen{color, 3, PenStyle::psSolid};
            const QRect card = u.containerViews[i]->geometry();
            // The ship's y is negated because it grows upward while pixel rows grow downward. Both
            // scaled values pass through clampPixel before drawing.
            cv.MoveTo(spoolmar::clampPixel(c->x * s + cx), spoolmar::clampPixel(-c->y * s + y0));
            // The line ends at the card's horizontal middle, 77 px below the card's top.
            cv.LineTo(card.x() + card.width() / 2, card.y() + 77);
        }
        cv.pen = Pen{};
    });
    u.shipViewImg->update();
}

void TfrmCarregamento::drawLegend()
{
    Ui& u = *ui_;
    const Navio& ship = carregamento().navio;
    const int n = ship.numGrupos();
    // With no groups, the legend is hidden and nothing is drawn.
    if (n == 0) {
        u.imgLeg->hide();
        return;
    }
    // Measure first: the legend's height follows from the text height.
    int h = 0;
    {
        QImage probe(1, 1, QImage::Format_RGB32);
        // The text height is measured on a throwaway 1x1 image, before the legend's own image is
        // sized.
        paintWithCanvas(probe, [&](Canvas& cv) { h = cv.TextHeight("a"); });
    }
    // The height counts in text lines: 2.5 for the title and margins and one per group. Three
    // groups at 13 px give (3 + 2.5) * 13 = 71 px.
    const int height = static_cast<int>((n + 2.5) * h);
    u.imgLeg->setImageSize(QSize(kLegendWidth, std::max(1, height)));
    // Placed 200 px from the panel's right edge, so 40 px of the panel remain to the right of the
    // 160 px legend, and three text lines above its bottom.
    u.imgLeg->move(u.panelFundo->width() - 200, u.panelFundo->height() - height - 3 * h);
    QImage& img = u.imgLeg->image();
    img.fill(Qt::white);
    const std::string title = qtr("Groups").toStdString();
    paintWithCanvas(img, [&](Canvas& cv) {
        cv.Rectangle(0, 0, kLegendWidth, height - 5);
        // The font is saved and restored around the title, so that the group names use the normal
        // font.
        const Font saved = cv.font;
        cv.font.size += 1;
        cv.font.bold = true;
        cv.font.italic = true;
        const int ty = cv.TextHeight(title) + 2;
        cv.MoveTo(0, ty);
        cv.LineTo(kLegendWidth, ty);
        cv.TextOut((kLegendWidth - cv.TextWidth(title)) / 2, 1, title);
        cv.font = saved;
        for (int i = 0; i < n; ++i) {
            const ContainerGroup& g = ship.grupos[static_cast<size_t>(i)];
            cv.pen = Pen{g.cor, 3, PenStyle::psSolid};
            // Group i's colour line sits at line i + 2, and its name starts half a line higher, at
            // i + 1.5.
            const int y = static_cast<int>((i + 2) * h);
            cv.MoveTo(10, y);
            cv.LineTo(25, y);
            cv.TextOut(35, static_cast<int>((i + 1.5) * h), g.nome);
        }
        cv.pen.width = 1;
    });
    // Over the ship picture but under the cards: it was made before them, and a
    // redraw (after a language switch) must not lift it over a card dragged onto it.
    u.imgLeg->show();
    u.imgLeg->update();
}

// ---- events -------------------------------------------------------------------

void TfrmCarregamento::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!ui_->scrolledOnce) {
        // Open on the middle of the ship, where the cards stand, whatever the width of
        // the window: once the view has its size, after this turn of the event loop.
        ui_->scrolledOnce = true;
        QTimer::singleShot(0, this, [this] {
            QScrollBar* bar = ui_->ScrollView->horizontalScrollBar();
            // Middle of the range: a bar running 0..1000 is set to 500.
            bar->setValue((bar->minimum() + bar->maximum()) / 2);
            // From then on, tiled or restored, the view keeps the part of the ship it
            // shows in its middle.
            new spoolmar::MiddleKeeper(ui_->ScrollView);
        });
    }
}

void TfrmCarregamento::finishRename(bool keep, const QString& name)
{
    if (keep)
        document_->rename(name.toStdString());
    // Refreshing even after a discard puts the stored name back in place of any text typed in the
    // editor. The editor is already hidden, so showShipment shows the name again.
    refreshHeader();
}

void TfrmCarregamento::closeEvent(QCloseEvent* event)
{
    if (isModified()) {
        // The question is about this window: it comes to the front first (File › Exit
        // with several modified shipments asks about each in turn).
        spoolmar::bringToFront(this);
        // Yes and No count like Save and Discard, so a replacement question may use either pair.
        // Any other answer, Cancel included, keeps the window open.
        switch (ui_->askSave(this)) {
        case QMessageBox::Save:
        case QMessageBox::Yes:
            // A cancelled or failed save keeps the window: closing would lose the edits.
            if (!save()) {
                event->ignore();
                return;
            }
            break;
        case QMessageBox::Discard:
        case QMessageBox::No:
            break;
        default:
            event->ignore();
            return;
        }
    }
    event->accept();
    // Only emitted when the close actually goes ahead.
    emit windowClosed();
}

// ---- saving ---------------------------------------------------------------------

bool TfrmCarregamento::save()
{
    // Another editor has the file: this copy goes under another name.
    if (!document_->hasFilePath() || document_->isReadOnly())
        return saveAs();
    // present reports the save's outcome to the user and yields whether it saved. The header is
    // refreshed either way, so the caption's star follows the result.
    const bool saved = presenter_.present(document_->save());
    refreshHeader();
    return saved;
}

bool TfrmCarregamento::saveAs()
{
    // The chooser starts from the current path, and an empty answer means the user cancelled.
    const QString chosen = ui_->chooseFile(this, fileName());
    if (chosen.isEmpty())
        return false;
    // isOpenElsewhere is optional; when it is unset, no check is made.
    if (isOpenElsewhere && isOpenElsewhere(chosen)) {
        reportText("The file %1 is open in another window.\nClose that window first, or save under another name.",
                   qtr("The file %1 is open in another window.\nClose that window first, or save under another name.")
                       .arg(QDir::toNativeSeparators(chosen)),
                   MsgIcon::Error);
        return false;
    }
    // The lock's holder name is set before the document saves and takes the new path.
    document_->setHolderName(lockHolderName);
    const bool saved = presenter_.present(document_->saveAs(chosen));
    refreshHeader();
    return saved;
}

// ---- selection and mouse --------------------------------------------------------

void TfrmCarregamento::emptySelection() { editing_->emptySelection(); }
// These handlers only forward to the editing. Drag-over does not pass on which container or
// section is under the pointer.
void TfrmCarregamento::containerMouseDown(int index, QMouseEvent* event) { editing_->containerMouseDown(index, event); }
void TfrmCarregamento::sectionMouseDown(TramoView* view, QMouseEvent* event) { editing_->sectionMouseDown(view, event); }
void TfrmCarregamento::sectionMouseMoved(TramoView* view, QMouseEvent* event) { editing_->sectionMouseMoved(view, event); }
void TfrmCarregamento::containerDragOver(int, QDragMoveEvent* event) { editing_->dragOver(event); }
void TfrmCarregamento::containerDrop(int index, QDropEvent* event) { editing_->containerDrop(index, event); }
void TfrmCarregamento::sectionDragOver(TramoView*, QDragMoveEvent* event) { editing_->dragOver(event); }
// A drop on a section passes its view, so the editing can place the dropped sections relative to
// it.
void TfrmCarregamento::sectionDrop(TramoView* view, QDropEvent* event) { editing_->sectionDrop(view, event); }
