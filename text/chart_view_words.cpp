// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/chart_view_words.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "calc/refusal.h"
#include "text/messages.h"

namespace zarvel {
namespace {

// "n = 977, V = 11253.537 м/с": the state's count and speed.
std::string SpeedLabel(const EjectionState& last, double) {
    // The second parameter is ignored because the speed is read from the state itself; it is there
    // so that the function fits the finalLabel pointer, which GapLabel fits too.
    return "n = " + GroupedCount(last.Count) + ", V = " + MessageNumber(last.Speed) + " м/с";
}

// "n = 977: …": the state's count and the gap there, to six digits.
std::string GapLabel(const EjectionState& last, double gap) {
    // Only the count is taken from the state; the gap is the value the caller passes in.
    return "n = " + GroupedCount(last.Count) + ": " + MessageNumber(gap, 6) + " м/с";
}

}  // namespace

std::string TargetLineLabel(float targetSpeed) { return "Цель: " + WithUnit(MessageNumber(targetSpeed), SpeedUnit); }

std::string LastStateDescription(std::string_view label) { return "Последнее состояние: " + std::string(label); }

namespace {

// Rows are looked up by their view field, not by position, so their order here is free.
constexpr std::array Words{
    ChartViewWords{
        .view = ChartView::ByEjection,
        .choice = "Скорость по номеру выброса",
        .keyAxis = "Номер выброса n",
        .valueAxis = "Скорость, м/с",
        .program = "Программа (одинарная точность)",
        .finalLabel = SpeedLabel,
    },
    ChartViewWords{
        .view = ChartView::ByLogMass,
        .choice = "Скорость по ln(M0/\u2060M)",
        .keyAxis = "ln(M0/\u2060M)",
        .valueAxis = "Скорость, м/с",
        .program = "Программа (одинарная точность)",
        .finalLabel = SpeedLabel,
    },
    ChartViewWords{
        .view = ChartView::Difference,
        .choice = "Разность: непрерывная − программа",
        .keyAxis = "Номер выброса n",
        .valueAxis = "Непрерывная скорость − скорость программы, м/с",
        .program = "Непрерывная − программа",
        .finalLabel = GapLabel,
    },
};

// For each row of ChartViews the rows of Words with the same view are counted, and the count must
// be exactly 1: a forgotten view gives 0 and a row pasted twice gives 2, and both fail.
constexpr bool EveryViewHasWords() {
    return std::all_of(ChartViews.begin(), ChartViews.end(), [](const ChartViewRow& row) {
        return std::count_if(Words.begin(), Words.end(),
                             [&](const ChartViewWords& words) { return words.view == row.view; }) == 1;
    });
}
static_assert(EveryViewHasWords(), "every row of ChartViews needs one row of words");

}  // namespace

// The reference points into the constant table, so it stays valid for the whole run of the
// program.
const ChartViewWords& ChartViewWordsOf(ChartView view) {
    const auto words = std::find_if(Words.begin(), Words.end(),
                                    [&](const ChartViewWords& w) { return w.view == view; });
    // The static_assert covers every view listed in ChartViews, so this is reached only by a value
    // outside that list. The dereference below relies on Refuse not returning.
    if (words == Words.end()) {
        detail::Refuse<std::logic_error>("a chart view without words");
    }
    return *words;
}

}  // namespace zarvel
