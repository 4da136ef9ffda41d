// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A second, deliberately plain implementation of the ejection rules: it reads
// the floating-point status after every operation instead of reasoning about
// operands, recomputes u × m every step, and gives up after a step budget.
// The fast implementation must agree with it exactly.
#pragma once

#include <cstdint>
#include <optional>

#include "calc/ejection.h"

namespace zarvel::testing {

// Empty when the run needed more than maxSteps ejections.
std::optional<EjectionOutcome> ReferenceRun(const EjectionInput& input, float targetSpeed, std::int64_t maxSteps);

// The state after one more ejection from `at`, done by hand as the rules state
// it; a state the calculation calls settled must come back unchanged.
EjectionResult OneMoreEjection(const EjectionInput& input, const EjectionResult& at);

}  // namespace zarvel::testing
