// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/convergence_cells.h"

#include <algorithm>
#include <vector>

#include "text/messages.h"
#include "text/outcome_words.h"
#include "text/study_words.h"
#include "text/table_number.h"

namespace zarvel {
namespace {

// Turns one result row of the convergence series into short Russian text plus a tooltip, and the
// whole series into a note for its chart. Value and count cells fall back to one shared "no value"
// cell, so a missing quantity looks the same in each column. The mark cell and the chart note
// branch on the same rule: a gap may be absent, and its presence is tested before it is read.
const std::string Missing(MissingValue);

ConvergenceCell AbsentCell(Absence why) { return {Missing, "Значения нет: " + DescribeAbsence(why) + "."}; }

// "K = 2", "K = 2, 5 и 9" for the rows' K in ascending order.
std::string KList(std::vector<int> ks) {
    // Rows may come in any order; the list is a by-value copy, so sorting leaves the caller's own
    // untouched.
    std::sort(ks.begin(), ks.end());
    std::string text = "K" + std::string(NoBreakSpace) + "=" + std::string(NoBreakSpace);
    for (std::size_t i = 0; i < ks.size(); ++i) {
        // For {9, 2, 5}, sorted to 2, 5, 9, i = 1 adds a comma and i = 2, the last, adds " и ";
        // two values get " и " alone.
        if (i > 0) text += i + 1 == ks.size() ? " и " : ", ";
        text += std::to_string(ks[i]);
    }
    return text;
}

}  // namespace

ConvergenceCell ConvergenceValueCell(const Quantity<double>& value) {
    // Tests presence, not size: a held 0 is still printed as a number.
    return value.Value ? ConvergenceCell{TableNumber(*value.Value), {}} : AbsentCell(value.Why);
}

ConvergenceCell ConvergenceCountCell(const Quantity<std::int64_t>& count) {
    return count.Value ? ConvergenceCell{TableNumber(*count.Value), {}} : AbsentCell(count.Why);
}

ConvergenceCell ConvergenceOutcomeCell(const EjectionInput& input, float targetSpeed, const ConvergenceRow& row) {
    EjectionInput rowInput = input;
    // The fault is described for the halved portion this row ran with, not the series' starting
    // one.
    rowInput.PortionMass = row.Portion;
    return {std::string(OutcomeName(row.Outcome)), DescribeFault(rowInput, row.Outcome, targetSpeed)};
}

std::string GapStrayPercent() { return MessageNumber(GapStrayShare * 100.0, 3) + std::string(NoBreakSpace) + "%"; }

ConvergenceCell ConvergenceMarkCell(const ConvergenceRow& row) {
    const ConvergenceMarks& marks = row.Marks;
    // Without this return an unmarked row would get a tooltip that ends right after its lead-in,
    // and ConvergenceRowWords would spread it over the row.
    if (!ShowsPrecision(row)) return {};
    std::string text;
    std::string why = "Здесь сказывается одинарная точность: ";
    if (marks.GapStrays) {
        text = "разность";
        why += row.Gap.Value
                   ? "разность программы с непрерывной формулой отличается от разности точного счёта больше "
                     "чем на " +
                         GapStrayPercent()
                   : std::string("у программы разности с непрерывной формулой нет, а у точного счёта она есть");
    }
    // Both marks can hold at once: the text becomes "разность, порция" and the two reasons are
    // joined by ", а ".
    if (marks.PortionBelowSpacing) {
        text += text.empty() ? "порция" : ", порция";
        why += std::string(marks.GapStrays ? ", а " : "") +
               "порция не больше половины шага чисел одинарной точности у массы M0, и масса корабля может перестать "
               "меняться";
    }
    return {text, why + "."};
}

std::string ConvergenceChartNote(std::span<const ConvergenceRow> rows, bool logarithmic) {
    std::vector<int> missing;
    std::vector<int> belowAxis;
    const ConvergenceRow* firstMissing = nullptr;
    for (const ConvergenceRow& row : rows) {
        if (!row.Gap.Value) {
            missing.push_back(row.K);
            // Keeps the smallest K, since its reason is the one the note gives for all the missing
            // gaps.
            if (!firstMissing || row.K < firstMissing->K) firstMissing = &row;
        } else if (logarithmic && !(*row.Gap.Value > 0.0)) {
            belowAxis.push_back(row.K);
        }
    }
    std::string note;
    if (!belowAxis.empty()) {
        note = "Разность программы при " + KList(belowAxis) +
               " не больше нуля и на логарифмической оси отмечена треугольником у нижнего края.";
    }
    if (firstMissing) {
        if (!note.empty()) note += " ";
        note += "Разности программы нет при " + KList(missing) + ": " + DescribeAbsence(firstMissing->Gap.Why) + ".";
    }
    return note;
}

}  // namespace zarvel
