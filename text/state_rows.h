// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A run's states as rows of a table: one row per state n = 0 … count, with
// the values the study window's table shows, its copy holds and its export
// writes, and the four columns `zarvel-calc --table` prints. Rows are
// computed from the engine's states when asked for; nothing is kept per row,
// so that a walk that records nothing can write them as it goes.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "calc/cancellation.h"
#include "calc/for_each_state.h"
#include "calc/recorded_run.h"
#include "text/csv.h"

namespace zarvel {

enum class StateColumn { Count, Speed, Mass, Gain, Gas, Continuous };
inline constexpr int StateColumnCount = 6;

// A column's place in the study table, as a view indexes it.
constexpr int ColumnIndex(StateColumn column) { return static_cast<int>(column); }

// The columns' captions, UTF-8; the study table's header, the copy's and the CSV's.
inline constexpr std::array<std::string_view, StateColumnCount> StateColumnCaptions{
    "n", "Скорость, м/с", "Масса, кг", "Прирост скорости, м/с", "Выброшено газа, кг", "Непрерывная скорость, м/с",
};

// The columns one table shows, in order, each with its caption.
struct StateColumnSet {
    std::span<const StateColumn> columns;
    std::span<const std::string_view> captions;  // one per column
};

namespace detail {
inline constexpr std::array<StateColumn, StateColumnCount> StudyColumns{StateColumn::Count, StateColumn::Speed,
                                                                        StateColumn::Mass,  StateColumn::Gain,
                                                                        StateColumn::Gas,   StateColumn::Continuous};
inline constexpr std::array<StateColumn, 4> CalculatorColumns{StateColumn::Count, StateColumn::Speed, StateColumn::Mass,
                                                              StateColumn::Gas};
inline constexpr std::array<std::string_view, 4> CalculatorCaptions{"n", "speed", "mass", "gas"};
}  // namespace detail

// The study window's six columns, with the Russian captions.
inline constexpr StateColumnSet StudyStateColumns{detail::StudyColumns, StateColumnCaptions};
// `zarvel-calc --table`: n,speed,mass,gas, for a program that reads the CSV.
inline constexpr StateColumnSet CalculatorStateColumns{detail::CalculatorColumns, detail::CalculatorCaptions};

struct StateRow {
    EjectionState state;
    // The speed this ejection added (the state's speed minus the one before,
    // exact in double precision); none for n = 0.
    std::optional<double> gain;
    // V0 + u·ln(M0/M) at the state's mass, where it exists.
    std::optional<double> continuous;
};

// The row of `state`, `previous` being the state before it (none for n = 0).
StateRow MakeStateRow(const EjectionInput& input, const EjectionState& state, const EjectionState* previous);

// Writes the rows of one table's columns, a state at a time, from a
// recording or from a walk. Only the columns asked for are computed: the
// continuous speed costs a logarithm per row.
class StateRowWriter {
public:
    StateRowWriter(CsvWriter& writer, StateColumnSet columns, const EjectionInput& input)
        : writer_(writer),
          columns_(columns),
          input_(input),
          calculatorColumns_(std::ranges::equal(columns.columns, detail::CalculatorColumns)) {}

    // The captions as a header row.
    void WriteHeader();

    // The row of `state`, `previous` being the state before it (none for
    // n = 0): the gain column needs it.
    void Write(const EjectionState& state, const EjectionState* previous = nullptr);

private:
    CsvWriter& writer_;
    StateColumnSet columns_;
    EjectionInput input_;
    // zarvel-calc --table's four columns, written tens of millions of rows
    // at a time: a row in one piece, with no look at the columns.
    bool calculatorColumns_;
};

// Writes the study table's captions as a header row.
void WriteStateHeader(CsvWriter& writer);

// Writes the study table's rows of the states first, first + every,
// first + 2·every, … up to last, and last itself, each with the gain of its own ejection. Calls
// `progress` with the share done (0 … 1) now and then. Gives false when
// `stop` was requested before the end.
bool WriteStateRows(const RecordedRun& run, std::int64_t first, std::int64_t last, std::int64_t every,
                    CsvWriter& writer, Cancellation stop = {}, const std::function<void(double)>& progress = {});

// The states first … last, both included.
struct StateRange {
    std::int64_t first;
    std::int64_t last;
};

// The rows of `ranges` as tab-separated text with a header and "\n" line
// ends, numbers with `decimalPoint`: what a spreadsheet takes from the clipboard.
std::string StateRowsAsTabText(const RecordedRun& run, std::span<const StateRange> ranges, char decimalPoint);

}  // namespace zarvel
