/*
 * Builds a diff between two lists of lines. It strips the common first and last lines, matches the
 * middle by longest common subsequence, and marks each line "  ", "- " or "+ ". Unchanged lines
 * are shown only within context lines of a change, and each hidden run becomes one "...". Two
 * identical lists give an empty result.
 */
#include "desktop/LineDiff.h"

#include <algorithm>
#include <vector>

namespace spoolmar {

namespace {

enum class Op { Same, Del, Add };
struct Step {
    Op op;
    QString line;
};

// The middle part that differs, by longest common subsequence; past a size where its
// table would be too large, the whole middle counts as replaced.
void middleSteps(const QStringList& a, const QStringList& b, qsizetype a0, qsizetype a1, qsizetype b0, qsizetype b1,
                 std::vector<Step>& out)
{
    const qsizetype n = a1 - a0, m = b1 - b0;
    // The table needs n * m cells. For example, 2000 x 2000 lines fit within the limit, while 2001
    // x 2000 lines are shown as all deleted and then all added.
    if (n == 0 || m == 0 || n * m > 4'000'000) {
        for (qsizetype i = a0; i < a1; ++i)
            out.push_back({Op::Del, a[i]});
        for (qsizetype j = b0; j < b1; ++j)
            out.push_back({Op::Add, b[j]});
        return;
    }
    // One extra row and column of zeros serve as the ends for the backward fill.
    std::vector<int> len(static_cast<size_t>((n + 1) * (m + 1)), 0);
    auto at = [&](qsizetype i, qsizetype j) -> int& { return len[static_cast<size_t>(i * (m + 1) + j)]; };
    // at(i, j) is the length of the longest common subsequence of the suffixes starting at i and
    // j; it is filled from the ends backwards.
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            at(i, j) = a[a0 + i] == b[b0 + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    qsizetype i = 0, j = 0;
    while (i < n && j < m) {
        if (a[a0 + i] == b[b0 + j]) {
            out.push_back({Op::Same, a[a0 + i]});
            ++i;
            ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            out.push_back({Op::Del, a[a0 + i++]});
        } else {
            out.push_back({Op::Add, b[b0 + j++]});
        }
    }
    // Lines left over once one side is used up can only be deletions or additions.
    for (; i < n; ++i)
        out.push_back({Op::Del, a[a0 + i]});
    for (; j < m; ++j)
        out.push_back({Op::Add, b[b0 + j]});
}

} // namespace

QStringList lineDiff(const QStringList& before, const QStringList& after, int context)
{
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    qsizetype tail = 0;
    // The tail is bounded by what the head left, so the two never overlap. For example, with
    // before ["x", "x"] and after ["x"], head is 1 and tail stays 0, so the second "x" is deleted.
    while (tail < before.size() - head && tail < after.size() - head
           && before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    if (head == before.size() && head == after.size())
        return {};

    std::vector<Step> steps;
    for (qsizetype i = 0; i < head; ++i)
        steps.push_back({Op::Same, before[i]});
    middleSteps(before, after, head, before.size() - tail, head, after.size() - tail, steps);
    for (qsizetype i = before.size() - tail; i < before.size(); ++i)
        steps.push_back({Op::Same, before[i]});

    // Unchanged lines are shown only near a change.
    const auto count = static_cast<qsizetype>(steps.size());
    std::vector<bool> shown(steps.size(), false);
    // Each change shows the steps up to context places on either side; for example, with context
    // 2, a change at step 10 shows steps 8 to 12.
    for (qsizetype k = 0; k < count; ++k)
        if (steps[static_cast<size_t>(k)].op != Op::Same)
            for (qsizetype c = std::max<qsizetype>(0, k - context); c <= std::min(count - 1, k + context); ++c)
                shown[static_cast<size_t>(c)] = true;
    QStringList out;
    bool gap = false;
    for (qsizetype k = 0; k < count; ++k) {
        const Step& s = steps[static_cast<size_t>(k)];
        if (!shown[static_cast<size_t>(k)]) {
            gap = true;
            continue;
        }
        // A single "..." stands for each hidden run, including one at the start; a hidden run at
        // the end is added after the loop.
        if (gap)
            out << QStringLiteral("...");
        gap = false;
        const QString mark = s.op == Op::Same ? QStringLiteral("  ") : s.op == Op::Del ? QStringLiteral("- ")
                                                                                        : QStringLiteral("+ ");
        out << mark + s.line;
    }
    if (gap)
        out << QStringLiteral("...");
    return out;
}

} // namespace spoolmar
