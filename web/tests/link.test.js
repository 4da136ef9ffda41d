// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The study as a link: the module reads back every state it writes and
// refuses a bad link with its one line; the page in Chromium shows the
// study its address carries, keeps the address the link to what is on
// screen, copies it, and renders and runs nothing a link brings.
//   ZARVEL_WASM     the module (build-web/wasm/web/zarvel_core.wasm)
//   ZARVEL_PAGES    the folder with zarvel2.html and zarvel.html
//   ZARVEL_SCREENSHOTS where the screenshots go (none unless set)
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');

const ZarvelCore = require('../page/core.js');
const ZarvelLink = require('../page/link.js');
const { until } = require('./page_wait.js');
const { chromiumForTests, openPage } = require('./chromium.js');

const EscapeSpeed = 11200;
const OrbitalSpeed = 7900;
const Partly = 'Ссылка прочитана не вся: ';
const Markup = 'есть знаки разметки, управляющие знаки или байты не UTF-8.';

let core;
async function loadCore(target = EscapeSpeed) {
    if (!core) core = await ZarvelCore.load(fs.readFileSync(process.env.ZARVEL_WASM), (text) => process.stderr.write(text));
    core.start(target);
    return core;
}

const Defaults = { inputs: ['', '', '', ''], view: 0, range: null, halvings: 10, pins: [], teacher: { task: '', hideStudy: false, hideConvergence: false, lockInputs: false, projector: false } };
const study = (changes) => ({ ...Defaults, ...changes, teacher: { ...Defaults.teacher, ...(changes.teacher || {}) } });
const stateOf = (record) => ({ inputs: record.inputs, view: record.view, range: record.range, halvings: record.halvings, pins: record.pins, teacher: record.teacher });

test('the module reads back every state it writes, in both programs', async () => {
    const states = [
        ['the defaults', study({})],
        ['the form\'s example', study({ inputs: ['1000', '0', '1', '3000'] })],
        ['odd texts as typed', study({ inputs: ['1e3', '-0', '0.1000000000000000055511151231257827', '3,0е3'] })],
        ['a plus, a blank, a minus sign', study({ inputs: ['1e+3', ' ', '−2', '∞'] })],
        ['a view and its range', study({ inputs: ['1000', '0', '1', '3000'], view: 2, range: { lo: 0.5, hi: 976.25 }, halvings: 0 })],
        ['pins as the study keeps them', study({ pins: ['1000;0;10;3000', '-0;1e-45;∞;-∞', '50000;0;1;3000', '1000;5;0.5;3000', '1;2;3;4'] })],
        ['every teacher option', study({ halvings: 20, teacher: { task: 'speed', hideStudy: true, hideConvergence: true, lockInputs: true, projector: true } })],
        ['the task by count', study({ teacher: { task: 'count', hideConvergence: true } })],
    ];
    for (const target of [EscapeSpeed, OrbitalSpeed]) {
        const c = await loadCore(target);
        for (const [name, state] of states) {
            const fragment = c.writeLink(state);
            const record = c.readLink(`file:///home/teacher/${target === EscapeSpeed ? 'zarvel2' : 'zarvel'}.html#${fragment}`);
            assert.strictEqual(record.message, '', `${name}: ${fragment}`);
            assert.strictEqual(record.note, '', name);
            assert.deepStrictEqual(stateOf(record), state, `${name}: ${fragment}`);
        }
    }
    const c = await loadCore(EscapeSpeed);
    assert.strictEqual(c.writeLink(study({ inputs: ['1000', '0', '1', '3000'], view: 1, range: { lo: 1, hi: 2.5 }, halvings: 3, teacher: { task: 'count', hideStudy: true } })),
        'program=zarvel2&M0=1000&V0=0&m=1&u=3000&view=logmass&range=1;2.5&K=3&task=count&hide=study');
});

// A bad link: its one line, and what was read all the same.
const BadLinks = [
    ['ten megabytes', `zarvel2.html#M0=${'1'.repeat(10 * 1024 * 1024)}`, 'Ссылка не прочитана: в ней больше 4096 знаков, а ссылка на расчёт куда короче. Всё осталось как было.', {}],
    ['markup in a value', '#M0=%3Cimg%20src%3Dx%20onerror%3D%22window.linkRan%3D1%22%3E&V0=5', `${Partly}в значении ключа «M0» ${Markup}`, { inputs: ['', '5', '', ''] }],
    ['an unknown key', '#M0=1000&colour=projector', `${Partly}ключа «colour» Zarvel не знает.`, { inputs: ['1000', '', '', ''] }],
    ['K past its range', '#K=50&task=speed', `${Partly}«K» — «50»: K — целое число от 0 до 20.`, { teacher: { task: 'speed' } }],
    ['a repeated key', '#u=3000&u=1', `${Partly}ключ «u» стоит в ней не один раз; прочитан первый.`, { inputs: ['', '', '', '3000'] }],
    ['a bad number', '#m=1..5', `${Partly}«m» — «1..5» не число.`, {}],
];

test('the module refuses a bad link with one line naming the key, and keeps the defaults', async () => {
    const c = await loadCore(EscapeSpeed);
    for (const [name, link, message, read] of BadLinks) {
        const record = c.readLink(link);
        assert.strictEqual(record.message, message, name);
        assert.deepStrictEqual(stateOf(record), study(read), name);
    }
    const other = c.readLink('https://school.example/zarvel.html#M0=1000');
    assert.strictEqual(other.message, '');
    assert.strictEqual(ZarvelLink.lineOf(other), 'Ссылка сделана в zarvel (до 7900\u00a0м/\u2060с), а открыта в zarvel2 (до 11\u202f200\u00a0м/\u2060с): число выбросов будет другим.');
});

// ------------------------------------------------------------------
// The page

const pages = process.env.ZARVEL_PAGES;
const shots = process.env.ZARVEL_SCREENSHOTS;
const chromium = chromiumForTests(test, Boolean(pages));

// The page with `fragment` after its '#': `init` runs before the page's
// scripts, the other options are the context's.
const open = (program, fragment, { init, ...context } = {}) => openPage(chromium.browser, program, { context, hash: fragment, init });

const outputs = (page) => page.$$eval('#Text5, #Text6, #Text7, #Text8', (boxes) => boxes.map((box) => box.value));
const inputs = (page) => page.$$eval('#Text1, #Text2, #Text3, #Text4', (boxes) => boxes.map((box) => box.value));
const hash = (page) => page.evaluate(() => decodeURIComponent(location.hash));
const chartRange = (page) => page.evaluate(() => (document.getElementById('chart').dataset.range || '').split(' ').map(Number));

test('the page shows the study its address carries, and keeps the address the link to what is on screen', { skip: !pages }, async () => {
    const pin = '1000;0;2;3000';
    const page = await open('zarvel2', `M0=1000&V0=0&m=1&u=3000&view=difference&range=100;400&K=4&pin=${pin}`);
    await until(page, () => document.getElementById('Text8').value === '977');
    assert.deepStrictEqual(await outputs(page), ['11253.537', '23', '977', '977']);
    assert.strictEqual(await page.$eval('#chartView', (select) => select.value), '2');
    assert.strictEqual(await page.$eval('#convergenceHalvings', (box) => box.value), '4');
    assert.strictEqual(await page.textContent('#linkStatus'), 'В ссылке 1 закреплённый расчёт: страница их не рисует (это делает окно исследования программы), но оставляет в ссылке.');
    await until(page, () => document.getElementById('chart').dataset.range === '100 400');
    // The address is the page's own writing of the same study, the pin kept.
    await until(page, () => location.hash.startsWith('#program='));
    assert.strictEqual(await hash(page), `#program=zarvel2&M0=1000&V0=0&m=1&u=3000&view=difference&range=100;400&K=4&pin=${pin}`);
    const history = await page.evaluate(() => window.history.length);

    // Working on: a zoom, K and a new calculation each reach the address, with no new entry in the history.
    await page.click('#zoomIn');
    await until(page, () => !location.hash.includes('range=100;400'));
    const [lo, hi] = await chartRange(page);
    assert.match(await hash(page), new RegExp(`range=${lo};${hi}&`));
    await page.fill('#convergenceHalvings', '7');
    await page.dispatchEvent('#convergenceHalvings', 'change');
    await until(page, () => location.hash.includes('K=7'));
    await page.fill('#Text3', '0,5');
    await page.click('#Command1');
    await until(page, () => location.hash.includes('m=0,5'));
    await until(page, () => !location.hash.includes('range='));
    assert.strictEqual(await page.evaluate(() => window.history.length), history);

    // A fragment changed by hand is read as a new link.
    await page.evaluate(() => { location.hash = 'M0=50000&V0=0&m=1&u=3000'; });
    await until(page, () => document.getElementById('Text8').value === '48805');
    assert.deepStrictEqual(await inputs(page), ['50000', '0', '1', '3000']);
    assert.strictEqual(await page.textContent('#message'), '');
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();
});

test('«Скопировать ссылку» copies the address, and says so truly when the browser refuses', { skip: !pages }, async () => {
    const page = await open('zarvel2', 'M0=1000&V0=0&m=1&u=3000', { permissions: ['clipboard-read', 'clipboard-write'] });
    await until(page, () => document.getElementById('Text8').value === '977');
    await page.click('#copyLink');
    await until(page, () => document.getElementById('linkStatus').textContent !== '');
    assert.strictEqual(await page.textContent('#linkStatus'), 'Ссылка скопирована в буфер обмена.');
    const href = await page.evaluate(() => location.href);
    assert.strictEqual(await page.evaluate(() => navigator.clipboard.readText()), href);
    assert.strictEqual(await page.$eval('#linkField', (field) => field.value), href);
    await page.context().close();

    // A floor browser without the clipboard API, whose older copy command fails too.
    const refusing = await open('zarvel2', 'M0=1000&V0=0&m=1&u=3000', {
        init: () => {
            Object.defineProperty(navigator, 'clipboard', { value: undefined });
            document.execCommand = () => false;
        },
    });
    await refusing.click('#copyLink');
    await until(refusing, () => document.getElementById('linkStatus').textContent !== '');
    assert.strictEqual(await refusing.textContent('#linkStatus'), 'Браузер не дал скопировать ссылку: она выделена в поле рядом, скопируйте её сами (Ctrl+C).');
    assert.ok(await refusing.evaluate(() => {
        const field = document.getElementById('linkField');
        return document.activeElement === field && field.selectionEnd - field.selectionStart === field.value.length && field.value === location.href;
    }));
    await refusing.context().close();
});

test('a bad link gets its one line in the message, keeps the defaults and renders and runs nothing', { skip: !pages }, async () => {
    for (const [name, link, message, read] of BadLinks) {
        // Chromium takes no address of ten megabytes: that fragment comes by replaceState and hashchange.
        const long = link.length > 1e6;
        const page = await open('zarvel2', long ? '' : link.replace(/^#/, ''));
        if (long) {
            const length = await page.evaluate((text) => {
                history.replaceState(null, '', `#${text.slice(text.indexOf('#') + 1)}`);
                dispatchEvent(new HashChangeEvent('hashchange'));
                return location.href.length;
            }, link);
            assert.ok(length > 10 * 1024 * 1024, `${name}: the address holds the whole fragment`);
        }
        await until(page, () => document.getElementById('message').textContent !== '');
        assert.strictEqual(await page.textContent('#message'), message, name);
        const expected = study(read).inputs;
        assert.deepStrictEqual(await inputs(page), expected, name);
        assert.strictEqual(await page.evaluate(() => document.querySelectorAll('img').length), 1, name);
        assert.strictEqual(await page.evaluate(() => window.linkRan), undefined, name);
        assert.deepStrictEqual(page.errors, [], name);
        await page.context().close();
    }
});

test('a link to the other program\'s page opens with a one-line note', { skip: !pages }, async () => {
    const page = await open('zarvel', 'program=zarvel2&M0=1000&V0=0&m=1&u=3000');
    await until(page, () => document.getElementById('Text8').value !== '');
    assert.strictEqual(await page.textContent('#message'), 'Ссылка сделана в zarvel2 (до 11\u202f200\u00a0м/\u2060с), а открыта в zarvel (до 7900\u00a0м/\u2060с): число выбросов будет другим.');
    await until(page, () => location.hash.startsWith('#program=zarvel&'));
    await page.context().close();
});

test('screenshots of the link row: light and dark, 360 px and wide', { skip: !pages || !shots }, async () => {
    fs.mkdirSync(shots, { recursive: true });
    const phone = { viewport: { width: 360, height: 740 }, isMobile: true, hasTouch: true };
    const wide = { viewport: { width: 1280, height: 900 } };
    const takes = [
        ['web-link.png', { ...wide, colorScheme: 'light' }],
        ['web-link-dark.png', { ...wide, colorScheme: 'dark' }],
        ['web-link-phone.png', { ...phone, colorScheme: 'light' }],
        ['web-link-phone-dark.png', { ...phone, colorScheme: 'dark' }],
    ];
    for (const [name, options] of takes) {
        const page = await open('zarvel2', 'M0=1000&V0=0&m=10&u=3000&view=logmass&K=4',
            { ...options, permissions: ['clipboard-read', 'clipboard-write'] });
        await until(page, () => document.getElementById('Text8').value !== '');
        await page.click('#copyLink');
        await until(page, () => document.getElementById('linkStatus').textContent !== '');
        // The form's buttons and the row under them, as wide as the form.
        const clip = await page.evaluate(() => {
            const from = document.getElementById('Command1').getBoundingClientRect();
            const to = document.querySelector('.link-controls').getBoundingClientRect();
            const width = Math.min(document.documentElement.clientWidth, Math.ceil(to.right) + 12);
            return { x: 0, y: from.top + window.scrollY - 8, width, height: to.bottom - from.top + 16 };
        });
        await page.screenshot({ path: path.join(shots, name), clip, fullPage: true });
        await page.context().close();
    }
});

// ------------------------------------------------------------------
// The same in Debian's Firefox ESR (puppeteer-core over WebDriver BiDi)

test('in Firefox ESR too the address shows its study, follows the work, and a bad link renders nothing', { skip: !pages }, async () => {
    const puppeteer = require('puppeteer-core');
    const firefox = await puppeteer.launch({
        browser: 'firefox',
        protocol: 'webDriverBiDi',
        executablePath: process.env.ZARVEL_FIREFOX || '/usr/bin/firefox-esr',
        headless: true,
    });
    try {
        const page = await firefox.newPage();
        const errors = [];
        page.on('pageerror', (error) => errors.push(error.message));
        const file = pathToFileURL(path.join(pages, 'zarvel2.html')).href;
        await page.goto(`${file}#M0=1000&V0=0&m=1&u=3000&view=logmass&K=2`);
        await page.waitForSelector('html[data-ready]');
        await until(page, () => document.getElementById('Text8').value === '977');
        assert.deepStrictEqual(await outputs(page), ['11253.537', '23', '977', '977']);
        assert.strictEqual(await page.$eval('#chartView', (select) => select.value), '1');
        await until(page, () => location.hash === '#program=zarvel2&M0=1000&V0=0&m=1&u=3000&view=logmass&K=2');
        await page.evaluate(() => { location.hash = 'M0=%3Cimg%20src%3Dx%20onerror%3D%22window.linkRan%3D1%22%3E&K=3'; });
        await until(page, () => document.getElementById('message').textContent !== '');
        assert.strictEqual(await page.$eval('#message', (m) => m.textContent), `${Partly}в значении ключа «M0» ${Markup}`);
        assert.strictEqual(await page.evaluate(() => document.querySelectorAll('img').length), 1);
        assert.strictEqual(await page.evaluate(() => window.linkRan), undefined);
        // The rest of the link is read: K, and the inputs as they were.
        assert.strictEqual(await page.$eval('#convergenceHalvings', (box) => box.value), '3');
        assert.deepStrictEqual(await inputs(page), ['1000', '0', '1', '3000']);
        assert.deepStrictEqual(errors, []);
    } finally {
        await firefox.close();
    }
});
