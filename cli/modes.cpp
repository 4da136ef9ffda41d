// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/modes.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <ostream>
#include <stop_token>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "calc/convergence.h"
#include "calc/ejection.h"
#include "calc/ejection_walk.h"
#include "calc/rocket_comparison.h"
#include "cli/batch.h"
#include "cli/calculator.h"
#include "cli/help_text.h"
#include "text/calculator_words.h"
#include "text/comparison_words.h"
#include "text/convergence_row_words.h"
#include "text/csv.h"
#include "text/form_words.h"
#include "text/front_end_rules.h"
#include "text/messages.h"
#include "text/number_text.h"
#include "text/outcome_words.h"
#include "text/quoting.h"
#include "text/state_rows.h"
#include "text/state_stride.h"
#include "text/stream_sink.h"
#include "text/usage_words.h"

namespace zarvel::cli {
namespace {

int ExplainFault(const EjectionInput& input, const EjectionOutcome& outcome, float target, std::ostream& err) {
    if (!outcome.fault) return ExitDone;
    err << DescribeFault(input, outcome, target) << '\n';
    err.flush();
    return ExitFailed;
}

int PrintResult(const Request& request, const Streams& io) {
    const EjectionOutcome outcome = RunEjections(request.input, request.target);
    if (outcome.fault) {
        return ExplainFault(request.input, outcome, request.target, io.err);
    }
    // The window's own captions and texts, one a line.
    io.out << FormResultLine(FormInputCount, SingleToText(outcome.state.Speed)) << '\n'
           << FormResultLine(FormInputCount + 1, SingleToText(outcome.state.ShipMass)) << '\n'
           << FormResultLine(FormInputCount + 2, SingleToText(outcome.state.GasMass)) << '\n'
           << FormResultLine(FormInputCount + 3, CountToText(outcome.state.EjectionCount)) << '\n';
    io.out.flush();
    return ExitDone;
}

// Every state: the walk hands each one out as it is reached.
std::optional<EjectionOutcome> WriteEveryState(const Request& request, StateRowWriter& rows, std::ostream& out) {
    return WalkEjections(request.input, request.target, [&](const EjectionState& state) {
        rows.Write(state);
        // A full disk or a closed pipe: the rest of a long run would go nowhere.
        return static_cast<bool>(out);
    });
}

// The states 0, K, 2K, … and the last: the plain step loop runs between two
// rows, and no state between them is looked at.
std::optional<EjectionOutcome> WriteThinnedStates(const Request& request, StateRowWriter& rows, std::ostream& out) {
    EjectionRun run(request.input, request.target);
    rows.Write(run.state());
    // A full disk or a closed pipe: the rest of a long run would go nowhere.
    if (!out) return std::nullopt;
    std::int64_t written = 0;
    while (!run.Done()) {
        run.Advance(request.every);
        // A run that ends right on a row of the stride has written it already.
        if (run.count() == written) continue;
        rows.Write(run.state());
        written = run.count();
        // A row of the stride that the output refused stops the run, even the
        // run's last; the last row off the stride ends the table anyway.
        if (written % request.every == 0 && !out) return std::nullopt;
    }
    return run.outcome();
}

int PrintTable(const Request& request, const Streams& io) {
    std::optional<EjectionOutcome> outcome;
    {
        StreamSink sink(io.out);
        CsvWriter csv(sink);
        StateRowWriter rows(csv, CalculatorStateColumns, request.input);
        rows.WriteHeader();
        outcome = request.every == 1 ? WriteEveryState(request, rows, io.out)
                                     : WriteThinnedStates(request, rows, io.out);
        csv.flush();
    }
    return outcome ? ExplainFault(request.input, *outcome, request.target, io.err) : ExitFailed;
}

int PrintComparison(const Request& request, const Streams& io) {
    const EjectionOutcome outcome = RunEjections(request.input, request.target);
    const RocketComparison comparison = CompareWithRocketEquation(request.input, request.target, outcome);
    for (const std::string& line : ComparisonLines(request.input, request.target, outcome, comparison)) {
        io.out << line << '\n';
    }
    io.out.flush();
    return ExplainFault(request.input, outcome, request.target, io.err);
}

int PrintConvergence(const Request& request, const Streams& io) {
    StreamSink sink(io.out);
    CsvWriter csv(sink);
    WriteConvergenceHeader(csv);
    csv.flush();
    if (!io.out) return ExitFailed;
    // The rows come in any order from the threads; each is printed as soon as
    // every row before it is, and the series stops when the output fails.
    std::stop_source stop;
    std::mutex guard;
    std::vector<std::optional<ConvergenceRow>> rows(static_cast<std::size_t>(request.convergeK) + 1);
    std::size_t next = 0;
    RunConvergence(request.input, request.target, request.convergeK, request.threads, stop.get_token(),
                   [&](const ConvergenceRow& row) {
                       const std::lock_guard lock(guard);
                       rows[static_cast<std::size_t>(row.K)] = row;
                       for (; next < rows.size() && rows[next]; ++next) {
                           WriteConvergenceRow(csv, *rows[next]);
                       }
                       csv.flush();
                       if (!io.out) stop.request_stop();
                   });
    return ExitDone;
}

int PrintBatch(const Request& request, const Streams& io) {
    const std::string& path = request.batchPath;
    if (path == "-") {
        return RunBatch(io.in, StandardInputName, request.target, io.out, io.err);
    }
    std::error_code error;
    // The name is UTF-8 here; Windows opens files by UTF-16 names, which the path converts to.
    const std::filesystem::path name(std::u8string(path.begin(), path.end()));
    if (std::filesystem::is_directory(name, error)) {
        io.err << ProgramName << ": --batch: " << FolderNotFile(Quoted(path)) << '\n';
        return ExitUsage;
    }
    std::ifstream file(name, std::ios::binary);
    if (!file) {
        io.err << ProgramName << ": --batch: " << FileNotOpened(Quoted(path)) << '\n';
        return ExitUsage;
    }
    return RunBatch(file, Quoted(path), request.target, io.out, io.err);
}

// --converge K: the halvings of the series, within the rule the window keeps too.
std::optional<UsageError> ReadHalvings(std::string_view text, Request& request) {
    const std::optional<std::int64_t> k = ReadCount(text);
    if (!k || *k < Halvings.fewest || *k > Halvings.most) {
        return UsageError{CountOutOfRange("--converge", Halvings.fewest, Halvings.most, Quoted(text))};
    }
    request.convergeK = static_cast<int>(*k);
    return std::nullopt;
}

// --batch FILE: the name as given; PrintBatch opens it, and tells why not.
std::optional<UsageError> ReadBatchPath(std::string_view text, Request& request) {
    request.batchPath = std::string(text);
    return std::nullopt;
}

}  // namespace

const std::array<ModeRow, 5> Modes{{
    {Mode::Table, "--table", TableHelp, "", ModeNeeds::Numbers, true, false, nullptr, PrintTable},
    {Mode::Compare, "--compare", CompareHelp, "", ModeNeeds::Numbers, false, false, nullptr, PrintComparison},
    {Mode::Converge, "--converge", ConvergeHelp, "K", ModeNeeds::Numbers, false, true, ReadHalvings, PrintConvergence},
    {Mode::Batch, "--batch", BatchHelp, BatchValueName, ModeNeeds::BatchFile, false, false, ReadBatchPath, PrintBatch},
    {Mode::Result, "", "", "", ModeNeeds::Numbers, false, false, nullptr, PrintResult},
}};

const ModeRow& ModeOf(Mode mode) {
    for (const ModeRow& row : Modes) {
        if (row.mode == mode) return row;
    }
    return Modes.back();
}

}  // namespace zarvel::cli
