// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/state_rows.h"

#include <sstream>

#include "calc/rocket_comparison.h"

namespace zarvel {
namespace {

// Turns the states of a recorded run into rows and writes them through a CsvWriter. WriteStateRows
// walks every state for a small stride and fetches only the wanted ones for a large stride; either
// way MakeStateRow adds the derived values and the cells are written here. Their order must match
// StateColumnCaptions, which gives the header row. A value that is missing still takes an empty
// cell, so that the cells after it stay under their captions.
void WriteRow(CsvWriter& writer, const StateRow& row) {
    writer.field(row.state.Count).field(row.state.Speed).field(row.state.ShipMass);
    if (row.gain) {
        writer.field(*row.gain);
    } else {
        writer.empty();
    }
    writer.field(row.state.GasMass);
    if (row.continuous) {
        writer.field(*row.continuous);
    } else {
        writer.empty();
    }
    writer.endRow();
}

// Beyond this stride the rows are fetched one by one instead of reading every
// state between them.
constexpr std::int64_t ContiguousStrideLimit = 256;

}  // namespace

// A null `previous` leaves the gain empty, as for state 0, which no ejection precedes.
StateRow MakeStateRow(const EjectionInput& input, const EjectionState& state, const EjectionState* previous) {
    StateRow row{state, std::nullopt, ContinuousSpeedAt(input, state.ShipMass).Value};
    if (previous) {
        row.gain = static_cast<double>(state.Speed) - static_cast<double>(previous->Speed);
    }
    return row;
}

void WriteStateHeader(CsvWriter& writer) {
    for (const auto caption : StateColumnCaptions) {
        writer.field(caption);
    }
    writer.endRow();
}

// Writes `first`, each `every`-th state after it and `last` in any case: 0 to 10 by 4 gives 0, 4,
// 8, 10. Rows written before a stop remain in the writer.
bool WriteStateRows(const RecordedRun& run, std::int64_t first, std::int64_t last, std::int64_t every,
                    CsvWriter& writer, std::stop_token stop, const std::function<void(double)>& progress) {
    // Also keeps the remainder in `wanted` from dividing by zero.
    every = std::max<std::int64_t>(every, 1);
    const auto& input = run.input();
    const double total = static_cast<double>(last - first + 1);
    const auto wanted = [&](std::int64_t n) { return (n - first) % every == 0 || n == last; };

    if (every <= ContiguousStrideLimit) {
        std::optional<EjectionState> previous;
        // A range that starts inside the run still gets a gain in its first row.
        if (first > 0) {
            previous = run.StateAt(first - 1);
        }
        std::int64_t sinceReport = 0;
        return ForEachState(run, first, last, stop, [&](const EjectionState& state) {
            if (wanted(state.Count)) {
                WriteRow(writer, MakeStateRow(input, state, previous ? &*previous : nullptr));
            }
            // Updated for skipped states too: the gain is that of one ejection, not of the whole
            // stride.
            previous = state;
            if (progress && ++sinceReport == StateReadRun) {
                sinceReport = 0;
                progress(static_cast<double>(state.Count - first + 1) / total);
            }
            return true;
        });
    }

    // Holds states n - 1 and n, so each row has its true predecessor at any stride.
    std::array<EjectionState, 2> pair{};
    std::int64_t written = 0;
    // The clamp makes `last` the final row even off the stride: 0 to 1000 by 300 ends 900, 1000.
    for (std::int64_t n = first;; n = std::min(n + every, last)) {
        if (stop.stop_requested()) {
            return false;
        }
        if (n == 0) {
            WriteRow(writer, MakeStateRow(input, run.StateAt(0), nullptr));
        } else {
            run.States(n - 1, pair);
            WriteRow(writer, MakeStateRow(input, pair[1], &pair[0]));
        }
        // Counts rows written here, not states passed as in the walk above.
        if (progress && ++written % 1024 == 0) {
            progress(static_cast<double>(n - first + 1) / total);
        }
        if (n == last) {
            return true;
        }
    }
}

// The ranges follow one another under a single header. The first row of each takes its gain from
// the state before the range, though that state is not in the text.
std::string StateRowsAsTabText(const RecordedRun& run, std::span<const StateRange> ranges, char decimalPoint) {
    std::ostringstream text;
    CsvWriter writer(text, CsvStyle{'\t', decimalPoint});
    WriteStateHeader(writer);
    for (const auto& range : ranges) {
        WriteStateRows(run, range.first, range.last, 1, writer);
    }
    // What the writer still holds must reach the stream before the text is taken from it.
    writer.flush();
    return std::move(text).str();
}

}  // namespace zarvel
