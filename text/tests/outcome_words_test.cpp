// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Each way a run ends has its own CSV token and its own Russian name.
#include "text/outcome_words.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace zarvel {
namespace {

// Checks that an outcome's fault alone decides both of its words: each row's fault is put into an
// EjectionOutcome, and OutcomeToken and OutcomeName must then spell it exactly as the row does, an
// empty fault meaning the target was reached.
struct OutcomeCase {
    std::optional<CalcFault> fault;
    std::string_view token;
    std::string_view name;
};

std::ostream& operator<<(std::ostream& out, const OutcomeCase& c) { return out << c.token; }

class OutcomeWordsTest : public ::testing::TestWithParam<OutcomeCase> {};

TEST_P(OutcomeWordsTest, NamesTheOutcome) {
    // The four leading values are the same for each row, so only the fault can change the words;
    // std::nullopt must give "ok", not an empty token.
    const EjectionOutcome outcome{{1.0f, 2.0f, 3.0f, 4}, GetParam().fault};
    EXPECT_EQ(OutcomeToken(outcome), GetParam().token);
    EXPECT_EQ(OutcomeName(outcome), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, OutcomeWordsTest,
    ::testing::Values(OutcomeCase{std::nullopt, "ok", "цель достигнута"},
                      OutcomeCase{CalcFault::InvalidOperation, "InvalidOperation", "недопустимая операция"},
                      OutcomeCase{CalcFault::DivisionByZero, "DivisionByZero", "деление на ноль"},
                      OutcomeCase{CalcFault::Overflow, "Overflow", "переполнение"},
                      OutcomeCase{CalcFault::TargetUnreachable, "TargetUnreachable", "цель недостижима"}));

}  // namespace
}  // namespace zarvel
