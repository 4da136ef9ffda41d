// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's wiring: the form as the window has it (Command1 calculates,
// Command2 clears, Enter in a box calculates, a refused box gets the focus
// back with its text selected), and the study of every run that was
// calculated. All long work runs in slices of a few milliseconds, between
// which the page answers; the words and digits all come from the core
// (core.js), and each panel's arithmetic from its own file (form.js,
// slices.js, chart.js, table.js, csv.js, convergence.js), which the node
// tests load without a browser.
'use strict';

(function () {
    const $ = (id) => document.getElementById(id);
    const boxes = [1, 2, 3, 4, 5, 6, 7, 8].map((n) => $('Text' + n));
    // The next turn of the event loop, after anything the page has to do.
    const channel = new MessageChannel();
    const waiting = [];
    channel.port1.onmessage = () => waiting.shift()();
    const nextTurn = () => new Promise((resolve) => { waiting.push(resolve); channel.port2.postMessage(0); });

    // Runs `advance(steps)` (true when done) in slices; false when `cancelled()`.
    const inSlices = (advance, cancelled, progress = () => {}) => ZarvelSlices.inSlices(advance, cancelled, progress, nextTurn);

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

    // The message stands under the form: it is brought into view when it
    // appears, or a reader on a short screen sees only the emptied outputs.
    function showMessage(text) {
        const message = $('message');
        message.textContent = text;
        if (text !== '') message.scrollIntoView({ block: 'nearest' });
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
                boxes[box].focus();
                boxes[box].select();
                showNoResult(message);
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
                $('announce').textContent = ZarvelForm.announcement(words, result.texts);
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
        // Nothing stands beside blank boxes, an earlier message neither.
        $('announce').textContent = '';
        showMessage('');
    }

    // ------------------------------------------------------------------
    // The study of the run just calculated

    let recorded = false;
    let chart = null;
    let view = 0;
    let fullRange = null;
    let views = [];

    // The study's commands act on a recording: without one they are off,
    // rather than doing nothing when pressed.
    function setRecorded(ready) {
        recorded = ready;
        for (const id of ['goButton', 'copyButton', 'csvExport', 'convergenceStart', 'zoomIn', 'zoomOut', 'panLeft', 'panRight', 'zoomAll']) {
            $(id).disabled = !ready;
        }
        $('csvCancel').disabled = true;
        $('convergenceCancel').disabled = true;
        if (!ready) hideCsvQuestion();
    }

    async function study(mine) {
        setRecorded(false);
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
                // What the panels showed was an earlier run's: none of it stands now.
                core.recordingDrop();
                $('studySummary').textContent = core.studySummary();
                $('studyPanels').hidden = true;
            }
            recordCancelled = false;
            return;
        }
        setRecorded(true);
        $('studyPanels').hidden = false;
        $('studySummary').textContent = core.studySummary();
        showComparison();
        showTable(0);
        $('convergenceStatus').textContent = core.convergenceBegin(Number($('convergenceHalvings').value) || 0);
        $('convergenceBody').textContent = '';
        $('convergenceScroll').hidden = true;
        $('convergenceVerdict').textContent = '';
        showChart();
    }

    let recordCancelled = false;

    function showComparison() {
        const list = $('comparison');
        list.textContent = '';
        for (const { caption, value, explains } of core.comparison()) {
            const dt = document.createElement('dt');
            dt.textContent = caption;
            if (explains) dt.className = 'visually-hidden';
            const dd = document.createElement('dd');
            dd.textContent = value;
            list.append(dt, dd);
        }
    }

    // --- the chart

    // Paper is white whatever the screen's theme: a print takes the light colours
    // and the width of an A4 page's text.
    let printing = false;
    const PrintWidth = 680;

    function chartColors() {
        const dark = matchMedia('(prefers-color-scheme: dark)').matches && !printing && !matchMedia('print').matches;
        return dark
            ? { program: '#8ab4f8', continuous: '#f6ae2d', target: '#ef6b6b', final: '#ffffff', axis: '#e0e0e0', grid: '#44474c' }
            : { program: '#0b57d0', continuous: '#b35c00', target: '#c62828', final: '#000000', axis: '#000000', grid: '#d0d0d0' };
    }

    function chartWidth() {
        return printing ? PrintWidth : Math.max(200, $('chart').clientWidth || 600);
    }

    let valueRange = null;  // the value axis of what is drawn

    // The points for lo … hi from the engine's column summaries, merged on one key axis.
    function chartData(lo, hi) {
        const row = views[view];
        const points = core.chartPoints(view, lo, hi, chartWidth());
        const final = core.chartFinal(view);
        const data = ZarvelChart.mergeCurves(points, final, lo, hi, row.drawsTarget ? ZarvelTarget : null);
        valueRange = ZarvelChart.rangeOfValues([data[1], row.drawsContinuous ? data[2] : []], final, lo, hi);
        return { data, final };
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

    // Shows keys lo … hi, kept inside the run.
    function showRange(lo, hi) {
        if (!chart || !fullRange) return;
        const inside = ZarvelChart.keepInside(lo, hi, fullRange);
        if (inside) redraw(...inside);
    }

    function showChart(keepRange = false) {
        const kept = keepRange && chart ? [chart.scales.x.min, chart.scales.x.max] : null;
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
        // The value axis's title stands above the plot, where it wraps: turned
        // along the axis, a long one is cut at the plot's height.
        $('chartValueAxis').textContent = row.valueAxis;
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
            scales: {
                // A run of one state spans no keys: a unit around it, not uPlot's 0 … 100.
                x: { time: false, range: (u, min, max) => (min === max ? [min - 0.5, max + 0.5] : [min, max]) },
                y: { range: (u, min, max) => valueRange || [min, max] },
            },
            axes: [{ ...axis(row.keyAxis), size: 56 }, { ...axis(null), size: 64 }],
            cursor: { drag: { x: true, y: false, setScale: true } },
            plugins: [
                ZarvelChart.touchPlugin(showRange),
                ZarvelChart.wheelPlugin((factor, key) => zoom(factor, 0, key)),
                ZarvelChart.drawnRangePlugin($('chart')),
            ],
            legend: { live: true },
            hooks: {
                setScale: [(u, key) => {
                    if (key !== 'x' || drawing) return;
                    const { min, max } = u.scales.x;
                    if (min != null && max != null) queueMicrotask(() => redraw(min, max));
                }],
            },
        }, data, $('chart'));
        // uPlot spans one key as 0 … 100 whatever its range says: the span is set.
        drawing = true;
        chart.setScale('x', { min: lo, max: hi });
        drawing = false;
        $('chart').dataset.range = `${lo} ${hi}`;
        if (kept && (kept[0] !== lo || kept[1] !== hi)) redraw(kept[0], kept[1]);
    }

    // The window scaled by `factor` about the key `anchor` (its middle unless
    // given), then moved by `shift` of its width.
    function zoom(factor, shift = 0, anchor = null) {
        if (!chart || !fullRange) return;
        showRange(...ZarvelChart.zoomWindow(chart.scales.x.min, chart.scales.x.max, factor, shift, anchor));
    }

    // A print is a handout: the chart in paper's colours at the page's width,
    // and the table from its first row.
    function setPrinting(on) {
        if (printing === on) return;
        printing = on;
        if (!recorded) return;
        showTable(on ? 0 : undefined);
        showChart(true);
    }

    // --- the table

    const MostCopiedRows = 100000;
    const PrintedRows = 20;
    let forced = null;  // { top, first }: the row asked for by «Перейти»

    function tableGeometry() {
        const viewBox = $('tableView');
        // A print shows the table's first rows in full, not the screen's window on it.
        const g = ZarvelTable.geometry(core.recordingCount() + 1, viewBox.clientHeight, printing ? PrintedRows : null);
        return { ...g, viewBox };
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
            g.viewBox.scrollTop = ZarvelTable.topFor(first, g);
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
            first = ZarvelTable.firstAt(top, g);
        }
        const last = Math.min(g.total - 1, first + g.visible);
        const body = $('tableBody');
        body.textContent = '';
        for (const cells of ZarvelTable.cellsOf(core.tableRows(first, last, '.'))) {
            const tr = document.createElement('tr');
            for (const cell of cells) {
                const td = document.createElement('td');
                td.textContent = cell;
                tr.append(td);
            }
            body.append(tr);
        }
        $('stateTable').style.top = `${top}px`;
    }

    function goTo() {
        if (!recorded) return;
        const { row, refusal } = core.goTo($('goTo').value);
        if (row === null) {
            $('tableStatus').textContent = refusal;
            $('goTo').focus();
            return;
        }
        $('tableStatus').textContent = '';
        showTable(row);
    }

    async function copyRows() {
        if (!recorded) return;
        const first = core.rowNumber($('copyFirst').value);
        const last = core.rowNumber($('copyLast').value);
        const words = core.pageWords();
        if (first === null || last === null || last < first || last - first >= MostCopiedRows) {
            $('tableStatus').textContent = words.copyRefusal;
            return;
        }
        const point = $('csvStyle').value === '1' ? ',' : '.';
        const text = core.tableRows(first, last, point);
        try {
            await navigator.clipboard.writeText(text);
            $('tableStatus').textContent = core.copiedRows(last - first + 1);
        } catch (error) {
            $('tableStatus').textContent = words.clipboardRefused;
        }
    }

    // --- the CSV export

    let exportCancelled = false;
    let answerCsvQuestion = null;

    function hideCsvQuestion() {
        $('csvQuestion').hidden = true;
        if (answerCsvQuestion) answerCsvQuestion('cancel');
        answerCsvQuestion = null;
    }

    // The desktop's question before an export past what a spreadsheet opens,
    // on the page itself: resolves to 'thinned', 'whole' or 'cancel'.
    function askCsvQuestion(plan) {
        $('csvQuestionText').textContent = plan.fits ? plan.question : `${plan.question}\n\n${plan.refusal}`;
        $('csvThinned').textContent = plan.thinned;
        $('csvWhole').textContent = plan.whole;
        $('csvWhole').hidden = !plan.fits;
        $('csvNo').textContent = plan.cancel;
        $('csvQuestion').hidden = false;
        $('csvThinned').focus();
        return new Promise((resolve) => { answerCsvQuestion = resolve; });
    }

    async function exportCsv() {
        if (!recorded || answerCsvQuestion) return;
        const semicolon = $('csvStyle').value === '1';
        let every = ZarvelCsv.everyOf($('csvEvery').value);
        const mine = generation;
        $('tableStatus').textContent = '';
        let plan = core.csvPlan(semicolon, every);
        if (ZarvelCsv.nextStep(plan) === 'ask') {
            const answer = await askCsvQuestion(plan);
            $('csvQuestion').hidden = true;
            answerCsvQuestion = null;
            if (answer === 'cancel' || mine !== generation) return;
            if (answer === 'thinned') {
                every = plan.fittingEvery;
                $('csvEvery').value = String(every);
                plan = core.csvPlan(semicolon, every);
            }
        }
        // The whole file is gathered in the page before the browser takes it:
        // what the page cannot hold is refused before anything is made.
        if (ZarvelCsv.nextStep({ ...plan, ask: false }) === 'refuse') {
            $('tableStatus').textContent = plan.refusal;
            return;
        }
        exportCancelled = false;
        $('csvExport').disabled = true;
        $('csvCancel').disabled = false;
        $('tableStatus').textContent = 'Идёт экспорт в «zarvel.csv»…';
        const pieces = [];
        const rowsTotal = Math.floor(core.recordingCount() / every) + 2;
        let rowsDone = 0;
        let bytes = 0;
        core.csvBegin(semicolon, every);
        const complete = await inSlices(
            (rows) => {
                const piece = core.csvNext(ZarvelCsv.pieceRows(rows));
                pieces.push(piece.bytes);
                bytes += piece.bytes.length;
                rowsDone += ZarvelCsv.pieceRows(rows);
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
        // A link's download cannot be watched: the status says what the page did.
        $('tableStatus').textContent = core.csvHandedOver(bytes);
    }

    // --- the convergence series

    let convergenceCancelled = false;

    async function runConvergence() {
        if (!recorded) return;
        const maxK = ZarvelConvergence.halvingsOf($('convergenceHalvings').value);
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
        $('convergenceScroll').hidden = true;
        $('convergenceVerdict').textContent = '';
        $('convergenceStart').disabled = true;
        $('convergenceCancel').disabled = false;
        $('convergenceStatus').textContent = core.convergenceStatus(false);
        let shown = 0;
        const showRows = () => {
            const done = core.convergenceDone();
            if (done > 0) $('convergenceScroll').hidden = false;
            for (const k of ZarvelConvergence.rowsToShow(shown, done)) {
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
            shown = Math.max(shown, done);
            $('convergenceVerdict').textContent = core.convergenceVerdict();
        };
        const complete = await inSlices(
            (steps) => core.convergenceAdvance(steps) > maxK,
            () => convergenceCancelled || mine !== generation,
            showRows,
        );
        // A new calculation took the study over; its own start set the buttons.
        if (mine !== generation) return;
        showRows();
        $('convergenceStart').disabled = false;
        $('convergenceCancel').disabled = true;
        $('convergenceStatus').textContent = core.convergenceStatus(!complete);
    }

    // ------------------------------------------------------------------

    // Without WebAssembly (an old or locked-down browser) the page says why it
    // cannot calculate, rather than offering a form that does nothing.
    function cannotRun() {
        for (const id of ['Command1', 'Command2']) $(id).disabled = true;
        $('Form1').setAttribute('aria-busy', 'false');
        showMessage($('noWebAssembly').textContent);
        document.documentElement.dataset.ready = 'false';
    }

    async function start() {
        if (typeof WebAssembly !== 'object') {
            cannotRun();
            return;
        }
        try {
            core = await ZarvelCore.load(base64Bytes(ZarvelModule));
        } catch (error) {
            cannotRun();
            return;
        }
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
        $('csvThinned').addEventListener('click', () => answerCsvQuestion && answerCsvQuestion('thinned'));
        $('csvWhole').addEventListener('click', () => answerCsvQuestion && answerCsvQuestion('whole'));
        $('csvNo').addEventListener('click', () => answerCsvQuestion && answerCsvQuestion('cancel'));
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
        $('tableView').addEventListener('scroll', () => requestAnimationFrame(fillTable));
        $('goButton').addEventListener('click', goTo);
        $('goTo').addEventListener('keydown', (event) => { if (event.key === 'Enter') goTo(); });
        $('copyButton').addEventListener('click', copyRows);
        $('csvExport').addEventListener('click', exportCsv);
        $('csvCancel').addEventListener('click', () => { exportCancelled = true; });
        $('convergenceStart').addEventListener('click', runConvergence);
        $('convergenceCancel').addEventListener('click', () => { convergenceCancelled = true; });
        matchMedia('(prefers-color-scheme: dark)').addEventListener('change', () => recorded && showChart(true));
        addEventListener('beforeprint', () => setPrinting(true));
        addEventListener('afterprint', () => setPrinting(false));
        matchMedia('print').addEventListener('change', (event) => setPrinting(event.matches));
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
