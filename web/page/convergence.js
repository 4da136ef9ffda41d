// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The convergence series: its pure parts (the K typed, the rows not yet
// shown) and the panel that runs it in slices, row by row. Loaded by the page
// as a plain script, and by the node tests for the pure parts.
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

    // The panel in the page: `page` gives $, core, inSlices, the current
    // calculation and whether the run is recorded.
    function panel(page) {
        const { $ } = page;
        let cancelled = false;

        // A new run's series, not started.
        function reset() {
            cancelled = true;
            $('convergenceStatus').textContent = page.core.convergenceBegin(halvingsOf($('convergenceHalvings').value));
            $('convergenceBody').textContent = '';
            $('convergenceScroll').hidden = true;
            $('convergenceVerdict').textContent = '';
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
                shown = Math.max(shown, done);
                $('convergenceVerdict').textContent = core.convergenceVerdict();
            };
            const complete = await page.inSlices(
                (steps) => core.convergenceAdvance(steps) > maxK,
                () => cancelled || mine !== page.current,
                showRows,
            );
            // A new calculation took the study over; its own start set the buttons.
            if (mine !== page.current) return;
            showRows();
            $('convergenceStart').disabled = false;
            $('convergenceCancel').disabled = true;
            $('convergenceStatus').textContent = core.convergenceStatus(!complete);
        }

        return { run, reset, cancel: () => { cancelled = true; } };
    }

    const api = { MostHalvings, halvingsOf, rowsToShow, panel };
    if (typeof module === 'object' && module.exports) module.exports = api;
    else root.ZarvelConvergence = api;
})(typeof globalThis !== 'undefined' ? globalThis : this);
