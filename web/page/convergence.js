// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The convergence series: its pure parts (the K typed, the rows not yet
// shown, the order the rows go to workers) and the panel that runs it, its
// rows spread over Web Workers, or in slices row by row on the page's thread
// where the browser makes no worker. Loaded by the page as a plain script,
// and by the node tests for the pure parts.
'use strict';

(function (root) {
    const MostHalvings = 20;

    // «Делений порции пополам K» as typed: a whole number 0 … MostHalvings.
    function halvingsOf(text) {
        const number = Math.floor(Number(text));
        return Number.isFinite(number) ? Math.min(MostHalvings, Math.max(0, number)) : 0;
    }

    // The rows shown … done - 1, which the table has yet to show.
    function rowsToShow(shown, done) {
        const rows = [];
        for (let k = shown; k < done; ++k) rows.push(k);
        return rows;
    }

    // The order rows 0 … maxK go to the workers: the finer portions first, as
    // they take the most ejections, so that no long row starts last.
    function workerOrder(maxK) {
        const order = [];
        for (let k = maxK; k >= 0; --k) order.push(k);
        return order;
    }

    // uPlot's columns for the core's chart: the portions of every graph on one
    // rising key axis, then the program's gaps, the exact ones, the program's
    // at the axis' edge, the rings and the two runs' combination, each null
    // where its graph has no point.
    function chartColumns(chart) {
        const graphs = [chart.program, chart.exact, chart.belowAxis, chart.marked, chart.combined].map((points) => points || []);
        const keys = [...new Set([].concat(...graphs).map((point) => point.key))].sort((a, b) => a - b);
        const place = new Map(keys.map((key, i) => [key, i]));
        const columns = graphs.map((points) => {
            const values = keys.map(() => null);
            for (const point of points) values[place.get(point.key)] = point.value;
            return values;
        });
        return [keys, ...columns];
    }

    // The ticks of a logarithmic axis min … max (min > 0): its powers of ten,
    // or 1, 2 and 5 times them where fewer than two lie inside. uPlot's own
    // never ends on a range inside one decade, as a short series' is.
    function logSplits(min, max) {
        const splits = (steps) => {
            const out = [];
            for (let e = Math.floor(Math.log10(min)); e <= Math.ceil(Math.log10(max)); ++e) {
                for (const step of steps) {
                    const value = Number((step * Math.pow(10, e)).toPrecision(12));
                    if (value >= min && value <= max) out.push(value);
                }
            }
            return out;
        };
        const decades = splits([1]);
        return decades.length >= 2 ? decades : splits([1, 2, 5]);
    }

    // Web Workers for the series, made from `source` (the worker's script) as
    // a Blob URL, which a page opened from a file may use; each gets the page's
    // module compiled, for an instance of its own. At least `count` of them
    // in `pool` (a new one when null); null where the browser makes none (no
    // Worker, or a policy that refuses it).
    function makeWorkers(pool, source, module, count) {
        if (typeof Worker !== 'function' || typeof Blob !== 'function' || !source || !module) return null;
        pool = pool || { url: null, module, workers: [] };
        try {
            if (!pool.url) pool.url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
            while (pool.workers.length < count) {
                const worker = new Worker(pool.url);
                idle(pool, worker);
                worker.postMessage({ module: pool.module });
                pool.workers.push(worker);
            }
        } catch (error) {
            endWorkers(pool);
            return null;
        }
        return pool;
    }

    // Between two series a worker that fails (it could not make its instance,
    // or died) marks the pool broken: the next series runs in slices.
    function idle(pool, worker) {
        worker.onerror = (event) => {
            event.preventDefault();
            pool.broken = true;
        };
        worker.onmessage = (event) => {
            if (event.data.failed !== undefined) pool.broken = true;
        };
    }

    function endWorkers(pool) {
        for (const worker of pool.workers) worker.terminate();
        pool.workers = [];
        if (pool.url) URL.revokeObjectURL(pool.url);
        pool.url = null;
    }

    // Rows 0 … maxK of `seed` on the pool's workers, a row to each free one,
    // handed to `take(bytes)` in the order of K; `stop` is set to a function
    // that ends the run at once. Gives 'done', 'stopped', or 'failed' when a
    // worker could not run (the rows taken so far stand).
    function onWorkers(pool, seed, maxK, take, stop) {
        return new Promise((resolve) => {
            if (pool.broken) {
                resolve('failed');
                return;
            }
            const queue = workerOrder(maxK);
            const arrived = new Map();
            let next = 0;
            let ended = false;
            const end = (how) => {
                if (ended) return;
                ended = true;
                for (const worker of pool.workers) idle(pool, worker);
                resolve(how);
            };
            stop(() => end('stopped'));
            const give = (worker) => {
                if (queue.length > 0) worker.postMessage({ run: true, seed, k: queue.shift() });
            };
            for (const worker of pool.workers) {
                worker.onerror = (event) => {
                    event.preventDefault();
                    end('failed');
                };
                worker.onmessage = (event) => {
                    const message = event.data;
                    if (message.failed !== undefined) {
                        end('failed');
                        return;
                    }
                    if (!message.run) return;
                    give(worker);
                    arrived.set(message.k, message.row);
                    while (arrived.has(next)) {
                        const row = arrived.get(next);
                        arrived.delete(next);
                        ++next;
                        take(row);
                    }
                    if (next > maxK) end('done');
                };
                give(worker);
            }
        });
    }

    // The panel in the page: `page` gives $, core, inSlices, the current
    // calculation and whether the run is recorded.
    function panel(page) {
        const { $ } = page;
        let cancelled = false;
        let pool = null;
        let workersRefused = false;
        let stopWorkers = null;
        let plot = null;
        // The ticks written as the run's chart writes them, by a formatter made
        // for the first chart: a page's first number format loads the locale's data.
        let ticks = null;
        const number = (u, splits) => {
            if (ticks === null) ticks = new Intl.NumberFormat('ru-RU', { maximumSignificantDigits: 10 });
            return splits.map((v) => (v == null ? '' : ticks.format(v)));
        };

        // The core's chart the plot shows: its scales' ranges read it, so that
        // new data keeps the plot and only rescales it.
        let shownChart = null;
        // What a plot is made with beyond its data (colours, names, the axes'
        // text size): a plot made with other ones is made anew.
        let plotLook = '';

        // The chart of the rows done so far from the core's record, its scales
        // anew for them; none before the first row. The plot made for the
        // first row takes the next rows' data in place (`anew` makes it again,
        // for new colours or axes' text).
        function drawChart(anew = false) {
            const chart = page.core.convergenceChart();
            const box = $('convergenceChart');
            const data = chartColumns(chart);
            $('convergenceNote').textContent = chart.note || '';
            box.hidden = data[0].length === 0 || typeof uPlot !== 'function';
            box.dataset.points = JSON.stringify(data);
            shownChart = chart;
            if (box.hidden) {
                if (plot) plot.destroy();
                plot = null;
                return;
            }
            box.setAttribute('aria-label', chart.name);
            const dark = page.dark;
            const axisText = root.ZarvelTeacher ? root.ZarvelTeacher.axisText(64) : { size: 64 };
            const shown = [true, true, true, chart.belowAxis.length > 0, chart.marked.length > 0, (chart.combined || []).length > 0];
            const look = JSON.stringify([dark, axisText, chart.portionAxis, chart.gapAxis, chart.logarithmic, chart.programLegend,
                chart.exactLegend, chart.belowAxisLegend, chart.markedLegend, chart.combinedLegend]);
            if (plot && !anew && look === plotLook) {
                // A graph's first point shows its series; the data rescales both axes.
                plot.batch(() => {
                    shown.forEach((show, i) => {
                        if (plot.series[i].show !== show) plot.setSeries(i, { show });
                    });
                    plot.setData(data);
                });
                return;
            }
            if (plot) plot.destroy();
            plotLook = look;
            const ink = dark ? '#e0e0e0' : '#000000';
            const point = dark ? '#8ab4f8' : '#0b57d0';
            const mark = dark ? '#c58af9' : '#7b1fa2';
            const grid = dark ? '#44474c' : '#d0d0d0';
            const axis = (label, log) => ({
                label,
                stroke: ink,
                grid: { stroke: grid, width: 1 },
                ticks: { stroke: grid, width: 1 },
                values: number,
                splits: log ? (u, i, min, max) => logSplits(min, max) : undefined,
                // Projector colours write the axes larger (teacher.js).
                ...axisText,
            });
            const alone = (size, shape) => ({ stroke: shape, width: 0, points: { show: true, size, stroke: shape, fill: shape }, paths: () => null });
            plot = new uPlot({
                width: Math.max(200, box.clientWidth || 600),
                height: 320,
                series: [
                    { label: chart.portionAxis },
                    { label: chart.programLegend, stroke: point, width: 1.5, dash: [6, 4], spanGaps: true, points: { show: true, size: 7, fill: point } },
                    { label: chart.exactLegend, stroke: ink, width: 2, spanGaps: true, points: { show: true, size: 5, fill: ink } },
                    { label: chart.belowAxisLegend, ...alone(10, point), show: shown[3] },
                    { label: chart.markedLegend, ...alone(15, mark), points: { show: true, size: 15, stroke: mark, width: 2, fill: 'transparent' }, show: shown[4] },
                    { label: chart.combinedLegend, stroke: ink, width: 1.5, dash: [2, 3], spanGaps: true, points: { show: true, size: 8, stroke: ink, width: 1.5, fill: 'transparent' }, show: shown[5] },
                ],
                scales: {
                    x: { time: false, distr: 3, range: () => [shownChart.portions.lo, shownChart.portions.hi] },
                    y: { distr: chart.logarithmic ? 3 : 1, range: () => [shownChart.gaps.lo, shownChart.gaps.hi] },
                },
                axes: [axis(chart.portionAxis, true), axis(chart.gapAxis, chart.logarithmic)],
                legend: { live: false },
            }, data, box);
        }

        // The rows taken since the last frame, shown once in the next one:
        // rows that arrive together (a worker's row that lets the rows after
        // it in, or a slice's) cost one redraw, not one each.
        let frame = null;
        let showFrame = () => {};
        function showSoon() {
            if (frame === null) {
                frame = requestAnimationFrame(() => {
                    frame = null;
                    showFrame();
                });
            }
        }
        function noFrame() {
            if (frame !== null) cancelAnimationFrame(frame);
            frame = null;
        }

        // Every worker stops at once; the next series makes new ones.
        function cancel() {
            cancelled = true;
            noFrame();
            if (stopWorkers) {
                stopWorkers();
                stopWorkers = null;
                if (pool) endWorkers(pool);
                pool = null;
            }
        }

        // The workers for a series, made at its first run and kept between
        // runs; null where the browser makes none.
        function workers(count) {
            if (workersRefused) return null;
            const source = $('convergenceWorker');
            pool = makeWorkers(pool, source && source.textContent, page.core.module, count);
            workersRefused = pool === null;
            return pool;
        }

        // A worker a core, a row each at most. Safari before 15.4 tells no
        // number of cores: one worker there.
        function cores() {
            // eslint-disable-next-line compat/compat -- read only where it is, one worker elsewhere
            return Math.max(1, Math.min(MostHalvings + 1, Math.floor(navigator.hardwareConcurrency) || 1));
        }

        // One worker made as the page is ready runs a short calculation of its
        // own: the module's code it runs is compiled and then optimised once for
        // every instance, the page's own included, so that neither the first
        // press nor the first series waits for the browser's slower first code.
        function warm() {
            const spread = workers(1);
            if (spread) spread.workers[0].postMessage({ warm: page.target });
        }

        // A new run's series, not started. Its workers are made when it starts:
        // made with the study, their start slowed the next press by half.
        function reset() {
            cancel();
            $('convergenceStatus').textContent = page.core.convergenceBegin(halvingsOf($('convergenceHalvings').value));
            $('convergenceBody').textContent = '';
            $('convergenceScroll').hidden = true;
            $('convergenceVerdict').textContent = '';
            drawChart();
        }

        async function run() {
            if (!page.recorded) return;
            const core = page.core;
            const maxK = halvingsOf($('convergenceHalvings').value);
            const mine = page.current;
            cancelled = false;
            core.convergenceBegin(maxK);
            const head = $('convergenceHead');
            if (head.children.length === 0) {
                for (const caption of core.convergenceCaptions()) {
                    const th = document.createElement('th');
                    th.scope = 'col';
                    th.textContent = caption;
                    head.append(th);
                }
            }
            const body = $('convergenceBody');
            body.textContent = '';
            $('convergenceScroll').hidden = true;
            $('convergenceVerdict').textContent = '';
            drawChart();
            $('convergenceStart').disabled = true;
            $('convergenceCancel').disabled = false;
            $('convergenceStatus').textContent = core.convergenceStatus(false);
            let shown = 0;
            const showRows = () => {
                const done = core.convergenceDone();
                if (done > 0) $('convergenceScroll').hidden = false;
                for (const k of rowsToShow(shown, done)) {
                    const tr = document.createElement('tr');
                    const row = core.convergenceRow(k);
                    if (row.marked) tr.className = 'marked';
                    for (const cell of row.cells) {
                        const td = document.createElement('td');
                        td.textContent = cell.text;
                        if (cell.title) td.title = cell.title;
                        tr.append(td);
                    }
                    body.append(tr);
                }
                if (done > shown) drawChart();
                shown = Math.max(shown, done);
                $('convergenceVerdict').textContent = core.convergenceVerdict();
            };
            showFrame = showRows;
            let complete = false;
            const spread = workers(cores());
            const how = spread
                ? await onWorkers(spread, core.convergenceSeed(), maxK, (row) => { core.convergenceTakeRow(row); showSoon(); }, (stop) => { stopWorkers = stop; })
                : 'failed';
            stopWorkers = null;
            if (how === 'done') complete = true;
            if (how === 'failed' && !cancelled && mine === page.current) {
                // No worker runs here: the rows not yet taken run in slices on
                // the page's thread, as they always could.
                if (spread) {
                    endWorkers(spread);
                    pool = null;
                    workersRefused = true;
                }
                complete = await page.inSlices(
                    (steps) => core.convergenceAdvance(steps) > maxK,
                    () => cancelled || mine !== page.current,
                    showSoon,
                );
            }
            // A new calculation took the study over; its own start set the buttons.
            if (mine !== page.current) return;
            noFrame();
            showRows();
            $('convergenceStart').disabled = false;
            $('convergenceCancel').disabled = true;
            $('convergenceStatus').textContent = core.convergenceStatus(!complete);
        }

        // Made again and drawn before this call returns: a print copies the
        // page as the event that asked for it ends, before uPlot's own next turn.
        function redraw() {
            drawChart(true);
            if (plot) plot.batch(() => {});
        }

        return { run, reset, cancel, warm, redraw };
    }

    const api = { MostHalvings, halvingsOf, rowsToShow, workerOrder, chartColumns, logSplits, onWorkers, panel };
    if (typeof module === 'object' && module.exports) module.exports = api;
    else root.ZarvelConvergence = api;
})(typeof globalThis !== 'undefined' ? globalThis : this);
