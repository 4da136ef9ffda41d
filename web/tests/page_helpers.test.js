// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's panels' arithmetic, loaded under node without a browser: the
// slices' sizing, the chart's merge, value range, zoom, move and pinch, the
// state table's scroll maths, and the CSV's and the series' readings of what
// was typed.
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const slices = require('../page/slices.js');
const form = require('../page/form.js');
const chart = require('../page/chart.js');
const table = require('../page/table.js');
const csv = require('../page/csv.js');
const convergence = require('../page/convergence.js');

test('a slice grows while it is quick, and a long one is cut to its share at once', () => {
    const cases = [
        // steps, took (ms), next steps
        [65536, 1, 131072],
        [65536, 5, 65536],
        [65536, 8, 65536],
        [65536, 32, 8192],
        [2048, 1000, 1024],
        [1024, 1000, 1024],
        [1 << 26, 0, 1 << 26],
    ];
    for (const [steps, took, next] of cases) assert.strictEqual(slices.nextSteps(steps, took), next, `${steps} in ${took} ms`);
});

test('work in slices ends when done, or after the turn on which it was cancelled', async () => {
    for (const [doneAfter, cancelAfter, expected, turns] of [[3, null, true, 2], [5, 2, false, 2], [1, 0, true, 0]]) {
        let calls = 0;
        let turnsTaken = 0;
        let progress = 0;
        const result = await slices.inSlices(
            () => ++calls >= doneAfter,
            () => cancelAfter !== null && turnsTaken >= cancelAfter,
            () => ++progress,
            async () => { ++turnsTaken; },
            () => 0,
        );
        assert.deepStrictEqual([result, turnsTaken, progress], [expected, turns, turns], `done after ${doneAfter}, cancelled after ${cancelAfter}`);
    }
});

test('a result is announced caption by caption, the captions\' blanks read as one', () => {
    const words = {
        captions: ['', '', '', '', 'Достигнутая\nскорость', 'Масса  корабля', 'Масса газов', 'Кол-во выбросов'],
        units: ['', '', '', '', 'м/с', 'кг', 'кг', ''],
    };
    assert.strictEqual(form.announcement(words, ['11253.537', '23', '977', '977']),
        'Достигнутая скорость: 11253.537 м/с; Масса корабля: 23 кг; Масса газов: 977 кг; Кол-во выбросов: 977');
});

const curve = (keys, values) => ({ keys: Float64Array.from(keys), values: Float64Array.from(values) });

test('the two curves merge on rising keys, with the final mark in its place and only in the window', () => {
    const points = { program: curve([0, 2, 4], [10, 12, 14]), continuous: curve([1, 2, 3], [11, 12.5, 13]) };
    const final = { key: 3.5, value: 13.7 };
    assert.deepStrictEqual(chart.mergeCurves(points, final, 0, 4, 99), [
        [0, 1, 2, 2, 3, 3.5, 4],
        [10, null, 12, null, null, null, 14],
        [null, 11, null, 12.5, 13, null, null],
        [99, 99, 99, 99, 99, 99, 99],
        [null, null, null, null, null, 13.7, null],
    ]);
    const [keys, , , target, mark] = chart.mergeCurves(points, final, 0, 3, null);
    assert.deepStrictEqual(keys, [0, 1, 2, 2, 3, 4]);
    assert.ok(target.every((v) => v === null) && mark.every((v) => v === null));
});

test('the band between the two rules rides on the continuous curve\'s keys, null elsewhere', () => {
    const points = {
        program: curve([0, 2], [10, 12]),
        continuous: curve([1, 2], [11, 12.5]),
        before: Float64Array.from([10.9, NaN]),
        after: Float64Array.from([11.2, 12.8]),
    };
    const final = { key: 1.5, value: 13 };
    assert.deepStrictEqual(chart.mergeCurves(points, final, 0, 4, null), [
        [0, 1, 1.5, 2, 2],
        [10, null, null, 12, null],
        [null, 11, null, null, 12.5],
        [null, null, null, null, null],
        [null, null, 13, null, null],
        [null, 10.9, null, null, null],
        [null, 11.2, null, null, 12.8],
    ]);
});

test('the value axis spans what is drawn in the window and nothing else', () => {
    const cases = [
        ['two curves', [[1, null, 3], [2, 5]], null, [0.8, 5.2]],
        ['the final mark in the window', [[1, 3]], { key: 1, value: 7 }, [0.7, 7.3]],
        ['the final mark outside', [[1, 3]], { key: 9, value: 7 }, [0.9, 3.1]],
        ['one value', [[5000]], null, [4950, 5050]],
        ['zero', [[0, 0]], null, [-1, 1]],
        ['no finite value', [[null, NaN, Infinity]], null, null],
        ['nothing', [], null, null],
    ];
    for (const [name, columns, final, expected] of cases) {
        const got = chart.rangeOfValues(columns, final, 0, 4);
        if (expected === null) assert.strictEqual(got, null, name);
        else expected.forEach((v, i) => assert.ok(Math.abs(got[i] - v) < 1e-9, `${name}: ${got}`));
    }
});

test('a window is kept inside the run at its width, and zoom keeps its anchor where it was', () => {
    const full = [0, 100];
    const inside = [
        [[90, 110], [80, 100]],
        [[-5, 15], [0, 20]],
        [[-10, 200], [0, 100]],
        [[40, 60], [40, 60]],
        [[50, 50], null],
    ];
    for (const [[lo, hi], expected] of inside) assert.deepStrictEqual(chart.keepInside(lo, hi, full), expected, `${lo} … ${hi}`);
    const zooms = [
        // min, max, factor, shift, anchor, window
        [0, 100, 0.5, 0, null, [25, 75]],
        [0, 100, 0.5, 0, 20, [10, 60]],
        [0, 100, 2, 0, 100, [-100, 100]],
        [50, 100, 1, 0.25, null, [62.5, 112.5]],
    ];
    for (const [min, max, factor, shift, anchor, expected] of zooms) {
        assert.deepStrictEqual(chart.zoomWindow(min, max, factor, shift, anchor), expected, `${factor} about ${anchor}`);
    }
    // → at the run's end, after a zoom-in: the width stays.
    assert.deepStrictEqual(chart.keepInside(...chart.zoomWindow(60, 100, 1, 0.25), full), [60, 100]);
});

test('under two fingers the keys stay where the fingers are', () => {
    // A plot 400 pixels wide on keys 0 … 100: 4 pixels a key.
    const start = (a, b) => ({ keyA: a / 4, keyB: b / 4, pixelA: a, pixelB: b, min: 0, max: 100 });
    const cases = [
        ['spread twice as wide about the middle', start(160, 240), 120, 280, [25, 75]],
        ['both moved 40 pixels left', start(120, 280), 80, 240, [10, 110]],
        ['pinched in to half the spread', start(100, 300), 150, 250, [-50, 150]],
        ['too close to measure: moved only', start(200, 205), 100, 105, [25, 125]],
    ];
    for (const [name, s, a, b, expected] of cases) {
        const got = chart.pinchWindow(s, a, b, 400);
        expected.forEach((v, i) => assert.ok(Math.abs(got[i] - v) < 1e-9, `${name}: ${got}`));
        // Wherever the spread was measured, the first finger's key is under it.
        if (Math.abs(b - a) >= chart.LeastSpread && Math.abs(s.pixelB - s.pixelA) >= chart.LeastSpread) {
            assert.ok(Math.abs(got[0] + (a / 400) * (got[1] - got[0]) - s.keyA) < 1e-9, name);
        }
    }
});

test('the state table finds every row it is asked for, and its last one, however long the run', () => {
    for (const total of [1, 15, 1000, 18175652, 30400001]) {
        const g = table.geometry(total, 360);
        assert.ok(g.spacer <= table.TallestSpacer, `${total}`);
        assert.strictEqual(table.firstAt(g.scrollable, g), g.lastFirst, `${total}: the last row`);
        assert.strictEqual(table.firstAt(0, g), 0, `${total}: the first row`);
        // A pixel stands for this many rows at most, where the spacer is capped.
        const slack = g.scrollable === 0 ? 0 : Math.ceil(g.lastFirst / g.scrollable);
        for (const first of [0, 1, Math.floor(g.lastFirst / 3), g.lastFirst, g.lastFirst + 5]) {
            const back = table.firstAt(table.topFor(first, g), g);
            assert.ok(Math.abs(back - Math.min(first, g.lastFirst)) <= slack, `${total}: row ${first} came back as ${back}`);
        }
    }
    // A print's window is its rows, whatever the box.
    assert.strictEqual(table.geometry(1000, 0, 20).visible, 20);
    assert.deepStrictEqual(table.cellsOf('n\tv\n0\t1\n1\t2\n'), [['0', '1'], ['1', '2']]);
    assert.deepStrictEqual(table.cellsOf('n\tv\n'), []);
});

test('the CSV\'s K, the series\' K and the export\'s next step are read as the boxes mean them', () => {
    const every = [['1', 1], ['7', 7], ['2.9', 2], ['0', 1], ['-3', 1], ['', 1], ['abc', 1], ['Infinity', 1], ['1e9', 1e9]];
    for (const [text, k] of every) assert.strictEqual(csv.everyOf(text), k, `K ${JSON.stringify(text)}`);
    const halvings = [['8', 8], ['0', 0], ['21', 20], ['-1', 0], ['', 0], ['x', 0], ['3.5', 3]];
    for (const [text, k] of halvings) assert.strictEqual(convergence.halvingsOf(text), k, `K ${JSON.stringify(text)}`);
    const steps = [[{ ask: true, fits: true }, 'ask'], [{ ask: true, fits: false }, 'ask'], [{ ask: false, fits: false }, 'refuse'], [{ ask: false, fits: true }, 'export']];
    for (const [plan, step] of steps) assert.strictEqual(csv.nextStep(plan), step, JSON.stringify(plan));
    assert.deepStrictEqual([csv.pieceRows(1), csv.pieceRows(64), csv.pieceRows(65536)], [1, 1, 1024]);
    assert.deepStrictEqual(convergence.rowsToShow(2, 5), [2, 3, 4]);
    assert.deepStrictEqual(convergence.rowsToShow(5, 5), []);
});

test('the convergence chart ticks every decade, and 1, 2 and 5 of them inside one', () => {
    const cases = [
        // A long series spans decades: their powers of ten alone.
        [6.357828776041666e-7, 1.5, [1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 0.1, 1]],
        // K = 1 of a short series lies inside one decade, where uPlot's own found none.
        [1.3333333333333333, 3, [2]],
        [87.53242208097595, 196.95033229788706, [100]],
        [42.16, 196.95, [50, 100]],
        // One power of ten inside: 1, 2 and 5 around it.
        [0.6666666666666666, 3, [1, 2]],
    ];
    for (const [min, max, splits] of cases) assert.deepStrictEqual(convergence.logSplits(min, max), splits, `${min} … ${max}`);
});
