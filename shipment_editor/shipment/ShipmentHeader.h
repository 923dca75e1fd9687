#pragma once
#include <vector>

#include <QFrame>
#include <QString>

class Carregamento;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace spoolmar {

struct ShipmentFigures;

// The band at the top of a shipment window: the shipment's name (renamed in place
// by a double click), and the ship's box with the total weight and one weight per
// container group.
class ShipmentHeader : public QFrame {
    Q_OBJECT
public:
    explicit ShipmentHeader(QWidget* parent = nullptr);

    // Shows the shipment's figures and, unless it is being renamed, its name.
    void showShipment(const Carregamento& shipment, const ShipmentFigures& figures);
    void retranslate();

    // The total-weight label, then one label per container group.
    const std::vector<QLabel*>& labels() const { return labels_; }
    QGroupBox* shipBox() const { return gpbNavio_; }
    QLabel* nameLabel() const { return lblNome_; }
    QLineEdit* nameEditor() const { return edtNome_; }

signals:
    // The in-place rename ended: accepted (Enter, the check button) or discarded
    // (Escape, the cross button). The editor is already hidden.
    void renameFinished(bool accepted, const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeShipBox();
    void showName(const QString& name);
    void startRename();
    void finishRename(bool keep);

    QLabel* lblNome_ = nullptr;
    QLineEdit* edtNome_ = nullptr;
    QAction* edtNomeCancel_ = nullptr;
    QAction* edtNomeOk_ = nullptr;
    QGroupBox* gpbNavio_ = nullptr;
    QLabel* lblNavioPeso_ = nullptr;
    std::vector<QLabel*> labels_;
    int boxWidth_ = 0;   // width the group labels need in the ship's box
    QString shownName_;  // the name in the header, before any shortening
};

}  // namespace spoolmar
