#include "core/plan/AssignmentBound.h"

#include <cmath>

#include <coin/CbcModel.hpp>
#include <coin/CoinPackedMatrix.hpp>
#include <coin/CoinPackedVector.hpp>
#include <coin/OsiClpSolverInterface.hpp>

namespace spoolmar::plan {

int assignmentLowerBound(const AssignmentModel& model, int nodeLimit)
{
    const int m = model.containers;
    int opened = 0;
    for (int c = 0; c < m; ++c)
        if (c < static_cast<int>(model.open.size()) && model.open[static_cast<size_t>(c)])
            ++opened;
    if (model.items.empty())
        return opened;
    for (const AssignmentItem& item : model.items)
        if (item.options.empty())
            return -1;

    // Columns: one per container (opened), then one per item and option.
    std::vector<double> colLower, colUpper, objective;
    for (int c = 0; c < m; ++c) {
        const bool open = c < static_cast<int>(model.open.size()) && model.open[static_cast<size_t>(c)];
        colLower.push_back(open ? 1 : 0);
        colUpper.push_back(1);
        objective.push_back(1);
    }
    CoinPackedMatrix matrix(false, 0, 0);
    std::vector<double> rowLower, rowUpper;
    // Per container and resource: the shares it takes, less the container itself.
    std::vector<CoinPackedVector> capacity(static_cast<size_t>(m * model.resources));
    for (size_t r = 0; r < capacity.size(); ++r)
        capacity[r].insert(static_cast<int>(r) / std::max(1, model.resources), -1.0);
    for (const AssignmentItem& item : model.items) {
        CoinPackedVector once;
        for (const AssignmentItem::Option& o : item.options) {
            const int col = static_cast<int>(colLower.size());
            colLower.push_back(0);
            colUpper.push_back(1);
            objective.push_back(0);
            once.insert(col, 1.0);
            // An item only goes to an opened container: makes the relaxation
            // open at least the largest share of each container it uses. Left
            // out of the relaxation alone, where it is the most of the work.
            if (nodeLimit > 0) {
                CoinPackedVector link;
                link.insert(col, 1.0);
                link.insert(o.container, -1.0);
                matrix.appendRow(link);
                rowLower.push_back(-COIN_DBL_MAX);
                rowUpper.push_back(0);
            }
            for (int r = 0; r < model.resources && r < static_cast<int>(o.use.size()); ++r)
                if (o.use[static_cast<size_t>(r)] > 0)
                    capacity[static_cast<size_t>(o.container * model.resources + r)].insert(
                        col, o.use[static_cast<size_t>(r)]);
        }
        matrix.appendRow(once);
        rowLower.push_back(1);
        rowUpper.push_back(1);
    }
    for (const CoinPackedVector& row : capacity)
        if (row.getNumElements() > 1) {
            matrix.appendRow(row);
            rowLower.push_back(-COIN_DBL_MAX);
            rowUpper.push_back(0);
        }
    // appendRow grows the minor dimension only as far as the columns named.
    matrix.setDimensions(static_cast<int>(rowLower.size()), static_cast<int>(colLower.size()));

    OsiClpSolverInterface solver;
    solver.messageHandler()->setLogLevel(0);
    solver.loadProblem(matrix, colLower.data(), colUpper.data(), objective.data(), rowLower.data(), rowUpper.data());
    for (int j = 0; j < static_cast<int>(colLower.size()); ++j)
        solver.setInteger(j);
    // The programme is highly degenerate (many sections alike): the primal
    // simplex with a perturbation solves it several times faster than the
    // default, to the same optimum.
    solver.getModelPtr()->setPerturbation(50);
    solver.setHintParam(OsiDoDualInInitial, false, OsiHintDo);
    solver.initialSolve();
    if (!solver.isProvenOptimal())
        return -1;
    double bound = solver.getObjValue();
    if (nodeLimit > 0) {
        CbcModel search(solver);
        search.setLogLevel(0);
        search.messageHandler()->setLogLevel(0);
        // Counted work only, so that the bound is the same on any machine.
        search.setMaximumNodes(nodeLimit);
        search.setNumberThreads(0);
        search.branchAndBound();
        if (search.isProvenInfeasible())
            return -1;
        // The proven bound of the tree, whether or not the search finished:
        // every open node's relaxation is at least this much.
        const double best = search.isProvenOptimal() ? search.getObjValue() : search.getBestPossibleObjValue();
        if (std::isfinite(best) && best > bound)
            bound = best;
    }
    // The objective counts containers: any whole number at least the bound.
    // The margin keeps the solver's tolerances on the safe side.
    const int n = static_cast<int>(std::ceil(bound - 1e-5));
    return std::max(n, opened);
}

} // namespace spoolmar::plan
