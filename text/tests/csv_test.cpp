// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The CSV writer: quoting, both styles, the special values, and numbers that
// read back to the very same bits.
#include "text/csv.h"

#include <fast_float/fast_float.h>
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace zarvel {
namespace {

// Writes a row of one field through a fresh CsvWriter and returns what reached the sink, so the
// result carries the row's ending too: 23.0f comes back as "23\n". The tests below either expect
// that ending or strip it first.
template <class Value>
std::string OneField(Value value, CsvStyle style) {
    StringSink out;
    {
        CsvWriter writer(out, style);
        writer.field(value);
        writer.endRow();
    }
    // Read after the inner block has closed. Rows are buffered, and with no flush() here it is the
    // writer's destruction that hands the row over.
    return out.text();
}

struct TextCase {
    const char* text;
    const char* comma;      // the row in CsvComma
    const char* semicolon;  // the row in CsvSemicolon
};

// Each style quotes for its own separator: "1,5" needs quotes in CsvComma and none in
// CsvSemicolon, "a;b" the other way round. A quote or a line break is quoted in both. A quote
// inside is doubled, so a lone one becomes four: the opening one, two for the character, the
// closing one.
TEST(Csv, QuotesOnlyWhatMustBeQuoted) {
    const TextCase cases[] = {
        {"", "\n", "\n"},
        {"plain", "plain\n", "plain\n"},
        {"Масса корабля", "Масса корабля\n", "Масса корабля\n"},
        {"1,5", "\"1,5\"\n", "1,5\n"},
        {"a;b", "a;b\n", "\"a;b\"\n"},
        {"say \"hi\"", "\"say \"\"hi\"\"\"\n", "\"say \"\"hi\"\"\"\n"},
        {"\"", "\"\"\"\"\n", "\"\"\"\"\n"},
        {"two\nlines", "\"two\nlines\"\n", "\"two\nlines\"\n"},
        {"cr\rhere", "\"cr\rhere\"\n", "\"cr\rhere\"\n"},
        {" blanks kept ", " blanks kept \n", " blanks kept \n"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(OneField(std::string_view(c.text), CsvComma), c.comma) << c.text;
        EXPECT_EQ(OneField(std::string_view(c.text), CsvSemicolon), c.semicolon) << c.text;
    }
}

struct FloatCase {
    float value;
    const char* comma;
    const char* semicolon;
};

// The comparison is of text, so it pins what == on floats would blur: -0.0f keeps its sign, while
// a NaN loses its own and reads "nan" either way. Between the styles just the decimal point
// differs, so "1e-45" is the same in both columns and "3.4028235e+38" is not.
TEST(Csv, SinglesAreShortestWithTheStylesPoint) {
    const FloatCase cases[] = {
        {11253.537f, "11253.537\n", "11253,537\n"},
        {23.0f, "23\n", "23\n"},
        {0.1f, "0.1\n", "0,1\n"},
        {0.0f, "0\n", "0\n"},
        {-0.0f, "-0\n", "-0\n"},
        {std::numeric_limits<float>::infinity(), "inf\n", "inf\n"},
        {-std::numeric_limits<float>::infinity(), "-inf\n", "-inf\n"},
        {std::numeric_limits<float>::quiet_NaN(), "nan\n", "nan\n"},
        {-std::numeric_limits<float>::quiet_NaN(), "nan\n", "nan\n"},
        {std::numeric_limits<float>::denorm_min(), "1e-45\n", "1e-45\n"},
        {std::numeric_limits<float>::max(), "3.4028235e+38\n", "3,4028235e+38\n"},
        {-24897.137f, "-24897.137\n", "-24897,137\n"},
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(OneField(c.value, CsvComma), c.comma) << c.comma;
        EXPECT_EQ(OneField(c.value, CsvSemicolon), c.semicolon) << c.semicolon;
    }
}

TEST(Csv, DoublesAndCountsToo) {
    EXPECT_EQ(OneField(0.1, CsvComma), "0.1\n");
    EXPECT_EQ(OneField(11316.812654161657, CsvSemicolon), "11316,812654161657\n");
    EXPECT_EQ(OneField(-0.0, CsvComma), "-0\n");
    EXPECT_EQ(OneField(std::numeric_limits<double>::quiet_NaN(), CsvSemicolon), "nan\n");
    EXPECT_EQ(OneField(-std::numeric_limits<double>::infinity(), CsvComma), "-inf\n");
    // The smallest 64-bit count has no positive counterpart in its type, so a writer that negated
    // first and printed the digits afterwards would overflow here.
    EXPECT_EQ(OneField(std::numeric_limits<std::int64_t>::min(), CsvComma), "-9223372036854775808\n");
    EXPECT_EQ(OneField(30411287, CsvSemicolon), "30411287\n");
}

// An empty() field writes nothing itself but still counts for the separators: a row ending in one
// ends with a separator, and two of them alone make a row of one separator. The header row is
// plain text fields, so the writer needs no separate call for it.
TEST(Csv, RowsJoinFieldsWithTheSeparator) {
    StringSink comma;
    StringSink semicolon;
    // The pairs hold pointers, because the list copies its elements and both copies must lead to
    // the sinks read after the loop. Each writer dies at the end of its round, which completes its
    // sink's text.
    for (auto [out, style] : {std::pair{&comma, CsvComma}, std::pair{&semicolon, CsvSemicolon}}) {
        CsvWriter writer(*out, style);
        writer.field("n").field("speed").field("mass").field("gas");
        writer.endRow();
        writer.field(std::int64_t{977}).field(11253.537f).field(23.0f).empty();
        writer.endRow();
        writer.empty().empty();
        writer.endRow();
    }
    EXPECT_EQ(comma.text(), "n,speed,mass,gas\n977,11253.537,23,\n,\n");
    EXPECT_EQ(semicolon.text(), "n;speed;mass;gas\n977;11253,537;23;\n;\n");
}

// A row of numbers in one piece is the row its fields give one by one, in
// every style: with the point of the style, quoted where the separator can
// occur in a number, after fields already in the row, and across the spill of
// a full buffer.
struct NumberRowCase {
    const char* name;
    CsvStyle style;
    bool afterAField;  // a text field starts the row
};

class NumberRow : public ::testing::TestWithParam<NumberRowCase> {};

// Feeds the same values to two writers, field by field in one and through numberRow in the other,
// and wants identical bytes. Field order must match between the two calls. numberRow ends the row
// itself, so endRow() is called on the first writer alone.
TEST_P(NumberRow, IsTheRowOfItsFields) {
    const NumberRowCase& c = GetParam();
    StringSink byFields;
    StringSink byRow;
    {
        CsvWriter fields(byFields, c.style);
        CsvWriter rows(byRow, c.style);
        const float singles[] = {0.0f,
                                 -0.0f,
                                 11253.537f,
                                 100000.0f,
                                 -33554432.0f,
                                 60822576.0f,
                                 3.5762793e-07f,
                                 std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN()};
        // Enough rows that the buffer spills in the middle of one.
        for (std::int64_t n = 0; n < 20000; ++n) {
            // The two indexes step at different speeds, so the pairs vary: n = 10 gives
            // singles[1], -0.0f, beside singles[3], 100000.0f. The same value may also meet
            // itself, as at n = 0.
            const float a = singles[n % std::size(singles)];
            const float b = singles[(n / 3) % std::size(singles)];
            const double gain = static_cast<double>(a) - 0.1;
            if (c.afterAField) {
                fields.field("x");
                rows.field("x");
            }
            fields.field(n).field(a).field(b).field(gain).field(-n);
            fields.endRow();
            rows.numberRow(n, a, b, gain, -n);
        }
    }
    EXPECT_EQ(byRow.text(), byFields.text());
    // Two sinks left equally empty would pass the comparison above. Five fields, four separators
    // and the line's end take at least ten bytes, so 20000 rows give 200000 or more.
    EXPECT_GT(byRow.size(), std::size_t{100000});
}

INSTANTIATE_TEST_SUITE_P(Styles, NumberRow,
                         ::testing::Values(NumberRowCase{"Comma", CsvComma, false},
                                           NumberRowCase{"Semicolon", CsvSemicolon, false},
                                           NumberRowCase{"PointAsSeparator", CsvStyle{'.', '.'}, false},
                                           NumberRowCase{"AfterAField", CsvComma, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A separator that is the point too still gives fields that read apart.
TEST(Csv, ANumberHoldingTheSeparatorIsQuoted) {
    EXPECT_EQ(OneField(2.5f, CsvStyle{',', ','}), "\"2,5\"\n");
    EXPECT_EQ(OneField(2.5f, CsvStyle{'.', '.'}), "\"2.5\"\n");
}

// Every value read back from its field, in both styles, has the same bits.
TEST(Csv, NumbersReadBackBitForBit) {
    std::mt19937 random(20261231);
    std::uniform_int_distribution<std::uint32_t> singleBits;
    std::uniform_int_distribution<std::uint64_t> doubleBits;
    for (const CsvStyle style : {CsvComma, CsvSemicolon}) {
        for (int i = 0; i < 20000; ++i) {
            const float single = std::bit_cast<float>(singleBits(random));
            const double twice = std::bit_cast<double>(doubleBits(random));
            // The text "nan" keeps neither sign nor payload, so a NaN could not return with its
            // bits. The whole round is dropped if either value is one.
            if (std::isnan(single) || std::isnan(twice)) {
                continue;
            }
            for (const bool isSingle : {true, false}) {
                std::string text = isSingle ? OneField(single, style) : OneField(twice, style);
                ASSERT_EQ(text.back(), '\n');
                text.pop_back();
                for (char& c : text) {
                    // The reader is called with its default point '.', so the style's point is put
                    // back first. In these two styles the point and the separator differ, so a
                    // number's field has no quotes to remove.
                    if (c == style.decimalPoint) c = '.';
                }
                if (isSingle) {
                    // A single is read straight into a float. Its shortest digits are chosen to
                    // round to it among singles, and reading them as a double first would round
                    // twice.
                    float back = 0;
                    const auto result = fast_float::from_chars(text.data(), text.data() + text.size(), back);
                    ASSERT_EQ(result.ptr, text.data() + text.size()) << text;
                    // Bits are compared because 0.0 == -0.0 would let a lost sign through.
                    ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(single)) << text;
                } else {
                    double back = 0;
                    const auto result = fast_float::from_chars(text.data(), text.data() + text.size(), back);
                    ASSERT_EQ(result.ptr, text.data() + text.size()) << text;
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(back), std::bit_cast<std::uint64_t>(twice)) << text;
                }
            }
        }
    }
}

// Whole singles take a path of their own; it must give what std::to_chars
// gives, notation and all ("1e+05" but "10000", "60822576", "-0").
TEST(Csv, WholeSinglesAsToCharsWritesThem) {
    std::vector<float> wholes{0.0f, -0.0f, 16777216.0f, -16777216.0f, 16777215.0f, 16777214.0f};
    for (std::int32_t n = -70000; n <= 70000; ++n) wholes.push_back(static_cast<float>(n));
    // Round numbers are where the notation flips, since to_chars takes the shorter form and
    // prefers plain digits on a tie: 1200000 and 1.2e+06 both take seven characters and stay
    // plain, 12000000 becomes "1.2e+07". The limit 16777216 is 2^24, up to which a float holds
    // each whole number exactly.
    for (std::int32_t power = 1; power <= 10000000; power *= 10) {
        for (std::int32_t digit = 1; digit <= 99; ++digit) {
            const std::int64_t whole = static_cast<std::int64_t>(digit) * power;
            if (whole <= 16777216) {
                wholes.push_back(static_cast<float>(whole));
                wholes.push_back(-static_cast<float>(whole));
            }
        }
    }
    std::mt19937 random(977);
    std::uniform_int_distribution<std::int32_t> any(-16777216, 16777216);
    for (int i = 0; i < 200000; ++i) wholes.push_back(static_cast<float>(any(random)));
    for (const float whole : wholes) {
        char expected[64];
        const auto end = std::to_chars(expected, expected + sizeof expected, whole).ptr;
        // CsvComma keeps the point that to_chars writes, so texts such as "1.2e+07" compare
        // without a replacement.
        ASSERT_EQ(OneField(whole, CsvComma), std::string(expected, end) + "\n") << whole;
    }
}

// Rows are buffered: the sink gets all of them at flush() or at the end,
// and none is cut at a buffer's edge.
TEST(Csv, LongTablesArriveWhole) {
    StringSink out;
    std::string expected;
    {
        CsvWriter writer(out);
        for (std::int64_t n = 0; n < 100000; ++n) {
            // Division by 8 stays exact: n is below 2^17 and three more binary places still fit a
            // float's 24 bits. So n = 9 gives 1.125. The expected text is joined with ',' and '.',
            // which also pins the style a writer has when none is given.
            writer.field(n).field(static_cast<float>(n) / 8);
            writer.endRow();
            char line[64];
            auto end = std::to_chars(line, line + 32, n).ptr;
            *end++ = ',';
            end = std::to_chars(end, line + 64, static_cast<float>(n) / 8).ptr;
            *end++ = '\n';
            expected.append(line, end);
        }
        writer.flush();
        // Checked while the writer is still alive, so flush() alone must have delivered every row.
        // The writer stays usable: the row added next arrives at its destruction, once, with
        // nothing sent again.
        EXPECT_EQ(out.text(), expected);
        writer.field("last");
        writer.endRow();
    }
    EXPECT_EQ(out.text(), expected + "last\n");
}

}  // namespace
}  // namespace zarvel
