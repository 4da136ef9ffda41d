// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A value that may not exist, and why not: the comparison with the rocket
// equation, exact arithmetic and the continuous model all hand these out, so
// they live apart from any one of them. Plain C++ with no Qt.
#pragma once

#include <optional>

namespace zarvel {

// Why a value of the comparison does not exist.
enum class Absence {
    ZeroGasSpeed,          // u = 0: no speed gain, no continuous target mass
    MassRatioNotPositive,  // M0/M <= 0 (a mass of the wrong sign, or zero)
    NotFinite,             // an infinity among the inputs or the final state
    StartAboveTarget,      // V0 already exceeds the target: nothing to pass
    NoSpeedGain,           // the continuous speed gain is zero: no percentage of it
    NeverPasses,           // exact arithmetic never passes the target (mass runs out first)
};

// A value of the comparison, or why there is none.
template <class T>
struct Quantity {
    std::optional<T> Value;
    Absence Why{};  // meaningful only when Value is empty
};

}  // namespace zarvel
