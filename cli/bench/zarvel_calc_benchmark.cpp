// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// zarvel-calc --table written to /dev/null, in this process: rows per second
// and the heap the run takes, which must not grow with the rows. Beside the
// real path stand two floors: a writer that does nothing but format the rows
// into one large buffer (checked here to write the very same bytes), and the
// plain RunEjections run that --every must stay close to.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "calc/bench/bench_support.h"
#include "calc/ejection.h"
#include "calc/ejection_walk.h"
#include "cli/calculator.h"

namespace {

using zarvel::EjectionInput;
using zarvel::EjectionState;

// The slowest known input: 30 411 288 rows, masses down to −2^25 and gas past 2^24.
constexpr EjectionInput ThirtyMillion{16777215, 0, 2, 1};

// One whole zarvel-calc run per iteration; `rows` data rows.
void Table(benchmark::State& state, std::vector<std::string> arguments, std::int64_t rows) {
    std::ofstream sink("/dev/null", std::ios::binary);
    std::ostringstream errors;
    std::istringstream none;
    arguments.insert(arguments.begin(), "zarvel-calc");
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::size_t before = zarvel::bench::HeapUsed().bytes;
        benchmark::DoNotOptimize(zarvel::cli::RunCalculator(arguments, none, sink, errors));
        bytes = zarvel::bench::HeapUsed().bytes - before;
        errors.str({});
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["heap_bytes"] = static_cast<double>(bytes);
}

// The floor of --table: the same walk, each row formatted straight into one
// large buffer with no work beside the formatting. Whole singles of at most
// 2^24 in magnitude are their integer digits, everything else std::to_chars;
// so are multiples of 10^5, where the scientific form ("1e+05") can be the
// shorter. That is the shortest round-trip text for every value the
// benchmarked run holds (it has no NaN, whose text would carry a sign here).
class FloorWriter {
public:
    explicit FloorWriter(std::ostream& out) : out_(out), buffer_(new char[Size]) {}
    ~FloorWriter() { Spill(); }

    void Header() {
        constexpr std::string_view header = "n,speed,mass,gas\n";
        header.copy(buffer_.get(), header.size());
        used_ = header.size();
    }

    void Row(const EjectionState& state) {
        if (used_ > Size - LongestRow) Spill();
        char* p = buffer_.get() + used_;
        p = std::to_chars(p, p + 24, state.Count).ptr;
        *p++ = ',';
        p = Single(p, state.Speed);
        *p++ = ',';
        p = Single(p, state.ShipMass);
        *p++ = ',';
        p = Single(p, state.GasMass);
        *p++ = '\n';
        used_ = static_cast<std::size_t>(p - buffer_.get());
    }

    void Spill() {
        out_.write(buffer_.get(), static_cast<std::streamsize>(used_));
        used_ = 0;
    }

private:
    static constexpr std::size_t Size = std::size_t{1} << 20;
    static constexpr std::size_t LongestRow = 128;

    static char* Single(char* p, float value) {
        if (std::abs(value) <= 16777216.0f && value == std::trunc(value)) {
            const auto whole = static_cast<std::int32_t>(std::abs(value));
            if (whole % 100000 != 0) {
                if (std::signbit(value)) *p++ = '-';
                return std::to_chars(p, p + 16, whole).ptr;
            }
        }
        return std::to_chars(p, p + 32, value).ptr;
    }

    std::ostream& out_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
};

void WriteFloorTable(const EjectionInput& input, std::ostream& out) {
    FloorWriter writer(out);
    writer.Header();
    zarvel::WalkEjections(input, zarvel::EscapeSpeed, [&](const EjectionState& state) {
        writer.Row(state);
        return true;
    });
}

void FloorTable(benchmark::State& state, EjectionInput input, std::int64_t rows) {
    std::ofstream sink("/dev/null", std::ios::binary);
    for (auto _ : state) {
        WriteFloorTable(input, sink);
        sink.flush();
    }
    state.SetItemsProcessed(state.iterations() * rows);
    state.counters["rows"] = static_cast<double>(rows);
}

// The floor of --every: the run alone, no state looked at.
void PlainRun(benchmark::State& state, EjectionInput input) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(zarvel::RunEjections(input, zarvel::EscapeSpeed).state.EjectionCount);
    }
}

// A stream that keeps only the length and an FNV-1a digest of what it is
// given: a 30 M row table compared without holding a gigabyte.
class DigestBuffer : public std::streambuf {
public:
    std::uint64_t digest = 14695981039346656037ull;
    std::uint64_t length = 0;

protected:
    int_type overflow(int_type c) override {
        if (c != traits_type::eof()) Take(static_cast<char>(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        for (std::streamsize i = 0; i < count; ++i) Take(text[i]);
        return count;
    }

private:
    void Take(char c) {
        digest = (digest ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        ++length;
    }
};

// The floor writer must write byte for byte what zarvel-calc --table writes,
// or its time says nothing.
bool SameBytes(const EjectionInput& input, const std::vector<std::string>& numbers) {
    DigestBuffer real, floor;
    {
        std::ostream out(&real);
        std::ostringstream errors;
        std::istringstream none;
        std::vector<std::string> arguments{"zarvel-calc", "--table"};
        arguments.insert(arguments.end(), numbers.begin(), numbers.end());
        zarvel::cli::RunCalculator(arguments, none, out, errors);
    }
    {
        std::ostream out(&floor);
        WriteFloorTable(input, out);
    }
    const bool same = real.length == floor.length && real.digest == floor.digest;
    std::printf("%s %s %s %s: --table %llu bytes, floor writer %llu bytes, %s\n", numbers[0].c_str(),
                numbers[1].c_str(), numbers[2].c_str(), numbers[3].c_str(),
                static_cast<unsigned long long>(real.length), static_cast<unsigned long long>(floor.length),
                same ? "the same bytes" : "DIFFERENT BYTES");
    return same;
}

// Prints what the console reporter prints, then each real path beside its floor.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            // The name without its "/iterations:N".
            const std::string name = run.benchmark_name();
            seconds_[name.substr(0, name.find("/iterations:"))] = run.real_accumulated_time /
                                                                  static_cast<double>(run.iterations);
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-40s %12s %12s %8s\n", "real path / its floor", "real", "floor", "ratio");
        Ratio("Table/ThirtyMillion", "FloorTable/ThirtyMillion");
        Ratio("Table/ThirtyMillionEveryMillion", "PlainRun/ThirtyMillion");
    }

private:
    void Ratio(const std::string& ours, const std::string& floor) {
        const auto a = seconds_.find(ours);
        const auto b = seconds_.find(floor);
        if (a == seconds_.end() || b == seconds_.end()) return;
        std::printf("%-40s %9.1f ms %9.1f ms %8.3f\n", (ours + " / " + floor).c_str(), a->second * 1e3, b->second * 1e3,
                    a->second / b->second);
    }

    std::map<std::string, double> seconds_;
};

}  // namespace

// 978 rows: a textbook run.
BENCHMARK_CAPTURE(Table, Textbook, {"--table", "1000", "0", "1", "3000"}, 978)->Unit(benchmark::kMillisecond);
// 16 358 999 rows.
BENCHMARK_CAPTURE(Table, SixteenMillion, {"--table", "16777216", "0", "1", "3000"}, 16358999)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// 30 411 288 rows: the slowest known input.
BENCHMARK_CAPTURE(Table, ThirtyMillion, {"--table", "16777215", "0", "2", "1"}, 30411288)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(FloorTable, ThirtyMillion, ThirtyMillion, 30411288)->Unit(benchmark::kMillisecond)->Iterations(3);
// The same run, a row a million, beside the run alone.
BENCHMARK_CAPTURE(Table, ThirtyMillionEveryMillion, {"--table", "--every", "1000000", "16777215", "0", "2", "1"}, 32)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(PlainRun, ThirtyMillion, ThirtyMillion)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!SameBytes(EjectionInput{1000, 0, 1, 3000}, {"1000", "0", "1", "3000"}) ||
        !SameBytes(ThirtyMillion, {"16777215", "0", "2", "1"})) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
