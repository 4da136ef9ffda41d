// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The task mode and the teacher's panel: the link's teacher keys written and
// read (under node), and in Debian's Chromium, headless, from a file with
// the network refused: the results kept off the page until the pupil's
// answer is checked, the page's sentence for each answer, the inputs locked,
// the study and the convergence hidden, and the projector colours' contrast.
//   ZARVEL_PAGES       the folder with zarvel2.html and zarvel.html
//   ZARVEL_CHROMIUM    the browser (/usr/bin/chromium unless set)
//   ZARVEL_SCREENSHOTS where the screenshots go (none unless set)
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const ZarvelTeacher = require('../page/teacher.js');
const { until } = require('./page_wait.js');
const { axeScan } = require('./axe_scan.js');
const { chromiumForTests, openPage, calculate } = require('./chromium.js');

const pages = process.env.ZARVEL_PAGES;
const shots = process.env.ZARVEL_SCREENSHOTS;

// The link's teacher keys are written and read by the core (link.test.js);
// here, the options as the page keeps them.
test('the teacher options: what is not one of the known values stays at the default', () => {
    assert.deepStrictEqual(ZarvelTeacher.normalised(null), ZarvelTeacher.Defaults);
    assert.deepStrictEqual(ZarvelTeacher.normalised({ task: 'mass', hideStudy: 'yes' }), ZarvelTeacher.Defaults);
    assert.deepStrictEqual(ZarvelTeacher.normalised({ task: 'count', lockInputs: 'true', projector: 1 }),
        { ...ZarvelTeacher.Defaults, task: 'count' });
    assert.deepStrictEqual(ZarvelTeacher.normalised({ task: 'speed', hideConvergence: true }),
        { ...ZarvelTeacher.Defaults, task: 'speed', hideConvergence: true });
});

const chromium = chromiumForTests(test);
const network = [];

// Every page with the network refused and noted.
const open = (context, hash) => openPage(chromium.browser, 'zarvel2', { context, hash, network });

// The options as the link's record hands them to the page.
function apply(page, options) {
    return page.evaluate((o) => window.ZarvelTeacher.apply(o), options);
}

// A run whose four results are found nowhere else on the page.
const Inputs = ['1000', '0', '0,1', '3000'];
const Results = ['11208.721', '23.797167', '976.3', '9763'];

// Calculated: the form no longer busy, whether the results are shown or held.
const calculated = (page, inputs = Inputs) => calculate(page, inputs,
    () => document.getElementById('Form1').getAttribute('aria-busy') === 'false' && document.getElementById('Text1').value !== '');

function outputs(page) {
    return page.$$eval('#Text5, #Text6, #Text7, #Text8', (boxes) => boxes.map((box) => box.value));
}

// Every text of the page a reader or a script could find, the scripts and
// styles aside (the module's base64 holds any digits): the text, the boxes'
// values and every attribute, blanks left out, as numbers are grouped.
function pageText(page) {
    return page.evaluate(() => {
        const parts = [];
        for (const element of document.querySelectorAll('*')) {
            if (element.closest('script, style')) continue;
            for (const attribute of element.attributes) parts.push(attribute.value);
            if ('value' in element && typeof element.value === 'string') parts.push(element.value);
            for (const node of element.childNodes) if (node.nodeType === Node.TEXT_NODE) parts.push(node.data);
        }
        return parts.join('|').replace(/[\s\u00a0\u202f]/g, '');
    });
}

async function assertHidden(page, where, task = 'count') {
    assert.deepStrictEqual(await outputs(page), ['', '', '', ''], where);
    assert.deepStrictEqual(await page.$$eval('#Text5, #Text6, #Text7, #Text8', (boxes) => boxes.map((box) => box.placeholder)),
        Array(4).fill('скрыто'), where);
    const text = await pageText(page);
    for (const result of Results) assert.ok(!text.includes(result), `${where}: ${result} is on the page`);
    assert.strictEqual(await page.isVisible('#study'), false, where);
    const held = 'Результаты рассчитаны и скрыты, пока вы не введёте ответ и не нажмёте «Проверить».';
    assert.strictEqual(await page.textContent('#announce'), held, where);
    assert.strictEqual(await page.textContent('#taskPrompt'), `Задание: найдите ${task === 'count' ? 'число выбросов' : 'достигнутую скорость'}. ${held}`, where);
}

const Field = '«Ваш ответ»';
const CountAdvice = 'введите число выбросов: целое, не меньше 0.';
const SpeedAdvice = 'введите скорость в м/с: число, дробную часть можно отделять точкой или запятой.';
const Speed = '11\u202f208.721\u00a0м/\u2060с';

// The answer, and what the page says: a refusal (results still hidden) or the verdict (results shown).
const Answers = [
    ['count', '9763', null, 'Верно: 9763\u00a0выброса.'],
    ['count', ' 9763 ', null, 'Верно: 9763\u00a0выброса.'],
    ['count', '9775', null, 'Неверно: ваш ответ больше на 12\u00a0выбросов. Верный ответ — 9763\u00a0выброса.'],
    ['count', '9762', null, 'Неверно: ваш ответ меньше на 1\u00a0выброс. Верный ответ — 9763\u00a0выброса.'],
    ['count', '', `Поле ${Field} пусто: ${CountAdvice}`, null],
    ['count', 'много', `В поле ${Field} введено «много», а это не число: ${CountAdvice}`, null],
    ['count', '9000.5', `В поле ${Field} введено «9000.5», а это не число выбросов: ${CountAdvice}`, null],
    ['speed', '11208,721', null, `Верно: ${Speed}.`],
    ['speed', '11205.221', null, `Неверно: ваш ответ меньше на 3.5\u00a0м/\u2060с (0.031\u00a0%). Верный ответ — ${Speed}.`],
    ['speed', '11300', null, `Неверно: ваш ответ больше на 91.279\u00a0м/\u2060с (0.81\u00a0%). Верный ответ — ${Speed}.`],
    ['speed', '11208.72', null, `Неверно: ваш ответ меньше на 0.001\u00a0м/\u2060с (0.0000089\u00a0%). Верный ответ — ${Speed}.`],
    ['speed', '11208 м/с', `В поле ${Field} введено «11208 м/с», а это не число: ${SpeedAdvice}`, null],
    ['speed', '∞', `В поле ${Field} введено «∞», а скорость — конечное число: ${SpeedAdvice}`, null],
];

test('task mode: the results stay off the page until the answer is checked, and the page says how far it is', async () => {
    for (const [task, answer, refusal, verdict] of Answers) {
        const where = `${task} «${answer}»`;
        const page = await open();
        await apply(page, { task });
        await calculated(page);
        await assertHidden(page, where, task);
        assert.strictEqual(await page.isVisible('#task'), true, where);
        await page.fill('#taskAnswer', answer);
        await page.click('#taskCheck');
        if (refusal) {
            assert.strictEqual(await page.textContent('#taskMessage'), refusal, where);
            assert.strictEqual(await page.inputValue('#taskAnswer'), answer, where);
            assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'taskAnswer', where);
            assert.strictEqual(await page.textContent('#taskVerdict'), '', where);
            await assertHidden(page, where, task);
        } else {
            assert.strictEqual(await page.textContent('#taskVerdict'), verdict, where);
            assert.strictEqual(await page.textContent('#taskMessage'), '', where);
            assert.strictEqual(await page.textContent('#taskPrompt'), `Задание: найдите ${task === 'count' ? 'число выбросов' : 'достигнутую скорость'}.`, where);
            assert.deepStrictEqual(await outputs(page), Results, where);
            await page.waitForSelector('#chart .uplot', { timeout: 60000 });
            assert.ok((await page.textContent('#studySummary')).length > 0, where);
        }
        assert.deepStrictEqual(page.errors, [], where);
        await page.context().close();
    }
});

test('task mode: new inputs hide the results again, the same ones keep them, and Enter checks', async () => {
    const page = await open();
    await apply(page, { task: 'count' });
    // Nothing calculated yet: nothing to check.
    await page.click('#taskCheck');
    assert.strictEqual(await page.textContent('#taskMessage'),
        'Проверять пока нечего: нажмите «Выполнить  рассчет», затем введите ответ и нажмите «Проверить».');
    await calculated(page);
    await page.fill('#taskAnswer', '1');
    await page.focus('#taskAnswer');
    await page.keyboard.press('Enter');
    await until(page, () => document.getElementById('Text8').value !== '');
    await page.waitForSelector('#comparison dt');
    // The same run again: the pupil has seen it.
    await page.click('#Command1');
    await page.waitForSelector('#comparison dt');
    assert.deepStrictEqual(await outputs(page), Results);
    // Another run: hidden again, its study and the earlier one's gone.
    await calculated(page, ['1000', '0', '0,1', '2999']);
    assert.deepStrictEqual(await outputs(page), ['', '', '', '']);
    assert.strictEqual(await page.textContent('#taskVerdict'), '');
    assert.strictEqual(await page.$$eval('#comparison dt, #tableBody tr', (all) => all.length), 0);
    const text = await pageText(page);
    for (const result of Results) assert.ok(!text.includes(result), result);
    // A task dropped shows what it held; set over results on screen, it holds them.
    await apply(page, {});
    await until(page, () => document.getElementById('Text8').value !== '');
    await page.waitForSelector('#comparison dt');
    await apply(page, { task: 'speed' });
    assert.deepStrictEqual(await outputs(page), ['', '', '', '']);
    assert.strictEqual(await page.isVisible('#study'), false);
    assert.strictEqual(await page.$$eval('#comparison dt', (all) => all.length), 0);
    assert.strictEqual(await page.textContent('#taskUnit'), 'м/с');
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();
});

test('lock makes the inputs read-only and says so; hide takes the study or the convergence away', async () => {
    const page = await open();
    await calculated(page, ['1000', '0', '1', '3000']);
    await page.waitForSelector('#chart .uplot', { timeout: 60000 });
    await apply(page, { lockInputs: true, hideConvergence: true });
    assert.strictEqual(await page.isVisible('#lockNote'), true);
    assert.strictEqual(await page.textContent('#lockNote'), 'Исходные данные задал учитель: их нельзя изменить или стереть.');
    await page.click('#Text1');
    await page.keyboard.press('End');
    await page.keyboard.type('5');
    await page.keyboard.press('Backspace');
    assert.deepStrictEqual(await page.$$eval('#Text1, #Text2, #Text3, #Text4', (b) => b.map((x) => [x.value, x.readOnly])),
        [['1000', true], ['0', true], ['1', true], ['3000', true]]);
    assert.strictEqual(await page.isDisabled('#Command2'), true);
    // The study shows, its convergence does not.
    assert.strictEqual(await page.isVisible('#chart'), true);
    assert.strictEqual(await page.isVisible('#convergenceStart'), false);
    await apply(page, { hideStudy: true });
    assert.strictEqual(await page.isVisible('#study'), false);
    assert.strictEqual(await page.isDisabled('#Command2'), false);
    assert.strictEqual(await page.isVisible('#lockNote'), false);
    await page.fill('#Text1', '2000');
    // A new run's study stays hidden too.
    await page.click('#Command1');
    await until(page, () => !['', '977'].includes(document.getElementById('Text8').value));
    await until(page, () => document.getElementById('studySummary').textContent.includes('2000'));
    assert.strictEqual(await page.isVisible('#study'), false);
    await apply(page, {});
    assert.strictEqual(await page.isVisible('#convergenceStart'), true);
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();
});

test('the panel sets the options, writes their link and copies it; a link with teacher keys sets them', async () => {
    const page = await open({ permissions: ['clipboard-read', 'clipboard-write'] });
    assert.strictEqual(await page.isVisible('#teacherTask'), false);
    await page.click('#teacher summary');
    await page.evaluate(() => { window.changes = []; window.ZarvelTeacher.onChange((o) => window.changes.push(o)); });
    await page.selectOption('#teacherTask', 'count');
    for (const id of ['#teacherHideStudy', '#teacherLock', '#teacherProjector']) await page.check(id);
    const expected = { task: 'count', hideStudy: true, hideConvergence: false, lockInputs: true, projector: true };
    assert.deepStrictEqual(await page.evaluate(() => window.ZarvelTeacher.current()), expected);
    assert.deepStrictEqual(await page.evaluate(() => window.changes[window.changes.length - 1]), expected);
    const link = await page.inputValue('#teacherLink');
    const base = pathToFileURL(path.join(pages, 'zarvel2.html')).href;
    // Until the link's own module runs, the link carries the teacher keys.
    if (!(await page.evaluate(() => Boolean(window.ZarvelLink)))) {
        assert.strictEqual(link, `${base}#task=count&hide=study&lock=1&colours=projector`);
    } else {
        // The address is the link at once, and the panel shows it.
        assert.strictEqual(link, `${base}#program=zarvel2&task=count&hide=study&lock=1&colours=projector`);
        assert.strictEqual(await page.evaluate(() => location.href), link);
    }
    await page.click('#teacherCopy');
    await until(page, () => document.getElementById('teacherStatus').textContent !== '');
    assert.strictEqual(await page.textContent('#teacherStatus'), 'Ссылка скопирована.');
    assert.strictEqual(await page.evaluate(() => navigator.clipboard.readText()), link);
    assert.strictEqual(await page.evaluate(() => document.documentElement.classList.contains('projector')), true);
    await page.context().close();

    const linked = await open({}, 'M0=1000&task=speed&lock=1');
    assert.strictEqual(await linked.isVisible('#task'), true);
    assert.match(await linked.textContent('#taskPrompt'), /^Задание: найдите достигнутую скорость\./);
    assert.strictEqual(await linked.evaluate(() => document.getElementById('Text1').readOnly), true);
    if (!(await linked.evaluate(() => Boolean(window.ZarvelLink)))) {
        assert.strictEqual(await linked.inputValue('#teacherLink'), `${base}#task=speed&lock=1`);
    }
    assert.deepStrictEqual(linked.errors, []);
    await linked.context().close();
});

// WCAG's contrast of two CSS colours as rgb() writes them.
function contrast(one, two) {
    const luminance = (text) => {
        const [r, g, b] = text.match(/[\d.]+/g).map(Number);
        const channel = (c) => { const s = c / 255; return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4; };
        return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
    };
    const [a, b] = [luminance(one), luminance(two)];
    return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
}

// The contrast of each shown text against what is behind it, as WCAG
// measures it: the smallest of them.
function leastContrast(page) {
    return page.evaluate(() => {
        const rgb = (text) => (text.match(/[\d.]+/g) || []).map(Number);
        const luminance = ([r, g, b]) => {
            const channel = (c) => { const s = c / 255; return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4; };
            return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
        };
        const behind = (element) => {
            for (let e = element; e; e = e.parentElement) {
                const c = rgb(getComputedStyle(e).backgroundColor);
                if (c.length === 3 || (c.length === 4 && c[3] > 0)) return c.slice(0, 3);
            }
            return [255, 255, 255];
        };
        let least = { ratio: Infinity, where: '' };
        const selector = 'h1, h2, h3, label, p, dt, dd, td, th, summary, button:not(:disabled), input, select, .unit';
        for (const element of document.querySelectorAll(selector)) {
            if (element.getClientRects().length === 0 || !element.textContent && !element.value) continue;
            const a = luminance(rgb(getComputedStyle(element).color).slice(0, 3));
            const b = luminance(behind(element));
            const ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
            if (ratio < least.ratio) least = { ratio, where: element.id || element.tagName };
        }
        return least;
    });
}

test('projector colours: text at 7:1 at least and larger, light and dark, the charts drawn', async () => {
    for (const colorScheme of ['light', 'dark']) {
        const page = await open({ colorScheme, viewport: { width: 1366, height: 900 } });
        const before = await page.evaluate(() => parseFloat(getComputedStyle(document.getElementById('studyTitle')).fontSize));
        await apply(page, { projector: true, task: 'count' });
        await calculated(page, ['1000', '0', '1', '3000']);
        // The held results' placeholder, on the box's own background.
        const placeholder = await page.$eval('#Text5', (box) => [getComputedStyle(box, '::placeholder').color, getComputedStyle(box).backgroundColor]);
        assert.ok(contrast(...placeholder) >= 7, `${colorScheme}: the placeholder at ${placeholder.join(' on ')}`);
        await page.fill('#taskAnswer', '977');
        await page.click('#taskCheck');
        await page.waitForSelector('#chart .uplot', { timeout: 60000 });
        await page.click('#teacher summary');
        const least = await leastContrast(page);
        assert.ok(least.ratio >= 7, `${colorScheme}: ${least.where} at ${least.ratio.toFixed(2)}:1`);
        const after = await page.evaluate(() => parseFloat(getComputedStyle(document.getElementById('studyTitle')).fontSize));
        assert.ok(after > before, `${colorScheme}: ${before} px, then ${after} px`);
        // The chart draws on the projector's background.
        assert.ok(await page.isVisible('#chart canvas'), colorScheme);
        // The form keeps its places.
        const place = await page.$eval('#Text1', (box) => { const r = box.getBoundingClientRect(); return [r.width, r.height]; });
        const plain = await open({ colorScheme, viewport: { width: 1366, height: 900 } });
        assert.deepStrictEqual(place, await plain.$eval('#Text1', (box) => { const r = box.getBoundingClientRect(); return [r.width, r.height]; }));
        await plain.context().close();
        assert.deepStrictEqual(page.errors, [], colorScheme);
        await page.context().close();
    }
});

test('an accessibility scan of the task and the open panel finds nothing, plain and projector, light and dark', async () => {
    for (const colorScheme of ['light', 'dark']) {
        for (const projector of [false, true]) {
            const where = `${colorScheme}${projector ? ', projector' : ''}`;
            const page = await open({ colorScheme });
            await apply(page, { task: 'speed', projector });
            await calculated(page);
            await apply(page, { task: 'speed', lockInputs: true, projector });
            await page.click('#teacher summary');
            await page.fill('#taskAnswer', 'x');
            await page.click('#taskCheck');
            assert.deepStrictEqual((await axeScan(page)).violations, [], where);
            await page.context().close();
        }
    }
});

test('from 320 pixels wide the task and the open panel scroll nothing sideways, and each control is a finger\'s size', async () => {
    for (const width of [320, 1280]) {
        for (const projector of [false, true]) {
            const where = `${width} px${projector ? ', projector' : ''}`;
            const page = await open({ viewport: { width, height: 800 }, isMobile: width < 400, hasTouch: width < 400 });
            await apply(page, { task: 'speed', projector });
            await calculated(page);
            await page.click('#teacher summary');
            await page.fill('#taskAnswer', '');
            await page.click('#taskCheck');
            assert.strictEqual(await page.evaluate(() => document.documentElement.scrollWidth), width, where);
            const small = await page.$$eval('#task button, #task input, #teacher summary, #teacher button, #teacher input, #teacher select', (all) => all
                .filter((e) => e.getClientRects().length > 0)
                .map((e) => [e.id || e.tagName, e.getBoundingClientRect()])
                .filter(([, r]) => r.width < 24 || r.height < 24)
                .map(([name, r]) => `${name}: ${r.width}×${r.height}`));
            assert.deepStrictEqual(small, [], where);
            // The study shown, in the projector's larger text too.
            await page.fill('#taskAnswer', '11208.721');
            await page.click('#taskCheck');
            await page.waitForSelector('#chart .uplot', { timeout: 60000 });
            assert.strictEqual(await page.evaluate(() => document.documentElement.scrollWidth), width, where);
            await page.context().close();
        }
    }
});

test('screenshots of the task mode and the projector colours', { skip: !shots }, async () => {
    fs.mkdirSync(shots, { recursive: true });
    const takes = [
        ['task-1366-light-before', { viewport: { width: 1366, height: 900 }, colorScheme: 'light' }, {}, false],
        ['task-1366-light-after', { viewport: { width: 1366, height: 900 }, colorScheme: 'light' }, {}, true],
        ['task-1366-dark-before', { viewport: { width: 1366, height: 900 }, colorScheme: 'dark' }, {}, false],
        ['task-1366-dark-after', { viewport: { width: 1366, height: 900 }, colorScheme: 'dark' }, {}, true],
        ['task-360-light-before', { viewport: { width: 360, height: 740 }, colorScheme: 'light', isMobile: true, hasTouch: true }, {}, false],
        ['task-360-dark-after', { viewport: { width: 360, height: 740 }, colorScheme: 'dark', isMobile: true, hasTouch: true }, {}, true],
        ['projector-1366-light', { viewport: { width: 1366, height: 900 }, colorScheme: 'light' }, { projector: true }, true],
        ['projector-1366-dark', { viewport: { width: 1366, height: 900 }, colorScheme: 'dark' }, { projector: true }, true],
        ['projector-360-light', { viewport: { width: 360, height: 740 }, colorScheme: 'light', isMobile: true, hasTouch: true }, { projector: true }, false],
        // The form and the verdict under it, for docs/.
        ['web-task-dark', { viewport: { width: 1366, height: 900 }, colorScheme: 'dark' }, {}, true, '#task'],
    ];
    for (const [name, options, extra, answered, upTo] of takes) {
        const page = await open(options);
        await apply(page, { task: 'count', lockInputs: true, ...extra });
        await page.evaluate(() => { for (const [n, v] of [[1, '1000'], [2, '0'], [3, '1'], [4, '3000']]) document.getElementById(`Text${n}`).value = v; });
        await page.click('#Command1');
        await until(page, () => document.getElementById('Form1').getAttribute('aria-busy') === 'false');
        await page.click('#teacher summary');
        if (answered) {
            await page.fill('#taskAnswer', '965');
            await page.click('#taskCheck');
            await page.waitForSelector('#chart .uplot', { timeout: 60000 });
        } else {
            await page.fill('#taskAnswer', '');
        }
        const clip = upTo && await page.$eval(upTo, (element) => {
            const box = element.getBoundingClientRect();
            return { x: 0, y: 0, width: Math.ceil(box.right + box.left), height: Math.ceil(box.bottom + window.scrollY + 12) };
        });
        await page.screenshot({ path: path.join(shots, `${name}.png`), fullPage: true, ...(clip ? { clip } : {}) });
        await page.context().close();
    }
});

test('nothing was asked of the network', () => {
    assert.deepStrictEqual(network, []);
});
