// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The state table: its arithmetic (which rows a scroll position shows and
// where a row asked for lies, for a table of millions of rows drawn a window
// at a time), and the panel that draws it, goes to a row and copies rows.
// Loaded by the page as a plain script, and by the node tests for the
// arithmetic.
'use strict';

(function (root) {
    const RowHeight = 24;
    // Browsers cap an element's height near 33 million pixels: past this the
    // scroll bar stands for the rows in proportion instead of row by row.
    const TallestSpacer = 4000000;

    // The table of `total` rows (the header's line included) in a box
    // `clientHeight` pixels high; `rows`, when given, is how many a window shows.
    function geometry(total, clientHeight, rows = null) {
        const visible = rows !== null ? rows : Math.max(1, Math.floor(clientHeight / RowHeight) - 1);
        const spacer = Math.min((total + 1) * RowHeight, TallestSpacer);
        const scrollable = Math.max(0, spacer - clientHeight);
        return { total, visible, spacer, scrollable, lastFirst: Math.max(0, total - visible) };
    }

    // The scroll position that shows `first` at the top.
    function topFor(first, g) {
        return g.lastFirst === 0 ? 0 : Math.round((Math.min(first, g.lastFirst) / g.lastFirst) * g.scrollable);
    }

    // The first row shown at scroll position `top`.
    function firstAt(top, g) {
        return g.scrollable === 0 ? 0 : Math.round((top / g.scrollable) * g.lastFirst);
    }

    // The cells of the core's tab-separated rows, its header line left out.
    function cellsOf(text) {
        return text.split('\n').slice(1).filter((line) => line !== '').map((line) => line.split('\t'));
    }

    // The panel in the page: `page` gives $, core, and whether the run is
    // recorded and the page printing.
    function panel(page) {
        const { $ } = page;
        const PrintedRows = 20;
        let forced = null;  // { top, first }: the row asked for by «Перейти»

        function place() {
            const viewBox = $('tableView');
            // A print shows the table's first rows in full, not the screen's window on it.
            return { ...geometry(page.core.recordingCount() + 1, viewBox.clientHeight, page.printing ? PrintedRows : null), viewBox };
        }

        function fill() {
            if (!page.recorded) return;
            const g = place();
            const top = g.viewBox.scrollTop;
            let first;
            if (forced && Math.abs(forced.top - top) < 1) {
                first = forced.first;
            } else {
                forced = null;
                first = firstAt(top, g);
            }
            const last = Math.min(g.total - 1, first + g.visible);
            const body = $('tableBody');
            body.textContent = '';
            for (const cells of cellsOf(page.core.tableRows(first, last, '.'))) {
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

        // Shows the table from row `first`, or where it is scrolled to when undefined.
        function show(first) {
            if (!page.recorded) return;
            const head = $('tableHead');
            if (head.children.length === 0) {
                for (const caption of page.core.tableCaptions()) {
                    const th = document.createElement('th');
                    th.scope = 'col';
                    th.textContent = caption;
                    head.append(th);
                }
            }
            const g = place();
            $('tableSpacer').style.height = `${g.spacer}px`;
            if (first !== undefined) {
                g.viewBox.scrollTop = topFor(first, g);
                forced = { top: g.viewBox.scrollTop, first };
            }
            fill();
        }

        function goTo() {
            if (!page.recorded) return;
            const { row, refusal } = page.core.goTo($('goTo').value);
            if (row === null) {
                $('tableStatus').textContent = refusal;
                $('goTo').focus();
                return;
            }
            $('tableStatus').textContent = '';
            show(row);
        }

        async function copyRows() {
            if (!page.recorded) return;
            const core = page.core;
            const first = core.rowNumber($('copyFirst').value);
            const last = core.rowNumber($('copyLast').value);
            const words = core.pageWords();
            const { mostCopiedRows } = core.frontEndRules();
            if (first === null || last === null || last < first || last - first >= mostCopiedRows) {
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

        return { show, fill, goTo, copyRows };
    }

    const api = { RowHeight, TallestSpacer, geometry, topFor, firstAt, cellsOf, panel };
    if (typeof module === 'object' && module.exports) module.exports = api;
    else root.ZarvelTable = api;
})(typeof globalThis !== 'undefined' ? globalThis : this);
