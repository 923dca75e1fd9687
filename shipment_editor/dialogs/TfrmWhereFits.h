#pragma once
#include <optional>
#include <vector>

#include <QDialog>

#include "core/calc/SectionFit.h"

class Carregamento;
class QLabel;
class QPushButton;
class QTableWidget;
struct Tramo;

namespace spoolmar::dialogs {

// "Where does it fit?": for a section, every container of the ship with how much of
// the section's structure (full or empty, with its lost laps and accessories) it still
// takes, longest first, with the limit that binds. The section itself is left out of
// its own container. A double click on a row (or Move with a row selected) chooses
// that container; the caller moves the section there.
class TfrmWhereFits : public QDialog {
    Q_OBJECT
public:
    explicit TfrmWhereFits(QWidget* parent = nullptr);

    // The index (in the shipment's ship) of the container chosen, or nothing.
    std::optional<int> choose(const Carregamento& shipment, const Tramo& section);

    // choose() without the modal loop, for tests.
    void prepare(const Carregamento& shipment, const Tramo& section);
    // The container index of a table row as it is sorted now; -1 for none.
    int containerOfRow(int row) const;
    std::optional<int> chosen() const { return chosen_; }
    // The answer for container i of the ship.
    const spoolmar::FitResult& fitOf(int container) const { return fits_.at(static_cast<size_t>(container)); }

    void retranslate();

    QLabel* lblSection = nullptr;
    QTableWidget* table = nullptr;
    QPushButton* btMove = nullptr;
    QPushButton* btClose = nullptr;

private:
    void fillTable();
    void chooseRow(int row);

    const Carregamento* shipment_ = nullptr;
    const Tramo* section_ = nullptr;
    std::vector<spoolmar::FitResult> fits_;
    std::optional<int> chosen_;
};

}  // namespace spoolmar::dialogs
