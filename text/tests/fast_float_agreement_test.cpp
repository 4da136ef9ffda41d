// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// fast_float is the reader of decimal text in place of the standard
// library's from_chars: on millions of texts of every kind it must give the
// same bits, the same end and the same error, and where it goes its own way,
// past the double range, the conversion must still read the text as before.
// The C library's strtod, correctly rounded on every machine, judges the
// bits; on x87 (32-bit x86) libstdc++'s from_chars rounds some texts wrongly,
// and there fast_float is held to strtod alone.
#include <fast_float/fast_float.h>
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <system_error>

#include "text/number_text.h"

namespace zarvel {
namespace {

// The texts: shortest and 17-digit forms of random doubles, long random
// mantissas with exponents up to past both ends of the range, and texts a
// hair from the midpoint of two neighbouring doubles, where rounding is hardest.
std::string MakeText(std::mt19937_64& random, int kind) {
    char buffer[512];
    const auto anyDouble = [&] {
        for (;;) {
            const double value = std::bit_cast<double>(random());
            if (std::isfinite(value)) return std::fabs(value);
        }
    };
    switch (kind) {
    case 0: {
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, anyDouble()).ptr;
        return std::string(buffer, end);
    }
    case 1: {
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, anyDouble(), std::chars_format::scientific, 16)
                             .ptr;
        return std::string(buffer, end);
    }
    case 2: {
        std::string text;
        const int digits = 1 + static_cast<int>(random() % 40);
        const int point = static_cast<int>(random() % static_cast<std::uint64_t>(digits + 1));
        for (int i = 0; i < digits; ++i) {
            if (i == point) text.push_back('.');
            text.push_back(static_cast<char>('0' + random() % 10));
        }
        if (point == digits) text += ".0";
        text += "e" + std::to_string(static_cast<int>(random() % 801) - 400);
        return text;
    }
    default: {
        // The midpoint of a double and the next one, exact in long double
        // on x86, written out to 40 digits: at or within a hair of halfway.
        const double low = std::ldexp(1.0 + static_cast<double>(random() % (1ULL << 52)) / 0x1p52,
                                      static_cast<int>(random() % 121) - 60);
        const long double middle = (static_cast<long double>(low) +
                                    std::nextafter(low, std::numeric_limits<double>::infinity())) /
                                   2;
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, middle, std::chars_format::scientific, 40).ptr;
        return std::string(buffer, end);
    }
    }
}

TEST(FastFloatAgreement, SameBitsEndAndErrorAsFromChars) {
    std::mt19937_64 random(20260101);
    constexpr int Texts = 3'200'000;
    int pastRange = 0;
    int fromCharsMisses = 0;
    for (int i = 0; i < Texts; ++i) {
        const std::string text = MakeText(random, i % 4);
        const char* const first = text.data();
        const char* const last = first + text.size();
        double standard = -1.0;
        double fast = -1.0;
        const std::from_chars_result byStandard = std::from_chars(first, last, standard, std::chars_format::general);
        const fast_float::from_chars_result byFast = fast_float::from_chars(first, last, fast,
                                                                            fast_float::chars_format::general);
        ASSERT_EQ(byFast.ptr, byStandard.ptr) << text;
        // The gtest process runs in the "C" locale: strtod reads '.' only.
        const double judged = std::strtod(text.c_str(), nullptr);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(judged)) << text;
        if (byStandard.ec == std::errc::result_out_of_range) {
            // fast_float gives the infinity or the zero the magnitude goes to,
            // and no error; the conversion reads the text so either way.
            ++pastRange;
            ASSERT_EQ(byFast.ec, std::errc()) << text;
            ASSERT_TRUE(std::isinf(fast) || fast == 0.0) << text;
            const std::optional<double> read = TextToNumber(text);
            ASSERT_TRUE(read.has_value()) << text;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(fast)) << text;
            continue;
        }
        ASSERT_EQ(byFast.ec, byStandard.ec) << text;
        if (std::bit_cast<std::uint64_t>(fast) != std::bit_cast<std::uint64_t>(standard)) ++fromCharsMisses;
    }
#if !defined(__i386__)
    EXPECT_EQ(fromCharsMisses, 0);
#else
    // Debian's 32-bit libstdc++ computes on the x87 whatever this file is built with.
    std::cout << "from_chars rounded " << fromCharsMisses << " of " << Texts << " texts otherwise than strtod\n";
#endif
    // The texts do reach past both ends of the range.
    EXPECT_GT(pastRange, 1000);
}

// What each library makes of text past the range, one row a case, and what
// the conversion reads there: the same infinities and zeros as before.
struct PastRange {
    const char* name;
    const char* text;
    double fast;  // fast_float's value, with no error
};

class OutOfRange : public ::testing::TestWithParam<PastRange> {};

TEST_P(OutOfRange, InfinityOrZeroWithoutError) {
    const PastRange& c = GetParam();
    const std::string text = c.text;
    double fast = -1.0;
    const auto result = fast_float::from_chars(text.data(), text.data() + text.size(), fast);
    EXPECT_EQ(result.ec, std::errc());
    EXPECT_EQ(result.ptr, text.data() + text.size());
    EXPECT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(c.fast));
    double standard = -1.0;
    EXPECT_EQ(std::from_chars(text.data(), text.data() + text.size(), standard).ec, std::errc::result_out_of_range);
    const std::optional<double> read = TextToNumber(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(c.fast));
}

INSTANTIATE_TEST_SUITE_P(
    FastFloatAgreement, OutOfRange,
    ::testing::Values(PastRange{"AboveMaxRoundsUp", "1.7976931348623159e308", std::numeric_limits<double>::infinity()},
                      PastRange{"JustAboveRange", "1e309", std::numeric_limits<double>::infinity()},
                      PastRange{"FarAboveRange", "9.9e399", std::numeric_limits<double>::infinity()},
                      PastRange{"BelowSmallestSubnormal", "2e-324", 0.0}, PastRange{"FarBelowRange", "1e-400", 0.0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zarvel
