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
const { unescape } = require('./core_driver.js');
const ZarvelConvergence = require('../page/convergence.js');
const { FormCases, Targets } = require('./page_cases.js');
const { closeCells } = require('./real_numbers.js');
const { until } = require('./page_wait.js');
const { axeScan } = require('./axe_scan.js');
const { chromiumForTests, openPage, typeInputs, calculate } = require('./chromium.js');

const pages = process.env.ZARVEL_PAGES;
const checkPath = process.env.ZARVEL_CORE_CHECK;
const calcPath = process.env.ZARVEL_CALC;
const shots = process.env.ZARVEL_SCREENSHOTS;

const chromium = chromiumForTests(test);
const network = [];

// Every page opened from its file, every request that is not the file itself refused and noted.
const open = (program, context = {}, init = undefined) => openPage(chromium.browser, program, { context: { acceptDownloads: true, ...context }, network, init });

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
            assert.strictEqual(await page.textContent('[role="alert"]'), JSON.parse(unescape(answer[4])).message, where);
            assert.deepStrictEqual(await outputs(page), emptied, where);
        } else {
            await until(page, () => document.getElementById('Text8').value !== 'd');
            const results = JSON.parse(unescape(answer[4])).results;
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

// The comparison panel's rows as the page shows them, and as the native core gives them.
function comparisonShown(page) {
    return page.$$eval('#comparison dt', (dts) => dts.map((dt) => [dt.textContent, dt.nextElementSibling.textContent]));
}

function nativeComparison(answers) {
    const record = JSON.parse(unescape(answers.find((line) => line.startsWith('comparison\t')).split('\t')[3]));
    return record.rows.map((row) => [row.caption, row.value]);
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
    await calculate(page, ['1000', '0', '1', '3000']);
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

test('the model\'s error: its rows in the comparison, the band between the rules in the speed views only', async () => {
    const page = await open('zarvel2');
    await calculate(page, ['1000', '0', '1', '3000']);
    const captions = (await comparisonShown(page)).map(([caption]) => caption);
    for (const start of ['Оценка недобора модели', 'Недобор в точной арифметике', 'Правило «после выброса»', 'Формула между правилами']) {
        assert.ok(captions.some((caption) => caption.startsWith(start)), start);
    }
    // One legend entry for the band, in both speed views; none in the difference view.
    const bandEntries = () => page.$$eval('#chart .u-legend .u-series', (rows) => rows.filter((row) => row.style.display !== 'none' && row.textContent.includes('Между правилами')).length);
    for (const [view, entries] of [['0', 1], ['1', 1], ['2', 0]]) {
        await page.selectOption('#chartView', view);
        await page.waitForSelector('#chart .uplot');
        await until(page, (want) => document.querySelectorAll('#chart .u-legend .u-series').length === want, entries ? 7 : 5);
        assert.strictEqual(await bandEntries(), entries, `view ${view}`);
    }
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();
    // Gas thrown forward: the rules bound nothing, and neither rows nor band are shown.
    const forward = await open('zarvel2');
    await calculate(forward, ['1000', '0', '1', '-3000']);
    await until(forward, () => document.querySelectorAll('#comparison dt').length > 0);
    assert.ok((await comparisonShown(forward)).every(([caption]) => !caption.startsWith('Оценка недобора')));
    assert.strictEqual(await forward.$$eval('#chart .u-legend .u-series', (rows) => rows.length), 5);
    await forward.context().close();
});

test('the convergence series gives the desktop\'s rows and sentences', async () => {
    const page = await open('zarvel2');
    await calculate(page, ['1000', '0', '1', '3000']);
    await page.fill('#convergenceHalvings', '3');
    await page.click('#convergenceStart');
    await until(page, () => document.querySelectorAll('#convergenceBody tr').length === 4);
    await until(page, () => !document.getElementById('convergenceStart').disabled);
    // Every cell with its text and its tooltip, as the core gives them by turns.
    const headers = await page.$$eval('#convergenceHead th', (ths) => ths.map((th) => th.textContent));
    assert.strictEqual(headers.length, 13);
    assert.strictEqual(headers[11], 'Разность 2V(m/2) − V(m), м/с');
    assert.strictEqual(headers[12], 'Решает точность');
    const rows = await page.$$eval('#convergenceBody tr', (trs) => trs.map((tr) => [...tr.cells].map((c) => [c.textContent, c.title])));
    const native = nativeAnswers([['study', 11200, '1000', '0', '1', '3000', '1', '3'].join('\t')]);
    const nativeRows = native.filter((line) => line.startsWith('row\t')).map((line) => line.split('\t'));
    const nativeRecords = nativeRows.map(([, , text]) => JSON.parse(unescape(text)));
    const expected = nativeRecords.map((row) => row.cells.map((cell) => [cell.text, cell.toolTip]));
    assert.ok(expected.every((row) => row.length === headers.length));
    // The same cells and tooltips; the exact columns' real numbers to the stated tolerance.
    assert.strictEqual(rows.length, expected.length);
    rows.forEach((row, r) => {
        assert.strictEqual(row.length, expected[r].length, `row ${r}`);
        row.forEach(([text, tip], c) => {
            assert.ok(closeCells(text, expected[r][c][0]), `row ${r}, column ${c}: ${text} against ${expected[r][c][0]}`);
            assert.strictEqual(tip, expected[r][c][1], `row ${r}, column ${c}`);
        });
    });
    // The rows where single precision decides are marked, and the verdict is the core's sentence.
    const marked = await page.$$eval('#convergenceBody tr', (trs) => trs.map((tr) => tr.classList.contains('marked')));
    assert.deepStrictEqual(marked, nativeRecords.map((row) => row.gapStrays || row.portionBelowSpacing));
    const verdict = unescape(native.find((l) => l.startsWith('verdict\t')).slice(8));
    assert.notStrictEqual(verdict, '');
    assert.strictEqual(await page.textContent('#convergenceVerdict'), verdict);
    assert.strictEqual(await page.textContent('#convergenceStatus'), unescape(native.find((l) => l.startsWith('status\t')).slice(7)));
    // The chart draws the core's points: a plot under the table, its columns
    // those of the native core's chart to 1e-9 of each value (the exact gaps
    // come from each platform's logarithm).
    const chart = JSON.parse(unescape(native.find((l) => l.startsWith('chart\t')).slice(6)));
    assert.strictEqual(chart.program.length, 4);
    // Two runs together: a point a row, below the exact gap by more than the halving alone.
    assert.strictEqual(chart.combined.length, 4);
    assert.ok(chart.combined.every((point, i) => point.value > 0 && point.value < chart.exact[i].value / 100));
    assert.strictEqual(await page.$eval('#convergenceChart', (box) => box.hidden), false);
    assert.ok(await page.$eval('#convergenceChart', (box) => box.querySelector('canvas') !== null));
    assert.strictEqual(await page.$eval('#convergenceChart', (box) => box.getAttribute('aria-label')), chart.name);
    const drawn = JSON.parse(await page.$eval('#convergenceChart', (box) => box.dataset.points));
    const columns = ZarvelConvergence.chartColumns(chart);
    assert.strictEqual(drawn.length, columns.length);
    drawn.forEach((column, c) => {
        assert.strictEqual(column.length, columns[c].length, `column ${c}`);
        column.forEach((value, i) => {
            const want = columns[c][i];
            assert.ok(value === want || Math.abs(value - want) <= 1e-9 * Math.abs(want), `column ${c}, point ${i}: ${value} against ${want}`);
        });
    });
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
    // The run was calculated: the study says its recording was cancelled, and
    // offers no command that would act on nothing.
    assert.match(await page.textContent('#studySummary'), /^Запись расчёта отменена/);
    assert.strictEqual(await page.isVisible('#studyPanels'), false);
    assert.strictEqual(await page.$eval('#csvExport', (b) => b.disabled), true);
    assert.strictEqual(await page.$eval('#convergenceStart', (b) => b.disabled), true);
    // Once more to the end.
    await page.click('#Command1');
    await page.waitForSelector('#chart .uplot', { timeout: 120000 });
    await page.fill('#goTo', '18175651');
    await page.click('#goButton');
    await until(page, () => document.querySelector('#tableBody tr td')?.textContent === '18175651');
    // Every state of it is more than the page can hold as one file: the question says so and offers no «all».
    await page.click('#csvExport');
    await page.waitForSelector('#csvQuestion:not([hidden])');
    assert.strictEqual(await page.isVisible('#csvWhole'), false);
    assert.match(await page.textContent('#csvQuestionText'), /страница собирает для браузера не больше 512\u00a0МБ: файл не записан/);
    await page.click('#csvNo');
    assert.strictEqual(await page.textContent('#tableStatus'), '');
    const longest = await page.evaluate(() => window.longest);
    t.diagnostic(`longest task: ${longest} ms`);
    assert.ok(longest < 500, `a task of ${longest} ms`);
    await page.context().close();
});

test('a message is in view when it appears, and Clear takes it away', async () => {
    // A laptop's 1366 × 768 screen under a browser's bars, and the same at 200 %.
    for (const viewport of [{ width: 1366, height: 657 }, { width: 683, height: 328 }]) {
        const page = await open('zarvel2', { viewport });
        await typeInputs(page, ['1000', '0', '1', '0']);
        await page.click('#Command1');
        await until(page, () => document.getElementById('message').textContent !== '');
        const box = await page.evaluate(() => {
            const r = document.getElementById('message').getBoundingClientRect();
            return { top: r.top, bottom: r.bottom, height: innerHeight };
        });
        const where = `${viewport.width}×${viewport.height}`;
        assert.ok(box.top >= 0 && box.bottom <= box.height + 1, `${where}: the message at ${box.top} … ${box.bottom}`);
        await page.click('#Command2');
        assert.strictEqual(await page.textContent('#message'), '', where);
        await page.context().close();
    }
});

test('«Перейти к выбросу n» takes a row number only, and quotes what it refuses by its start', async () => {
    const page = await open('zarvel2');
    await calculate(page, ['1000', '0', '1', '3000']);
    const firstRow = () => page.evaluate(() => document.querySelector('#tableBody tr td')?.textContent);
    const cases = [
        ['', null], ['   ', null], ['abc', null], ['-1', null], ['1.5', null], ['978', null], ['1 0', null],
        ['<b>1</b>', null], ['1'.repeat(64), null], ['x'.repeat(10_000_000), null],
        ['5', '5'], [' 977 ', '977'], ['0', '0'],
    ];
    for (const [text, row] of cases) {
        await page.evaluate(() => { document.getElementById('tableView').scrollTop = 0; });
        await page.evaluate((t) => { document.getElementById('goTo').value = t; }, text);
        const before = await firstRow();
        await page.click('#goButton');
        const status = await page.textContent('#tableStatus');
        const where = JSON.stringify(text.slice(0, 20));
        if (row === null) {
            assert.match(status, /^«Перейти к выбросу n»: «.*» — не номер выброса; введите целое число от 0 до 977\.$/, where);
            assert.ok(status.length < 160, `${where}: a status of ${status.length} characters`);
            assert.strictEqual(await firstRow(), before, where);
        } else {
            assert.strictEqual(status, '', where);
            await until(page, (r) => document.querySelector('#tableBody tr td')?.textContent === r, row);
        }
    }
    await page.context().close();
});

test('a pasted book stops at what a box of the window holds', async () => {
    const page = await open('zarvel2');
    await calculate(page, ['1000', '0', '1', '3000']);
    const book = '1'.repeat(20) + 'x'.repeat(100_000);
    for (const [box, press, answer] of [['#goTo', '#goButton', '#tableStatus'], ['#Text1', '#Command1', '#message']]) {
        await page.fill(box, '');
        await page.focus(box);
        await page.keyboard.insertText(book);
        assert.strictEqual(await page.$eval(box, (b) => b.value.length), 32767, box);
        await page.click(press);
        await until(page, (a) => document.querySelector(a).textContent !== '', answer);
        assert.ok((await page.textContent(answer)).length < 400, box);
    }
    await page.context().close();
});

test('the chart zooms about the pointer, pans at its width, and scales its values to what it shows', async () => {
    const page = await open('zarvel2');
    await calculate(page, ['1000', '0', '1', '3000']);
    const range = async (name = 'keyRange') => (await page.evaluate((n) => document.getElementById('chart').dataset[n], name)).split(' ').map(Number);
    const [lo0, hi0] = await range();
    // → at the run's end keeps the window's width.
    await page.click('#zoomIn');
    await until(page, (w) => { const [a, b] = document.getElementById('chart').dataset.keyRange.split(' ').map(Number); return b - a < w; }, hi0 - lo0);
    const [lo1, hi1] = await range();
    for (let i = 0; i < 4; ++i) await page.click('#panRight');
    await until(page, (h) => Number(document.getElementById('chart').dataset.keyRange.split(' ')[1]) === h, hi0);
    const [lo2, hi2] = await range();
    assert.ok(Math.abs((hi2 - lo2) - (hi1 - lo1)) < 1e-6 * (hi0 - lo0), `${lo1} … ${hi1} panned to ${lo2} … ${hi2}`);
    // The wheel keeps the key under the pointer where it is.
    await page.click('#zoomAll');
    await until(page, (h) => Number(document.getElementById('chart').dataset.keyRange.split(' ')[1]) === h && Number(document.getElementById('chart').dataset.keyRange.split(' ')[0]) === h - h, hi0);
    const over = await page.locator('#chart .u-over').boundingBox();
    await page.mouse.move(over.x + over.width * 0.25, over.y + over.height / 2);
    const [a, b] = await range();
    const under = a + 0.25 * (b - a);
    await page.mouse.wheel(0, -100);
    await until(page, (w) => { const [x, y] = document.getElementById('chart').dataset.keyRange.split(' ').map(Number); return y - x < w; }, b - a);
    const [c, d] = await range();
    // The pointer stands on a whole pixel.
    assert.ok(Math.abs(c + 0.25 * (d - c) - under) <= (b - a) / over.width, `${under} went to ${c + 0.25 * (d - c)}`);
    // Zoomed to a few ejections, the value axis spans their speeds, not the target's.
    await page.click('#zoomAll');
    await page.selectOption('#chartView', '0');
    await page.waitForSelector('#chart .uplot');
    for (let i = 0; i < 9; ++i) await page.click('#zoomIn');
    await until(page, () => { const [x, y] = document.getElementById('chart').dataset.keyRange.split(' ').map(Number); return y - x < 3; });
    const [v0, v1] = await range('valueRange');
    assert.ok(v1 - v0 < 100 && v1 < 11000, `values ${v0} … ${v1}`);
    // The difference view's long axis title is shown whole.
    await page.selectOption('#chartView', '2');
    await page.waitForSelector('#chart .uplot');
    const title = await page.evaluate(() => {
        const t = document.getElementById('chartValueAxis');
        return { text: t.textContent, cut: t.scrollWidth > t.clientWidth || t.getBoundingClientRect().height === 0 };
    });
    assert.match(title.text, /м\/с$/);
    assert.strictEqual(title.cut, false);
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();
});

test('a run of no ejection draws its one state on a unit of keys', async () => {
    const page = await open('zarvel');
    await calculate(page, [' 1000', '8000', '1', '3000']);
    const keys = (await page.evaluate(() => document.getElementById('chart').dataset.keyRange)).split(' ').map(Number);
    assert.deepStrictEqual(keys, [-0.5, 0.5]);
    await page.context().close();
});

test('a new calculation during the series leaves the series\' buttons ready', async () => {
    const page = await open('zarvel2');
    await calculate(page, ['1000', '0', '1', '3000']);
    const before = await page.textContent('#convergenceStatus');
    assert.doesNotMatch(before, /ядр/);
    await page.fill('#convergenceHalvings', '20');
    await page.click('#convergenceStart');
    await until(page, () => document.getElementById('convergenceCancel').disabled === false);
    await typeInputs(page, ['1000', '0', '2', '3000']);
    await page.click('#Command1');
    await until(page, () => document.getElementById('studySummary').textContent.includes('m = 2'));
    await until(page, () => !document.getElementById('convergenceStart').disabled);
    assert.strictEqual(await page.$eval('#convergenceCancel', (b) => b.disabled), true);
    await page.fill('#convergenceHalvings', '1');
    await page.click('#convergenceStart');
    await until(page, () => document.querySelectorAll('#convergenceBody tr').length === 2 && !document.getElementById('convergenceStart').disabled);
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();
});

test('an export past a spreadsheet\'s lines asks first, and says only what the page did', async () => {
    const page = await open('zarvel2');
    // About 1.17 million ejections: more lines than a spreadsheet opens.
    await calculate(page, ['1200000', '0', '1', '3000']);
    await page.fill('#csvEvery', '1');
    await page.click('#csvExport');
    await page.waitForSelector('#csvQuestion:not([hidden])');
    assert.match(await page.textContent('#csvQuestionText'), /электронная таблица открывает не больше 1\u202f048\u202f576/);
    assert.strictEqual(await page.textContent('#csvThinned'), 'Каждый 2-й выброс');
    assert.strictEqual(await page.isVisible('#csvWhole'), true);
    await page.click('#csvNo');
    assert.strictEqual(await page.isVisible('#csvQuestion'), false);
    assert.strictEqual(await page.textContent('#tableStatus'), '');
    const [file] = await Promise.all([page.waitForEvent('download'), (async () => {
        await page.click('#csvExport');
        await page.click('#csvThinned');
    })()]);
    const lines = fs.readFileSync(await file.path()).toString('utf8').split('\n').length - 1;
    assert.ok(lines <= 1048576 && lines > 500000, `${lines} lines`);
    assert.strictEqual(await page.inputValue('#csvEvery'), '2');
    const status = await page.textContent('#tableStatus');
    assert.match(status, /передана браузеру как «zarvel\.csv»/);
    assert.doesNotMatch(status, /записана/);
    await page.context().close();
});

// Older Chrome (114 still did) compiles a module of more than 4 kB only off
// the page's thread: its constructor throws a RangeError, and the page
// compiles the module the other way and answers as anywhere else.
test('a browser that compiles large modules only off the page\'s thread runs the page all the same', async () => {
    const page = await open('zarvel2', {}, () => {
        const Module = WebAssembly.Module;
        const limited = function (bytes) {
            if (bytes.byteLength > 4096) throw new RangeError('WebAssembly.Module(): Buffer size exceeds 4 KB; use WebAssembly.compile');
            return new Module(bytes);
        };
        // The same class otherwise: its instances, and Module.imports() and the like.
        limited.prototype = Module.prototype;
        Object.setPrototypeOf(limited, Module);
        WebAssembly.Module = limited;
    });
    assert.strictEqual(await page.getAttribute('html', 'data-ready'), 'true');
    await calculate(page, ['1000', '0', '1', '3000']);
    assert.strictEqual(await page.inputValue('#Text8'), '977');
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();
});

test('a browser without WebAssembly is told why, and one without JavaScript too', async () => {
    // Chromium 156 exposes WebAssembly whatever --js-flags=--noexpose_wasm says: a
    // script run before the page's takes it away, or refuses to compile as a
    // content security policy without the keyword for it does.
    const browsers = {
        missing: () => { delete globalThis.WebAssembly; },
        refused: () => {
            const refused = () => new WebAssembly.CompileError('refused by the policy');
            WebAssembly.compile = () => Promise.reject(refused());
            WebAssembly.Module = function Module() { throw refused(); };
        },
    };
    for (const [name, script] of Object.entries(browsers)) {
        const context = await chromium.browser.newContext();
        await context.addInitScript(script);
        const page = await context.newPage();
        const errors = [];
        page.on('pageerror', (error) => errors.push(error.message));
        await page.goto(pathToFileURL(path.join(pages, 'zarvel2.html')).href);
        await page.waitForSelector('html[data-ready="false"]', { state: 'attached' });
        assert.match(await page.textContent('[role="alert"]'), /^Этот браузер не выполняет WebAssembly/, name);
        assert.strictEqual(await page.$eval('#Command1', (b) => b.disabled), true, name);
        assert.strictEqual(await page.getAttribute('#Form1', 'aria-busy'), 'false', name);
        assert.deepStrictEqual(errors, [], name);
        await context.close();
    }
    const context = await chromium.browser.newContext({ javaScriptEnabled: false });
    const page = await context.newPage();
    await page.goto(pathToFileURL(path.join(pages, 'zarvel2.html')).href);
    assert.match(await page.textContent('noscript p'), /JavaScript/);
    assert.strictEqual(await page.isVisible('noscript p'), true);
    await context.close();
});

test('from 320 pixels wide nothing scrolls sideways, and every control is a finger\'s size', async () => {
    for (const width of [320, 360, 1280]) {
        const page = await open('zarvel2', { viewport: { width, height: 800 }, isMobile: width < 400, hasTouch: width < 400 });
        await calculate(page, ['1000', '0', '1', '3000']);
        await page.fill('#convergenceHalvings', '1');
        await page.click('#convergenceStart');
        await until(page, () => document.querySelectorAll('#convergenceBody tr').length === 2);
        assert.strictEqual(await page.evaluate(() => document.documentElement.scrollWidth), width);
        const small = await page.$$eval('button, input, select, summary, [tabindex="0"], .u-series th', (all) => all
            .filter((e) => e.getClientRects().length > 0)
            .map((e) => [e.id || e.textContent.trim().slice(0, 20), e.getBoundingClientRect()])
            .filter(([, r]) => r.width < 24 || r.height < 24)
            .map(([name, r]) => `${name}: ${r.width}×${r.height}`));
        assert.deepStrictEqual(small, [], `${width} px`);
        await page.context().close();
    }
});

// The layout, the rules and the fixed words as the core (the words layer)
// gives them: the built page must show each as it is there.
async function layer() {
    const ZarvelCore = require('../page/core.js');
    const core = await ZarvelCore.load(fs.readFileSync(path.join(pages, 'zarvel_core.wasm')));
    return { geometry: core.formGeometry(), rules: core.frontEndRules(), words: core.fixedWords('zarvel2') };
}

test('on a wide screen each control of the form stands where the window places it', async () => {
    const { geometry } = await layer();
    const page = await open('zarvel2', { viewport: { width: 1280, height: 1000 } });
    const placed = await page.evaluate((places) => {
        const form = document.getElementById('Form1Client').getBoundingClientRect();
        const shown = places.filter((p) => document.getElementById(p.control));
        return {
            form: { width: form.width, height: form.height },
            places: shown.map((p) => {
                const r = document.getElementById(p.control).getBoundingClientRect();
                return { control: p.control, left: r.left - form.left, top: r.top - form.top, width: r.width, height: r.height };
            }),
        };
    }, geometry.places);
    assert.deepStrictEqual(placed.form, { width: geometry.clientWidth, height: geometry.clientHeight });
    const expected = geometry.places.filter((p) => placed.places.some((q) => q.control === p.control));
    assert.deepStrictEqual(placed.places, expected);
    // Every control of the page's form has its place: the window's Exit alone has none on the page.
    assert.deepStrictEqual(geometry.places.filter((p) => !expected.includes(p)).map((p) => p.control), ['Command3']);
    await page.context().close();
});

test('the series\' K, the foot\'s licence and the refused start read the words layer', async () => {
    const { rules, words } = await layer();
    const page = await open('zarvel2');
    const halvings = await page.$eval('#convergenceHalvings', (box) => [box.min, box.max, box.value].map(Number));
    assert.deepStrictEqual(halvings, [rules.halvingsFewest, rules.halvingsMost, rules.halvingsUsual]);
    assert.strictEqual(await page.textContent('footer p'), `${words.versionLine} ${words.licence}`);
    assert.strictEqual(await page.textContent('#startFailed'), words.startFailed);
    await page.context().close();
});

test('two fingers on the chart zoom and move it, and the page stays as it was', async () => {
    const page = await open('zarvel2', { viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true });
    await calculate(page, ['1000', '0', '1', '3000']);
    await page.locator('#chart').scrollIntoViewIfNeeded();
    const cdp = await page.context().newCDPSession(page);
    const over = await page.locator('#chart .u-over').boundingBox();
    const y = over.y + over.height / 2;
    const at = (...xs) => xs.map((x, id) => ({ x: over.x + over.width * x, y, id }));
    const touch = async (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    const keys = async () => (await page.evaluate(() => document.getElementById('chart').dataset.keyRange)).split(' ').map(Number);
    const still = () => page.evaluate(() => [scrollX, scrollY, visualViewport.scale]);
    const before = await still();
    const [lo0, hi0] = await keys();
    // Fingers from 40 % and 60 % of the plot to 30 % and 70 %: twice as close a look about the middle.
    await touch('touchStart', at(0.4, 0.6));
    for (const s of [0.025, 0.05, 0.075, 0.1]) await touch('touchMove', at(0.4 - s, 0.6 + s));
    await touch('touchEnd', []);
    await until(page, (w) => { const [a, b] = document.getElementById('chart').dataset.keyRange.split(' ').map(Number); return b - a < w * 0.6; }, hi0 - lo0);
    const [lo1, hi1] = await keys();
    const middle = (lo0 + hi0) / 2;
    assert.ok(Math.abs((hi1 - lo1) - (hi0 - lo0) / 2) < (hi0 - lo0) * 0.02, `${lo1} … ${hi1}`);
    assert.ok(Math.abs((lo1 + hi1) / 2 - middle) < (hi0 - lo0) * 0.02, `${lo1} … ${hi1}`);
    // Both fingers a tenth of the plot to the left: the window moves right by a tenth of its width.
    await touch('touchStart', at(0.3, 0.7));
    for (const s of [0.05, 0.1]) await touch('touchMove', at(0.3 - s, 0.7 - s));
    await touch('touchEnd', []);
    await until(page, (l) => Number(document.getElementById('chart').dataset.keyRange.split(' ')[0]) > l, lo1);
    const [lo2, hi2] = await keys();
    assert.ok(Math.abs(lo2 - lo1 - (hi1 - lo1) * 0.1) < (hi1 - lo1) * 0.02, `${lo1} … ${hi1} to ${lo2} … ${hi2}`);
    assert.deepStrictEqual(await still(), before);
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();
});

test('the print is an A4 handout in black on white, whatever the screen\'s theme', async () => {
    const page = await open('zarvel2', { colorScheme: 'dark', viewport: { width: 718, height: 1000 } });
    await calculate(page, ['1000', '0', '1', '3000']);
    await page.fill('#convergenceHalvings', '1');
    await page.click('#convergenceStart');
    await until(page, () => document.querySelectorAll('#convergenceBody tr').length === 2);
    await page.evaluate(() => { document.getElementById('tableView').scrollTop = 2000; });
    await page.emulateMedia({ media: 'print' });
    // Dark strokes on both charts (the screen's dark theme draws light ones only).
    for (const chart of ['#chart', '#convergenceChart']) {
        await until(page, (selector) => {
            const canvas = document.querySelector(`${selector} canvas`);
            const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            let dark = 0;
            for (let i = 0; i < pixels.length; i += 4) if (pixels[i + 3] > 200 && pixels[i] + pixels[i + 1] + pixels[i + 2] < 150) ++dark;
            return dark > 500;
        }, chart, 10000);
    }
    const shown = await page.evaluate(() => ({
        firstRow: document.querySelector('#tableBody tr td')?.textContent,
        table: document.getElementById('tableView').getBoundingClientRect().height,
        series: document.getElementById('convergenceScroll').getBoundingClientRect().height,
        legendValues: [...document.querySelectorAll('#chart .u-value')].filter((e) => e.getClientRects().length > 0).length,
        box: document.getElementById('Text1').getBoundingClientRect().width,
        wide: document.documentElement.scrollWidth,
        background: getComputedStyle(document.body).backgroundColor,
    }));
    assert.deepStrictEqual(
        { ...shown, table: shown.table > 100, series: shown.series > 40, box: shown.box < 300 },
        { firstRow: '0', table: true, series: true, legendValues: 0, box: true, wide: 718, background: 'rgb(255, 255, 255)' });
    const pdf = await page.pdf({ format: 'A4' });
    assert.strictEqual(pdf.subarray(0, 5).toString(), '%PDF-');
    const sheets = (pdf.toString('latin1').match(/\/Type\s*\/Page\b/g) || []).length;
    assert.ok(sheets >= 1 && sheets <= 4, `${sheets} pages`);
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();
});

test('an accessibility scan finds nothing, light and dark', async () => {
    for (const colorScheme of ['light', 'dark']) {
        const page = await open('zarvel2', { colorScheme });
        await calculate(page, ['1000', '0', '1', '3000']);
        assert.deepStrictEqual((await axeScan(page)).violations, [], colorScheme);
        await page.context().close();
    }
});

test('the controls\' names hold their visible text, and nothing covers a focus ring', async () => {
    const page = await open('zarvel2', { viewport: { width: 1280, height: 900 } });
    await calculate(page, ['1000', '0', '1', '3000']);
    const { violations, incomplete } = await axeScan(page, { runOnly: ['label-content-name-mismatch'] });
    assert.deepStrictEqual([...violations, ...incomplete], []);
    // Nothing that takes the focus is an empty sliver: the series' region waits for its rows.
    const slivers = await page.$$eval('[tabindex="0"], button, summary, select, input', (all) => all
        .filter((e) => e.getClientRects().length > 0 && e.getBoundingClientRect().height < 24)
        .map((e) => `${e.id || e.tagName}: ${e.getBoundingClientRect().height}`));
    assert.deepStrictEqual(slivers, []);
    // Text5's ring is drawn over Text6, which touches it.
    await page.focus('#Text5');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Tab');
    const above = await page.evaluate(() => {
        const five = document.getElementById('Text5').getBoundingClientRect();
        const six = document.getElementById('Text6').getBoundingClientRect();
        const y = Math.max(five.bottom - 0.5, six.top + 0.5);
        return document.elementFromPoint(five.left + five.width / 2, y)?.id;
    });
    assert.strictEqual(above, 'Text5');
    await page.context().close();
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
        await calculate(page, ['1000', '0', '1', '3000']);
        if (scrollToStudy) await page.locator('#study').scrollIntoViewIfNeeded();
        await page.screenshot({ path: path.join(shots, name), fullPage: !scrollToStudy });
        await page.context().close();
    }
});

test('nothing was asked of the network', () => {
    assert.deepStrictEqual(network, []);
});
