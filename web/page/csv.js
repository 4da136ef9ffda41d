// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The CSV download's pure parts: the K typed, what the core's plan of an
// export calls for, and the rows a piece takes. Loaded by the page as a
// plain script, and by the node tests with require().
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

    const api = { everyOf, nextStep, pieceRows };
    if (typeof module === 'object' && module.exports) module.exports = api;
    else root.ZarvelCsv = api;
})(typeof globalThis !== 'undefined' ? globalThis : this);
