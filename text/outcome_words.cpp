// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/outcome_words.h"

namespace zarvel {

// Maps a run's optional fault to fixed text, an ASCII token or a Russian phrase, with a missing
// fault read as success. Both functions return views of string literals, so the result outlives
// the outcome passed in.
std::string_view OutcomeToken(const EjectionOutcome& outcome) {
    if (!outcome.fault) return "ok";
    switch (*outcome.fault) {
    case CalcFault::InvalidOperation:
        return "InvalidOperation";
    case CalcFault::DivisionByZero:
        return "DivisionByZero";
    case CalcFault::Overflow:
        return "Overflow";
    case CalcFault::TargetUnreachable:
        return "TargetUnreachable";
    }
    return "ok";
}

std::string_view OutcomeName(const EjectionOutcome& outcome) {
    if (!outcome.fault) return "цель достигнута";
    switch (*outcome.fault) {
    case CalcFault::InvalidOperation:
        return "недопустимая операция";
    case CalcFault::DivisionByZero:
        return "деление на ноль";
    case CalcFault::Overflow:
        return "переполнение";
    case CalcFault::TargetUnreachable:
        return "цель недостижима";
    }
    // Reached only by a fault value that no case names; the caller gets an empty view.
    return {};
}

}  // namespace zarvel
