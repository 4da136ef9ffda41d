// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/chart_title_block.h"

#include "text/messages.h"
#include "text/study_summary.h"

namespace zarvel {

namespace {

// The caption after a colon, its first letter in lower case: the captions
// start a line of their own elsewhere. Only the Russian and Latin capitals
// the captions start with are changed.
std::string LowerFirst(std::string_view caption) {
    std::string text(caption);
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (!text.empty() && byte(0) >= 'A' && byte(0) <= 'Z') {
        text[0] = static_cast<char>(byte(0) - 'A' + 'a');
    } else if (text.size() > 1 && byte(0) == 0xD0 && byte(1) >= 0x90 && byte(1) <= 0xAF) {
        // А … Я are D0 90 … D0 AF; а … п are D0 B0 … D0 BF, р … я D1 80 … D1 8F.
        const unsigned lower = byte(1) + 0x20;
        text[0] = static_cast<char>(lower <= 0xBF ? 0xD0 : 0xD1);
        text[1] = static_cast<char>(lower <= 0xBF ? lower : lower - 0x40);
    }
    return text;
}

}  // namespace

std::string ProgramHeading(float targetSpeed) {
    const std::string target = "цель " + WithUnit(MessageNumber(targetSpeed), SpeedUnit);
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
    return ChartTitleBlock{
        .heading = ProgramHeading(targetSpeed),
        .inputs = RunInputWords(input) + ".",
        .outcome = RunOutcomeWords(input, targetSpeed, outcome),
        .shows = "На графике: " + LowerFirst(caption) + ".",
    };
}

}  // namespace zarvel
