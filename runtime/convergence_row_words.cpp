// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runtime/convergence_row_words.h"

#include "runtime/comparison_words.h"
#include "runtime/messages.h"
#include "runtime/number_text.h"
#include "runtime/outcome_words.h"

namespace zarvel {

std::array<std::string, ConvergenceColumnCount> ConvergenceRowWords(const ConvergenceRow& row) {
    const EjectionResult& state = row.Outcome.state;
    return {
        std::to_string(row.K),
        SingleToText(row.Portion),
        std::string(OutcomeName(row.Outcome)),
        GroupedCount(state.EjectionCount),
        SingleToText(state.Speed),
        SingleToText(state.ShipMass),
        QuantityWords(row.ContinuousSpeed, 9),
        QuantityWords(row.Gap, 6),
    };
}

}  // namespace zarvel
