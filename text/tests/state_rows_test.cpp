// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The rows of a run's states: the study table's six columns and the command
// line's four, byte for byte, and the thinned-out rows of a recording, which
// must be exactly the full table's rows at those states whichever way they
// are read.
#include "text/state_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "calc/ejection.h"

namespace zarvel {
namespace {

// 8 kg at 1 m/s throwing 4 kg at 8 m/s: speeds 1, 5, 13 and masses 8, 4, 0,
// every value exact.
constexpr EjectionInput ExactSmallRun{8.0f, 1.0f, 4.0f, 8.0f};
// 48 805 ejections: long enough for the sparse reading of the export.
constexpr EjectionInput LongRun{50000.0f, 0.0f, 1.0f, 3000.0f};

// The study table's header; the captions hold a comma and are quoted.
const std::string StudyHeader = "n,\"Скорость, м/с\",\"Масса, кг\",\"Прирост скорости, м/с\","
                                "\"Выброшено газа, кг\",\"Непрерывная скорость, м/с\"\n";

std::string StudyRows(const RecordedRun& run, std::int64_t first, std::int64_t last, std::int64_t every) {
    StringSink text;
    {
        CsvWriter writer(text);
        EXPECT_TRUE(WriteStateRows(run, first, last, every, writer));
    }
    return std::move(text).take();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(StateRows, StudyColumnsOfARecording) {
    const auto run = RecordedRun::Record(ExactSmallRun, EscapeSpeed);
    ASSERT_TRUE(run);
    StringSink text;
    {
        CsvWriter writer(text);
        WriteStateHeader(writer);
        WriteStateRows(*run, 0, run->count(), 1, writer);
    }
    // 1 + 8·ln(8/4) for the continuous speed at 4 kg; none at 0 kg, and no gain before the first ejection.
    EXPECT_EQ(text.text(), StudyHeader + "0,1,8,,0,1\n"
                                         "1,5,4,4,4,6.545177444479562\n"
                                         "2,13,0,8,8,\n");
}

TEST(StateRows, TabTextForTheClipboard) {
    const auto run = RecordedRun::Record(ExactSmallRun, EscapeSpeed);
    ASSERT_TRUE(run);
    const StateRange ranges[] = {{0, 0}, {2, 2}};
    EXPECT_EQ(StateRowsAsTabText(*run, ranges, ','),
              "n\tСкорость, м/с\tМасса, кг\tПрирост скорости, м/с\tВыброшено газа, кг\tНепрерывная скорость, м/с\n"
              "0\t1\t8\t\t0\t1\n"
              "2\t13\t0\t8\t8\t\n");
}

// --table writes its four columns state by state from a walk that keeps nothing.
TEST(StateRows, CalculatorColumnsFromAWalk) {
    StringSink text;
    {
        CsvWriter writer(text);
        StateRowWriter rows(writer, CalculatorStateColumns, ExactSmallRun);
        rows.WriteHeader();
        WalkEjections(ExactSmallRun, EscapeSpeed, [&](const EjectionState& state) {
            rows.Write(state);
            return true;
        });
    }
    EXPECT_EQ(text.text(), "n,speed,mass,gas\n0,1,8,0\n1,5,4,4\n2,13,0,8\n");
}

struct ThinnedCase {
    const char* name;
    std::int64_t first;
    std::int64_t last;  // -1: the run's last state
    std::int64_t every;
    std::vector<std::int64_t> counts;  // the states whose rows are written
};

std::ostream& operator<<(std::ostream& out, const ThinnedCase& c) { return out << c.name; }

class ThinnedStateRows : public ::testing::TestWithParam<ThinnedCase> {
protected:
    static void SetUpTestSuite() {
        run_ = new RecordedRun(std::move(*RecordedRun::Record(LongRun, EscapeSpeed)));
        all_ = new std::vector<std::string>(Lines(StudyRows(*run_, 0, run_->count(), 1)));
    }
    static void TearDownTestSuite() {
        delete all_;
        delete run_;
    }
    static RecordedRun* run_;
    static std::vector<std::string>* all_;  // the row of state n at [n]
};

RecordedRun* ThinnedStateRows::run_ = nullptr;
std::vector<std::string>* ThinnedStateRows::all_ = nullptr;

TEST_P(ThinnedStateRows, AreTheFullTablesRowsAtTheirStates) {
    const auto& c = GetParam();
    ASSERT_EQ(run_->count(), 48805);
    std::vector<std::string> expected;
    for (const auto n : c.counts) expected.push_back((*all_)[static_cast<std::size_t>(n)]);
    EXPECT_EQ(Lines(StudyRows(*run_, c.first, c.last < 0 ? run_->count() : c.last, c.every)), expected);
}

// Up to 256 the states between are read through; beyond, each row is read
// with the state before it.
INSTANTIATE_TEST_SUITE_P(
    Strides, ThinnedStateRows,
    ::testing::Values(ThinnedCase{"ReadThrough", 0, -1, 10000, {0, 10000, 20000, 30000, 40000, 48805}},
                      ThinnedCase{"ReadThroughFromAPage", 7, 20, 5, {7, 12, 17, 20}},
                      ThinnedCase{"LargestReadThrough", 48000, -1, 256, {48000, 48256, 48512, 48768, 48805}},
                      ThinnedCase{"OneByOne", 0, -1, 257,
                                  [] {
                                      std::vector<std::int64_t> counts;
                                      for (std::int64_t n = 0; n <= 48805; n += 257) counts.push_back(n);
                                      counts.push_back(48805);
                                      return counts;
                                  }()},
                      ThinnedCase{"OneByOneFromTheMiddle", 1, 2000, 1000, {1, 1001, 2000}},
                      ThinnedCase{"StrideLongerThanTheRun", 0, -1, 1000000, {0, 48805}},
                      ThinnedCase{"LastOnTheStride", 0, 2000, 1000, {0, 1000, 2000}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zarvel
