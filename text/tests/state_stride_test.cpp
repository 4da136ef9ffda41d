// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every K-th state from the first as the states pass in order.
#include "text/state_stride.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace zarvel {
namespace {

struct StrideCase {
    const char* name;
    std::int64_t first;
    std::int64_t every;
    std::int64_t last;  // the states first … last pass by
    std::vector<std::int64_t> due;
};

std::ostream& operator<<(std::ostream& out, const StrideCase& c) { return out << c.name; }

class StateStrideTest : public ::testing::TestWithParam<StrideCase> {};

TEST_P(StateStrideTest, TakesFirstAndEveryKthAfterIt) {
    const auto& c = GetParam();
    StateStride stride(c.first, c.every);
    std::vector<std::int64_t> due;
    for (std::int64_t n = c.first; n <= c.last; ++n) {
        if (stride.Due(n)) due.push_back(n);
    }
    EXPECT_EQ(due, c.due);
}

constexpr std::int64_t Largest = std::numeric_limits<std::int64_t>::max();

INSTANTIATE_TEST_SUITE_P(
    Strides, StateStrideTest,
    ::testing::Values(StrideCase{"EveryState", 0, 1, 4, {0, 1, 2, 3, 4}},
                      StrideCase{"EveryThird", 0, 3, 10, {0, 3, 6, 9}},
                      StrideCase{"FromAPageStart", 100, 4, 110, {100, 104, 108}},
                      StrideCase{"StrideLongerThanTheRun", 0, 1000, 977, {0}},
                      StrideCase{"ZeroTakenAsOne", 5, 0, 7, {5, 6, 7}}, StrideCase{"LargestStride", 0, Largest, 3, {0}},
                      // Near the largest count the next one due must not wrap to a negative.
                      StrideCase{"NearTheLargestCount", Largest - 3, 2, Largest - 1, {Largest - 3, Largest - 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StateStride, TheNextDueStaysAtTheLargestCountInsteadOfWrapping) {
    StateStride stride(Largest - 1, 5);
    EXPECT_TRUE(stride.Due(Largest - 1));
    EXPECT_EQ(stride.next(), Largest);
}

}  // namespace
}  // namespace zarvel
