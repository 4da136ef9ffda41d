// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The convergence series on Web Workers: each row a worker's own instance of
// the module runs whole comes back bit for bit as the page's instance gives
// it in slices; in the page, the series on workers shows what the one-thread
// series shows, cancel ends every worker at once, and where no worker can be
// made or run the series runs in slices and says nothing more.
//   ZARVEL_WASM     the module as the pages carry it
//   ZARVEL_PAGES    the folder with zarvel2.html
//   ZARVEL_CHROMIUM the browser (/usr/bin/chromium unless set)
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const ZarvelCore = require('../page/core.js');
const { workerOrder, onWorkers } = require('../page/convergence.js');
const { until } = require('./page_wait.js');
const { chromiumForTests, openPage, calculate } = require('./chromium.js');

const wasmPath = process.env.ZARVEL_WASM;
const pages = process.env.ZARVEL_PAGES;

// Studied runs whose series hold rows that reach the target, rows single
// precision decides, and rows that end in each of two faults.
const Inputs = [
    { name: 'the textbook run', texts: ['1000', '0', '1', '3000'], maxK: 20 },
    { name: 'rows single precision decides', texts: ['50000', '0', '1', '3000'], maxK: 20 },
    { name: 'rows that run out of mass', texts: ['100', '0', '10', '1000'], maxK: 20 },
    { name: 'rows whose speed overflows', texts: ['1000', '0', '1', '1e39'], maxK: 6 },
];

async function studiedCore(texts) {
    const core = await ZarvelCore.load(fs.readFileSync(wasmPath));
    core.start(11200);
    texts.forEach((text, box) => assert.strictEqual(core.readBox(box, text), null, text));
    core.calculationBegin();
    while (!core.calculationAdvance(1 << 24)) {}
    core.recordingBegin();
    while (!core.recordingAdvance(1 << 24)) {}
    return core;
}

// Every row's record (its cells with their tooltips and its marks), the verdict and the status.
function seriesWords(core, maxK) {
    const rows = [];
    for (let k = 0; k <= maxK; ++k) {
        core.x.zarvel_convergence_row(k);
        rows.push(core.text());
    }
    return { rows, verdict: core.convergenceVerdict(), status: core.convergenceStatus(false) };
}

test('rows a second instance runs whole are the rows of the series in slices', { skip: !wasmPath && 'ZARVEL_WASM is not set' }, async (t) => {
    for (const input of Inputs) {
        await t.test(input.name, async () => {
            const core = await studiedCore(input.texts);
            core.convergenceBegin(input.maxK);
            while (core.convergenceAdvance(1 << 16) <= input.maxK) {}
            const sliced = seriesWords(core, input.maxK);
            const worker = await ZarvelCore.load(core.module);
            core.convergenceBegin(input.maxK);
            const seed = core.convergenceSeed();
            // The rows arrive in the order the workers are given them; the core takes them in the order of K.
            const made = new Map(workerOrder(input.maxK).map((k) => [k, worker.convergenceRowAlone(seed, k)]));
            for (let k = input.maxK; k > 0; --k) assert.strictEqual(core.convergenceTakeRow(made.get(k)), 0, 'a row out of turn is not taken');
            for (let k = 0; k <= input.maxK; ++k) assert.strictEqual(core.convergenceTakeRow(made.get(k)), k + 1);
            assert.deepStrictEqual(seriesWords(core, input.maxK), sliced);
            // Once the series is whole, a row more is not taken.
            assert.strictEqual(core.convergenceTakeRow(made.get(0)), input.maxK + 1);
        });
    }
});

test('a row is made only of a seed and a K the module made', { skip: !wasmPath && 'ZARVEL_WASM is not set' }, async () => {
    const core = await studiedCore(['1000', '0', '1', '3000']);
    assert.strictEqual(core.convergenceSeed().length, 0, 'no series begun, no seed');
    core.convergenceBegin(2);
    const seed = core.convergenceSeed();
    assert.strictEqual(core.convergenceRowAlone(seed.subarray(1), 0).length, 0);
    assert.strictEqual(core.convergenceRowAlone(seed, 21).length, 0);
    assert.strictEqual(core.convergenceRowAlone(seed, -1).length, 0);
    const row = core.convergenceRowAlone(seed, 0);
    assert.strictEqual(core.convergenceTakeRow(row.subarray(0, row.length - 1)), 0);
    assert.strictEqual(core.convergenceTakeRow(new Uint8Array(0)), 0);
});

// A worker as the page sees one: what it was given, and answers by hand.
class FakeWorker {
    constructor() {
        this.given = [];
    }

    postMessage(message) {
        this.given.push(message.k);
    }

    answer(k) {
        this.onmessage({ data: { run: true, k, row: `row ${k}` } });
    }
}

test('rows from workers in any order are taken in the order of K, each worker kept busy', async () => {
    const pool = { workers: [new FakeWorker(), new FakeWorker()] };
    const taken = [];
    const done = onWorkers(pool, 'seed', 4, (row) => taken.push(row), () => {});
    // The finest portions go out first, a row to each worker.
    assert.deepStrictEqual(pool.workers.map((w) => w.given), [[4], [3]]);
    pool.workers[1].answer(3);
    assert.deepStrictEqual(taken, [], 'row 3 waits for rows 0 … 2');
    assert.deepStrictEqual(pool.workers[1].given, [3, 2]);
    pool.workers[1].answer(2);
    pool.workers[0].answer(4);
    assert.deepStrictEqual(pool.workers.map((w) => w.given), [[4, 0], [3, 2, 1]]);
    pool.workers[0].answer(0);
    assert.deepStrictEqual(taken, ['row 0']);
    pool.workers[1].answer(1);
    assert.deepStrictEqual(taken, ['row 0', 'row 1', 'row 2', 'row 3', 'row 4']);
    assert.strictEqual(await done, 'done');
});

test('a series on workers ends when stopped, when a worker fails, and at once on a broken pool', async (t) => {
    const cases = [
        { name: 'stopped', act: (pool, stop) => stop(), how: 'stopped' },
        { name: 'a worker that could not make its instance', act: (pool) => pool.workers[1].onmessage({ data: { failed: 'no memory' } }), how: 'failed' },
        { name: 'a worker that died', act: (pool) => pool.workers[0].onerror({ preventDefault() {} }), how: 'failed' },
        { name: 'a pool broken before the series', broken: true, act: () => {}, how: 'failed' },
    ];
    for (const c of cases) {
        await t.test(c.name, async () => {
            const pool = { workers: [new FakeWorker(), new FakeWorker()], broken: c.broken };
            const taken = [];
            let stop = null;
            const done = onWorkers(pool, 'seed', 3, (row) => taken.push(row), (end) => { stop = end; });
            if (!c.broken) pool.workers[0].answer(3);
            c.act(pool, stop);
            assert.strictEqual(await done, c.how);
            // A row that comes after the end is nobody's.
            if (!c.broken) pool.workers[1].onmessage({ data: { run: true, k: 0, row: 'late' } });
            assert.deepStrictEqual(taken, []);
        });
    }
});

// ---------------------------------------------------------------------------
// In the page

const chromium = chromiumForTests(test, Boolean(pages));

// Counts the workers the page makes and ends, in window.workers.
function countWorkers() {
    const Made = window.Worker;
    window.workers = { made: 0, ended: 0 };
    window.Worker = class extends Made {
        constructor(url) {
            super(url);
            ++window.workers.made;
        }

        terminate() {
            ++window.workers.ended;
            super.terminate();
        }
    };
}

// The ways a browser can fail the page's workers.
const Refusals = {
    'no Worker at all': () => { delete window.Worker; },
    'a policy that refuses the Worker': () => {
        window.Worker = function () { throw new DOMException('refused', 'SecurityError'); };
    },
    // The worker made as the page gets ready dies before any series, the
    // series' own ones as the series starts.
    'workers that die at once': () => {
        const Made = window.Worker;
        window.Worker = class extends Made {
            constructor(url) {
                super(url);
                setTimeout(() => this.dispatchEvent(new ErrorEvent('error', { message: 'gone' })), 0);
            }

            postMessage() {}
        };
    },
};

// The page with `setUp` run before its scripts; its console's errors count as its errors.
const open = (setUp) => openPage(chromium.browser, 'zarvel2', { init: setUp, consoleErrors: true });

// Calculated, and the series ready to start.
const studied = (page, texts) => calculate(page, texts, () => !document.getElementById('convergenceStart').disabled);

// The series as the page shows it: every cell's text and tooltip, the marks,
// the verdict, the status and the message under the form.
async function series(page, maxK) {
    await page.fill('#convergenceHalvings', String(maxK));
    await page.click('#convergenceStart');
    await until(page, () => !document.getElementById('convergenceStart').disabled && document.getElementById('convergenceCancel').disabled);
    return page.evaluate(() => ({
        rows: [...document.querySelectorAll('#convergenceBody tr')].map((tr) => ({
            marked: tr.classList.contains('marked'),
            cells: [...tr.cells].map((td) => [td.textContent, td.title]),
        })),
        verdict: document.getElementById('convergenceVerdict').textContent,
        status: document.getElementById('convergenceStatus').textContent,
        message: document.getElementById('message').textContent,
    }));
}

const inPage = { skip: !pages && 'ZARVEL_PAGES is not set' };

test('the series on workers shows what the one-thread series shows, and where no worker runs the series runs in slices', inPage, async (t) => {
    const input = Inputs[0];
    const maxK = 14;
    const alone = await open(Refusals['no Worker at all']);
    await studied(alone, input.texts);
    const expected = await series(alone, maxK);
    await alone.context().close();
    assert.strictEqual(expected.rows.length, maxK + 1);
    assert.strictEqual(expected.message, '');

    await t.test('on workers', async () => {
        const page = await open(countWorkers);
        await studied(page, input.texts);
        assert.deepStrictEqual(await series(page, maxK), expected);
        const workers = await page.evaluate(() => window.workers);
        assert.ok(workers.made >= 1, 'the series ran on workers');
        assert.strictEqual(workers.ended, 0, 'the workers are kept for the next series');
        // A second series on the same workers.
        assert.deepStrictEqual(await series(page, maxK), expected);
        assert.deepStrictEqual(await page.evaluate(() => window.workers), workers);
        assert.deepStrictEqual(page.errors, []);
        await page.context().close();
    });
    for (const [name, refusal] of Object.entries(Refusals)) {
        await t.test(name, async () => {
            const page = await open(refusal);
            // One core told: no worker made for the series can stand in for a dead one.
            await page.evaluate(() => Object.defineProperty(navigator, 'hardwareConcurrency', { get: () => 1 }));
            await studied(page, input.texts);
            assert.deepStrictEqual(await series(page, maxK), expected);
            assert.deepStrictEqual(page.errors, []);
            await page.context().close();
        });
    }
});

test('cancel ends every worker at once, and the next series makes new ones', inPage, async () => {
    const page = await open(countWorkers);
    await studied(page, Inputs[0].texts);
    await page.fill('#convergenceHalvings', '20');
    await page.click('#convergenceStart');
    await until(page, () => window.workers.made > 0);
    const cancelled = await page.evaluate(() => {
        document.getElementById('convergenceCancel').click();
        // Before any other turn of the page: every worker made is ended.
        return { ...window.workers };
    });
    assert.ok(cancelled.made >= 1);
    assert.strictEqual(cancelled.ended, cancelled.made);
    await until(page, () => !document.getElementById('convergenceStart').disabled);
    const status = await page.textContent('#convergenceStatus');
    const rows = await page.$$eval('#convergenceBody tr', (trs) => trs.length);
    assert.ok(rows < 21, 'the series stopped before its end');
    assert.match(status, new RegExp(String(rows)));
    const again = await series(page, 1);
    assert.strictEqual(again.rows.length, 2);
    const workers = await page.evaluate(() => window.workers);
    assert.ok(workers.made > cancelled.made, 'new workers ran the next series');
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();
});
