// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page: the form as the window has it (Command1 calculates, Command2
// clears, Enter in a box calculates, a refused box gets the focus back with
// its text selected), and the study of every run that was calculated. All
// long work runs in slices of a few milliseconds, between which the page
// answers; the words and digits all come from the core.
'use strict';

(function () {
    const $ = (id) => document.getElementById(id);
    const boxes = [1, 2, 3, 4, 5, 6, 7, 8].map((n) => $('Text' + n));
    const SliceMilliseconds = 8;

    // The next turn of the event loop, after anything the page has to do.
    const channel = new MessageChannel();
    const waiting = [];
    channel.port1.onmessage = () => waiting.shift()();
    const nextTurn = () => new Promise((resolve) => { waiting.push(resolve); channel.port2.postMessage(0); });

    // Runs `advance(steps)` (true when done) in slices of about
    // SliceMilliseconds, growing the steps to fit; gives false when `cancelled()`.
    async function inSlices(advance, cancelled, progress = () => {}) {
        let steps = 1 << 16;
        for (;;) {
            const start = performance.now();
            if (advance(steps)) return true;
            const took = performance.now() - start;
            if (took < SliceMilliseconds / 2 && steps < 1 << 26) steps *= 2;
            // A long slice (a new kind of work behind the same call) is cut at once to its share.
            else if (took > SliceMilliseconds && steps > 1024) steps = Math.max(1024, Math.floor((steps * SliceMilliseconds) / took / 2));
            progress();
            await nextTurn();
            if (cancelled()) return false;
        }
    }

    function base64Bytes(text) {
        const binary = atob(text);
        const bytes = new Uint8Array(binary.length);
        for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
        return bytes;
    }

    let core = null;
    let words = null;
    let generation = 0;  // a new calculation makes every older study stop
    let busy = false;

    function showMessage(text) {
        $('message').textContent = text;
    }

    // A press that gives no result empties the four outputs before its
    // message, as the window does: no number is left standing beside it.
    function showNoResult(message) {
        for (const box of boxes.slice(4)) box.value = '';
        $('announce').textContent = '';
        showMessage(message);
    }

    async function calculate() {
        if (busy || !core) return;
        showMessage('');
        // Every box is read before the run starts; a bad text leaves the inputs as they are.
        for (let box = 0; box < 4; ++box) {
            const message = core.readBox(box, boxes[box].value);
            if (message !== null) {
                showNoResult(message);
                boxes[box].focus();
                boxes[box].select();
                return;
            }
        }
        busy = true;
        const mine = ++generation;
        document.body.style.cursor = 'progress';
        $('Form1').setAttribute('aria-busy', 'true');
        try {
            core.calculationBegin();
            await inSlices((steps) => core.calculationAdvance(steps), () => false);
            const result = core.calculationResult();
            if (result.fault) {
                showNoResult(result.message);
            } else {
                result.texts.forEach((text, i) => { boxes[4 + i].value = text; });
                $('announce').textContent = result.texts
                    .map((text, i) => `${words.captions[4 + i].replace(/\s+/g, ' ')}: ${text} ${words.units[4 + i]}`.trim())
                    .join('; ');
            }
        } finally {
            busy = false;
            document.body.style.cursor = '';
            $('Form1').setAttribute('aria-busy', 'false');
        }
        study(mine);
    }

    function clear() {
        // One blank, as the window does: a number typed after it begins with a blank.
        for (const box of boxes) box.value = ' ';
    }

    // ------------------------------------------------------------------
    // The study of the run just calculated

    let recorded = false;
    let chart = null;
    let view = 0;
    let fullRange = null;
    let views = [];

    async function study(mine) {
        recorded = false;
        exportCancelled = true;
        convergenceCancelled = true;
        $('study').hidden = false;
        core.recordingBegin();
        $('studySummary').textContent = core.studySummary();
        const progress = $('recordProgress');
        progress.hidden = false;
        $('recordCancel').hidden = false;
        $('recordCancel').disabled = false;
        const total = Math.max(1, core.calculationCount());
        const done = await inSlices(
            (steps) => core.recordingAdvance(steps),
            () => mine !== generation || recordCancelled,
            () => { progress.value = core.recordingCount() / total; },
        );
        progress.hidden = true;
        $('recordCancel').hidden = true;
        if (!done) {
            if (mine === generation) {
                core.recordingDrop();
                $('studySummary').textContent = core.studySummary();
            }
            recordCancelled = false;
            return;
        }
        recorded = true;
        $('studySummary').textContent = core.studySummary();
        showComparison();
        showTable(0);
        $('convergenceStatus').textContent = core.convergenceBegin(Number($('convergenceHalvings').value) || 0);
        $('convergenceBody').textContent = '';
        $('convergenceVerdict').textContent = '';
        showChart();
    }

    let recordCancelled = false;

    function showComparison() {
        const list = $('comparison');
        list.textContent = '';
        for (const [caption, value, explains] of core.comparison()) {
            const dt = document.createElement('dt');
            dt.textContent = caption;
            if (explains) dt.className = 'visually-hidden';
            const dd = document.createElement('dd');
            dd.textContent = value;
            list.append(dt, dd);
        }
    }

    // --- the chart

    function chartColors() {
        const dark = matchMedia('(prefers-color-scheme: dark)').matches && !matchMedia('print').matches;
        return dark
            ? { program: '#8ab4f8', continuous: '#f6ae2d', target: '#ef6b6b', final: '#ffffff', axis: '#e0e0e0', grid: '#44474c' }
            : { program: '#0b57d0', continuous: '#b35c00', target: '#c62828', final: '#000000', axis: '#000000', grid: '#d0d0d0' };
    }

    function chartWidth() {
        return Math.max(280, $('chart').clientWidth || 600);
    }

    // The points for lo … hi from the engine's column summaries, merged on one key axis.
    function chartData(lo, hi) {
        const row = views[view];
        const columns = chartWidth();
        const points = core.chartPoints(view, lo, hi, columns);
        const final = core.chartFinal(view);
        const keys = [];
        const series = [[], [], [], []];
        const push = (key, program, continuous, mark) => {
            keys.push(key);
            series[0].push(program);
            series[1].push(continuous);
            series[2].push(row.drawsTarget ? ZarvelTarget : null);
            series[3].push(mark);
        };
        // Both curves have their keys in rising order; walk them together.
        const p = points.program;
        const c = points.continuous;
        let i = 0;
        let j = 0;
        while (i < p.keys.length || j < c.keys.length) {
            if (j >= c.keys.length || (i < p.keys.length && p.keys[i] <= c.keys[j])) {
                push(p.keys[i], p.values[i], null, null);
                ++i;
            } else {
                push(c.keys[j], null, c.values[j], null);
                ++j;
            }
        }
        if (final && final.key >= lo && final.key <= hi) {
            let at = keys.length;
            while (at > 0 && keys[at - 1] > final.key) --at;
            keys.splice(at, 0, final.key);
            series[0].splice(at, 0, null);
            series[1].splice(at, 0, null);
            series[2].splice(at, 0, row.drawsTarget ? ZarvelTarget : null);
            series[3].splice(at, 0, final.value);
        }
        return { data: [keys, ...series], final };
    }

    let drawing = false;

    function redraw(lo, hi) {
        if (!chart || drawing) return;
        drawing = true;
        const { data } = chartData(lo, hi);
        chart.setData(data, false);
        chart.setScale('x', { min: lo, max: hi });
        $('chart').dataset.range = `${lo} ${hi}`;
        drawing = false;
    }

    function showChart() {
        views = core.chartViews();
        const select = $('chartView');
        if (select.options.length === 0) {
            for (const v of views) select.add(new Option(v.choice, String(v.view)));
        }
        view = Number(select.value) || 0;
        const row = views[view];
        fullRange = core.chartRange(view);
        if (chart) {
            chart.destroy();
            chart = null;
        }
        $('chart').textContent = '';
        if (!fullRange) {
            $('chart').textContent = core.studySummary();
            return;
        }
        let [lo, hi] = fullRange;
        if (lo === hi) { lo -= 0.5; hi += 0.5; }
        const { data, final } = chartData(lo, hi);
        const colors = chartColors();
        const number = (u, splits) => splits.map((v) => (v == null ? '' : v.toLocaleString('ru-RU', { maximumSignificantDigits: 10 })));
        const axis = (label) => ({ label, stroke: colors.axis, grid: { stroke: colors.grid }, ticks: { stroke: colors.grid }, values: number, size: 80 });
        const paths = uPlot.paths;
        const series = [
            { label: row.keyAxis, value: (u, v) => (v == null ? '' : v.toLocaleString('ru-RU', { maximumSignificantDigits: 12 })) },
            { label: row.program, stroke: colors.program, width: 2, paths: row.steps && paths.stepped ? paths.stepped({ align: 1 }) : undefined, spanGaps: true },
            { label: row.continuous, stroke: colors.continuous, width: 1.5, dash: [6, 4], spanGaps: true, show: row.drawsContinuous },
            { label: 'Цель', stroke: colors.target, width: 1, spanGaps: true, show: row.drawsTarget },
            { label: final ? final.label : '', stroke: colors.final, width: 0, points: { show: true, size: 9, fill: colors.final }, paths: () => null },
        ];
        $('chart').setAttribute('aria-label', `${row.choice}. ${final ? final.label : ''}`);
        chart = new uPlot({
            width: chartWidth(),
            height: 320,
            series,
            scales: { x: { time: false } },
            axes: [axis(row.keyAxis), axis(row.valueAxis)],
            cursor: { drag: { x: true, y: false, setScale: true } },
            legend: { live: true },
            hooks: {
                setScale: [(u, key) => {
                    if (key !== 'x' || drawing) return;
                    const { min, max } = u.scales.x;
                    if (min != null && max != null) Promise.resolve().then(() => redraw(min, max));
                }],
            },
        }, data, $('chart'));
        $('chart').dataset.range = `${lo} ${hi}`;
    }

    function zoom(factor, shift = 0) {
        if (!chart || !fullRange) return;
        const { min, max } = chart.scales.x;
        const middle = (min + max) / 2 + shift * (max - min);
        const half = ((max - min) / 2) * factor;
        let lo = Math.max(fullRange[0], middle - half);
        let hi = Math.min(fullRange[1], middle + half);
        if (hi - lo < 1e-9) return;
        redraw(lo, hi);
    }

    // --- the table

    const RowHeight = 24;
    // Browsers cap an element's height near 33 million pixels: past this the
    // scroll bar stands for the rows in proportion instead of row by row.
    const TallestSpacer = 4000000;
    let forced = null;  // { top, first }: the row asked for by «Перейти»

    function tableGeometry() {
        const viewBox = $('tableView');
        const total = core.recordingCount() + 1;
        const visible = Math.max(1, Math.floor(viewBox.clientHeight / RowHeight) - 1);
        const spacer = Math.min((total + 1) * RowHeight, TallestSpacer);
        const scrollable = Math.max(0, spacer - viewBox.clientHeight);
        return { viewBox, total, visible, spacer, scrollable, lastFirst: Math.max(0, total - visible) };
    }

    function showTable(first) {
        if (!recorded) return;
        const head = $('tableHead');
        if (head.children.length === 0) {
            for (const caption of core.tableCaptions()) {
                const th = document.createElement('th');
                th.scope = 'col';
                th.textContent = caption;
                head.append(th);
            }
        }
        const g = tableGeometry();
        $('tableSpacer').style.height = `${g.spacer}px`;
        if (first !== undefined) {
            const top = g.lastFirst === 0 ? 0 : Math.round((Math.min(first, g.lastFirst) / g.lastFirst) * g.scrollable);
            g.viewBox.scrollTop = top;
            forced = { top: g.viewBox.scrollTop, first };
        }
        fillTable();
    }

    function fillTable() {
        if (!recorded) return;
        const g = tableGeometry();
        const top = g.viewBox.scrollTop;
        let first;
        if (forced && Math.abs(forced.top - top) < 1) {
            first = forced.first;
        } else {
            forced = null;
            first = g.scrollable === 0 ? 0 : Math.round((top / g.scrollable) * g.lastFirst);
        }
        const last = Math.min(g.total - 1, first + g.visible);
        const lines = core.tableRows(first, last, '.').split('\n').slice(1).filter((line) => line !== '');
        const body = $('tableBody');
        body.textContent = '';
        for (const line of lines) {
            const tr = document.createElement('tr');
            for (const cell of line.split('\t')) {
                const td = document.createElement('td');
                td.textContent = cell;
                tr.append(td);
            }
            body.append(tr);
        }
        $('stateTable').style.top = `${top}px`;
    }

    function readCount(text) {
        const number = Number(text.trim());
        return Number.isInteger(number) && number >= 0 && number <= core.recordingCount() ? number : null;
    }

    function goTo() {
        const n = readCount($('goTo').value);
        if (n === null) {
            $('tableStatus').textContent = `«Перейти к выбросу n»: «${$('goTo').value}» — не номер выброса; введите целое число от 0 до ${core.recordingCount()}.`;
            $('goTo').focus();
            return;
        }
        $('tableStatus').textContent = '';
        showTable(n);
    }

    async function copyRows() {
        const first = readCount($('copyFirst').value);
        const last = readCount($('copyLast').value);
        if (first === null || last === null || last < first || last - first >= 100000) {
            $('tableStatus').textContent = `Введите номера выбросов от 0 до ${core.recordingCount()}, не больше 100 000 строк.`;
            return;
        }
        const point = $('csvStyle').value === '1' ? ',' : '.';
        const text = core.tableRows(first, last, point);
        try {
            await navigator.clipboard.writeText(text);
            $('tableStatus').textContent = `Скопировано строк: ${last - first + 1}.`;
        } catch (error) {
            $('tableStatus').textContent = 'Браузер не дал записать в буфер обмена.';
        }
    }

    // --- the CSV export

    let exportCancelled = false;

    async function exportCsv() {
        if (!recorded) return;
        const every = Math.max(1, Math.floor(Number($('csvEvery').value) || 1));
        const mine = generation;
        exportCancelled = false;
        $('csvExport').disabled = true;
        $('csvCancel').disabled = false;
        $('tableStatus').textContent = 'Идёт экспорт в «zarvel.csv»…';
        const pieces = [];
        const rowsTotal = Math.floor(core.recordingCount() / every) + 2;
        let rowsDone = 0;
        core.csvBegin($('csvStyle').value === '1', every);
        const complete = await inSlices(
            (rows) => {
                const piece = core.csvNext(Math.max(1, rows >> 6));
                pieces.push(piece.bytes);
                rowsDone += Math.max(1, rows >> 6);
                return piece.done;
            },
            () => exportCancelled || mine !== generation,
            () => { $('csvProgress').value = Math.min(1, rowsDone / rowsTotal); },
        );
        $('csvExport').disabled = false;
        $('csvCancel').disabled = true;
        if (!complete) {
            $('csvProgress').value = 0;
            $('tableStatus').textContent = 'Экспорт отменён; файл «zarvel.csv» не записан.';
            return;
        }
        $('csvProgress').value = 1;
        const url = URL.createObjectURL(new Blob(pieces, { type: 'text/csv;charset=utf-8' }));
        const link = document.createElement('a');
        link.href = url;
        link.download = 'zarvel.csv';
        document.body.append(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(url), 60000);
        $('tableStatus').textContent = 'Таблица записана в «zarvel.csv».';
    }

    // --- the convergence series

    let convergenceCancelled = false;

    async function runConvergence() {
        if (!recorded) return;
        const maxK = Math.min(20, Math.max(0, Math.floor(Number($('convergenceHalvings').value) || 0)));
        const mine = generation;
        convergenceCancelled = false;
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
        $('convergenceVerdict').textContent = '';
        $('convergenceStart').disabled = true;
        $('convergenceCancel').disabled = false;
        $('convergenceStatus').textContent = core.convergenceStatus(false);
        let shown = 0;
        const showRows = () => {
            const done = core.x.zarvel_convergence_advance(0);
            for (; shown < done; ++shown) {
                const tr = document.createElement('tr');
                const row = core.convergenceRow(shown);
                if (row.marked) tr.className = 'marked';
                for (const cell of row.cells) {
                    const td = document.createElement('td');
                    td.textContent = cell.text;
                    if (cell.title) td.title = cell.title;
                    tr.append(td);
                }
                body.append(tr);
            }
            $('convergenceVerdict').textContent = core.convergenceVerdict();
        };
        const complete = await inSlices(
            (steps) => core.convergenceAdvance(steps) > maxK,
            () => convergenceCancelled || mine !== generation,
            showRows,
        );
        if (mine !== generation) return;
        showRows();
        $('convergenceStart').disabled = false;
        $('convergenceCancel').disabled = true;
        $('convergenceStatus').textContent = core.convergenceStatus(!complete);
    }

    // ------------------------------------------------------------------

    async function start() {
        core = await ZarvelCore.load(base64Bytes(ZarvelModule));
        core.start(ZarvelTarget);
        words = core.formWords();
        for (const box of boxes) {
            box.addEventListener('keydown', (event) => {
                if (event.key === 'Enter') {
                    event.preventDefault();
                    calculate();
                }
            });
        }
        $('Command1').addEventListener('click', calculate);
        $('Command2').addEventListener('click', clear);
        $('recordCancel').addEventListener('click', () => { recordCancelled = true; });
        $('chartView').addEventListener('change', showChart);
        $('zoomIn').addEventListener('click', () => zoom(0.5));
        $('zoomOut').addEventListener('click', () => zoom(2));
        $('panLeft').addEventListener('click', () => zoom(1, -0.25));
        $('panRight').addEventListener('click', () => zoom(1, 0.25));
        $('zoomAll').addEventListener('click', () => fullRange && showChart());
        $('chart').addEventListener('keydown', (event) => {
            const actions = { '+': () => zoom(0.5), '=': () => zoom(0.5), '-': () => zoom(2), ArrowLeft: () => zoom(1, -0.25), ArrowRight: () => zoom(1, 0.25), Home: () => showChart() };
            if (actions[event.key]) {
                event.preventDefault();
                actions[event.key]();
            }
        });
        $('chart').addEventListener('wheel', (event) => {
            if (!chart) return;
            event.preventDefault();
            zoom(event.deltaY < 0 ? 0.8 : 1.25);
        }, { passive: false });
        $('tableView').addEventListener('scroll', () => requestAnimationFrame(fillTable));
        $('goButton').addEventListener('click', goTo);
        $('goTo').addEventListener('keydown', (event) => { if (event.key === 'Enter') goTo(); });
        $('copyButton').addEventListener('click', copyRows);
        $('csvExport').addEventListener('click', exportCsv);
        $('csvCancel').addEventListener('click', () => { exportCancelled = true; });
        $('convergenceStart').addEventListener('click', runConvergence);
        $('convergenceCancel').addEventListener('click', () => { convergenceCancelled = true; });
        matchMedia('(prefers-color-scheme: dark)').addEventListener('change', () => recorded && showChart());
        let resizing = null;
        addEventListener('resize', () => {
            clearTimeout(resizing);
            resizing = setTimeout(() => chart && chart.setSize({ width: chartWidth(), height: 320 }), 100);
        });
        boxes[0].focus();
        $('Form1').setAttribute('aria-busy', 'false');
        document.documentElement.dataset.ready = 'true';
    }

    start().catch((error) => {
        showMessage(`Не удалось запустить расчёт в этом браузере: ${error.message}`);
    });
})();
