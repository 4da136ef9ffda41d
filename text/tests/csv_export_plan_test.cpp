// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// An export's lines, the stride that fits a spreadsheet, and the file's size
// beside what the writer really writes.
#include "text/csv_export_plan.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "calc/ejection.h"
#include "text/state_rows.h"

namespace zarvel {
namespace {

struct StrideCase {
    std::int64_t last;   // the states 0 … last
    std::int64_t every;  // the smallest K that fits
    std::int64_t lines;  // the lines with that K
};

std::ostream& operator<<(std::ostream& out, const StrideCase& c) { return out << c.last; }

class FittingEveryTest : public ::testing::TestWithParam<StrideCase> {};

TEST_P(FittingEveryTest, IsTheSmallestStrideThatFits) {
    const auto& c = GetParam();
    EXPECT_EQ(FittingEvery(c.last), c.every);
    EXPECT_EQ(CsvExportLines(c.last, c.every), c.lines);
    EXPECT_LE(c.lines, SpreadsheetMostLines);
    if (c.every > 1) {
        EXPECT_GT(CsvExportLines(c.last, c.every - 1), SpreadsheetMostLines);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, FittingEveryTest,
                         ::testing::Values(
                             // Header and the states 0 … 1 048 574 fill the sheet exactly.
                             StrideCase{1'048'574, 1, 1'048'576},
                             // One state more: every second state, and the last one besides.
                             StrideCase{1'048'575, 2, 524'290},
                             // The last state off the stride adds its own row, and pushes K up.
                             StrideCase{2'097'148, 2, 1'048'576}, StrideCase{2'097'149, 3, 699'052},
                             // A run of 30 411 287 ejections.
                             StrideCase{30'411'287, 30, 1'013'712}, StrideCase{0, 1, 2}));

struct LinesCase {
    std::int64_t last;
    std::int64_t every;
    std::int64_t lines;
};

std::ostream& operator<<(std::ostream& out, const LinesCase& c) { return out << c.last << '/' << c.every; }

class ExportLinesTest : public ::testing::TestWithParam<LinesCase> {};

// As many lines as WriteStateRows writes: the header, every K-th state and the last.
TEST_P(ExportLinesTest, CountsTheHeaderAndTheLastState) {
    EXPECT_EQ(CsvExportLines(GetParam().last, GetParam().every), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Strides, ExportLinesTest,
                         ::testing::Values(LinesCase{2, 1, 4}, LinesCase{2, 2, 3}, LinesCase{3, 2, 4},
                                           LinesCase{10, 5, 4}, LinesCase{10, 100, 3}, LinesCase{10, 0, 12}));

std::int64_t WrittenBytes(const RecordedRun& run, std::int64_t every, CsvStyle style) {
    StringSink text;
    {
        CsvWriter writer(text, style);
        WriteStateHeader(writer);
        EXPECT_TRUE(WriteStateRows(run, 0, run.count(), every, writer));
    }
    return static_cast<std::int64_t>(text.size());
}

// A short export is measured whole.
TEST(EstimateCsvBytes, IsExactForAShortExport) {
    const auto run = RecordedRun::Record(EjectionInput{8.0f, 1.0f, 4.0f, 8.0f}, EscapeSpeed);
    ASSERT_TRUE(run);
    for (const auto style : {CsvComma, CsvSemicolon}) {
        EXPECT_EQ(EstimateCsvBytes(*run, 1, style), WrittenBytes(*run, 1, style));
    }
}

// 48 805 rows, far more than are measured: the estimate stays within half a per cent.
TEST(EstimateCsvBytes, IsCloseForALongExport) {
    const auto run = RecordedRun::Record(EjectionInput{50000.0f, 0.0f, 1.0f, 3000.0f}, EscapeSpeed);
    ASSERT_TRUE(run);
    for (const std::int64_t every : {1, 7}) {
        const auto written = static_cast<double>(WrittenBytes(*run, every, CsvSemicolon));
        EXPECT_NEAR(static_cast<double>(EstimateCsvBytes(*run, every, CsvSemicolon)), written, written * 0.005)
            << every;
    }
}

TEST(FileSizeWords, UsesTheUnitThatKeepsTwoDigits) {
    EXPECT_EQ(FileSizeWords(640), "640\u00A0байт");
    EXPECT_EQ(FileSizeWords(12 * 1024 + 100), "12\u00A0КБ");
    EXPECT_EQ(FileSizeWords(std::int64_t{2'576'980'378}), "2.4\u00A0ГБ");
    EXPECT_EQ(FileSizeWords(std::int64_t{640} * 1024 * 1024), "640\u00A0МБ");
}

TEST(LongExportQuestion, NamesTheSizeTheLimitAndTheStride) {
    EXPECT_EQ(LongExportQuestion(30'411'290, std::int64_t{2'576'980'378}, 30, 1'013'712,
                                 std::int64_t{86} * 1024 * 1024),
              "В файле будет 30\u202F411\u202F290\u00A0строк (около 2.4\u00A0ГБ), а электронная таблица открывает "
              "не больше 1\u202F048\u202F576\u00A0строк.\n\nЭкспортировать каждый 30-й выброс: "
              "1\u202F013\u202F712\u00A0строк (около 86\u00A0МБ)?");
    EXPECT_EQ(ThinnedExportChoice(30), "Каждый 30-й выброс");
}

}  // namespace
}  // namespace zarvel
