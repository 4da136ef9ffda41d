// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runtime/convergence_words.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "runtime/messages.h"

namespace zarvel {
namespace {

// A gap for the sentence: three digits and its unit.
std::string GapWords(const Quantity<double>& gap) {
    // The no-break space keeps the number and its unit on one line.
    return gap.Value ? MessageNumber(*gap.Value, 3) + std::string(NoBreakSpace) + "м/с" : std::string("нет");
}

// True when the exact gaps of the rows, in K order, halve from each row to the
// next (within a tenth of the ratio) and there are at least two of them.
bool ExactGapsHalve(std::span<const ConvergenceRow> rows) {
    // Pointers are sorted because the rows arrive in any order and the span is read-only.
    std::vector<const ConvergenceRow*> sorted;
    for (const ConvergenceRow& row : rows) sorted.push_back(&row);
    std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->K < b->K; });
    int pairs = 0;
    for (std::size_t i = 1; i < sorted.size(); ++i) {
        const Quantity<double>& before = sorted[i - 1]->Exact.Gap;
        const Quantity<double>& after = sorted[i]->Exact.Gap;
        // One missing gap is enough to drop the claim for the whole series.
        if (!before.Value || !after.Value) return false;
        // The power of two allows for the distance in K, so neighbours need not be one halving
        // apart: gaps of 8 at K=3 and 2 at K=5 give 8 / 2 * 2^-2 = 1.
        const double ratio = *before.Value / *after.Value * std::ldexp(1.0, sorted[i - 1]->K - sorted[i]->K);
        // Written as a negation so that a NaN, as from 0 / 0, is refused too; a zero `after` alone
        // gives an infinity, which also fails.
        if (!(ratio >= 0.9 && ratio <= 1.1)) return false;
        ++pairs;
    }
    return pairs > 0;
}

}  // namespace

// Chooses between three sentences: no marked row and no exact gap to compare with, no marked row
// though exact gaps exist, or the first marked row with its reason.
std::string ConvergenceVerdict(std::span<const ConvergenceRow> rows) {
    if (rows.empty()) return {};
    const std::string halving = "вдвое меньшие порции дают примерно вдвое меньшую разницу";
    const std::optional<int> from = PrecisionDecidesFrom(rows);
    if (!from) {
        const auto exact = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.Exact.Gap.Value; });
        if (exact == rows.end()) {
            // The first row handed in gives the reason for all of them, whatever its K.
            return "Точного счёта для этих порций нет: " + DescribeAbsence(rows.front().Exact.Gap.Why) +
                   ", и сказать, где верх берёт одинарная точность, нельзя.";
        }
        std::string text = "Ни в одной строке ряда одинарная точность не перевешивает: разница программы отходит от "
                           "разницы точного счёта не больше чем на десятую";
        if (ExactGapsHalve(rows)) text += ", и " + halving;
        return text + ".";
    }
    // Dereferenced without a check against end(): this relies on PrecisionDecidesFrom returning
    // the K of a row in this same span.
    const ConvergenceRow& row = *std::find_if(rows.begin(), rows.end(),
                                              [&](const ConvergenceRow& r) { return r.K == *from; });
    std::string text = "С порции " + MessageNumber(row.Portion) + std::string(NoBreakSpace) + "кг (K" +
                       std::string(NoBreakSpace) + "=" + std::string(NoBreakSpace) + std::to_string(row.K) +
                       ") результат решает одинарная точность, а не размер порции: ";
    // A straying gap is named first, with both gaps as evidence, and a too small portion is then
    // added to it. The other branch takes the small portion as the only reason left for the mark,
    // so a new kind of mark would need its own branch here.
    if (row.Marks.GapStrays) {
        text += "разница программы с непрерывной формулой (" + GapWords(row.Gap) +
                ") отходит от разницы точного счёта (" + GapWords(row.Exact.Gap) + ") больше чем на десятую";
        if (row.Marks.PortionBelowSpacing) {
            text += ", а порция не больше половины шага чисел одинарной точности у массы M0, и масса корабля может "
                    "перестать меняться";
        }
    } else {
        text += "порция не больше половины шага чисел одинарной точности у массы M0, и масса корабля может перестать "
                "меняться";
    }
    if (ExactGapsHalve(rows)) text += "; в точной арифметике " + halving + " во всём ряду";
    return text + ".";
}

}  // namespace zarvel
