// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's core, the WebAssembly module, against the native programs built
// from the same sources: every text, every bit and every count equal.
//   ZARVEL_WASM        the module (build-web/wasm/web/zarvel_core.wasm)
//   ZARVEL_CORE_CHECK  its native twin (zarvel-web-core-check)
//   ZARVEL_CALC        the native zarvel-calc
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const ZarvelCore = require('../page/core.js');
const { run } = require('./core_driver.js');
const { closeDoubles } = require('./real_numbers.js');

const wasmPath = process.env.ZARVEL_WASM;
const checkPath = process.env.ZARVEL_CORE_CHECK;
const calcPath = process.env.ZARVEL_CALC;
const EscapeSpeed = 11200;
const OrbitalSpeed = 7900;

let core;
async function loadCore() {
    if (!core) core = await ZarvelCore.load(fs.readFileSync(wasmPath), (text) => process.stderr.write(text));
    return core;
}

function caseLines() {
    return fs
        .readFileSync(path.join(__dirname, 'cases.tsv'), 'utf8')
        .split('\n')
        .filter((line) => line !== '');
}

function native(lines) {
    const out = execFileSync(checkPath, { input: lines.join('\n') + '\n', maxBuffer: 1 << 30 });
    return out.toString('utf8').split('\n').slice(0, -1);
}

function hexDouble(text) {
    const view = new DataView(new ArrayBuffer(8));
    view.setBigUint64(0, BigInt('0x' + text));
    return view.getFloat64(0);
}

const decimal = /^-?\d*[.,]?\d+(e[-+]?\d+)?$/;

// A cell's number grouped by threes with narrow no-break spaces, as the
// convergence table shows the exact speed.
const grouped = /^-?\d{1,3}(\u202F\d{3})+([.,]\d+)?$/;

function closeTokens(a, b) {
    if (a === b) return true;
    if (/^[0-9a-f]{16}$/.test(a) && /^[0-9a-f]{16}$/.test(b)) return closeDoubles(hexDouble(a), hexDouble(b));
    if (decimal.test(a) && decimal.test(b)) return closeDoubles(Number(a.replace(',', '.')), Number(b.replace(',', '.')));
    if (grouped.test(a) && grouped.test(b)) {
        const number = (text) => Number(text.replace(/\u202F/g, '').replace(',', '.'));
        return closeDoubles(number(a), number(b));
    }
    if (a.includes(',') && b.includes(',')) {
        const x = a.split(',');
        const y = b.split(',');
        return x.length === y.length && x.every((token, i) => closeTokens(token, y[i]));
    }
    return false;
}

// Equal lines, or lines whose only differences are real numbers within the
// tolerance: a record's numbers and texts are cut apart at its quotes, colons,
// brackets and the commas between its fields.
function closeLines(a, b) {
    const split = (line) => line.split(/\t|\\t|\\n|\\x1e| |"|:|[{}[\]]|,(?=["{[])/);
    const x = split(a);
    const y = split(b);
    return x.length === y.length && x.every((token, i) => closeTokens(token, y[i]));
}

test('the module answers every case of the table as the native core does', async (t) => {
    const lines = caseLines();
    const expected = native(lines);
    const actual = run(await loadCore(), lines);
    assert.strictEqual(actual.length, expected.length);
    let near = 0;
    for (let i = 0; i < expected.length; ++i) {
        if (actual[i] === expected[i]) continue;
        assert.ok(closeLines(actual[i], expected[i]), `line ${i + 1} differs:\n${actual[i].slice(0, 2000)}\n${expected[i].slice(0, 2000)}`);
        ++near;
    }
    t.diagnostic(`${expected.length} lines, ${near} with a real number differing in its last digits`);
});

// A fixed generator, so that a failure comes back on the next run.
function generator(seed) {
    let state = seed >>> 0;
    return () => {
        state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
        return state / 4294967296;
    };
}

// Inputs of every kind: textbook magnitudes, and a fifth of wild ones with
// edges, signs, zeros and infinities. Only runs of at most `longest`
// ejections are kept (the module tells): a run whose mass turns negative goes
// on for tens of millions, and thousands of them would take minutes.
function randomInputs(c, count, seed, target, longest = 200000) {
    const next = generator(seed);
    const edges = ['0', '-0', '1', '-1', '1e-45', '3.4028235e38', '1e39', '-1e39', '0.1', '16777216', '1e-30'];
    const wild = (scale) => {
        const r = next();
        if (r < 0.3) return edges[Math.floor(next() * edges.length)];
        if (r < 0.45) return String(-Math.fround(next() * scale));
        return String(Math.fround(next() * scale));
    };
    const textbook = () => {
        const m0 = Math.fround(10 + next() * 1e5);
        return [m0, -2000 + next() * 13000, m0 * (1e-4 + next() * 0.1), 500 + next() * 5500].map((x) =>
            String(Math.fround(x)),
        );
    };
    c.start(target);
    const inputs = [];
    while (inputs.length < count) {
        const row = next() < 0.2 ? [wild(1e5), wild(2e4), wild(50), wild(5000)] : textbook();
        row.forEach((text, box) => assert.strictEqual(c.readBox(box, text), null, text));
        c.calculationBegin();
        if (c.calculationAdvance(longest)) inputs.push(row);
    }
    return inputs;
}

function floatBits(value) {
    const view = new DataView(new ArrayBuffer(4));
    view.setFloat32(0, value);
    return view.getUint32(0);
}

// The native zarvel-calc --batch's rows against the module's calculations.
async function compareWithBatch(count, seed, target) {
    const inputs = randomInputs(await loadCore(), count, seed, target);
    const csv = execFileSync(calcPath, ['--target', String(target), '--batch', '-'], {
        input: inputs.map((row) => row.join(' ')).join('\n') + '\n',
        maxBuffer: 1 << 30,
    })
        .toString('utf8')
        .split('\n')
        .slice(1, -1);
    assert.strictEqual(csv.length, inputs.length);
    const c = await loadCore();
    c.start(target);
    const outcomes = new Set();
    for (let i = 0; i < inputs.length; ++i) {
        // line,M0,V0,m,u,outcome,speed,mass,gas,n
        const fields = csv[i].split(',');
        inputs[i].forEach((text, box) => assert.strictEqual(c.readBox(box, text), null, text));
        c.calculationBegin();
        while (!c.calculationAdvance(1 << 22)) {}
        const result = c.calculationResult();
        const where = `${inputs[i].join(' ')} → ${csv[i]}`;
        assert.strictEqual(result.token, fields[5], where);
        outcomes.add(result.token);
        for (let k = 0; k < 3; ++k) {
            const nativeValue = Math.fround(Number(fields[6 + k].replace(/^inf$/, 'Infinity').replace(/^-inf$/, '-Infinity')));
            assert.strictEqual(floatBits(result.numbers[k]), floatBits(nativeValue), where);
        }
        assert.strictEqual(result.numbers[3], Number(fields[9]), where);
    }
    assert.deepStrictEqual([...outcomes].sort(), ['DivisionByZero', 'InvalidOperation', 'Overflow', 'TargetUnreachable', 'ok']);
}

test('random and edge inputs give zarvel-calc --batch\'s bits, counts and outcomes (escape)', async () => {
    await compareWithBatch(20000, 1, EscapeSpeed);
});

test('random and edge inputs give zarvel-calc --batch\'s bits, counts and outcomes (orbital)', async () => {
    await compareWithBatch(10000, 2, OrbitalSpeed);
});

// The form's results and fault messages are the texts zarvel-calc prints for
// the same numbers: its result lines carry the window's captions, its
// explanations the window's messages.
test('the form\'s results and messages are zarvel-calc\'s', async () => {
    const c = await loadCore();
    for (const line of caseLines()) {
        const [kind, target, ...texts] = line.split('\t');
        if (kind !== 'calc') continue;
        c.start(Number(target));
        if (texts.some((text, box) => c.readBox(box, text) !== null)) continue;
        c.calculationBegin();
        while (!c.calculationAdvance(1 << 22)) {}
        const result = c.calculationResult();
        const args = ['--target', target, '--', ...texts.map((t) => (t.trim() === '' ? '0' : t))];
        let stdout = '';
        let stderr = '';
        try {
            stdout = execFileSync(calcPath, args, { stdio: ['ignore', 'pipe', 'pipe'] }).toString('utf8');
        } catch (error) {
            stdout = error.stdout.toString('utf8');
            stderr = error.stderr.toString('utf8');
        }
        if (result.fault) {
            assert.strictEqual(stderr, result.message + '\n', line);
        } else {
            const values = stdout.split('\n').slice(0, 4).map((l) => l.replace(/^[^:]*: /, '').replace(/ (м\/с|кг)$/, ''));
            assert.deepStrictEqual(values, result.texts, line);
        }
    }
});

test('the form\'s words are the window\'s', async () => {
    const c = await loadCore();
    const words = c.formWords();
    assert.strictEqual(words.title, 'Рассчет  параметров космического  корабля');
    assert.deepStrictEqual(words.commands, ['Выполнить  рассчет', 'Очистка', 'Выход']);
    assert.strictEqual(words.captions[1], 'Скорость на старте  V0');
    assert.strictEqual(words.units[7], '');
});

// The page clamps a typed K before the core sees it: the clamp must keep to
// the bounds the core gives every front end, or the page would offer a K the
// desktop refuses.
test('the page\'s reading of K keeps to the bounds every front end sets', async () => {
    const { halvingsOf } = require('../page/convergence.js');
    const rules = (await loadCore()).frontEndRules();
    const cases = [
        [String(rules.halvingsMost + 1), rules.halvingsMost],
        [String(rules.halvingsMost), rules.halvingsMost],
        [String(rules.halvingsFewest - 1), rules.halvingsFewest],
        [String(rules.halvingsUsual), rules.halvingsUsual],
    ];
    for (const [text, k] of cases) assert.strictEqual(halvingsOf(text), k, `K ${text}`);
    assert.ok(rules.halvingsFewest <= rules.halvingsUsual && rules.halvingsUsual <= rules.halvingsMost);
});

test('a run stops in slices and ends at the same outcome however it is cut', async () => {
    const c = await loadCore();
    c.start(EscapeSpeed);
    ['1000', '0', '3', '0'].forEach((text, box) => c.readBox(box, text));
    const outcomes = [];
    for (const slice of [1, 4096, 1e9]) {
        c.calculationBegin();
        let calls = 0;
        const first = c.calculationAdvance(slice);
        if (slice === 1) {
            assert.strictEqual(first, false);
            assert.strictEqual(c.calculationCount(), 1);
            while (!c.calculationAdvance(1 << 20)) ++calls;
            assert.ok(calls > 10);
        }
        while (!c.calculationAdvance(slice)) {}
        outcomes.push(Array.from(c.calculationResult().numbers));
    }
    assert.deepStrictEqual(outcomes[0], outcomes[1]);
    assert.deepStrictEqual(outcomes[0], outcomes[2]);
    assert.strictEqual(outcomes[0][3], 18175651);
});

// Whatever has parts comes as a record: every one of the table's cases gives
// records that read as JSON, each with the fields the page reads by name,
// messages with line breaks and quotes included.
test('every record the module gives reads as JSON with its named fields', async () => {
    const { unescape } = require('./core_driver.js');
    const fields = {
        result: ['fault'],
        comparison: ['rows'],
        view: ['choice', 'keyAxis', 'valueAxis', 'program', 'continuous', 'target', 'drawsContinuous', 'drawsTarget', 'steps'],
        row: ['cells', 'gapStrays', 'portionBelowSpacing'],
    };
    // Where each kind of line keeps its record.
    const at = { result: 4, comparison: 3, view: 3, row: 2 };
    const seen = new Set();
    for (const line of run(await loadCore(), caseLines())) {
        const parts = line.split('\t');
        const kind = parts[0];
        if (!(kind in fields)) continue;
        const record = JSON.parse(unescape(parts[at[kind]]));
        for (const name of fields[kind]) assert.ok(name in record, `${kind} without ${name}: ${line.slice(0, 200)}`);
        if (kind === 'result') assert.ok(record.fault ? typeof record.message === 'string' : record.results.length === 4, line.slice(0, 200));
        if (kind === 'comparison') assert.ok(record.rows.every((r) => typeof r.caption === 'string' && typeof r.value === 'string' && typeof r.explains === 'boolean'));
        if (kind === 'row') assert.ok(record.cells.every((c) => typeof c.text === 'string' && typeof c.toolTip === 'string'));
        seen.add(kind);
    }
    assert.deepStrictEqual([...seen].sort(), Object.keys(fields).sort());
    const c = await loadCore();
    const words = c.formWords();
    assert.deepStrictEqual([words.captions.length, words.units.length, words.commands.length], [8, 8, 3]);
});
