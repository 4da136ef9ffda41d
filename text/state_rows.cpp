// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/state_rows.h"

#include "calc/rocket_comparison.h"
#include "text/state_stride.h"

namespace zarvel {
namespace {

// Beyond this stride the rows are fetched one by one instead of reading every
// state between them.
constexpr std::int64_t ContiguousStrideLimit = 256;

}  // namespace

// Without `previous` the gain stays empty rather than zero, so a row with no ejection before it
// differs from one whose ejection added nothing.
StateRow MakeStateRow(const EjectionInput& input, const EjectionState& state, const EjectionState* previous) {
    StateRow row{state, std::nullopt, ContinuousSpeedAt(input, state.ShipMass).Value};
    if (previous) {
        row.gain = static_cast<double>(state.Speed) - static_cast<double>(previous->Speed);
    }
    return row;
}

void StateRowWriter::WriteHeader() {
    for (const auto caption : columns_.captions) {
        writer_.field(caption);
    }
    writer_.endRow();
}

void StateRowWriter::Write(const EjectionState& state, const EjectionState* previous) {
    // This path returns before the `endRow` below, since `numberRow` takes the whole row;
    // `previous` and `input_` play no part in it.
    if (calculatorColumns_) {
        writer_.numberRow(state.Count, state.Speed, state.ShipMass, state.GasMass);
        return;
    }
    // Each case writes one field, an empty one where there is no value, so that later values stay
    // under their own captions.
    for (const StateColumn column : columns_.columns) {
        switch (column) {
        case StateColumn::Count:
            writer_.field(state.Count);
            break;
        case StateColumn::Speed:
            writer_.field(state.Speed);
            break;
        case StateColumn::Mass:
            writer_.field(state.ShipMass);
            break;
        case StateColumn::Gain:
            // The same difference as MakeStateRow's, exact in double precision.
            previous ? writer_.field(static_cast<double>(state.Speed) - static_cast<double>(previous->Speed))
                     : writer_.empty();
            break;
        case StateColumn::Gas:
            writer_.field(state.GasMass);
            break;
        case StateColumn::Continuous: {
            const auto continuous = ContinuousSpeedAt(input_, state.ShipMass).Value;
            continuous ? writer_.field(*continuous) : writer_.empty();
            break;
        }
        }
    }
    writer_.endRow();
}

// An empty input is enough here: `WriteHeader` reads only the captions.
void WriteStateHeader(CsvWriter& writer) { StateRowWriter(writer, StudyStateColumns, {}).WriteHeader(); }

// Expects 0 <= first <= last. Short strides read every state in one pass, long ones fetch only the
// states they write; both give the same rows.
bool WriteStateRows(const RecordedRun& run, std::int64_t first, std::int64_t last, std::int64_t every,
                    CsvWriter& writer, Cancellation stop, const std::function<void(double)>& progress) {
    every = std::max<std::int64_t>(every, 1);
    StateRowWriter rows(writer, StudyStateColumns, run.input());
    StateStride stride(first, every);
    const double total = static_cast<double>(last - first + 1);

    if (every <= ContiguousStrideLimit) {
        std::optional<EjectionState> previous;
        // The first row needs the state before it for its gain, though that state gets no row.
        if (first > 0) {
            previous = run.StateAt(first - 1);
        }
        std::int64_t sinceReport = 0;
        return ForEachState(run, first, last, stop, [&](const EjectionState& state) {
            // `Due` stands first so that it sees each state and moves the stride on. States 0 to
            // 10 by 3 give rows 0, 3, 6, 9 and 10; a last state that is also due is written once.
            if (stride.Due(state.Count) || state.Count == last) {
                rows.Write(state, previous ? &*previous : nullptr);
            }
            // Kept for skipped states too, otherwise the gain would span the whole stride instead
            // of one ejection.
            previous = state;
            if (progress && ++sinceReport == StateReadRun) {
                sinceReport = 0;
                progress(static_cast<double>(state.Count - first + 1) / total);
            }
            return true;
        });
    }

    std::array<EjectionState, 2> pair{};
    std::int64_t written = 0;
    for (std::int64_t n = first;;) {
        // A stop leaves the rows already written in the writer.
        if (stop.StopRequested()) {
            return false;
        }
        if (n == 0) {
            rows.Write(run.StateAt(0));
        } else {
            // The pair holds states n - 1 and n, so the gain is again that of a single ejection.
            run.States(n - 1, pair);
            rows.Write(pair[1], &pair[0]);
        }
        // Counts rows written, where the pass above counts states read.
        if (progress && ++written % 1024 == 0) {
            progress(static_cast<double>(n - first + 1) / total);
        }
        if (n == last) {
            return true;
        }
        // Every n before the last is on the stride: taking it makes the next one due.
        stride.Due(n);
        // The clamp brings in the last state off the stride: from 0 by 300 up to 1000, 900 is
        // followed by 1000, not 1200, and the loop ends there.
        n = std::min(stride.next(), last);
    }
}

std::string StateRowsAsTabText(const RecordedRun& run, std::span<const StateRange> ranges, char decimalPoint) {
    StringSink text;
    {
        // The inner block ends the writer's life before `take` empties the sink it writes to.
        CsvWriter writer(text, CsvStyle{'\t', decimalPoint});
        WriteStateHeader(writer);
        for (const auto& range : ranges) {
            // Ranges follow one another under one header, in the order given. Each call fetches
            // the state before its own range, so gains stay right across gaps.
            WriteStateRows(run, range.first, range.last, 1, writer);
        }
    }
    return std::move(text).take();
}

}  // namespace zarvel
