#pragma once
#include <optional>
#include <vector>

#include <QDialog>

#include "core/plan/LoadPlanner.h"

class Carregamento;
class QLabel;
class QTableWidget;
class QDialogButtonBox;

namespace spoolmar::dialogs {

// The plan shown before it is applied: each section with the container it goes
// to (or why it stays out), and each container's bars before and after.
class TfrmPlanLoad : public QDialog {
    Q_OBJECT
public:
    // Figures of one container: the three bars in percent.
    struct Bars {
        double weight = 0, volume = 0, height = 0;
    };
    explicit TfrmPlanLoad(QWidget* parent = nullptr);

    // sections: the planned ones as the plan numbers them; before/after: one per
    // container of the shipment's ship.
    void show(const Carregamento& shipment, const std::vector<plan::PlanSection>& sections,
              const plan::Plan& plan, const std::vector<Bars>& before, const std::vector<Bars>& after);

    // The bound the plan was asked to keep on the list moment (t·m), said beside the balance.
    std::optional<double> maxListMoment;

    QLabel* lblSummary = nullptr;
    QTableWidget* sectionsTable = nullptr;
    QTableWidget* containersTable = nullptr;
    QDialogButtonBox* buttons = nullptr;
};

// Why a section stays out, translated.
QString unstowableText(plan::Unstowable reason);
// What keeps it off one container and what would make it fit, translated.
QString noteText(const plan::ContainerNote& note, const QString& container, double metres);
// The reason and every container's note, a line each.
QString leftOutText(const Carregamento& shipment, const plan::UnstowedSection& u, double metres);
// Whether the time or Cancel cut the search, translated; empty when neither.
QString cutText(const plan::Plan& plan);

}  // namespace spoolmar::dialogs
