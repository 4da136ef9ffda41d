// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runtime/chart_title_block.h"

#include "runtime/messages.h"
#include "runtime/study_summary.h"

namespace zarvel {

// The target is compared with ==, so a named heading needs a value equal to EscapeSpeed or
// OrbitalSpeed; a target that is merely close gets the general "Zarvel" heading with its number.
std::string ProgramHeading(float targetSpeed) {
    const std::string target = "цель " + MessageNumber(targetSpeed) + " м/с";
    if (targetSpeed == EscapeSpeed) {
        return "zarvel2: вторая космическая скорость, " + target;
    }
    if (targetSpeed == OrbitalSpeed) {
        return "zarvel: первая космическая скорость, " + target;
    }
    return "Zarvel: " + target;
}

ChartTitleBlock ChartTitleBlockOf(const EjectionInput& input, float targetSpeed, const EjectionOutcome& outcome,
                                  std::string_view caption) {
    // The full stops of `inputs` and `shows` are added here, so `caption` must come without one.
    // The outcome is taken just as RunOutcomeWords returns it.
    return ChartTitleBlock{
        .heading = ProgramHeading(targetSpeed),
        .inputs = RunInputWords(input) + ".",
        .outcome = RunOutcomeWords(input, targetSpeed, outcome),
        .shows = "На графике: " + std::string(caption) + ".",
    };
}

}  // namespace zarvel
