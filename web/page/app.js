// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's wiring: the form as the window has it (Command1 calculates,
// Command2 clears, Enter in a box calculates, a refused box gets the focus
// back with its text selected), and the study of every run that was
// calculated. All long work runs in slices of a few milliseconds, between
// which the page answers; the words and digits all come from the core
// (core.js). Each panel is a file of its own (chart.js, comparison.js,
// table.js, csv.js, convergence.js; form.js and slices.js for the form and
// the slices), whose arithmetic the node tests load without a browser.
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

    let core = null;
    let words = null;
    // The teacher's options and the task mode (teacher.js), where the page has them.
    const teacher = typeof ZarvelTeacher === 'object' && ZarvelTeacher.attach ? ZarvelTeacher : null;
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
        if (teacher) teacher.forget();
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
        link.calculatedWith(boxes.slice(0, 4).map((box) => box.value));
        busy = true;
        let held = false;
        const mine = ++generation;
        document.body.style.cursor = 'progress';
        $('Form1').setAttribute('aria-busy', 'true');
        try {
            core.calculationBegin();
            await inSlices((steps) => core.calculationAdvance(steps), () => false);
            const result = core.calculationResult();
            if (result.fault) {
                showNoResult(result.message);
            } else if (teacher && teacher.holds(result.texts)) {
                held = true;
            } else {
                showResults(result.texts);
            }
        } finally {
            busy = false;
            document.body.style.cursor = '';
            $('Form1').setAttribute('aria-busy', 'false');
        }
        // Results held for the pupil's answer are studied once it is checked.
        if (!held) study(mine);
    }

    function showResults(texts) {
        texts.forEach((text, i) => { boxes[4 + i].value = text; });
        $('announce').textContent = ZarvelForm.announcement(words, texts);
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
    let printing = false;
    let recordCancelled = false;

    // What the panels read of the page: its core, the calculation that is
    // current, whether the run is recorded, whether the page is printing, and
    // whether the charts draw in the dark scheme's colours (paper is white
    // whatever the screen's theme).
    const page = {
        $,
        inSlices,
        get core() { return core; },
        get current() { return generation; },
        get recorded() { return recorded; },
        get printing() { return printing; },
        get dark() { return !printing && matchMedia('(prefers-color-scheme: dark)').matches && !matchMedia('print').matches; },
        target: ZarvelTarget,
    };
    const chart = ZarvelChart.panel(page, ZarvelTarget);
    const comparison = ZarvelComparison.panel(page);
    const table = ZarvelTable.panel(page);
    const csv = ZarvelCsv.panel(page);
    const convergence = ZarvelConvergence.panel(page);
    const link = ZarvelLink.panel(page, { boxes, calculate, showMessage, chart, teacher });
    // A teacher's change is rare and its panel shows the address at once.
    if (teacher && teacher.onChange) teacher.onChange(link.refreshNow);
    const steps = ZarvelSteps.panel(page);
    // The chart draws the step on show with the plugins the panels give it.
    page.chartPlugins = () => [steps.markPlugin()];

    // The study's commands act on a recording: without one they are off,
    // rather than doing nothing when pressed.
    function setRecorded(ready) {
        recorded = ready;
        for (const id of ['goButton', 'copyButton', 'csvExport', 'convergenceStart', 'zoomIn', 'zoomOut', 'panLeft', 'panRight', 'zoomAll']) {
            $(id).disabled = !ready;
        }
        $('csvCancel').disabled = true;
        $('convergenceCancel').disabled = true;
        if (!ready) csv.hideQuestion();
        steps.reset();
    }

    async function study(mine) {
        setRecorded(false);
        csv.cancel();
        convergence.cancel();
        $('study').hidden = false;
        core.recordingBegin();
        // uPlot runs at its first use (see build.js): in a task of its own
        // while the run is recorded, not inside the chart's build.
        setTimeout(() => void uPlot, 0);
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
        comparison.show();
        table.show(0);
        convergence.reset();
        chart.show();
    }

    // Results held back for the pupil's answer: the study of an earlier run
    // stops and leaves the page, so that none of its numbers stands there;
    // the check records this run's study anew.
    const chartName = $('chart').getAttribute('aria-label');
    function setStudyAside() {
        ++generation;
        setRecorded(false);
        csv.cancel();
        core.recordingDrop();
        // Each panel drawn from no recording: nothing of the earlier run stays.
        comparison.show();
        convergence.reset();
        chart.show();
        $('study').hidden = true;
        for (const id of ['studySummary', 'chart', 'chartValueAxis', 'tableBody', 'tableStatus']) $(id).textContent = '';
        // The chart's name tells of its final state, its data of its range.
        $('chart').setAttribute('aria-label', chartName);
        for (const name of Object.keys($('chart').dataset)) delete $('chart').dataset[name];
    }

    // Both charts drawn again, at once, for new colours (a print, the
    // screen's theme, the projector's) or the axes' text.
    function redrawCharts() {
        if (!recorded) return;
        chart.show(true);
        convergence.redraw();
    }

    // A print is a handout: the charts in paper's colours, the study's at the
    // page's width, and the table from its first row.
    function setPrinting(on) {
        if (printing === on) return;
        printing = on;
        if (!recorded) return;
        table.show(on ? 0 : undefined);
        redrawCharts();
    }

    // ------------------------------------------------------------------

    // Calls `changed(matches)` when the media query's answer changes. Safari
    // before 14 has only the older addListener on a media query's list.
    function whenMedia(query, changed) {
        const list = matchMedia(query);
        const listener = (event) => changed(event.matches);
        if (list.addEventListener) list.addEventListener('change', listener);
        else list.addListener(listener);
    }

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
            core = await ZarvelCore.load(await ZarvelModule);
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
        $('chartView').addEventListener('change', () => chart.show());
        $('zoomIn').addEventListener('click', () => chart.zoom(0.5));
        $('zoomOut').addEventListener('click', () => chart.zoom(2));
        $('panLeft').addEventListener('click', () => chart.zoom(1, -0.25));
        $('panRight').addEventListener('click', () => chart.zoom(1, 0.25));
        $('zoomAll').addEventListener('click', () => chart.drawn() && chart.show());
        $('chart').addEventListener('keydown', (event) => {
            const actions = {
                '+': () => chart.zoom(0.5),
                '=': () => chart.zoom(0.5),
                '-': () => chart.zoom(2),
                ArrowLeft: () => chart.zoom(1, -0.25),
                ArrowRight: () => chart.zoom(1, 0.25),
                Home: () => chart.show(),
            };
            if (actions[event.key]) {
                event.preventDefault();
                actions[event.key]();
            }
        });
        $('tableView').addEventListener('scroll', () => requestAnimationFrame(table.fill));
        $('goButton').addEventListener('click', table.goTo);
        $('goTo').addEventListener('keydown', (event) => { if (event.key === 'Enter') table.goTo(); });
        $('copyButton').addEventListener('click', table.copyRows);
        $('csvExport').addEventListener('click', csv.exportCsv);
        $('csvCancel').addEventListener('click', csv.cancel);
        for (const [id, choice] of [['csvThinned', 'thinned'], ['csvWhole', 'whole'], ['csvNo', 'cancel']]) {
            $(id).addEventListener('click', () => csv.answerWith(choice));
        }
        $('convergenceStart').addEventListener('click', convergence.run);
        $('convergenceCancel').addEventListener('click', convergence.cancel);
        whenMedia('(prefers-color-scheme: dark)', redrawCharts);
        addEventListener('beforeprint', () => setPrinting(true));
        addEventListener('afterprint', () => setPrinting(false));
        whenMedia('print', (matches) => setPrinting(matches));
        let resizing = null;
        addEventListener('resize', () => {
            clearTimeout(resizing);
            resizing = setTimeout(chart.resize, 100);
        });
        if (teacher) {
            teacher.attach({
                core: () => core,
                showResults,
                setStudyAside,
                restudy: () => study(generation),
                // Projector colours write the charts' axes larger.
                redraw: redrawCharts,
            });
        }
        $('Form1').setAttribute('aria-busy', 'false');
        await link.start();
        document.documentElement.dataset.ready = 'true';
        // The worker that warms the module is made after the page has shown it is ready.
        setTimeout(convergence.warm, 0);
    }

    start().catch((error) => {
        // The core may be what failed: the words came with the page.
        showMessage(`${$('startFailed').textContent} ${error.message}`);
    });
})();
