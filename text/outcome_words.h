// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How a run ended, in one word or a few: the token the command line's CSV
// tables carry, and the Russian name the study window's tables show.
#pragma once

#include <string_view>

#include "calc/ejection.h"

namespace zarvel {

// "ok", "InvalidOperation", "DivisionByZero", "Overflow" or
// "TargetUnreachable": ASCII, for a program that reads the CSV.
std::string_view OutcomeToken(const EjectionOutcome& outcome);

// «цель достигнута», «недопустимая операция», «деление на ноль»,
// «переполнение» or «цель недостижима», UTF-8.
std::string_view OutcomeName(const EjectionOutcome& outcome);

}  // namespace zarvel
