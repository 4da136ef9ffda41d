// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The state table's arithmetic: which rows a scroll position shows and where
// a row asked for lies, for a table of millions of rows drawn a window at a
// time. Loaded by the page as a plain script, and by the node tests.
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

    const api = { RowHeight, TallestSpacer, geometry, topFor, firstAt, cellsOf };
    if (typeof module === 'object' && module.exports) module.exports = api;
    else root.ZarvelTable = api;
})(typeof globalThis !== 'undefined' ? globalThis : this);
