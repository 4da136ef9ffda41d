// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/run_step.h"

#include <array>

namespace zarvel {

std::optional<RunStep> StepOfRun(const RecordedRun& run, std::int64_t number) {
    if (number < 1 || number > run.count()) {
        return std::nullopt;
    }
    // Both states in one replay from the checkpoint at or before the first.
    std::array<EjectionState, 2> states{};
    run.States(number - 1, states);
    const EjectionInput& input = run.input();
    const double product = static_cast<double>(input.GasSpeed) * static_cast<double>(input.PortionMass);
    return RunStep{number, states[0], states[1], product / static_cast<double>(states[0].ShipMass)};
}

std::int64_t MovedStep(std::int64_t number, std::int64_t delta, std::int64_t count) {
    if (count < 1) {
        return 0;
    }
    const std::int64_t from = number < 1 ? 1 : (number > count ? count : number);
    // Compared with what is left to either end, never negated or added
    // first: the delta may be the most negative count, whose negation wraps.
    if (delta >= 0) {
        return delta >= count - from ? count : from + delta;
    }
    return delta <= 1 - from ? 1 : from + delta;
}

}  // namespace zarvel
