// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The convergence series' pure parts: the K typed, and the rows not yet
// shown. Loaded by the page as a plain script, and by the node tests.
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

    const api = { MostHalvings, halvingsOf, rowsToShow };
    if (typeof module === 'object' && module.exports) module.exports = api;
    else root.ZarvelConvergence = api;
})(typeof globalThis !== 'undefined' ? globalThis : this);
