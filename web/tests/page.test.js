// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The built pages in Debian's Chromium, headless, opened from a file with the
// network refused: typed into and pressed as a user does, their outputs and
// messages held to the native core's, the chart zoomed, a CSV downloaded and
// compared with the native export of the same run, an accessibility scan,
// and the screenshots of docs/.
//   ZARVEL_PAGES       the folder with zarvel2.html and zarvel.html
//   ZARVEL_CORE_CHECK  the native core (zarvel-web-core-check)
//   ZARVEL_CALC        the native zarvel-calc
//   ZARVEL_CHROMIUM    the browser (/usr/bin/chromium unless set)
//   ZARVEL_SCREENSHOTS where the screenshots go (none unless set)
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { pathToFileURL } = require('node:url');
const { chromium } = require('playwright-core');
const { unescape } = require('./core_driver.js');
const { FormCases, Targets } = require('./page_cases.js');

const pages = process.env.ZARVEL_PAGES;
const checkPath = process.env.ZARVEL_CORE_CHECK;
const calcPath = process.env.ZARVEL_CALC;
const shots = process.env.ZARVEL_SCREENSHOTS;

let browser;
const network = [];

test.before(async () => {
    const args = ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
        '--disable-sync', '--no-first-run'];
    // Chromium's sandbox will not start as root; a user's run keeps it.
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    browser = await chromium.launch({
        executablePath: process.env.ZARVEL_CHROMIUM || '/usr/bin/chromium',
        args,
        chromiumSandbox: process.getuid?.() !== 0,
    });
});

test.after(async () => {
    await browser?.close();
});

// A page opened from its file, every request that is not the file itself refused and noted.
async function open(program, options = {}) {
    const context = await browser.newContext({ acceptDownloads: true, ...options });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.route('**/*', (route) => {
        const url = route.request().url();
        if (url.startsWith('file:')) return route.continue();
        network.push(url);
        return route.abort();
    });
    await page.goto(pathToFileURL(path.join(pages, `${program}.html`)).href);
    await page.waitForSelector('html[data-ready]');
    page.errors = errors;
    return page;
}

// Waits until `predicate` holds in the page. Not page.waitForFunction: it
// evaluates text, which the page's content security policy refuses.
async function until(page, predicate, arg, timeout = 60000) {
    const end = Date.now() + timeout;
    for (;;) {
        if (await page.evaluate(predicate, arg)) return;
        if (Date.now() > end) throw new Error(`timed out waiting for ${predicate}`);
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
}

async function typeInputs(page, texts) {
    for (let i = 0; i < 4; ++i) await page.fill(`#Text${i + 1}`, texts[i]);
}

async function outputs(page) {
    return page.$$eval('#Text5, #Text6, #Text7, #Text8', (boxes) => boxes.map((box) => box.value));
}

// What the native core gives for the form's case lines.
function nativeAnswers(lines) {
    const out = execFileSync(checkPath, { input: lines.join('\n') + '\n', maxBuffer: 1 << 30 });
    return out.toString('utf8').split('\n').slice(0, -1);
}


test('the form gives the window\'s numbers and messages for every case of the tables', async () => {
    const answers = nativeAnswers(FormCases.map(([program, texts]) => ['calc', Targets[program], ...texts].join('\t')));
    const opened = {};
    for (const program of Object.keys(Targets)) opened[program] = await open(program);
    for (let i = 0; i < FormCases.length; ++i) {
        const [program, texts, expected] = FormCases[i];
        const page = opened[program];
        const where = `${program} ${texts.join(' ')}`;
        // A press with no result empties whatever the outputs showed, as the window does.
        const earlier = ['a', 'b', 'c', 'd'];
        const emptied = ['', '', '', ''];
        for (let k = 0; k < 4; ++k) await page.fill(`#Text${5 + k}`, earlier[k]);
        await typeInputs(page, texts);
        await page.click('#Command1');
        const answer = answers[i].split('\t');
        if (answer[0] === 'bad') {
            const box = Number(answer[1]);
            await until(page, () => document.getElementById('message').textContent !== '');
            assert.strictEqual(await page.textContent('[role="alert"]'), unescape(answer[2]), where);
            assert.deepStrictEqual(await outputs(page), emptied, where);
            assert.strictEqual(await page.evaluate(() => document.activeElement.id), `Text${box}`, where);
            assert.strictEqual(
                await page.evaluate(() => { const b = document.activeElement; return b.value.slice(b.selectionStart, b.selectionEnd); }),
                texts[box - 1], where);
        } else if (answer[1] === '1') {
            await until(page, () => document.getElementById('message').textContent !== '');
            assert.strictEqual(await page.textContent('[role="alert"]'), unescape(answer[4]), where);
            assert.deepStrictEqual(await outputs(page), emptied, where);
        } else {
            await until(page, () => document.getElementById('Text8').value !== 'd');
            const results = unescape(answer[4]).split('\u001e');
            assert.deepStrictEqual(await outputs(page), results, where);
            if (expected) assert.deepStrictEqual(results, expected, where);
            assert.strictEqual(await page.textContent('[role="alert"]'), '', where);
        }
    }
    for (const page of Object.values(opened)) {
        assert.deepStrictEqual(page.errors, []);
        await page.context().close();
    }
});

test('Enter in a box calculates, and Clear leaves one blank in every box', async () => {
    const page = await open('zarvel2');
    await typeInputs(page, ['1000', '0', '1', '3000']);
    await page.focus('#Text3');
    await page.keyboard.press('Enter');
    await until(page, () => document.getElementById('Text8').value === '977');
    await page.click('#Command2');
    assert.deepStrictEqual(await page.$$eval('input[id^="Text"]', (boxes) => boxes.map((b) => b.value)), Array(8).fill(' '));
    // A blank box reads as 0: all four zero, and the first ejection is 0 ÷ 0.
    await page.click('#Command1');
    await until(page, () => document.getElementById('message').textContent.includes('0\u00a0÷\u00a00'));
    // The captions are the window's, double blanks and all.
    assert.strictEqual(await page.textContent('#Label1'), 'Рассчет  параметров космического  корабля');
    assert.strictEqual(await page.textContent('#Command1'), 'Выполнить  рассчет');
    assert.strictEqual(await page.$('#Command3'), null);
    await page.context().close();
});

async function studied(page, texts) {
    await typeInputs(page, texts);
    await page.click('#Command1');
    await page.waitForSelector('#chart .uplot', { timeout: 60000 });
}

// The comparison panel's rows as the page shows them, and as the native core gives them.
function comparisonShown(page) {
    return page.$$eval('#comparison dt', (dts) => dts.map((dt) => [dt.textContent, dt.nextElementSibling.textContent]));
}

function nativeComparison(answers) {
    const list = unescape(answers.find((line) => line.startsWith('comparison\t')).split('\t')[3]).split('\u001e');
    const rows = [];
    for (let i = 0; i + 1 < list.length; i += 2) rows.push([list[i], list[i + 1]]);
    return rows;
}

async function download(page, every, semicolon) {
    await page.fill('#csvEvery', String(every));
    await page.selectOption('#csvStyle', semicolon ? '1' : '0');
    const [file] = await Promise.all([page.waitForEvent('download'), page.click('#csvExport')]);
    return fs.readFileSync(await file.path());
}

// The rows of a CSV: the continuous speed (a logarithm, see core.test.js) may
// differ in its last digits; every other field is equal byte for byte.
function assertSameCsv(actual, expected, separator) {
    const a = actual.toString('utf8').split('\n');
    const b = expected.toString('utf8').split('\n');
    assert.strictEqual(a.length, b.length);
    let near = 0;
    for (let i = 0; i < a.length; ++i) {
        if (a[i] === b[i]) continue;
        const x = a[i].split(separator);
        const y = b[i].split(separator);
        assert.deepStrictEqual(x.slice(0, 5), y.slice(0, 5), `row ${i}`);
        const point = (text) => Number(text.replace(',', '.'));
        assert.ok(Math.abs(point(x[5]) - point(y[5])) <= 1e-12 * Math.abs(point(y[5])), `row ${i}: ${x[5]} ${y[5]}`);
        ++near;
    }
    assert.ok(near <= a.length / 100, `${near} rows differ in the continuous speed`);
}

test('the study draws the run, zooms, and downloads the desktop\'s export of it', async () => {
    const page = await open('zarvel2');
    await studied(page, ['1000', '0', '1', '3000']);
    const full = await page.evaluate(() => [...document.querySelectorAll('#chart .u-axis')].length);
    assert.ok(full >= 2);
    const scale = () => page.evaluate(() => document.getElementById('chart').dataset.range);
    const before = await scale();
    await page.click('#zoomIn');
    await until(page, (b) => document.getElementById('chart').dataset.range !== b, before);
    // A drag across the plot zooms too.
    const box = await page.locator('#chart .u-over').boundingBox();
    const zoomed = await scale();
    await page.mouse.move(box.x + box.width * 0.3, box.y + box.height / 2);
    await page.mouse.down();
    await page.mouse.move(box.x + box.width * 0.5, box.y + box.height / 2, { steps: 5 });
    await page.mouse.up();
    await until(page, (b) => document.getElementById('chart').dataset.range !== b, zoomed);
    // Keys on the chart: Home shows the whole run again.
    await page.focus('#chart');
    await page.keyboard.press('Home');
    await until(page, (b) => document.getElementById('chart').dataset.range === b, before);

    for (const view of ['1', '2']) {
        await page.selectOption('#chartView', view);
        await page.waitForSelector('#chart .uplot');
    }
    const nativeStudy = nativeAnswers([['study', 11200, '1000', '0', '1', '3000', '7', '0'].join('\t')]);
    assert.deepStrictEqual(await comparisonShown(page), nativeComparison(nativeStudy));

    const nativeCsv = Buffer.from(unescape(nativeStudy.find((line) => line.startsWith('csv\t')).slice(4)), 'utf8');
    const csv = await download(page, 7, false);
    assertSameCsv(csv, nativeCsv, ',');
    assert.deepStrictEqual([...csv.subarray(0, 3)], [0xef, 0xbb, 0xbf]);
    // The four columns zarvel-calc --table prints are the same text.
    const table = execFileSync(calcPath, ['--table', '--every', '7', '1000', '0', '1', '3000']).toString('utf8').split('\n');
    const rows = csv.toString('utf8').split('\n');
    assert.strictEqual(rows.length, table.length);
    for (let i = 1; i < rows.length - 1; ++i) {
        const f = rows[i].split(',');
        assert.strictEqual([f[0], f[1], f[2], f[4]].join(','), table[i], `row ${i}`);
    }
    const semicolon = await download(page, 1, true);
    assert.match(semicolon.toString('utf8').split('\n')[2], /^1;3;999;3;1;3,00150100075059\d+$/);
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();
});

test('the comparison panel shows only the rows that apply to the run', async () => {
    // Ends at zero mass (no rocket equation there), and a ship of negative mass.
    for (const texts of [['8', '1', '4', '8'], ['-1000', '0', '1', '-3000']]) {
        const page = await open('zarvel2');
        await typeInputs(page, texts);
        await page.click('#Command1');
        await until(page, () => document.querySelectorAll('#comparison dt').length > 0);
        const native = nativeComparison(nativeAnswers([['study', 11200, ...texts, '1', '0'].join('\t')]));
        assert.ok(native.length < 7, texts.join(' '));
        assert.deepStrictEqual(await comparisonShown(page), native, texts.join(' '));
        await page.context().close();
    }
});

test('the convergence series gives the desktop\'s rows and sentences', async () => {
    const page = await open('zarvel2');
    await studied(page, ['1000', '0', '1', '3000']);
    await page.fill('#convergenceHalvings', '3');
    await page.click('#convergenceStart');
    await until(page, () => document.querySelectorAll('#convergenceBody tr').length === 4);
    await until(page, () => !document.getElementById('convergenceStart').disabled);
    // Every cell with its text and its tooltip, as the core gives them by turns.
    const headers = await page.$$eval('#convergenceHead th', (ths) => ths.map((th) => th.textContent));
    assert.strictEqual(headers.length, 12);
    assert.strictEqual(headers[11], 'Решает точность');
    const rows = await page.$$eval('#convergenceBody tr', (trs) => trs.map((tr) => [...tr.cells].map((c) => [c.textContent, c.title])));
    const native = nativeAnswers([['study', 11200, '1000', '0', '1', '3000', '1', '3'].join('\t')]);
    const nativeRows = native.filter((line) => line.startsWith('row\t')).map((line) => line.split('\t'));
    const expected = nativeRows.map(([, , text]) => {
        const list = unescape(text).split('\u001e');
        return list.filter((_, i) => i % 2 === 0).map((cell, i) => [cell, list[2 * i + 1]]);
    });
    assert.ok(expected.every((row) => row.length === headers.length));
    assert.deepStrictEqual(rows, expected);
    // The rows where single precision decides are marked, and the verdict is the core's sentence.
    const marked = await page.$$eval('#convergenceBody tr', (trs) => trs.map((tr) => tr.classList.contains('marked')));
    assert.deepStrictEqual(marked, nativeRows.map(([, marks]) => marks.split(' ').slice(1).some((m) => /[^0]/.test(m))));
    const verdict = unescape(native.find((l) => l.startsWith('verdict\t')).slice(8));
    assert.notStrictEqual(verdict, '');
    assert.strictEqual(await page.textContent('#convergenceVerdict'), verdict);
    assert.strictEqual(await page.textContent('#convergenceStatus'), unescape(native.find((l) => l.startsWith('status\t')).slice(7)));
    await page.context().close();
});

test('a run of 18 million ejections is studied without freezing the page, and can be cancelled', async (t) => {
    const page = await open('zarvel2');
    await page.evaluate(() => {
        window.longest = 0;
        new PerformanceObserver((list) => {
            for (const entry of list.getEntries()) window.longest = Math.max(window.longest, entry.duration);
        }).observe({ type: 'longtask' });
    });
    await typeInputs(page, ['1000', '0', '3', '0']);
    // The page answers while the run is being recorded: the cancel button
    // shows, and a press of it stops the recording.
    const cancelled = await page.evaluate(() => new Promise((resolve) => {
        const look = () => {
            const cancel = document.getElementById('recordCancel');
            if (!cancel.hidden && !cancel.disabled) {
                cancel.click();
                resolve(true);
            } else if (document.querySelector('#chart .uplot')) {
                resolve(false);
            } else {
                setTimeout(look, 0);
            }
        };
        document.getElementById('Command1').click();
        look();
    }));
    assert.strictEqual(cancelled, true);
    await until(page, () => document.getElementById('recordCancel').hidden);
    assert.strictEqual(await page.$('#chart .uplot'), null);
    assert.match(await page.textContent('[role="alert"]'), /после 18\u202f175\u202f651\u00a0выброса/);
    // Once more to the end.
    await page.click('#Command1');
    await page.waitForSelector('#chart .uplot', { timeout: 120000 });
    await page.fill('#goTo', '18175651');
    await page.click('#goButton');
    await until(page, () => document.querySelector('#tableBody tr td')?.textContent === '18175651');
    const longest = await page.evaluate(() => window.longest);
    t.diagnostic(`longest task: ${longest} ms`);
    assert.ok(longest < 500, `a task of ${longest} ms`);
    await page.context().close();
});

test('an accessibility scan finds nothing, light and dark', async () => {
    const axe = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
    for (const colorScheme of ['light', 'dark']) {
        const page = await open('zarvel2', { colorScheme });
        await studied(page, ['1000', '0', '1', '3000']);
        await page.addScriptTag({ content: axe });
        const violations = await page.evaluate(async () => (await axe.run(document)).violations
            .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
        assert.deepStrictEqual(violations, [], colorScheme);
        await page.context().close();
    }
});

test('screenshots: light, dark and phone-sized', { skip: !shots }, async () => {
    fs.mkdirSync(shots, { recursive: true });
    const takes = [
        ['web-zarvel2.png', { viewport: { width: 1280, height: 900 }, colorScheme: 'light' }, false],
        ['web-zarvel2-dark.png', { viewport: { width: 1280, height: 900 }, colorScheme: 'dark' }, false],
        ['web-zarvel2-phone.png', { viewport: { width: 360, height: 740 }, colorScheme: 'light', deviceScaleFactor: 2, isMobile: true, hasTouch: true }, false],
        ['web-zarvel2-study.png', { viewport: { width: 1280, height: 900 }, colorScheme: 'light' }, true],
    ];
    for (const [name, options, scrollToStudy] of takes) {
        const page = await open('zarvel2', options);
        await studied(page, ['1000', '0', '1', '3000']);
        if (scrollToStudy) await page.locator('#study').scrollIntoViewIfNeeded();
        await page.screenshot({ path: path.join(shots, name), fullPage: !scrollToStudy });
        await page.context().close();
    }
});

test('nothing was asked of the network', () => {
    assert.deepStrictEqual(network, []);
});
