// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Long work in slices of a few milliseconds, between which the page answers:
// the number of steps a slice takes grows or shrinks to fit the time. Loaded
// by the page as a plain script, and by the node tests with require().
'use strict';

(function (root) {
    const SliceMilliseconds = 8;
    const FewestSteps = 1024;
    const MostSteps = 1 << 26;

    // The steps of the next slice after one of `steps` that took `took` ms.
    function nextSteps(steps, took, slice = SliceMilliseconds) {
        if (took < slice / 2 && steps < MostSteps) return steps * 2;
        // A long slice (a new kind of work behind the same call) is cut at once to its share.
        if (took > slice && steps > FewestSteps) return Math.max(FewestSteps, Math.floor((steps * slice) / took / 2));
        return steps;
    }

    // Runs `advance(steps)` (true when done) slice by slice, `progress()` and
    // `nextTurn()` between two; gives false when `cancelled()` after a turn.
    async function inSlices(advance, cancelled, progress, nextTurn, now = () => performance.now()) {
        let steps = 1 << 16;
        for (;;) {
            const start = now();
            if (advance(steps)) return true;
            steps = nextSteps(steps, now() - start);
            progress();
            await nextTurn();
            if (cancelled()) return false;
        }
    }

    const api = { SliceMilliseconds, FewestSteps, MostSteps, nextSteps, inSlices };
    if (typeof module === 'object' && module.exports) module.exports = api;
    else root.ZarvelSlices = api;
})(typeof globalThis !== 'undefined' ? globalThis : this);
