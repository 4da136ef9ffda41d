// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the study window costs the user: the chart's rebuild on a zoom, a
// screenful of table rows at a random place, the longest the event loop
// stands still while a 30 million ejection run opens, is zoomed and exported
// and while a K = 20 series runs, how soon work stops after a cancel, and
// how long the chart of that run takes to become a page.
// Built with the programs; not part of the test run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPrinter>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <qcustomplot.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "calc/chart_data.h"
#include "calc/chart_views.h"
#include "calc/convergence.h"
#include "calc/mass_index.h"
#include "calc/recorded_run.h"
#include "calc/rocket_comparison.h"
#include "study/chart_output.h"
#include "study/chart_series.h"
#include "study/convergence_panel.h"
#include "study/csv_export.h"
#include "study/run_chart.h"
#include "study/state_table_model.h"
#include "study/study_window.h"
#include "study/table_panel.h"
#include "text/csv_export_plan.h"

namespace {

using namespace zarvel;
using Clock = std::chrono::steady_clock;

// The slowest input known: 30 411 287 ejections.
constexpr EjectionInput LongestRun{16777215.0f, 0.0f, 2.0f, 1.0f};
// 21 rows of about 16 million ejections each.
constexpr EjectionInput EvenSeries{1000.0f, 0.0f, 3.0517578125e-05f, 3000.0f};

const StudiedRunPointer& Longest() {
    static const StudiedRunPointer run = [] {
        auto recorded = RecordedRun::Record(LongestRun, EscapeSpeed);
        auto index = BuildMassIndex(*recorded);
        auto comparison = CompareWithRocketEquation(LongestRun, EscapeSpeed, recorded->outcome());
        return std::make_shared<const StudiedRun>(StudiedRun{std::move(*recorded), std::move(*index), comparison});
    }();
    return run;
}

// Measures the longest time the GUI thread's event loop went without
// serving a 1 ms timer while `work` runs; `work` starts the job and gives a
// function that tells when it is over.
template <class Start>
double LongestStallMs(Start start) {
    QEventLoop loop;
    QTimer ticker;
    ticker.setInterval(1);
    ticker.setTimerType(Qt::PreciseTimer);
    QElapsedTimer sinceTick;
    double longest = 0.0;
    std::function<bool()> done;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6 - 1.0);
        sinceTick.restart();
        if (done && done()) {
            loop.quit();
        }
    });
    sinceTick.start();
    ticker.start();
    QTimer::singleShot(0, [&] { done = start(); });
    loop.exec();
    return std::max(longest, 0.0);
}

void ChartRebuildOnZoom(benchmark::State& state) {
    const auto view = ChartViews[static_cast<std::size_t>(state.range(0))].view;
    const auto& studied = Longest();
    const auto full = *FullKeyRange(studied->run, studied->massIndex, view);
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    for (auto _ : state) {
        // Any range, from the whole run to a few thousand ejections.
        const double width = (full.second - full.first) * std::pow(10.0, -4.0 * share(random));
        const double lo = full.first + (full.second - full.first - width) * share(random);
        auto data = BuildChartData(studied->run, studied->massIndex, view, lo, lo + width, 1000);
        benchmark::DoNotOptimize(data);
    }
    state.SetLabel("30 411 287 ejections into 1000 columns");
}
// One run per row of ChartViews, in their order.
BENCHMARK(ChartRebuildOnZoom)
    ->ArgName("view")
    ->DenseRange(0, static_cast<int>(ChartViews.size()) - 1)
    ->Unit(benchmark::kMillisecond);

// Five runs pinned beside the 30 M run, of 2.4 to 21 million ejections, as the
// chart builds them with it for one range in one background job.
const std::vector<StudiedRunPointer>& FivePinned() {
    static const std::vector<StudiedRunPointer> runs = [] {
        std::vector<StudiedRunPointer> pinned;
        for (const float portion : {3.0f, 4.0f, 5.0f, 6.0f, 7.0f}) {
            const EjectionInput input{LongestRun.ShipMass, LongestRun.StartSpeed, portion, LongestRun.GasSpeed};
            auto recorded = RecordedRun::Record(input, EscapeSpeed);
            auto index = BuildMassIndex(*recorded);
            auto comparison = CompareWithRocketEquation(input, EscapeSpeed, recorded->outcome());
            pinned.push_back(std::make_shared<const StudiedRun>(StudiedRun{std::move(*recorded), std::move(*index),
                                                                           comparison}));
        }
        return pinned;
    }();
    return runs;
}

void ChartRebuildWithFivePinned(benchmark::State& state) {
    const auto view = ChartViews[static_cast<std::size_t>(state.range(0))].view;
    const auto& studied = Longest();
    const auto& pinned = FivePinned();
    const auto full = *FullKeyRange(studied->run, studied->massIndex, view);
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    for (auto _ : state) {
        const double width = (full.second - full.first) * std::pow(10.0, -4.0 * share(random));
        const double lo = full.first + (full.second - full.first - width) * share(random);
        auto data = BuildChartData(studied->run, studied->massIndex, view, lo, lo + width, 1000);
        benchmark::DoNotOptimize(data);
        for (const auto& pin : pinned) {
            auto pinData = BuildChartData(pin->run, pin->massIndex, view, lo, lo + width, 1000);
            benchmark::DoNotOptimize(pinData);
        }
    }
    std::size_t bytes = 0;
    for (const auto& pin : pinned) {
        bytes = std::max(bytes, pin->run.RecordedBytes());
    }
    state.counters["largest_pin_recording_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.SetLabel("the 30 M run and five pinned runs of millions into 1000 columns");
}
BENCHMARK(ChartRebuildWithFivePinned)
    ->ArgName("view")
    ->DenseRange(0, static_cast<int>(ChartViews.size()) - 1)
    ->Unit(benchmark::kMillisecond);

void TableScreenAtRandom(benchmark::State& state) {
    StateTableModel model;
    model.setRun(Longest());
    std::mt19937_64 random(11);
    std::uniform_int_distribution<std::int64_t> start(0, Longest()->run.count() - 40);
    for (auto _ : state) {
        // What a view paints: 40 rows of every column, somewhere new.
        const auto first = start(random);
        model.setPage(first / StateTableModel::PageRows);
        const int row = model.rowOf(first);
        for (int r = row; r < std::min(row + 40, model.rowCount()); ++r) {
            for (int column = 0; column < StateColumnCount; ++column) {
                benchmark::DoNotOptimize(model.data(model.index(r, column)));
            }
        }
    }
    state.SetLabel("40 rows × 6 columns of the 30 M run");
}
BENCHMARK(TableScreenAtRandom)->Unit(benchmark::kMicrosecond);

void CopyAPageOfRows(benchmark::State& state) {
    TablePanel panel;
    panel.setRun(Longest());
    panel.goToState(Longest()->run.count() / 2);
    panel.view()->selectAll();  // the page: the most a copy takes
    double longest = 0.0;
    for (auto _ : state) {
        // The time to the clipboard, and the longest the event loop waits meanwhile.
        longest = std::max(longest, LongestStallMs([&]() -> std::function<bool()> {
                               auto done = std::make_shared<bool>(false);
                               QObject::connect(
                                   &panel, &TablePanel::copied, &panel, [done] { *done = true; },
                                   Qt::SingleShotConnection);
                               panel.copySelection();
                               return [done] { return *done; };
                           }));
    }
    state.counters["longest_stall_ms"] = longest;
    state.SetLabel("100 000 rows onto the clipboard");
}
BENCHMARK(CopyAPageOfRows)->Unit(benchmark::kMillisecond);

// The question before a long export estimates the file on the GUI thread,
// twice (all rows and the rows that fit): the goal is both within 50 ms.
void LongExportEstimate(benchmark::State& state) {
    const auto& run = Longest()->run;
    const auto every = FittingEvery(run.count());
    for (auto _ : state) {
        benchmark::DoNotOptimize(EstimateCsvBytes(run, 1, CsvSemicolon));
        benchmark::DoNotOptimize(EstimateCsvBytes(run, every, CsvSemicolon));
    }
    state.SetLabel("both sizes of the 30 M run's export");
}
BENCHMARK(LongExportEstimate)->Unit(benchmark::kMillisecond);

// The resident memory of the process, in MB.
double ResidentMb() {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    long pages = 0;
    long resident = 0;
    if (statm) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

void MemoryOfTheLongRun(benchmark::State& state) {
    double grown = 0.0;
    for (auto _ : state) {
        const double before = ResidentMb();
        StudyWindow window(EscapeSpeed);
        window.show();
        const auto outcome = RunEjections(LongestRun, EscapeSpeed);
        LongestStallMs([&]() -> std::function<bool()> {
            window.showCalculation(LongestRun, outcome);
            return [&] { return window.run() != nullptr; };
        });
        // The table's last page on show, and a page in the middle.
        window.tablePanel()->goToState(window.run()->run.count());
        window.tablePanel()->goToState(window.run()->run.count() / 2);
        QCoreApplication::processEvents();
        grown = ResidentMb() - before;
        state.counters["recorded_MB"] = static_cast<double>(window.run()->run.RecordedBytes()) / (1024.0 * 1024.0);
    }
    state.counters["window_and_run_MB"] = grown;
    state.SetLabel("the study window over the 30 M run, its table shown");
}
BENCHMARK(MemoryOfTheLongRun)->Iterations(1)->Unit(benchmark::kMillisecond);

void StallWhileLongRunOpensZoomsExports(benchmark::State& state) {
    double opening = 0.0;
    double zooming = 0.0;
    double exporting = 0.0;
    for (auto _ : state) {
        StudyWindow window(EscapeSpeed);
        window.show();
        QTemporaryDir folder;
        // The main window's own calculation, before it hands the run over.
        const auto outcome = RunEjections(LongestRun, EscapeSpeed);
        opening = std::max(opening, LongestStallMs([&]() -> std::function<bool()> {
                               window.showCalculation(LongestRun, outcome);
                               return [&] { return window.run() != nullptr; };
                           }));
        zooming = std::max(zooming, LongestStallMs([&]() -> std::function<bool()> {
                               auto steps = std::make_shared<int>(0);
                               return [&, steps] {
                                   // A wheel turn at each tick, in and then out again.
                                   auto* axis = window.chart()->plot()->xAxis;
                                   const double centre = axis->range().center();
                                   axis->scaleRange(*steps < 20 ? 0.7 : 1.0 / 0.7, centre);
                                   return ++*steps >= 40;
                               };
                           }));
        exporting = std::max(exporting, LongestStallMs([&]() -> std::function<bool()> {
                                 window.tablePanel()->exportTo(folder.filePath(QStringLiteral("states.csv")));
                                 return [&] { return !window.tablePanel()->exporter()->running(); };
                             }));
    }
    state.counters["opening_stall_ms"] = opening;
    state.counters["zooming_stall_ms"] = zooming;
    state.counters["exporting_stall_ms"] = exporting;
}
BENCHMARK(StallWhileLongRunOpensZoomsExports)->Iterations(1)->Unit(benchmark::kMillisecond);

void StallWhileSeriesRuns(benchmark::State& state) {
    double longest = 0.0;
    for (auto _ : state) {
        StudyWindow window(EscapeSpeed);
        window.show();
        const auto outcome = RunEjections(EvenSeries, EscapeSpeed);
        LongestStallMs([&]() -> std::function<bool()> {
            window.showCalculation(EvenSeries, outcome);
            return [&] { return window.run() != nullptr; };
        });
        auto* series = window.convergencePanel();
        longest = std::max(longest, LongestStallMs([&]() -> std::function<bool()> {
                               series->start(ConvergencePanel::MostHalvings);
                               return [series] { return !series->running(); };
                           }));
    }
    state.counters["longest_stall_ms"] = longest;
}
BENCHMARK(StallWhileSeriesRuns)->Iterations(1)->Unit(benchmark::kMillisecond);

void CancelToStop(benchmark::State& state) {
    const auto job = state.range(0);
    double longest = 0.0;
    for (auto _ : state) {
        std::atomic<bool> ended = false;
        Clock::time_point endedAt;
        std::jthread worker([&](std::stop_token stop) {
            if (job == 0) {
                RunConvergence(EvenSeries, EscapeSpeed, 20, 0, stop, [](const ConvergenceRow&) {});
            } else if (job == 1) {
                RecordedRun::Record(LongestRun, EscapeSpeed, stop);
            } else {
                BuildMassIndex(Longest()->run, stop);
            }
            endedAt = Clock::now();
            ended = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const auto cancelledAt = Clock::now();
        worker.request_stop();
        worker.join();
        if (ended && endedAt > cancelledAt) {
            const double delay = std::chrono::duration<double, std::milli>(endedAt - cancelledAt).count();
            longest = std::max(longest, delay);
            state.SetIterationTime(delay / 1000.0);
        } else {
            state.SetIterationTime(0.0);
        }
    }
    state.counters["longest_ms"] = longest;
    state.SetLabel(job == 0 ? "K = 20 series" : job == 1 ? "recording the 30 M run" : "its ln(M0/M) index");
}
BENCHMARK(CancelToStop)
    ->ArgName("job")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

void ExportCancelToStop(benchmark::State& state) {
    double longest = 0.0;
    for (auto _ : state) {
        QTemporaryDir folder;
        CsvExport exporter;
        QEventLoop loop;
        Clock::time_point cancelledAt;
        QObject::connect(&exporter, &CsvExport::finished, &loop, &QEventLoop::quit);
        exporter.start(Longest(), {folder.filePath(QStringLiteral("x.csv")), CsvComma, 1});
        QTimer::singleShot(30, [&] {
            cancelledAt = Clock::now();
            exporter.cancel();
        });
        loop.exec();
        const double delay = std::chrono::duration<double, std::milli>(Clock::now() - cancelledAt).count();
        longest = std::max(longest, delay);
        state.SetIterationTime(delay / 1000.0);
    }
    state.counters["longest_ms"] = longest;
}
BENCHMARK(ExportCancelToStop)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The 30 M run's chart as a page: to a PDF, to a PNG, to a printer in PDF
// format. Drawn on the GUI thread from the points the chart holds.
void ChartPageOfTheLongRun(benchmark::State& state) {
    StudyWindow window(EscapeSpeed);
    window.show();
    const auto outcome = RunEjections(LongestRun, EscapeSpeed);
    LongestStallMs([&]() -> std::function<bool()> {
        window.showCalculation(LongestRun, outcome);
        return [&] { return window.run() != nullptr && !window.chart()->shownData().program.keys.isEmpty(); };
    });
    QTemporaryDir folder;
    const auto kind = state.range(0);
    const QString fileName = folder.filePath(kind == 1 ? QStringLiteral("chart.png") : QStringLiteral("chart.pdf"));
    for (auto _ : state) {
        if (kind == 2) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(fileName);
            benchmark::DoNotOptimize(window.chart()->output()->print(printer));
        } else {
            benchmark::DoNotOptimize(window.chart()->output()->save(fileName));
        }
    }
    state.SetLabel(kind == 0 ? "PDF" : kind == 1 ? "PNG, A4 at 192 dpi" : "printer, PDF format");
}
BENCHMARK(ChartPageOfTheLongRun)->ArgName("pdf_png_printer")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // The table keeps its CSV style in QSettings: never in the user's own.
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
