// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/convergence_words.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "text/convergence_cells.h"
#include "text/messages.h"
#include "text/study_words.h"

namespace zarvel {
namespace {

// A gap for the sentence: three digits and its unit.
std::string GapWords(const Quantity<double>& gap) {
    return gap.Value ? WithUnit(MessageNumber(*gap.Value, 3), SpeedUnit) : std::string(MissingValue);
}

// True when the exact gaps of the rows, in K order, halve from each row to the
// next (within a tenth of the ratio) and there are at least two of them.
bool ExactGapsHalve(std::span<const ConvergenceRow> rows) {
    std::vector<const ConvergenceRow*> sorted;
    for (const ConvergenceRow& row : rows) sorted.push_back(&row);
    // Sorts pointers, as the rows may come in any order and the caller's span must stay as it is.
    std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->K < b->K; });
    int pairs = 0;
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        const Quantity<double>& before = sorted[i - 1]->Exact.Gap;
        const Quantity<double>& after = sorted[i]->Exact.Gap;
        // One missing exact gap among two or more rows is enough to drop the claim for the whole
        // series.
        if (!before.Value || !after.Value) return false;
        // Scales by the distance in K, so skipped rows still compare: gaps 0.8 at K = 2 and 0.2 at
        // K = 4 give 4 · 2^-2 = 1, a perfect halving.
        const double ratio = *before.Value / *after.Value * std::ldexp(1.0, sorted[i - 1]->K - sorted[i]->K);
        // Written as a negated range so that NaN from 0/0 fails as well; a zero second gap gives
        // infinity and a change of sign a negative ratio, and both fail.
        if (!(ratio >= 0.9 && ratio <= 1.1)) return false;
        ++pairs;
    }
    // A single row forms no pair and so proves nothing.
    return pairs > 0;
}

}  // namespace

std::string ConvergenceVerdict(std::span<const ConvergenceRow> rows) {
    // Needed before the checks below: all_of holds for an empty range, so no rows would be
    // reported as a start already above the target speed. It also lets rows.front() be read later.
    if (rows.empty()) return {};
    const bool ejected = std::any_of(rows.begin(), rows.end(),
                                     [](const auto& row) { return row.Outcome.state.EjectionCount > 0; });
    if (!ejected) {
        // Nothing was computed to weigh: no word on precision.
        const bool startAbove = std::all_of(rows.begin(), rows.end(),
                                            [](const auto& row) { return !row.Outcome.fault; });
        // With no ejection anywhere, a fault in any row selects the second sentence.
        return startAbove ? "Ни в одной строке ряда нет ни одного выброса: скорость на старте уже больше целевой."
                          : "Ни в одной строке ряда нет ни одного выброса: расчёт каждой прервался на первом же "
                            "выбросе.";
    }
    const std::string halving = "вдвое меньшие порции дают примерно вдвое меньшую разность";
    const std::string percent = GapStrayPercent();
    std::optional<int> from;
    for (const ConvergenceRow& row : rows) {
        // Takes the smallest marked K whatever the order of the rows, which is the largest portion
        // where precision shows.
        if (ShowsPrecision(row) && (!from || row.K < *from)) from = row.K;
    }
    if (!from) {
        // The predicate tests whether an exact gap exists, so an exact gap of 0 counts as one.
        const auto exact = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.Exact.Gap.Value; });
        if (exact == rows.end()) {
            // No row has an exact gap at this point, so the first row's reason is at hand and
            // speaks for the series.
            return "Точного счёта для этих порций нет: " + DescribeAbsence(rows.front().Exact.Gap.Why) +
                   ", и сказать, где сказывается одинарная точность, нельзя.";
        }
        std::string text = "Ни в одной строке ряда одинарная точность не сказывается: разность программы отличается "
                           "от разности точного счёта не больше чем на " +
                           percent;
        if (ExactGapsHalve(rows)) text += ", и " + halving;
        return text + ".";
    }
    // Dereferenced without a check for the end, because the K sought was taken from these same
    // rows.
    const ConvergenceRow& row = *std::find_if(rows.begin(), rows.end(),
                                              [&](const ConvergenceRow& r) { return r.K == *from; });
    // The first row that shows it, and no claim on the rows after it.
    std::string text = "Первая строка, где сказывается одинарная точность, — порция " + MessageNumber(row.Portion) +
                       std::string(NoBreakSpace) + "кг (K" + std::string(NoBreakSpace) + "=" +
                       std::string(NoBreakSpace) + std::to_string(row.K) + "): ";
    const std::string spacing = "порция не больше половины шага чисел одинарной точности у массы M0, и масса корабля "
                                "может перестать меняться";
    // A stray gap is named first, with both gaps' numbers when the program has one and the exact
    // gap alone when it has not; the spacing reason is then added if it holds too. This follows
    // the order of ConvergenceMarkCell, so sentence and tooltip tell the same story.
    if (row.Marks.GapStrays) {
        text += row.Gap.Value ? "разность программы с непрерывной формулой (" + GapWords(row.Gap) +
                                    ") отличается от разности точного счёта (" + GapWords(row.Exact.Gap) +
                                    ") больше чем на " + percent
                              : "у программы разности с непрерывной формулой нет, а у точного счёта она есть (" +
                                    GapWords(row.Exact.Gap) + ")";
        if (row.Marks.PortionBelowSpacing) text += ", а " + spacing;
    } else {
        text += spacing;
    }
    // The clause speaks of the whole series, so it is left out unless every neighbouring pair of
    // rows passed the halving test.
    if (ExactGapsHalve(rows)) text += "; в точной арифметике " + halving + " во всём ряду";
    return text + ".";
}

}  // namespace zarvel
