#pragma once
#include <memory>

#include <QString>
#include <QWidget>

#include "core/files/XmlDocument.h"
#include "core/shipment/Carregamento.h"

class Configuracao;
class QAction;
class QCloseEvent;

// The child window of one shipment: header, ship view and one page per container.
class TfrmCarregamento : public QWidget {
    Q_OBJECT
public:
    // A new shipment of a copy of the ship, with the template wells and section types.
    TfrmCarregamento(const Navio& ship, const Configuracao& config, QWidget* parent = nullptr);
    // The shipment of an existing file. Throws (FileFormatError or std::runtime_error)
    // when the file cannot be read; the caller reports it.
    explicit TfrmCarregamento(const QString& path, QWidget* parent = nullptr);
    ~TfrmCarregamento() override;

    Carregamento& carregamento() { return *carregamento_; }
    // Path of the shipment file; empty for a shipment never saved.
    QString fileName() const;
    bool isModified() const { return !carregamento_->salvo; }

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

signals:
    // Caption or modified state changed.
    void captionChanged();

protected:
    // Asks "The file has been modified. Do you wish to save it?" when modified.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();

    std::unique_ptr<Carregamento> carregamento_;
    XmlDocument doc_;
    struct Ui;
    std::unique_ptr<Ui> ui_;
};
