// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The cases the page tests type into the form in every browser they run in:
// the program, the four boxes as typed, and the four outputs where the row
// pins them (null: the native core's answer alone decides, a refusal or a
// failed run among them).
'use strict';

// The rows of the window's tests: results, faults and refused boxes.
const FormCases = [
    ['zarvel2', ['1000', '0', '1', '3000'], ['11253.537', '23', '977', '977']],
    ['zarvel', ['1000', '0', '1', '3000'], ['7915.647', '71', '929', '929']],
    ['zarvel2', ['1000', '0', '0,1', '3000'], ['11208.721', '23.797167', '976.3', '9763']],
    ['zarvel2', ['50000', '0', '1', '3000'], ['11200.41', '1195', '48805', '48805']],
    ['zarvel', [' 1000', '8000', '1', '3000'], ['8000', '1000', '0', '0']],
    ['zarvel2', ['1 000', '0', '1', '3 000,0'], null],
    ['zarvel2', ['1000', '−5', '1', '3,0е3'], null],
    ['zarvel2', ['100', '0', '10', '1000'], null],
    ['zarvel', ['100', '0', '10', '1000'], null],
    ['zarvel2', ['0', '0', '0', '0'], null],
    ['zarvel2', ['1000', '0', '1', '1e39'], null],
    ['zarvel2', ['1000', '0', '3', '0'], null],
    ['zarvel2', ['-1000', '0', '1', '3000'], null],
    ['zarvel', ['1e39', '0', '1', '3000'], null],
    ['zarvel2', ['∞', '0', '1', '3000'], null],
    ['zarvel2', ['abc', '0', '1', '3000'], null],
    ['zarvel2', ['1000', '1 2', '1', '3000'], null],
    ['zarvel2', ['1000', '0', '<b>1</b>', '3000'], null],
    ['zarvel', ['1000', '0', '1', '3000 м/с'], null],
    ['zarvel2', ['1000', 'x', '1', 'y'], null],
];
const Targets = { zarvel2: 11200, zarvel: 7900 };

module.exports = { FormCases, Targets };
