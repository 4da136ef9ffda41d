// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The CSV download: its pure parts (the K typed, what the core's plan of an
// export calls for, the rows a piece takes) and the panel that asks, makes
// the file in slices and hands it to the browser. Loaded by the page as a
// plain script, and by the node tests for the pure parts.
'use strict';

(function (root) {
    // «Каждый K-й выброс» as typed: a whole number from 1, 1 for anything else.
    function everyOf(text) {
        const number = Math.floor(Number(text));
        return Number.isFinite(number) && number >= 1 ? number : 1;
    }

    // 'ask' past what a spreadsheet opens, 'refuse' past what the page holds,
    // else 'export'.
    function nextStep(plan) {
        if (plan.ask) return 'ask';
        return plan.fits ? 'export' : 'refuse';
    }

    // A piece's rows for a slice of `steps`: a row costs about 64 steps' time.
    function pieceRows(steps) {
        return Math.max(1, steps >> 6);
    }

    // The panel in the page: `page` gives $, core, inSlices, the current
    // calculation and whether the run is recorded.
    function panel(page) {
        const { $ } = page;
        let cancelled = false;
        let answer = null;  // resolves the question on the page, while it is asked

        function hideQuestion() {
            $('csvQuestion').hidden = true;
            if (answer) answer('cancel');
            answer = null;
        }

        // The desktop's question before an export past what a spreadsheet opens,
        // on the page itself: resolves to 'thinned', 'whole' or 'cancel'.
        function ask(plan) {
            $('csvQuestionText').textContent = plan.fits ? plan.question : `${plan.question}\n\n${plan.refusal}`;
            $('csvThinned').textContent = plan.thinned;
            $('csvWhole').textContent = plan.whole;
            $('csvWhole').hidden = !plan.fits;
            $('csvNo').textContent = plan.cancel;
            $('csvQuestion').hidden = false;
            $('csvThinned').focus();
            return new Promise((resolve) => { answer = resolve; });
        }

        function answerWith(choice) {
            if (answer) answer(choice);
        }

        // The file goes to the browser as a link's download, which the page
        // cannot watch: the status says only what the page did.
        function handOver(pieces) {
            const url = URL.createObjectURL(new Blob(pieces, { type: 'text/csv;charset=utf-8' }));
            const link = document.createElement('a');
            link.href = url;
            link.download = 'zarvel.csv';
            document.body.append(link);
            link.click();
            link.remove();
            setTimeout(() => URL.revokeObjectURL(url), 60000);
        }

        async function exportCsv() {
            if (!page.recorded || answer) return;
            const core = page.core;
            const words = core.pageWords();
            const semicolon = $('csvStyle').value === '1';
            let every = everyOf($('csvEvery').value);
            const mine = page.current;
            $('tableStatus').textContent = '';
            let plan = core.csvPlan(semicolon, every);
            if (nextStep(plan) === 'ask') {
                const choice = await ask(plan);
                $('csvQuestion').hidden = true;
                answer = null;
                if (choice === 'cancel' || mine !== page.current) return;
                if (choice === 'thinned') {
                    every = plan.fittingEvery;
                    $('csvEvery').value = String(every);
                    plan = core.csvPlan(semicolon, every);
                }
            }
            // The whole file is gathered in the page before the browser takes it:
            // what the page cannot hold is refused before anything is made.
            if (nextStep({ ...plan, ask: false }) === 'refuse') {
                $('tableStatus').textContent = plan.refusal;
                return;
            }
            cancelled = false;
            $('csvExport').disabled = true;
            $('csvCancel').disabled = false;
            $('tableStatus').textContent = words.csvRunning;
            const pieces = [];
            const rowsTotal = Math.floor(core.recordingCount() / every) + 2;
            let rowsDone = 0;
            let bytes = 0;
            core.csvBegin(semicolon, every);
            const complete = await page.inSlices(
                (steps) => {
                    const piece = core.csvNext(pieceRows(steps));
                    pieces.push(piece.bytes);
                    bytes += piece.bytes.length;
                    rowsDone += pieceRows(steps);
                    return piece.done;
                },
                () => cancelled || mine !== page.current,
                () => { $('csvProgress').value = Math.min(1, rowsDone / rowsTotal); },
            );
            $('csvExport').disabled = false;
            $('csvCancel').disabled = true;
            if (!complete) {
                $('csvProgress').value = 0;
                $('tableStatus').textContent = words.csvCancelled;
                return;
            }
            $('csvProgress').value = 1;
            handOver(pieces);
            $('tableStatus').textContent = core.csvHandedOver(bytes);
        }

        return { exportCsv, cancel: () => { cancelled = true; }, answerWith, hideQuestion };
    }

    const api = { everyOf, nextStep, pieceRows, panel };
    if (typeof module === 'object' && module.exports) module.exports = api;
    else root.ZarvelCsv = api;
})(typeof globalThis !== 'undefined' ? globalThis : this);
