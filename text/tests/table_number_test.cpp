// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A table column's one notation: plain grouped digits below 10^15, the
// exponent only beyond, and never a digit the value does not hold.
#include "text/table_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>

#include "text/number_text.h"

namespace zarvel {
namespace {

struct TableNumberCase {
    const char* name;
    std::variant<float, double, std::int64_t> value;
    const char* text;  // U+202F between the groups, U+2212 for a minus
};

std::ostream& operator<<(std::ostream& out, const TableNumberCase& c) { return out << c.name; }

class TableNumberTest : public ::testing::TestWithParam<TableNumberCase> {};

TEST_P(TableNumberTest, WritesPlainGroupedDigits) {
    const auto text = std::visit([](auto value) { return TableNumber(value); }, GetParam().value);
    EXPECT_EQ(text, GetParam().text);
}

constexpr float Inf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Values, TableNumberTest,
    ::testing::Values(
        // The mass that to_chars writes as 5.8e+07 stands in digits like its neighbour 58000004.
        TableNumberCase{"RoundSingleKeepsItsZeros", 58000000.0f, "58\u202F000\u202F000"},
        TableNumberCase{"SingleAboveExactWholes", 58000004.0f, "58\u202F000\u202F004"},
        TableNumberCase{"SingleWithFraction", 11253.537f, "11\u202F253.537"},
        TableNumberCase{"FourDigitsStayTogether", 9763.5f, "9763.5"},
        TableNumberCase{"SmallFraction", 0.0009765625f, "0.0009765625"},
        TableNumberCase{"Negative", -1.5f, "\u22121.5"}, TableNumberCase{"NegativeZero", -0.0f, "0"},
        TableNumberCase{"Infinity", Inf, "\u221E"}, TableNumberCase{"NegativeInfinity", -Inf, "\u2212\u221E"},
        TableNumberCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), "не число"},
        // A single has no more digits than these: 3e9 is not followed by invented ones.
        TableNumberCase{"LargeSingle", 3e9f, "3\u202F000\u202F000\u202F000"},
        TableNumberCase{"HugeSingle", 1.2e20f, "1.2e20"}, TableNumberCase{"TinyDouble", 1e-7, "0.0000001"},
        TableNumberCase{"DoubleKeepsItsOwnDigits", 11316.812654321, "11\u202F316.812654321"},
        TableNumberCase{"NegativeGroupedDouble", -12345.25, "\u221212\u202F345.25"},
        TableNumberCase{"LastPlainDouble", 999999999999999.0, "999\u202F999\u202F999\u202F999\u202F999"},
        TableNumberCase{"FirstExponentDouble", 1e15, "1e15"},
        TableNumberCase{"NegativeExponent", -2.5e300, "\u22122.5e300"},
        // A halved portion reads exactly where nine digits write it, and a
        // whole single keeps every digit it holds.
        TableNumberCase{"HalvedPortionExactly", 0.000244140625f, "0.000244140625"},
        TableNumberCase{"WholeSingleEveryDigit", -34359738368.0f, "\u221234\u202F359\u202F738\u202F368"},
        TableNumberCase{"PortionPastNineDigits", 1.0f / 1048576, "0.0000009536743"},
        // A gain that holds a single's value reads as that single: 0.0001 beside a speed of 0.0001.
        TableNumberCase{"GainOfASingle", static_cast<double>(0.0001f), "0.0001"},
        TableNumberCase{"Count", std::int64_t{30411287}, "30\u202F411\u202F287"},
        TableNumberCase{"ShortCount", std::int64_t{977}, "977"}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever the single, its cell reads back to the very same bits.
TEST(TableNumberReadBack, EverySingleReadsBack) {
    for (const float value : {1e-45f, 1.17549435e-38f, 0.1f, 16777217.0f, 123456.79f, 3.4028235e38f, 999999.94f,
                              -7.0e14f, 9.99999987e14f}) {
        const auto read = TextToNumber(TableNumber(value));
        ASSERT_TRUE(read) << TableNumber(value);
        EXPECT_EQ(static_cast<float>(*read), value) << TableNumber(value);
    }
}

// Singles spread over every exponent, both signs: each cell reads back to its
// bits, and only a magnitude from 10^15 on takes the exponent form.
TEST(TableNumberReadBack, SinglesAcrossTheRange) {
    for (std::uint32_t bits = 1; bits < 0x7F800000u; bits += 4093) {
        for (const std::uint32_t sign : {0u, 0x80000000u}) {
            const float value = std::bit_cast<float>(bits | sign);
            const auto text = TableNumber(value);
            const auto read = TextToNumber(text);
            ASSERT_TRUE(read) << text;
            ASSERT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(*read)), bits | sign) << text;
            ASSERT_EQ(text.find('e') != std::string::npos, static_cast<double>(std::abs(value)) >= 1e15) << text;
        }
    }
}

}  // namespace
}  // namespace zarvel
