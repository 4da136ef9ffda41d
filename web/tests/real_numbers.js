// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Real numbers (the continuous speed, the exact columns' closed form and what
// is worked out from them) go through the C library's logarithm and the
// platform's long double, which differ in the last bits between the native
// build (x87's 80 bits, glibc) and the module (binary128, musl, whose long
// double logarithm is the double one). Such a value may differ in its last
// digits; a single never does, since one unit in its last place is far beyond
// this tolerance.
'use strict';

const Tolerance = 1e-12;

function closeDoubles(a, b) {
    return a === b || Math.abs(a - b) <= Tolerance * Math.max(Math.abs(a), Math.abs(b)) + 1e-9;
}

// A cell's number, plain or grouped by threes with narrow no-break spaces, as
// the convergence table shows it; NaN for any other text.
function cellNumber(text) {
    if (!/^-?\d{1,3}((\u202F\d{3})+|\d*)([.,]\d+)?(e[-+]?\d+)?$/.test(text)) return NaN;
    return Number(text.replace(/\u202F/g, '').replace(',', '.'));
}

// Equal texts, or two numbers within the tolerance.
function closeCells(a, b) {
    if (a === b) return true;
    const x = cellNumber(a);
    const y = cellNumber(b);
    return !Number.isNaN(x) && !Number.isNaN(y) && closeDoubles(x, y);
}

module.exports = { closeDoubles, closeCells, Tolerance };
