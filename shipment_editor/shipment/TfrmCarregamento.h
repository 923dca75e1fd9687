#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <QImage>
#include <QMessageBox>
#include <QString>
#include <QWidget>

#include "core/formats/XmlDocument.h"
#include "desktop/DocumentPresenter.h"
#include "core/shipment/Carregamento.h"
#include "shipment_editor/document/SectionRecord.h"

class Configuracao;
class ContainerTab;
class ContainerView;
class QAction;
class QCloseEvent;
class QDragMoveEvent;
class QDropEvent;
class QGroupBox;
class QLabel;
class QMenu;
class QMouseEvent;
class TramoView;
namespace spoolmar {
class ContainerPages;
class DocumentViews;
class SectionEditing;
class UnstowedList;
class ShipmentDocument;
class ShipmentHeader;
}

// The child window of one shipment: header, ship view and one page per container.
class TfrmCarregamento : public QWidget {
    Q_OBJECT
public:
    // A new shipment of a copy of the ship, with the template wells and section types.
    TfrmCarregamento(const Navio& ship, const Configuracao& config, QWidget* parent = nullptr);
    // The shipment just read from the file at path (openShipmentWindow reads and makes one).
    TfrmCarregamento(std::unique_ptr<Carregamento> shipment, const QString& path, QWidget* parent = nullptr);
    // A shipment restored from its recovery copy: it belongs to path (empty: never saved)
    // and holds changes not yet saved there.
    enum RecoveredTag { Recovered };
    TfrmCarregamento(std::unique_ptr<Carregamento> shipment, const QString& path, QWidget* parent, RecoveredTag);
    ~TfrmCarregamento() override;

    Carregamento& carregamento();
    // The shipment with its undo history; every edit goes through it.
    spoolmar::ShipmentDocument& document() const { return *document_; }
    // Selection, clipboard, menus, drag and drop and the dialogs they open.
    spoolmar::SectionEditing& editing() const { return *editing_; }
    // Path of the shipment file; empty for a shipment never saved.
    QString fileName() const;
    bool isModified() const;

    // Sets every text again through the translation lookup (file name kept).
    void retranslate();
    // Recomputes and redraws cards, pages and header.
    void refresh();
    void refreshHeader();
    // Redraws the ship view picture (outline, containers, lines to the cards).
    void drawShipView();

    // Save: to the current file, or Save As when there is none. False when cancelled or failed.
    bool save();
    bool saveAs();

    // The file choice of Save As: given the current path, returns the chosen one or
    // an empty string for Cancel. Replaceable (tests answer without a dialog).
    using FileChooser = std::function<QString(QWidget* parent, const QString& current)>;
    void setSaveFileChooser(FileChooser chooser);
    // The question when closing a modified shipment: Yes, No or Cancel. Replaceable.
    using SaveQuestion = std::function<QMessageBox::StandardButton(QWidget* parent)>;
    void setSaveQuestion(SaveQuestion question);
    // Whether a file is open in another shipment window: Save As never writes there,
    // or closing that window would later overwrite what was saved. Set by the main window.
    std::function<bool(const QString& path)> isOpenElsewhere;
    // The name other editors see on the lock of a file saved here under a new name.
    QString lockHolderName;

    // Views and parts, for the main window and for tests.
    int numContainerViews() const;
    ContainerView* containerView(int i) const;
    // The page of container i, built now if it was not yet (pages are built when
    // first shown); null past the last container.
    ContainerTab* containerTab(int i) const;
    // The page of container i if it was built, else null: what keeping views in
    // step touches, since a page built later shows the document as it is then.
    ContainerTab* builtContainerTab(int i) const;
    std::vector<ContainerTab*> builtContainerTabs() const;
    spoolmar::ContainerPages* pages() const;
    // The total-weight label, then one label per container group.
    spoolmar::ShipmentHeader* header() const;
    std::vector<QLabel*> headerLabels() const;
    QGroupBox* shipBox() const;
    QLabel* nameLabel() const;
    QWidget* legend() const;
    QWidget* shipViewArea() const;
    // The sections on no container yet.
    spoolmar::UnstowedList* unstowedList() const;
    const QImage& shipViewImage() const;
    const std::vector<spoolmar::SectionId>& selection() const;
    QMenu* containerMenu() const;
    QMenu* sectionMenu() const;
    QAction* actAddTramo() const;
    QAction* actEditar() const;
    QAction* actRemover() const;
    QAction* actCortar() const;
    QAction* actCopiar() const;
    QAction* actColar() const;
    QAction* actOndeCabe() const;
    QAction* actDrawLines() const;
    QAction* actFixar() const;
    QAction* actFixarContainer() const;

signals:
    // Caption or modified state changed.
    void captionChanged();
    // The window accepted its close; it is freed next.
    void windowClosed();
    // The user chose to read the file again after it changed on disk.
    void reloadRequested();

public slots:
    // Mouse and drag handlers of the container areas and section views.
    void containerMouseDown(int index, QMouseEvent* event);
    void sectionMouseDown(TramoView* view, QMouseEvent* event);
    void containerDragOver(int index, QDragMoveEvent* event);
    void containerDrop(int index, QDropEvent* event);
    void sectionDragOver(TramoView* view, QDragMoveEvent* event);
    void sectionDrop(TramoView* view, QDropEvent* event);
    void sectionMouseMoved(TramoView* view, QMouseEvent* event);
    // Unmarks every selected section view.
    void emptySelection();

protected:
    // Asks "The file has been modified. Do you wish to save it?" when modified.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildWindow();
    ContainerTab* buildContainerTab(int i);
    // A card's signals to the window, connected when the card comes to life.
    void connectCard(ContainerView& card);
    // Adds to a card or page the views of its container's sections.
    template <class Host>
    void addDocumentSections(Host& host, int container);
    void createComponents();
    void drawLegend();
    // Applies the name of an in-place rename of the header.
    void finishRename(bool keep, const QString& name);

    spoolmar::ShipmentDocument* document_ = nullptr;
    spoolmar::SectionEditing* editing_ = nullptr;
    spoolmar::DocumentViews* sync_ = nullptr;
    // Every failure of saving the shipment is told here, and only here.
    spoolmar::DocumentPresenter presenter_{spoolmar::FileRole::Shipment};
    struct Ui;
    std::unique_ptr<Ui> ui_;
};
