// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The oldest browsers the built pages run in (web/.browserslistrc: Chrome 74,
// Firefox 68, Safari and iOS Safari 13), held to what each page carries: its
// module validated by wabt with every feature after WebAssembly's first
// release off but mutable globals, its content security policy, its scripts
// parsed as ES2018 and its styles read by doiuse.
//   ZARVEL_PAGES     the folder with zarvel2.html and zarvel.html
//   ZARVEL_WASM      the module as build.js lowered it (the one the other tests load)
//   ZARVEL_CHROMIUM  the browser (/usr/bin/chromium unless set)
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { execFileSync } = require('node:child_process');
const { launchChromium, openPage, calculate } = require('./chromium.js');

const pages = process.env.ZARVEL_PAGES;
const wasmPath = process.env.ZARVEL_WASM;
const webDir = path.join(__dirname, '..');
const Programs = ['zarvel2', 'zarvel'];

function readPage(program) {
    return fs.readFileSync(path.join(pages, `${program}.html`), 'utf8');
}

function elements(html, tag) {
    return [...html.matchAll(new RegExp(`<${tag}>([\\s\\S]*?)</${tag}>`, 'g'))].map((match) => match[1]);
}

// Every script a page runs: those it runs as it loads, and those it carries
// as text and runs later (uPlot, fflate's inflate, the series' worker), not
// the module.
function scripts(html) {
    return [...html.matchAll(/<script(?: type="text\/plain" id="([^"]+)")?>([\s\S]*?)<\/script>/g)]
        .filter((match) => match[1] !== 'zarvelModule')
        .map((match) => match[2]);
}

function pageModule(html) {
    const match = html.match(/<script type="text\/plain" id="zarvelModule">([A-Za-z0-9+/=]*)<\/script>/);
    assert.ok(match, 'the page carries no module');
    return zlib.inflateRawSync(Buffer.from(match[1], 'base64'));
}

function floorBrowsers() {
    return fs
        .readFileSync(path.join(webDir, '.browserslistrc'), 'utf8')
        .split('\n')
        .map((line) => line.replace(/#.*/, '').trim())
        .filter((line) => line !== '');
}

// wabt turns on by default what most engines have today; the floor turns
// every feature it knows off but the import and export of mutable globals.
// wabt reads the encodings (a padded table index, a section of the bulk
// memory proposal) but lets a function type with two results through;
// binaryen's validator, with the same features, refuses those.
let wabt;
let binaryen;
async function floorValidator() {
    wabt ??= await require('wabt')();
    binaryen ??= (await import('binaryen')).default;
    const features = Object.fromEntries(Object.keys(wabt.FEATURES).map((name) => [name, name === 'mutable_globals']));
    return (bytes) => {
        // Copied: wabt reads the whole ArrayBuffer under a view, and a small
        // Buffer shares node's pool with others.
        const module = wabt.readWasm(new Uint8Array(bytes), { check: true, ...features });
        try {
            module.validate();
        } finally {
            module.destroy();
        }
        const read = binaryen.readBinary(new Uint8Array(bytes));
        try {
            read.setFeatures(binaryen.Features.MVP | binaryen.Features.MutableGlobals);
            if (!read.validate()) throw new Error('binaryen: the module uses more than the first release');
        } finally {
            read.dispose();
        }
    };
}

test('each page carries the module the other tests load, and it validates with the first release\'s features', async () => {
    const validate = await floorValidator();
    const shipped = fs.readFileSync(wasmPath);
    for (const program of Programs) {
        const bytes = pageModule(readPage(program));
        assert.ok(bytes.equals(shipped), `${program}.html carries another module than ${wasmPath}`);
        assert.doesNotThrow(() => validate(bytes), `${program}.html`);
    }
});

// A module the floor's validator must refuse for each feature the compiler
// and the wasm32 libraries use (and a few more), each valid once its feature
// is on: the validator is not merely refusing everything. wabt takes
// reference types only beside bulk memory.
const ReferenceTypesIndex = Buffer.from([
    0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00,
    0x01, 0x04, 0x01, 0x60, 0x00, 0x00, // one type: () -> ()
    0x03, 0x02, 0x01, 0x00, // one function of it
    0x04, 0x04, 0x01, 0x70, 0x00, 0x01, // one table of funcref
    // i32.const 0; call_indirect type 0 with the table index as clang pads it (five bytes)
    0x0a, 0x0d, 0x01, 0x0b, 0x00, 0x41, 0x00, 0x11, 0x00, 0x80, 0x80, 0x80, 0x80, 0x00, 0x0b,
]);
const PostMvpModules = [
    ['sign extension', 'sign_extension', '(module (func (param i32) (result i32) local.get 0 i32.extend8_s drop i32.const 0))'],
    ['saturating float to int', 'sat_float_to_int', '(module (func (param f64) (result i32) local.get 0 i32.trunc_sat_f64_s))'],
    ['memory.copy', 'bulk_memory', '(module (memory 1) (func i32.const 0 i32.const 0 i32.const 1 memory.copy))'],
    ['memory.fill', 'bulk_memory', '(module (memory 1) (func i32.const 0 i32.const 0 i32.const 1 memory.fill))'],
    ['a data count section', 'bulk_memory', '(module (memory 1) (data "z") (func data.drop 0))'],
    ['multiple results', 'multi_value', '(module (func (result i32 i32) i32.const 0 i32.const 1))'],
    ['a second table', 'reference_types bulk_memory', '(module (table 1 funcref) (table 1 funcref))'],
    ['call_indirect\'s padded table index', 'reference_types bulk_memory', ReferenceTypesIndex],
    ['a SIMD value', 'simd', '(module (func (result v128) v128.const i32x4 0 0 0 0))'],
    ['a tail call', 'tail_call', '(module (func return_call 0))'],
];

test('the floor\'s validator refuses each feature after the first release', async () => {
    const validate = await floorValidator();
    for (const [what, feature, source] of PostMvpModules) {
        const enabled = ['mutable_globals', ...feature.split(' ')];
        const only = Object.fromEntries(Object.keys(wabt.FEATURES).map((name) => [name, enabled.includes(name)]));
        let bytes = source;
        if (typeof source === 'string') {
            const module = wabt.parseWat(`${feature}.wat`, source, only);
            bytes = Buffer.from(module.toBinary({}).buffer);
            module.destroy();
        }
        assert.doesNotThrow(() => wabt.readWasm(new Uint8Array(bytes), { check: true, ...only }).validate(), `${what} with ${feature}`);
        assert.throws(() => validate(bytes), `${what} passed the floor`);
    }
});

// What the pages allow, and nothing more: no network, no script from
// anywhere but the page, workers only from the page's own Blob URLs. Safari
// 13 to 15 compile WebAssembly only under 'unsafe-eval'; the browsers that
// know 'wasm-unsafe-eval' take that one.
const Policy = {
    'default-src': ["'none'"],
    'script-src': ["'unsafe-eval'", "'unsafe-inline'", "'wasm-unsafe-eval'"],
    'style-src': ["'unsafe-inline'"],
    'img-src': ['blob:', 'data:'],
    'connect-src': ["'none'"],
    'worker-src': ['blob:'],
};

function pagePolicy(html) {
    const policies = [...html.matchAll(/<meta http-equiv="Content-Security-Policy" content="([^"]*)">/g)];
    assert.strictEqual(policies.length, 1, 'one policy');
    // Before it, nothing could run or load.
    assert.ok(policies[0].index < html.search(/<(script|style|link)\b/), 'the policy comes first');
    return policies[0][1];
}

test('the content security policy lets the floor compile the module, and allows nothing else', () => {
    for (const program of Programs) {
        const directives = {};
        for (const directive of pagePolicy(readPage(program)).split(';')) {
            const [name, ...sources] = directive.trim().split(/\s+/);
            assert.ok(!(name in directives), `${name} twice`);
            directives[name] = sources.sort();
        }
        assert.deepStrictEqual(directives, Policy, program);
    }
});

// Chromium compiles WebAssembly under 'unsafe-eval' too, as Safari 13 to 15
// do: a copy of the page without 'wasm-unsafe-eval' must still get ready.
test('the page starts in a browser that knows only \'unsafe-eval\'', async () => {
    const browser = await launchChromium();
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zarvel-floor-'));
    try {
        const html = readPage('zarvel2');
        const policy = pagePolicy(html);
        const copy = path.join(folder, 'zarvel2.html');
        fs.writeFileSync(copy, html.replace(policy, policy.replace(" 'wasm-unsafe-eval'", '')));
        const page = await openPage(browser, copy, { timeout: 20000 });
        assert.deepStrictEqual(page.errors, []);
    } finally {
        await browser.close();
        fs.rmSync(folder, { recursive: true, force: true });
    }
});

// What the floor's browsers lack of what the page and uPlot could use, taken
// away before the page's scripts run: a media query list that is no event
// target (Safari 13), no queueMicrotask (Firefox 68), no ResizeObserver,
// structuredClone or long-task observer, no clipboard (Safari 13.0), no
// base64 decoder of a typed array and no DecompressionStream (the module is
// decoded with atob and inflated by fflate).
function withoutNewerApis() {
    const list = Object.getPrototypeOf(matchMedia('all'));
    list.addEventListener = undefined;
    list.removeEventListener = undefined;
    for (const name of ['queueMicrotask', 'ResizeObserver', 'structuredClone', 'PerformanceObserver', 'DecompressionStream']) delete window[name];
    delete Uint8Array.fromBase64;
    Object.defineProperty(Navigator.prototype, 'clipboard', { get: () => undefined });
}

test('the page calculates, draws and zooms without the APIs the floor lacks', async () => {
    const browser = await launchChromium();
    try {
        const page = await openPage(browser, 'zarvel2', { init: withoutNewerApis, timeout: 20000 });
        assert.deepStrictEqual(await page.evaluate(() => [typeof queueMicrotask, typeof Uint8Array.fromBase64, typeof DecompressionStream]),
            ['undefined', 'undefined', 'undefined']);
        await calculate(page, ['1000', '0', '1', '3000']);
        assert.deepStrictEqual(await page.$$eval('#Text5, #Text6, #Text7, #Text8', (boxes) => boxes.map((b) => b.value)),
            ['11253.537', '23', '977', '977']);
        const range = () => page.evaluate(() => document.getElementById('chart').dataset.range);
        // A drag across the plot zooms by uPlot's own scale hook.
        const whole = await range();
        await page.locator('#chart').scrollIntoViewIfNeeded();
        const box = await page.locator('#chart .u-over').boundingBox();
        await page.mouse.move(box.x + box.width * 0.3, box.y + box.height / 2);
        await page.mouse.down();
        await page.mouse.move(box.x + box.width * 0.5, box.y + box.height / 2, { steps: 5 });
        await page.mouse.up();
        for (let tries = 0; (await range()) === whole && tries < 500; ++tries) await new Promise((resolve) => setTimeout(resolve, 20));
        assert.notStrictEqual(await range(), whole);
        assert.deepStrictEqual(page.errors, []);
    } finally {
        await browser.close();
    }
});

test('every script of the pages, uPlot included, is ES2018', () => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zarvel-es-'));
    try {
        const files = [];
        for (const program of Programs) {
            scripts(readPage(program)).forEach((script, i) => {
                const file = path.join(folder, `${program}-${i}.js`);
                fs.writeFileSync(file, script);
                files.push(file);
            });
        }
        assert.ok(files.length >= 4 * Programs.length, 'the pages have fewer scripts than uPlot, core.js, the module and app.js');
        const esCheck = path.join(webDir, 'node_modules', '.bin', 'es-check');
        // globalThis is ES2020 by name, yet every browser of the floor has it
        // (Chrome 71, Firefox 65, Safari 12.1). Uint8Array.fromBase64 decodes
        // the module only where it is, atob elsewhere (the page without it is
        // tested below).
        execFileSync(process.execPath, [esCheck, 'es2018', '--checkFeatures', '--ignore', 'globalThis,Uint8ArrayFromBase64', '--noColor', '--quiet', ...files], {
            stdio: ['ignore', 'pipe', 'pipe'],
        });
    } catch (error) {
        assert.fail(`es-check: ${error.stdout}${error.stderr}`);
    } finally {
        fs.rmSync(folder, { recursive: true, force: true });
    }
});

// The page's own scripts go through eslint-plugin-compat in the lint step;
// uPlot and fflate's inflate are read here as the pages carry them.
test('uPlot and fflate\'s inflate as the pages carry them call no browser API outside the floor', async () => {
    const { ESLint } = require('eslint');
    const compat = require('eslint-plugin-compat');
    const eslint = new ESLint({
        cwd: webDir,
        overrideConfigFile: true,
        overrideConfig: [{
            files: ['**/*.js'],
            plugins: { compat },
            languageOptions: { ecmaVersion: 2018, sourceType: 'script' },
            // uPlot takes queueMicrotask only where it exists, and a promise's then() otherwise.
            settings: { browsers: floorBrowsers(), polyfills: ['queueMicrotask'], ignoreConditionalChecks: true },
            rules: { 'compat/compat': 'error' },
        }],
    });
    for (const [library, mark] of [['uPlot', 'var uPlot'], ['fflate', 'var fflate']]) {
        const script = scripts(readPage('zarvel2')).find((text) => text.includes(mark));
        assert.ok(script, `no ${library} in the page`);
        const [result] = await eslint.lintText(script, { filePath: path.join(webDir, `${library}.js`) });
        assert.deepStrictEqual(result.messages.map((m) => `${library} ${m.line}:${m.column} ${m.message}`), []);
    }
});

// What doiuse reports that the floor does without, each for its reason.
// A feature is let through only where `allowed` holds of the declaration or
// rule that uses it; anything else doiuse finds fails.
const CssAllowed = [
    ['prefers-color-scheme', 'Chrome 74-75 show the light theme', () => true],
    ['css-focus-visible', 'where the selector is unknown the browser\'s own :focus ring shows', () => true],
    ['css-scrollbar', 'the dark scheme\'s scroll bar colours: where unknown the browser draws its own bars', (node) => node.prop === 'scrollbar-color'],
    ['flexbox-gap', 'Chrome 74-83 and Safari 13-14.0 set the boxes of a row without the space between them', () => true],
    ['css-math-functions', 'the grid\'s minmax(), which is not min()', (node) => !/(^|[^x])\b(min|max|clamp)\(/.test(node.toString().replace(/minmax\(/g, ''))],
    ['css-overflow', 'only one-keyword values, which the floor has (not clip, not two values)', (node) => /^(auto|hidden|scroll|visible)$/.test(node.value)],
    ['css-clip-path', 'only inset() on HTML, with clip: rect() beside it', (node) => /^inset\(/.test(node.value)],
    ['css-masks', 'clip-path\'s inset() (doiuse counts it with the masks)', (node) => node.prop === 'clip-path' && /^inset\(/.test(node.value)],
    ['css-sticky', 'sticky on table header cells, which Chrome before 91 already has (its gap is thead and tr)', (node) => /(^|[\s,])th\b/.test(node.parent.selector)],
    ['multicolumn', 'break-inside: avoid in print only, not columns', (node) => node.prop === 'break-inside'],
    ['font-family-system-ui', 'uPlot\'s font list goes on to -apple-system, Segoe UI, Roboto…', (node) => /system-ui\s*,/.test(node.value)],
    ['css-touch-action', 'pan-y on the plot only: where it is unknown (Safari before 13 on the desktop) the page also pans under two fingers, and the chart still zooms by them', (node) => node.prop === 'touch-action' && node.value === 'pan-y'],
    ['pointer', 'iOS 13.0-13.1 read touch-action in part; the chart\'s two-finger zoom runs on touch events', (node) => node.prop === 'touch-action'],
    ['css-paged-media', '@page sets A4 and its margins; where it is unknown the printer\'s own page and margins hold, and the handout still fits', (node) => node.type === 'atrule' && node.name === 'page'],
    ['intrinsic-width', 'min-content and max-content, which the floor has unprefixed', (node) => /^(min|max)-content$/.test(node.value)],
];

test('the pages\' styles, uPlot\'s included, use no feature outside the floor', async () => {
    const postcss = require('postcss');
    const doiuse = require('doiuse');
    const found = [];
    const styles = elements(readPage('zarvel2'), 'style');
    assert.ok(styles.length >= 2, 'the page has fewer styles than uPlot\'s and its own');
    for (const [i, css] of styles.entries()) {
        await postcss([doiuse({
            browsers: floorBrowsers(),
            onFeatureUsage(usage) {
                const allowance = CssAllowed.find(([feature]) => feature === usage.feature);
                if (!allowance || !allowance[2](usage.usage)) found.push(`style ${i + 1}: ${usage.message}`);
            },
        })]).process(css, { from: undefined });
    }
    assert.deepStrictEqual(found, []);
});
