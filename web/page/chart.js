// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The chart: its arithmetic (the core's curves merged on one key axis with
// the final mark, the value range of what is shown, the window's zoom, move
// and pinch kept inside the run), its interaction as uPlot plugins (the
// wheel, two fingers, the drawn scales), and the panel that draws the chosen
// view with uPlot. Loaded by the page as a plain script, and by the node
// tests for the arithmetic.
'use strict';

(function (root) {
    // Fingers closer than this measure no spread: they only move the window.
    const LeastSpread = 16;

    // uPlot's columns for lo … hi: keys, the program, the continuous curve,
    // the target (`target`, or null where the view draws none) and the final
    // mark, from the core's two curves (keys rising) and its final state;
    // then, where the core gives the band between the two rules (its values
    // at the continuous curve's keys), the speeds before and after the throw.
    function mergeCurves(points, final, lo, hi, target) {
        const keys = [];
        const band = points.before && points.after;
        const series = band ? [[], [], [], [], [], []] : [[], [], [], []];
        const push = (key, program, continuous, mark, j) => {
            keys.push(key);
            series[0].push(program);
            series[1].push(continuous);
            series[2].push(target);
            series[3].push(mark);
            if (band) {
                const before = j == null ? null : points.before[j];
                const after = j == null ? null : points.after[j];
                series[4].push(Number.isFinite(before) ? before : null);
                series[5].push(Number.isFinite(after) ? after : null);
            }
        };
        const p = points.program;
        const c = points.continuous;
        let i = 0;
        let j = 0;
        while (i < p.keys.length || j < c.keys.length) {
            if (j >= c.keys.length || (i < p.keys.length && p.keys[i] <= c.keys[j])) {
                push(p.keys[i], p.values[i], null, null);
                ++i;
            } else {
                push(c.keys[j], null, c.values[j], null, j);
                ++j;
            }
        }
        if (final && final.key >= lo && final.key <= hi) {
            let at = keys.length;
            while (at > 0 && keys[at - 1] > final.key) --at;
            keys.splice(at, 0, final.key);
            series[0].splice(at, 0, null);
            series[1].splice(at, 0, null);
            series[2].splice(at, 0, target);
            series[3].splice(at, 0, final.value);
            if (band) {
                series[4].splice(at, 0, null);
                series[5].splice(at, 0, null);
            }
        }
        return [keys, ...series];
    }

    // The value axis for the values drawn in lo … hi, padded by a twentieth,
    // the target left out: a target far from the zoomed curve would squeeze
    // the steps the zoom was for. Null when nothing is drawn.
    function rangeOfValues(columns, final, lo, hi) {
        let min = Infinity;
        let max = -Infinity;
        for (const values of columns) {
            for (const v of values) {
                if (v != null && Number.isFinite(v)) {
                    if (v < min) min = v;
                    if (v > max) max = v;
                }
            }
        }
        if (final && final.key >= lo && final.key <= hi && Number.isFinite(final.value)) {
            min = Math.min(min, final.value);
            max = Math.max(max, final.value);
        }
        if (min > max) return null;
        const pad = min === max ? Math.max(1, Math.abs(min) * 0.01) : (max - min) * 0.05;
        return [min - pad, max + pad];
    }

    // lo … hi kept inside `full`: at an end the window keeps its width.
    // Null for a window too narrow to draw.
    function keepInside(lo, hi, full) {
        const width = Math.min(hi - lo, full[1] - full[0]);
        if (lo < full[0]) { lo = full[0]; hi = lo + width; }
        if (hi > full[1]) { hi = full[1]; lo = hi - width; }
        return hi - lo >= 1e-9 ? [lo, hi] : null;
    }

    // The window min … max scaled by `factor` about the key `anchor` (its
    // middle when null), then moved by `shift` of its width.
    function zoomWindow(min, max, factor, shift = 0, anchor = null) {
        const at = anchor === null ? (min + max) / 2 : anchor;
        const move = shift * (max - min);
        return [at - (at - min) * factor + move, at + (max - at) * factor + move];
    }

    // The window under two fingers now at pixels a and b of a plot `width`
    // wide, from where they went down (`start`: their keys and pixels and the
    // window then): the keys under the fingers stay under them.
    function pinchWindow(start, a, b, width) {
        const spread = Math.abs(b - a) >= LeastSpread && Math.abs(start.pixelB - start.pixelA) >= LeastSpread;
        const perPixel = spread ? (start.keyB - start.keyA) / (b - a) : (start.max - start.min) / width;
        const lo = spread ? start.keyA - perPixel * a : start.min - perPixel * ((a + b) / 2 - (start.pixelA + start.pixelB) / 2);
        return [lo, lo + perPixel * width];
    }

    // Two fingers on the plot zoom and move the key axis as a map does; one
    // finger is left to the page, which scrolls on. `showRange(lo, hi)` shows a window.
    function touchPlugin(showRange) {
        const init = (u) => {
            let start = null;
            const place = (touches) => {
                const r = u.over.getBoundingClientRect();
                return [touches[0].clientX - r.left, touches[1].clientX - r.left, r.width];
            };
            u.over.addEventListener('touchstart', (event) => {
                if (event.touches.length !== 2) { start = null; return; }
                event.preventDefault();
                const [a, b] = place(event.touches);
                start = { keyA: u.posToVal(a, 'x'), keyB: u.posToVal(b, 'x'), pixelA: a, pixelB: b, min: u.scales.x.min, max: u.scales.x.max };
            }, { passive: false });
            u.over.addEventListener('touchmove', (event) => {
                if (!start || event.touches.length !== 2) return;
                event.preventDefault();
                const [a, b, width] = place(event.touches);
                showRange(...pinchWindow(start, a, b, width));
            }, { passive: false });
            u.over.addEventListener('touchend', (event) => { if (event.touches.length < 2) start = null; });
            u.over.addEventListener('touchcancel', () => { start = null; });
        };
        return { hooks: { init } };
    }

    // The wheel zooms about the key under the pointer, as a map does:
    // `zoomAbout(factor, key)` (key null off the plot).
    function wheelPlugin(zoomAbout) {
        const init = (u) => {
            u.root.addEventListener('wheel', (event) => {
                event.preventDefault();
                const over = u.over.getBoundingClientRect();
                const x = event.clientX - over.left;
                zoomAbout(event.deltaY < 0 ? 0.8 : 1.25, x >= 0 && x <= over.width ? u.posToVal(x, 'x') : null);
            }, { passive: false });
        };
        return { hooks: { init } };
    }

    // The scales drawn, on `element`'s data-key-range and data-value-range,
    // for whoever checks what the chart shows.
    function drawnRangePlugin(element) {
        const draw = (u) => {
            element.dataset.keyRange = `${u.scales.x.min} ${u.scales.x.max}`;
            element.dataset.valueRange = `${u.scales.y.min} ${u.scales.y.max}`;
        };
        return { hooks: { draw } };
    }

    // The panel in the page: `page` gives $, core and whether the page is
    // printing; `target` is the program's target speed, drawn as a line.
    function panel(page, target) {
        const { $ } = page;
        // Paper is white whatever the screen's theme: a print takes the light
        // colours and the width of an A4 page's text.
        const PrintWidth = 680;
        let chart = null;
        let view = 0;
        let views = [];
        let fullRange = null;
        let valueRange = null;  // the value axis of what is drawn
        let drawing = false;
        let built = null;  // the keys lo … hi the data drawn was made for
        let shows = 0;  // the drawings asked for: one still waiting gives way to a later one
        // What a link asked for, taken by the next drawing: a view and the keys in view.
        let wantedView = null;
        let wantedRange = null;
        let changed = () => {};  // told of every window drawn
        // A number as toLocaleString writes it, by formatters made once: made
        // anew for every tick and every legend value they cost the chart's build
        // more than its points. Made for the first chart, not as the page
        // starts: a page's first number format loads the locale's data.
        let ticks = null;
        let keys = null;

        function colors() {
            return page.dark
                ? { program: '#8ab4f8', continuous: '#f6ae2d', target: '#ef6b6b', final: '#ffffff', axis: '#e0e0e0', grid: '#44474c', band: 'rgba(129, 201, 149, 0.8)', bandFill: 'rgba(129, 201, 149, 0.38)' }
                : { program: '#0b57d0', continuous: '#b35c00', target: '#c62828', final: '#000000', axis: '#000000', grid: '#d0d0d0', band: 'rgba(25, 128, 56, 0.6)', bandFill: 'rgba(25, 128, 56, 0.16)' };
        }

        function width() {
            return page.printing ? PrintWidth : Math.max(200, $('chart').clientWidth || 600);
        }

        // The core's points for lo … hi from the engine's column summaries.
        // `kept`: copied out of the core's memory, for a later turn of the
        // page, by when the core may have written something else there.
        function chartColumns(lo, hi, kept = false) {
            const points = page.core.chartPoints(view, lo, hi, width());
            if (kept) {
                for (const name of ['program', 'continuous']) {
                    points[name] = { keys: points[name].keys.slice(), values: points[name].values.slice() };
                }
                for (const name of ['before', 'after']) if (points[name]) points[name] = points[name].slice();
            }
            return { points, final: page.core.chartFinal(view) };
        }

        // The points for lo … hi from the engine's column summaries, merged on one key axis.
        function chartData(lo, hi, columns = chartColumns(lo, hi)) {
            const row = views[view];
            const { points, final } = columns;
            const data = mergeCurves(points, final, lo, hi, row.drawsTarget ? target : null);
            built = [lo, hi];
            // The band between the rules drawn whole: its upper edge passes the
            // continuous curve by as much as the program falls short of it.
            const band = data.length > 6 ? [data[5], data[6]] : [];
            valueRange = rangeOfValues([data[1], row.drawsContinuous ? data[2] : [], ...band], final, lo, hi);
            return { data, final };
        }

        function redraw(lo, hi) {
            if (!chart || drawing) return;
            drawing = true;
            const { data } = chartData(lo, hi);
            chart.setData(data, false);
            chart.setScale('x', { min: lo, max: hi });
            $('chart').dataset.range = `${lo} ${hi}`;
            drawing = false;
            changed();
        }

        // Shows keys lo … hi, kept inside the run.
        function showRange(lo, hi) {
            if (!chart || !fullRange) return;
            const inside = keepInside(lo, hi, fullRange);
            if (inside) redraw(...inside);
        }

        // The window scaled by `factor` about the key `anchor` (its middle unless
        // given), then moved by `shift` of its width.
        function zoom(factor, shift = 0, anchor = null) {
            if (!chart || !fullRange) return;
            showRange(...zoomWindow(chart.scales.x.min, chart.scales.x.max, factor, shift, anchor));
        }

        // Draws the chosen view of the run, the whole of it, or the window
        // shown before with `keepRange` (a print, a new theme), at once. A new
        // drawing takes three more turns of the page, each a task of its own:
        // the core's points; their merge on one key axis and the plot made,
        // empty, off the page; then the plot given the points, drawn and put
        // in its place. Any two of them took 40-55 ms for a long run on a
        // quiet machine, too long to answer in, and twice that on a busy one.
        function show(keepRange = false) {
            const mine = ++shows;
            const kept = keepRange && chart ? [chart.scales.x.min, chart.scales.x.max] : null;
            views = page.core.chartViews();
            const select = $('chartView');
            if (select.options.length === 0) {
                for (const v of views) select.add(new Option(v.choice, String(v.view)));
            }
            if (wantedView !== null) {
                select.value = String(wantedView);
                wantedView = null;
            }
            view = Number(select.value) || 0;
            const row = views[view];
            fullRange = page.core.chartRange(view);
            if (chart) {
                chart.destroy();
                chart = null;
            }
            $('chart').textContent = '';
            if (!fullRange) {
                $('chart').textContent = page.core.studySummary();
                return;
            }
            let [lo, hi] = fullRange;
            if (lo === hi) { lo -= 0.5; hi += 0.5; }
            if (keepRange) {
                // Drawn before this call returns: a print copies the page as the
                // event that asked for it ends, before uPlot's own next turn.
                const { data, final } = chartData(lo, hi);
                const made = draw(row, lo, hi, data, final, kept);
                made.plot.batch(made.finish);
                return;
            }
            setTimeout(() => {
                if (mine !== shows) return;
                const columns = chartColumns(lo, hi, true);
                setTimeout(() => {
                    if (mine !== shows) return;
                    const { data, final } = chartData(lo, hi, columns);
                    const made = draw(row, lo, hi, data, final, null, true);
                    setTimeout(() => {
                        if (mine === shows) made.finish();
                        else made.plot.destroy();
                    }, 0);
                }, 0);
            }, 0);
        }

        // uPlot for `data`, the points of lo … hi, then the window `kept` if
        // any: { plot, finish }, where finish() makes it the page's chart.
        // `offPage`: the plot is made empty in an element off the page, and
        // finish() gives it the points and puts it in its place.
        function draw(row, lo, hi, data, final, kept, offPage = false) {
            const palette = colors();
            if (ticks === null) {
                ticks = new Intl.NumberFormat('ru-RU', { maximumSignificantDigits: 10 });
                keys = new Intl.NumberFormat('ru-RU', { maximumSignificantDigits: 12 });
            }
            const number = (u, splits) => splits.map((v) => (v == null ? '' : ticks.format(v)));
            // Projector colours write the axes larger (teacher.js).
            const text = (size) => (root.ZarvelTeacher ? root.ZarvelTeacher.axisText(size) : { size });
            const axis = (label, size) => ({ label, stroke: palette.axis, grid: { stroke: palette.grid }, ticks: { stroke: palette.grid }, values: number, ...text(size) });
            // The value axis's title stands above the plot, where it wraps: turned
            // along the axis, a long one is cut at the plot's height.
            $('chartValueAxis').textContent = row.valueAxis;
            const paths = uPlot.paths;
            const series = [
                { label: row.keyAxis, value: (u, v) => (v == null ? '' : keys.format(v)) },
                { label: row.program, stroke: palette.program, width: 2, paths: row.steps && paths.stepped ? paths.stepped({ align: 1 }) : undefined, spanGaps: true },
                { label: row.continuous, stroke: palette.continuous, width: 1.5, dash: [6, 4], spanGaps: true, show: row.drawsContinuous },
                { label: row.target, stroke: palette.target, width: 1, spanGaps: true, show: row.drawsTarget },
                { label: final ? final.label : '', stroke: palette.final, width: 0, points: { show: true, size: 9, fill: palette.final }, paths: () => null },
            ];
            // The band between the two rules: the speed after the throw filled
            // down to the speed before it, its edges thin, one legend entry.
            const band = data.length > 6;
            if (band) {
                series.push(
                    { label: row.band, stroke: palette.band, width: 1, spanGaps: true },
                    { label: row.band, stroke: palette.band, width: 1, spanGaps: true },
                );
            }
            const made = new uPlot({
                width: width(),
                height: 320,
                series,
                scales: {
                    // A run of one state spans no keys: a unit around it, not uPlot's 0 … 100.
                    x: { time: false, range: (u, min, max) => (min === max ? [min - 0.5, max + 0.5] : [min, max]) },
                    y: { range: (u, min, max) => valueRange || [min, max] },
                },
                axes: [axis(row.keyAxis, 56), axis(null, 64)],
                cursor: { drag: { x: true, y: false, setScale: true } },
                plugins: [
                    touchPlugin(showRange),
                    wheelPlugin((factor, key) => zoom(factor, 0, key)),
                    drawnRangePlugin($('chart')),
                    ...(page.chartPlugins ? page.chartPlugins() : []),
                ],
                legend: { live: true },
                bands: band ? [{ series: [6, 5], fill: palette.bandFill }] : [],
                hooks: {
                    setScale: [(u, key) => {
                        if (key !== 'x' || drawing || u !== chart) return;
                        // uPlot tells of a scale after the task that set it, the
                        // chart's own build and redraws included: only keys the
                        // data was not made for (a drag) make it again.
                        const { min, max } = u.scales.x;
                        if (min == null || max == null || (built && min === built[0] && max === built[1])) return;
                        Promise.resolve().then(() => redraw(min, max));
                    }],
                },
            }, offPage ? data.map(() => []) : data, offPage ? document.createElement('div') : $('chart'));
            // The band's lower edge needs no entry of its own beside the upper one's.
            if (band) {
                const entries = made.root.querySelectorAll('.u-legend .u-series');
                if (entries[5]) entries[5].style.display = 'none';
            }
            const finish = () => {
                chart = made;
                $('chart').setAttribute('aria-label', `${row.choice}. ${final ? final.label : ''}`);
                drawing = true;
                if (offPage) {
                    $('chart').appendChild(made.root);
                    made.setData(data);
                }
                // uPlot spans one key as 0 … 100 whatever its range says: the span is set.
                made.setScale('x', { min: lo, max: hi });
                drawing = false;
                $('chart').dataset.range = `${lo} ${hi}`;
                if (kept && (kept[0] !== lo || kept[1] !== hi)) redraw(kept[0], kept[1]);
                else if (wantedRange) showRange(...wantedRange);
                wantedRange = null;
                changed();
            };
            return { plot: made, finish };
        }

        // The view and the window a link names, for the next drawing (the
        // view at once where its choice is there already).
        function choose(wanted, range) {
            wantedView = wanted;
            wantedRange = range;
            const select = $('chartView');
            if (select.options.length > wanted) select.value = String(wanted);
        }

        // The keys in view, or null for the whole run (or no chart). A window
        // a link asked for and not yet drawn is the one the link still names:
        // the address written meanwhile (the run recorded, the chart not yet
        // built) keeps it.
        function range() {
            if (wantedRange) return wantedRange;
            if (!chart || !fullRange) return null;
            const { min, max } = chart.scales.x;
            if (min == null || max == null || (min <= fullRange[0] && max >= fullRange[1])) return null;
            return [min, max];
        }

        function resize() {
            if (chart) chart.setSize({ width: width(), height: 320 });
        }

        return { show, zoom, resize, drawn: () => fullRange !== null, choose, range, onChange: (fn) => { changed = fn; } };
    }

    const api = { LeastSpread, mergeCurves, rangeOfValues, keepInside, zoomWindow, pinchWindow, touchPlugin, wheelPlugin, drawnRangePlugin, panel };
    if (typeof module === 'object' && module.exports) module.exports = api;
    else root.ZarvelChart = api;
})(typeof globalThis !== 'undefined' ? globalThis : this);
