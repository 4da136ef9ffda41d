// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The built pages in Debian's Firefox ESR, headless, driven over WebDriver
// BiDi (puppeteer-core; no browser is downloaded), opened from a file with
// the network refused: the form's cases of page_cases.js typed and pressed,
// Enter and Clear, the study zoomed by keys and the wheel, a CSV downloaded
// and compared byte for byte with the module's own, the convergence series,
// a long recording cancelled, the chart drawn for a print, the dark scheme's
// scroll bars, and an accessibility scan light and dark.
//   ZARVEL_PAGES       the folder with zarvel2.html and zarvel.html
//   ZARVEL_WASM        the module the pages carry
//   ZARVEL_CORE_CHECK  the native core (zarvel-web-core-check)
//   ZARVEL_CALC        the native zarvel-calc
//   ZARVEL_FIREFOX     the browser (/usr/bin/firefox-esr unless set)
//   ZARVEL_SCREENSHOTS where the screenshot goes (none unless set)
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { pathToFileURL } = require('node:url');
const puppeteer = require('puppeteer-core');
const ZarvelCore = require('../page/core.js');
const { run, unescape } = require('./core_driver.js');
const { FormCases, Targets } = require('./page_cases.js');
const { until } = require('./page_wait.js');
const { axeScan } = require('./axe_scan.js');

const pages = process.env.ZARVEL_PAGES;
const checkPath = process.env.ZARVEL_CORE_CHECK;
const calcPath = process.env.ZARVEL_CALC;
const shots = process.env.ZARVEL_SCREENSHOTS;

let downloads;
const network = [];
// One browser each for the light and the dark scheme: Firefox takes the
// scheme from its preferences, which are set when it starts.
const browsers = {};

async function launch(scheme) {
    return puppeteer.launch({
        browser: 'firefox',
        protocol: 'webDriverBiDi',
        executablePath: process.env.ZARVEL_FIREFOX || '/usr/bin/firefox-esr',
        headless: true,
        extraPrefsFirefox: {
            // 0 dark, 1 light, whatever the desktop's theme.
            'layout.css.prefers-color-scheme.content-override': scheme === 'dark' ? 0 : 1,
            // A download goes straight into the test's folder, unasked.
            'browser.download.dir': downloads,
            'browser.download.folderList': 2,
            'browser.download.useDownloadDir': true,
            'browser.download.always_ask_before_handling_new_types': false,
            'browser.download.start_downloads_in_tmp_dir': false,
        },
    });
}

async function browser(scheme = 'light') {
    browsers[scheme] ??= await launch(scheme);
    return browsers[scheme];
}

test.before(() => {
    downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'zarvel-firefox-'));
});

test.after(async () => {
    for (const opened of Object.values(browsers)) await opened.close();
    fs.rmSync(downloads, { recursive: true, force: true });
});

// A page opened from its file, every request that leaves the machine refused
// and noted (the picture and uPlot's font are data: addresses, the CSV a blob:).
async function open(program, scheme) {
    const page = await (await browser(scheme)).newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.setRequestInterception(true);
    page.on('request', (request) => {
        const url = request.url();
        if (/^(file|data|blob):/.test(url)) return request.continue();
        network.push(url);
        return request.abort();
    });
    await page.goto(pathToFileURL(path.join(pages, `${program}.html`)).href);
    await page.waitForSelector('html[data-ready]');
    page.errors = errors;
    return page;
}

// Typed as a user types: the box's text selected and replaced key by key.
async function typeInto(page, selector, text) {
    await page.evaluate((chosen) => {
        const box = document.querySelector(chosen);
        box.focus();
        box.select();
    }, selector);
    await page.keyboard.type(text);
}

async function typeInputs(page, texts) {
    for (let i = 0; i < 4; ++i) await typeInto(page, `#Text${i + 1}`, texts[i]);
}

function alertText(page) {
    return page.$eval('[role="alert"]', (alert) => alert.textContent);
}

function answers(program, lines) {
    const out = execFileSync(program, { input: lines.join('\n') + '\n', maxBuffer: 1 << 30 });
    return out.toString('utf8').split('\n').slice(0, -1);
}

// What the module the pages carry gives, run under node by the same calls
// as the native core's: a page must hand on its texts and bytes unchanged.
let core;
async function moduleAnswers(lines) {
    core ??= await ZarvelCore.load(fs.readFileSync(process.env.ZARVEL_WASM), (text) => process.stderr.write(text));
    return run(core, lines);
}

test('the form gives the window\'s numbers and messages for every case of the tables', async () => {
    const native = answers(checkPath, FormCases.map(([program, texts]) => ['calc', Targets[program], ...texts].join('\t')));
    // One page at a time: Firefox runs a tab behind another only now and then.
    for (const program of Object.keys(Targets)) {
        const page = await open(program);
        for (const [i, [caseProgram, texts, expected]] of FormCases.entries()) {
            if (caseProgram !== program) continue;
            const where = `${program} ${texts.join(' ')}`;
            // A press with no result empties whatever the outputs showed.
            await page.evaluate(() => ['Text5', 'Text6', 'Text7', 'Text8'].forEach((id, k) => { document.getElementById(id).value = 'abcd'[k]; }));
            await typeInputs(page, texts);
            await page.click('#Command1');
            // What the press left, read in one call once the message or the last output changed.
            const shown = await page.evaluate(() => new Promise((resolve) => {
                const look = () => {
                    const message = document.querySelector('[role="alert"]').textContent;
                    const boxes = ['Text5', 'Text6', 'Text7', 'Text8'].map((id) => document.getElementById(id).value);
                    if (message === '' && boxes[3] === 'd') return setTimeout(look, 10);
                    const b = document.activeElement;
                    return resolve({ message, boxes, focus: [b.id, b.value.slice(b.selectionStart, b.selectionEnd)] });
                };
                look();
            }));
            const answer = native[i].split('\t');
            if (answer[0] === 'bad' || answer[1] === '1') {
                assert.strictEqual(shown.message, answer[0] === 'bad' ? unescape(answer[2]) : JSON.parse(unescape(answer[4])).message, where);
                assert.deepStrictEqual(shown.boxes, ['', '', '', ''], where);
            } else {
                const results = JSON.parse(unescape(answer[4])).results;
                assert.deepStrictEqual(shown.boxes, results, where);
                if (expected) assert.deepStrictEqual(results, expected, where);
                assert.strictEqual(shown.message, '', where);
            }
            if (answer[0] === 'bad') {
                // The refused box has the focus, its text selected and kept.
                const box = Number(answer[1]);
                assert.deepStrictEqual(shown.focus, [`Text${box}`, texts[box - 1]], where);
            }
        }
        assert.deepStrictEqual(page.errors, []);
        await page.close();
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
    await page.click('#Command1');
    await until(page, () => document.getElementById('message').textContent.includes('0\u00a0÷\u00a00'));
    await page.close();
});

async function studied(page, texts) {
    await typeInputs(page, texts);
    await page.click('#Command1');
    await page.waitForSelector('#chart .uplot', { timeout: 60000 });
}

function range(page) {
    return page.$eval('#chart', (chart) => chart.dataset.range);
}

// The file the page saved, once Firefox has finished writing it.
async function downloaded(name) {
    const file = path.join(downloads, name);
    const end = Date.now() + 30000;
    while (!fs.existsSync(file) || fs.existsSync(`${file}.part`)) {
        if (Date.now() > end) throw new Error(`${name} was not saved`);
        await new Promise((resolve) => setTimeout(resolve, 50));
    }
    const bytes = fs.readFileSync(file);
    fs.rmSync(file);
    return bytes;
}

test('the study zooms by keys and the wheel, and downloads the module\'s CSV byte for byte', async () => {
    const page = await open('zarvel2');
    await studied(page, ['1000', '0', '1', '3000']);
    const whole = await range(page);
    // Every key moves the window; Home shows the whole run again.
    await page.focus('#chart');
    for (const key of ['+', 'ArrowRight', 'ArrowLeft', '-', '+']) {
        const before = await range(page);
        await page.keyboard.press(key);
        await until(page, (b) => document.getElementById('chart').dataset.range !== b, before);
    }
    await page.keyboard.press('Home');
    await until(page, (b) => document.getElementById('chart').dataset.range === b, whole);
    const over = await page.$('#chart .u-over');
    const box = await over.boundingBox();
    await page.mouse.move(box.x + box.width * 0.4, box.y + box.height / 2);
    await page.mouse.wheel({ deltaY: -240 });
    await until(page, (b) => document.getElementById('chart').dataset.range !== b, whole);

    const study = await moduleAnswers([['study', 11200, '1000', '0', '1', '3000', '7', '0'].join('\t')]);
    const expected = Buffer.from(unescape(study.find((line) => line.startsWith('csv\t')).slice(4)), 'utf8');
    await typeInto(page, '#csvEvery', '7');
    await page.select('#csvStyle', '0');
    await page.click('#csvExport');
    const csv = await downloaded('zarvel.csv');
    assert.ok(csv.equals(expected), 'the saved CSV is not the module\'s');
    assert.deepStrictEqual([...csv.subarray(0, 3)], [0xef, 0xbb, 0xbf]);
    // The four columns zarvel-calc --table prints are the same text.
    const table = execFileSync(calcPath, ['--table', '--every', '7', '1000', '0', '1', '3000']).toString('utf8').split('\n');
    const rows = csv.toString('utf8').split('\n');
    assert.strictEqual(rows.length, table.length);
    for (let i = 1; i < rows.length - 1; ++i) {
        const f = rows[i].split(',');
        assert.strictEqual([f[0], f[1], f[2], f[4]].join(','), table[i], `row ${i}`);
    }
    assert.deepStrictEqual(page.errors, []);
    await page.close();
});

test('the convergence series gives the module\'s rows, marks and verdict', async () => {
    const page = await open('zarvel2');
    await studied(page, ['1000', '0', '1', '3000']);
    await typeInto(page, '#convergenceHalvings', '3');
    await page.click('#convergenceStart');
    await until(page, () => document.querySelectorAll('#convergenceBody tr').length === 4);
    await until(page, () => !document.getElementById('convergenceStart').disabled);
    const rows = await page.$$eval('#convergenceBody tr', (trs) => trs.map((tr) => [...tr.cells].map((c) => [c.textContent, c.title])));
    const study = await moduleAnswers([['study', 11200, '1000', '0', '1', '3000', '1', '3'].join('\t')]);
    const moduleRows = study.filter((line) => line.startsWith('row\t')).map((line) => line.split('\t'));
    const moduleRecords = moduleRows.map(([, , text]) => JSON.parse(unescape(text)));
    assert.deepStrictEqual(rows, moduleRecords.map((row) => row.cells.map((cell) => [cell.text, cell.toolTip])));
    const marked = await page.$$eval('#convergenceBody tr', (trs) => trs.map((tr) => tr.classList.contains('marked')));
    assert.deepStrictEqual(marked, moduleRecords.map((row) => row.gapStrays || row.portionBelowSpacing));
    assert.strictEqual(await page.$eval('#convergenceVerdict', (v) => v.textContent),
        unescape(study.find((l) => l.startsWith('verdict\t')).slice(8)));
    await page.close();
});

test('a print asked for from the dark scheme finds the chart drawn for paper as it asks', async () => {
    const page = await open('zarvel2', 'dark');
    await studied(page, ['1000', '0', '1', '3000']);
    // Firefox copies the page for paper once the print's event has been
    // handled: the chart must be drawn, at the paper's width, by then.
    const drawn = await page.evaluate(() => {
        dispatchEvent(new Event('beforeprint'));
        const canvas = document.querySelector('#chart canvas');
        const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let dark = 0;
        for (let i = 0; i < pixels.length; i += 4) if (pixels[i + 3] > 200 && pixels[i] + pixels[i + 1] + pixels[i + 2] < 150) ++dark;
        const seen = { width: canvas.width / devicePixelRatio, strokes: dark > 500 };
        dispatchEvent(new Event('afterprint'));
        return seen;
    });
    assert.deepStrictEqual(drawn, { width: 680, strokes: true });
    const pdf = await page.pdf({ format: 'A4' });
    assert.strictEqual(Buffer.from(pdf).subarray(0, 5).toString(), '%PDF-');
    assert.deepStrictEqual(page.errors, []);
    await page.close();
});

test('in the dark scheme the state table\'s scroll bar is drawn dark, not white', async () => {
    const page = await open('zarvel2', 'dark');
    await studied(page, ['1000', '0', '1', '3000']);
    // The bar's strip beside the table's rows, inside the view's border.
    const strip = await page.$eval('#tableView', (view) => {
        view.scrollIntoView();
        const r = view.getBoundingClientRect();
        const x = r.left + view.clientLeft + view.clientWidth;
        return { x, y: r.top + view.clientTop, width: r.right - view.clientLeft - x, height: view.clientHeight };
    });
    assert.ok(strip.width >= 4, `a scroll bar ${strip.width} px wide`);
    // The view as the screen shows it (a clipped screenshot leaves the bars
    // out), read back by the page itself: the strip's mean brightness, 0
    // black to 255 white.
    const shot = await page.screenshot({ encoding: 'base64' });
    const brightness = await page.evaluate(({ png, strip }) => new Promise((resolve, reject) => {
        const image = new Image();
        image.onload = () => {
            const canvas = document.createElement('canvas');
            canvas.width = image.width;
            canvas.height = image.height;
            const context = canvas.getContext('2d');
            context.drawImage(image, 0, 0);
            const scale = image.width / innerWidth;
            const pixels = context.getImageData(Math.round(strip.x * scale), Math.round(strip.y * scale),
                Math.round(strip.width * scale), Math.round(strip.height * scale)).data;
            let sum = 0;
            for (let i = 0; i < pixels.length; i += 4) sum += (pixels[i] + pixels[i + 1] + pixels[i + 2]) / 3;
            resolve(sum / (pixels.length / 4));
        };
        image.onerror = () => reject(new Error('the screenshot does not load'));
        image.src = `data:image/png;base64,${png}`;
    }), { png: shot, strip });
    assert.ok(brightness < 128, `the bar's mean brightness is ${brightness.toFixed(0)}`);
    assert.deepStrictEqual(page.errors, []);
    await page.close();
});

test('a long recording can be cancelled while the page answers', async () => {
    const page = await open('zarvel2');
    await typeInputs(page, ['1000', '0', '3', '0']);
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
    assert.match(await alertText(page), /после 18\u202f175\u202f651\u00a0выброса/);
    assert.deepStrictEqual(page.errors, []);
    await page.close();
});

test('task mode: the results wait for the answer, and the page says how far it is', async () => {
    const page = await open('zarvel2', 'light');
    await page.evaluate(() => window.ZarvelTeacher.apply({ task: 'count', lockInputs: true, projector: true }));
    await page.evaluate(() => { for (const [n, v] of [[1, '1000'], [2, '0'], [3, '0,1'], [4, '3000']]) document.getElementById(`Text${n}`).value = v; });
    await page.click('#Command1');
    await until(page, () => document.getElementById('Form1').getAttribute('aria-busy') === 'false' && document.getElementById('announce').textContent !== '');
    const outputs = () => page.$$eval('#Text5, #Text6, #Text7, #Text8', (boxes) => boxes.map((box) => box.value));
    assert.deepStrictEqual(await outputs(), ['', '', '', '']);
    assert.strictEqual(await page.evaluate(() => document.body.innerText.includes('9763')), false);
    assert.strictEqual(await page.$eval('#Text1', (box) => box.readOnly), true);
    await typeInto(page, '#taskAnswer', 'сто');
    await page.click('#taskCheck');
    assert.strictEqual(await page.$eval('#taskMessage', (p) => p.textContent),
        'В поле «Ваш ответ» введено «сто», а это не число: введите число выбросов: целое, не меньше 0.');
    assert.deepStrictEqual(await outputs(), ['', '', '', '']);
    await typeInto(page, '#taskAnswer', '9775');
    await page.keyboard.press('Enter');
    await until(page, () => document.getElementById('Text8').value !== '');
    assert.strictEqual(await page.$eval('#taskVerdict', (p) => p.textContent),
        'Неверно: ваш ответ больше на 12\u00a0выбросов. Верный ответ — 9763\u00a0выброса.');
    assert.deepStrictEqual(await outputs(), ['11208.721', '23.797167', '976.3', '9763']);
    await page.waitForSelector('#chart .uplot');
    assert.deepStrictEqual(page.errors, []);
    await page.close();
});

test('an accessibility scan finds nothing, light and dark, and the screenshots', async () => {
    for (const scheme of ['light', 'dark']) {
        const page = await open('zarvel2', scheme);
        await page.setViewport({ width: 1280, height: 900 });
        await studied(page, ['1000', '0', '1', '3000']);
        assert.strictEqual(await page.evaluate(() => matchMedia('(prefers-color-scheme: dark)').matches), scheme === 'dark');
        assert.deepStrictEqual((await axeScan(page)).violations, [], scheme);
        if (shots) {
            fs.mkdirSync(shots, { recursive: true });
            await page.screenshot({ path: path.join(shots, `web-zarvel2-firefox-${scheme}.png`), fullPage: true });
        }
        await page.close();
    }
});

test('nothing was asked of the network', () => {
    assert.deepStrictEqual(network, []);
});
