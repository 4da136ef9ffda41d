// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The study window's summary and the convergence series' status lines.
#include "text/study_summary.h"

#include <gtest/gtest.h>

#include <string>

#include "text/messages.h"

namespace zarvel {
namespace {

// Compares whole Russian sentences character for character. A SummaryCase row is run through
// RunEjections, and StudySummary must turn the outcome into the input line followed by the row's
// second line. StatusCase rows carry a convergence status already built beside its expected text.
// Plain tests cover the summaries that need no outcome and the remark on the gas sum, which has to
// close the summary.
struct SummaryCase {
    // Becomes the test's suffix through the lambda below, so it must be unique and hold only
    // letters, digits or underscores, as GoogleTest requires.
    const char* name;
    // Filled by position: ship mass, start speed, portion mass, gas speed.
    EjectionInput input;
    float target;
    std::string second;  // the line below the input's
};

std::ostream& operator<<(std::ostream& out, const SummaryCase& c) { return out << c.name; }

class StudySummaryTest : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(StudySummaryTest, InputThenHowTheRunEnded) {
    const auto& c = GetParam();
    const std::string input = "M0 = " + MessageNumber(c.input.ShipMass) +
                              "\u00A0кг, V0 = " + MessageNumber(c.input.StartSpeed) +
                              "\u00A0м/\u2060с, m = " + MessageNumber(c.input.PortionMass) +
                              "\u00A0кг, u = " + MessageNumber(c.input.GasSpeed) + "\u00A0м/\u2060с, цель " +
                              MessageNumber(c.target) + "\u00A0м/\u2060с.\n";
    const auto outcome = RunEjections(c.input, c.target);
    // A row without a text of its own expects what DescribeFault says of the same outcome, so
    // rewording that explanation needs no edit here.
    const std::string second = c.second.empty() ? DescribeFault(c.input, outcome, c.target) : c.second;
    EXPECT_EQ(StudySummary(c.input, c.target, outcome), input + second);
}

// Whole portions leave an exact mass: 1000 - 977 = 23 and 1000 - 21 = 979. With 0.1 kg portions,
// 9763 ejections would leave 23.7 on paper, but the expected 23.797167 keeps the rounding gathered
// over the run, so it must not be tidied.
INSTANTIATE_TEST_SUITE_P(
    Runs, StudySummaryTest,
    ::testing::Values(
        SummaryCase{"Textbook",
                    {1000, 0, 1, 3000},
                    EscapeSpeed,
                    "Цель пройдена после 977 выбросов: скорость 11\u202F253.537\u00A0м/\u2060с, масса 23\u00A0кг."},
        SummaryCase{"TwentyOne",
                    {1000, 11138, 1, 3000},
                    EscapeSpeed,
                    "Цель пройдена после 21 выброса: скорость 11\u202F201.638\u00A0м/\u2060с, масса 979\u00A0кг."},
        SummaryCase{
            "GroupedCount",
            {1000, -5, 0.1f, 3000},
            EscapeSpeed,
            "Цель пройдена после 9763 выбросов: скорость 11\u202F203.722\u00A0м/\u2060с, масса 23.797167\u00A0кг."},
        SummaryCase{"NegativeStartAndOrbit",
                    {1000, -5, 1, 3000},
                    OrbitalSpeed,
                    "Цель пройдена после 929 выбросов: скорость 7910.647\u00A0м/\u2060с, масса 71\u00A0кг."},
        // Already past the target: no «после 0 выбросов».
        SummaryCase{
            "StartPastTheTarget",
            {1000, 12000, 1, 3000},
            EscapeSpeed,
            "Скорость на старте уже больше целевой, выбросы не нужны: скорость 12\u202F000\u00A0м/\u2060с, масса "
            "1000\u00A0кг."},
        // A fault: the main window's explanation, which its own tests pin.
        SummaryCase{"Fault", {1000, 0, 1, 0}, EscapeSpeed, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StudySummary, BeforeAndWhileRecording) {
    EXPECT_EQ(StudyRecordingSummary(), "Расчёт записывается…");
    EXPECT_TRUE(StudyEmptySummary().starts_with("Расчёта ещё нет."));
    // The command's name is matched exactly, its two spaces included.
    EXPECT_NE(StudyEmptySummary().find("«Выполнить  рассчет»"), std::string::npos);
}

struct StatusCase {
    std::string status;
    std::string expected;
};

std::ostream& operator<<(std::ostream& out, const StatusCase& c) { return out << c.expected; }

class ConvergenceStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(ConvergenceStatusTest, SaysHowFarTheSeriesGot) { EXPECT_EQ(GetParam().status, GetParam().expected); }

// After «рассчитан» the noun is nominative: 21 строка, 3 строки, but 13 строк. After «из» it is
// genitive and follows the total, not the rows done: 1 из 2 строк, 0 из 21 строки.
INSTANTIATE_TEST_SUITE_P(
    Statuses, ConvergenceStatusTest,
    ::testing::Values(StatusCase{ConvergenceReadyStatus(),
                                 "Ряд считает тот же расчёт с порциями m, m/2, m/4, … на всех ядрах."},
                      StatusCase{ConvergenceRunningStatus(12), "Считается ряд до K = 12…"},
                      StatusCase{ConvergenceDoneStatus(21), "Ряд рассчитан: 21 строка."},
                      StatusCase{ConvergenceDoneStatus(13), "Ряд рассчитан: 13 строк."},
                      StatusCase{ConvergenceDoneStatus(3), "Ряд рассчитан: 3 строки."},
                      StatusCase{ConvergenceCancelledStatus(3, 13), "Ряд отменён: рассчитано 3 из 13 строк."},
                      StatusCase{ConvergenceStoppedStatus(0, 21), "Ряд остановлен: рассчитано 0 из 21 строки."},
                      StatusCase{ConvergenceStoppedStatus(1, 2), "Ряд остановлен: рассчитано 1 из 2 строк."}));

// The gas thrown out is the single-precision sum of the portions: where it is
// not n·m the summary says so once, and says nothing where the two agree.
TEST(StudySummary, GasSumBesideNTimesM) {
    // The count behind 87692213 is 12527459 portions of 7 kg. At that size neighbouring singles
    // are 8 apart and 87692213 is no multiple of 8, so a single-precision sum cannot equal it.
    const EjectionInput heavy{100000000, 0, 7, 3000};
    const std::string words = GasSumWords(heavy, RunEjections(heavy, EscapeSpeed));
    EXPECT_NE(words.find("а не n·m = 87\u202F692\u202F213"), std::string::npos) << words;
    EXPECT_NE(words.find("одинарной точности"), std::string::npos) << words;
    // Here 977 portions of 1 kg add up exactly, since singles hold every whole number this small.
    const EjectionInput textbook{1000, 0, 1, 3000};
    const auto outcome = RunEjections(textbook, EscapeSpeed);
    EXPECT_EQ(GasSumWords(textbook, outcome), "");
    // The first place where the words occur, plus their length, must be the summary's length: they
    // stand at the very end and nowhere earlier. If they were missing, npos would wrap round to
    // words.size() - 1 and miss the length of any summary at least as long as the words.
    EXPECT_EQ(StudySummary(heavy, EscapeSpeed, RunEjections(heavy, EscapeSpeed)).find(words) + words.size(),
              StudySummary(heavy, EscapeSpeed, RunEjections(heavy, EscapeSpeed)).size());
}

}  // namespace
}  // namespace zarvel
