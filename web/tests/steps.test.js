// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The step panel of the built page in Debian's Chromium, headless: «Шаг»,
// «Шаг назад», the jump and «Пуск»/«Пауза» move within the run and never past
// its ends, by mouse and by keyboard alone; the panel's texts are the native
// core's for the same step; the mark sits on the chart at that step; the
// values are announced politely; and the keys, the flight and the window
// that follows the mark as node sees them. With ZARVEL_SCREENSHOTS, the panel
// at 360 px and wide.
//   ZARVEL_PAGES       the folder with zarvel2.html
//   ZARVEL_CORE_CHECK  the native core (zarvel-web-core-check)
'use strict';

const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { unescape } = require('./core_driver.js');
const ZarvelSteps = require('../page/steps.js');
const { until } = require('./page_wait.js');
const { chromiumForTests, openPage, calculate } = require('./chromium.js');

const pages = process.env.ZARVEL_PAGES;
const checkPath = process.env.ZARVEL_CORE_CHECK;
const shots = process.env.ZARVEL_SCREENSHOTS;

test('the keys: arrows step outside fields and lists, the space plays where it presses nothing', () => {
    const rows = [
        ['ArrowRight', 'other', 'forward'],
        ['ArrowRight', 'button', 'forward'],
        ['ArrowRight', 'input', null],
        ['ArrowLeft', 'select', null],
        ['ArrowLeft', 'button', 'back'],
        ['PageDown', 'input', 'jumpForward'],
        ['PageUp', 'other', 'jumpBack'],
        ['Home', 'input', null],
        ['Home', 'button', 'first'],
        ['End', 'other', 'last'],
        [' ', 'other', 'play'],
        [' ', 'button', null],
        [' ', 'input', null],
        ['Enter', 'other', null],
        ['a', 'other', null],
    ];
    for (const [key, within, action] of rows) {
        assert.strictEqual(ZarvelSteps.keyAction(key, within), action, `${key} in ${within}`);
    }
});

test('the flight: never longer than a step, none when too fast to see', () => {
    const rows = [[1, false, 450], [1, true, 450], [10, true, 90], [10, false, 450], [100, true, 0]];
    for (const [speed, playing, flight] of rows) {
        assert.strictEqual(ZarvelSteps.flightTime(speed, playing), flight, `${speed} ${playing}`);
    }
});

test('the window follows the mark at its width, inside the run', () => {
    const rows = [
        ['in view', 50, [0, 100], [0, 977], null],
        ['ahead', 500, [0, 100], [0, 977], [450, 550]],
        ['near the end', 970, [0, 100], [0, 977], [877, 977]],
        ['back near the start', 10, [500, 600], [0, 977], [0, 100]],
        ['no run range', 500, [0, 100], null, [450, 550]],
    ];
    for (const [name, key, [min, max], full, expected] of rows) {
        assert.deepStrictEqual(ZarvelSteps.followWindow(key, min, max, full), expected, name);
    }
});

const chromium = chromiumForTests(test, Boolean(pages));

const open = (context) => openPage(chromium.browser, 'zarvel2', { context });

// The run calculated and drawn, and the panel on its first step.
const studied = (page, texts) => calculate(page, texts,
    () => document.querySelector('#chart .uplot') !== null && document.getElementById('stepsPanel').dataset.step !== '0');

const shown = (page) => page.evaluate(() => ({
    step: Number(document.getElementById('stepsPanel').dataset.step),
    heading: document.getElementById('stepHeading').textContent,
    values: ['stepMassBefore', 'stepGain', 'stepSpeedAfter', 'stepGas'].map((id) => document.getElementById(id).textContent),
    formulas: ['stepGainFormula', 'stepSpeedFormula', 'stepMassFormula'].map((id) => document.getElementById(id).textContent),
    announced: document.getElementById('stepAnnounce').textContent,
    back: document.getElementById('stepBack').disabled,
    forward: document.getElementById('stepForward').disabled,
    play: document.getElementById('stepPlay').textContent,
}));

// What the native core gives for the steps 0, 1, 2, count and count + 1 in each view.
function nativeSteps(texts) {
    const out = execFileSync(checkPath, { input: ['study', 11200, ...texts, '1', '0'].join('\t') + '\n', maxBuffer: 1 << 30 });
    return out.toString('utf8').split('\n').filter((line) => line.startsWith('step\t'))
        .map((line) => JSON.parse(unescape(line.split('\t')[2])));
}

test('steps, jumps and their limits, with the native core\'s words', { skip: !pages }, async () => {
    const page = await open();
    await studied(page, ['1000', '0', '1', '3000']);
    const native = nativeSteps(['1000', '0', '1', '3000']);
    // The view by ejection comes first: its steps 1, 2 and the last.
    const [, first, second, last] = native;
    let now = await shown(page);
    assert.strictEqual(now.step, 1);
    assert.strictEqual(now.heading, first.heading);
    assert.deepStrictEqual(now.values, first.values);
    assert.deepStrictEqual(now.formulas, first.formulas);
    assert.strictEqual(now.announced, first.announcement);
    assert.strictEqual(now.back, true);
    await page.click('#stepForward');
    now = await shown(page);
    assert.strictEqual(now.step, 2);
    assert.deepStrictEqual(now.values, second.values);
    assert.deepStrictEqual(now.formulas, second.formulas);
    // A jump past the end stops at the last step, and nothing goes further.
    await page.click('#stepJumpForward');
    now = await shown(page);
    assert.strictEqual(now.step, 977);
    assert.deepStrictEqual(now.values, last.values);
    assert.strictEqual(now.forward, true);
    assert.strictEqual(await page.$eval('#stepPlay', (b) => b.disabled), true);
    await page.focus('#stepBack');
    await page.keyboard.press('End');
    assert.strictEqual((await shown(page)).step, 977);
    // Back by a jump of 900 typed in, then past the start.
    await page.fill('#stepJump', '900');
    await page.click('#stepJumpBack');
    assert.strictEqual((await shown(page)).step, 77);
    await page.click('#stepJumpBack');
    assert.strictEqual((await shown(page)).step, 1);
    // A jump that is not a count: the message names the field, and the text stays.
    await page.fill('#stepJump', 'десять');
    await page.click('#stepJumpForward');
    assert.strictEqual((await shown(page)).step, 1);
    assert.match(await page.textContent('#stepJumpRefusal'), /^«Прыжок»: «десять» — не число выбросов/);
    assert.strictEqual(await page.inputValue('#stepJump'), 'десять');
    await page.fill('#stepJump', '5');
    assert.strictEqual(await page.isVisible('#stepJumpRefusal'), false);
    await page.press('#stepJump', 'Enter');
    assert.strictEqual((await shown(page)).step, 6);
    assert.deepStrictEqual(page.errors, []);
    await page.context().close();
});

test('the keyboard alone: Tab to the panel, the arrows, Enter and the space', { skip: !pages }, async () => {
    const page = await open();
    await studied(page, ['1000', '0', '1', '3000']);
    // Tab reaches «Шаг» (the backward commands are off at the first step).
    await page.focus('#chartView');
    let focused = '';
    for (let i = 0; i < 40 && focused !== 'stepForward'; ++i) {
        await page.keyboard.press('Tab');
        focused = await page.evaluate(() => document.activeElement.id);
    }
    assert.strictEqual(focused, 'stepForward');
    await page.keyboard.press('Enter');
    assert.strictEqual((await shown(page)).step, 2);
    await page.keyboard.press(' ');
    assert.strictEqual((await shown(page)).step, 3);
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    assert.strictEqual((await shown(page)).step, 5);
    await page.keyboard.press('ArrowLeft');
    assert.strictEqual((await shown(page)).step, 4);
    await page.keyboard.press('Home');
    assert.strictEqual((await shown(page)).step, 1);
    await page.keyboard.press('PageDown');
    assert.strictEqual((await shown(page)).step, 977);
    // In the jump field the arrows move the caret, not the step.
    await page.focus('#stepJump');
    await page.keyboard.press('ArrowLeft');
    assert.strictEqual((await shown(page)).step, 977);
    await page.context().close();
});

test('«Пуск» plays at its speed and pauses, and stops at the last step; values announced politely', { skip: !pages }, async () => {
    const page = await open();
    await studied(page, ['1000', '0', '1', '3000']);
    assert.strictEqual(await page.getAttribute('#stepAnnounce', 'aria-live'), 'polite');
    await page.selectOption('#stepSpeed', '100');
    await page.click('#stepPlay');
    assert.strictEqual(await page.getAttribute('#stepPlay', 'aria-pressed'), 'true');
    assert.strictEqual((await shown(page)).play, 'Пауза');
    await until(page, () => Number(document.getElementById('stepsPanel').dataset.step) >= 10);
    // While playing the announcement stays; at the pause it tells where the run stands.
    await page.click('#stepPlay');
    const paused = await shown(page);
    assert.strictEqual(paused.play, 'Пуск');
    assert.ok(paused.announced.startsWith(paused.heading + ':'), paused.announced);
    await new Promise((resolve) => setTimeout(resolve, 150));
    assert.strictEqual((await shown(page)).step, paused.step);
    // From near the end it plays to the last and stops.
    await page.fill('#stepJump', '2000');
    await page.click('#stepJumpBack');
    await page.fill('#stepJump', '970');
    await page.click('#stepJumpForward');
    assert.strictEqual((await shown(page)).step, 971);
    await page.click('#stepPlay');
    await until(page, () => document.getElementById('stepPlay').textContent === 'Пуск');
    assert.strictEqual((await shown(page)).step, 977);
    await page.context().close();
});

test('the mark on the chart at the step, in every view', { skip: !pages }, async () => {
    const page = await open();
    await studied(page, ['1000', '0', '1', '3000']);
    const native = nativeSteps(['1000', '0', '1', '3000']);
    await page.click('#stepForward');
    const views = await page.$$eval('#chartView option', (options) => options.map((o) => o.value));
    for (const [index, value] of views.entries()) {
        await page.selectOption('#chartView', value);
        await page.waitForSelector('#chart .uplot', { timeout: 60000 });
        const expected = native[index * 5 + 2];  // step 2 of that view
        assert.strictEqual(expected.marked, true);
        await until(page, (mark) => document.getElementById('chart').dataset.stepMark === mark, `${expected.key} ${expected.value}`);
    }
    await page.context().close();
});

test('a run without an ejection has no step to show', { skip: !pages }, async () => {
    const page = await open();
    for (let i = 0; i < 4; ++i) await page.fill(`#Text${i + 1}`, ['1000', '12000', '1', '3000'][i]);
    await page.click('#Command1');
    await page.waitForSelector('#chart .uplot', { timeout: 60000 });
    const native = nativeSteps(['1000', '12000', '1', '3000']);
    const now = await shown(page);
    assert.strictEqual(now.step, 0);
    assert.strictEqual(now.heading, native[1].note);
    for (const id of ['#stepBack', '#stepForward', '#stepPlay', '#stepJumpBack', '#stepJumpForward']) {
        assert.strictEqual(await page.$eval(id, (b) => b.disabled), true, id);
    }
    await page.context().close();
});

test('screenshots of the step panel: 360 px and wide', { skip: !pages || !shots }, async () => {
    fs.mkdirSync(shots, { recursive: true });
    const takes = [
        ['web-zarvel2-steps.png', { viewport: { width: 1280, height: 900 }, colorScheme: 'light' }],
        ['web-zarvel2-steps-dark.png', { viewport: { width: 1280, height: 900 }, colorScheme: 'dark' }],
        ['web-zarvel2-steps-phone.png', { viewport: { width: 360, height: 740 }, colorScheme: 'light', deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
    ];
    for (const [name, options] of takes) {
        const page = await open(options);
        await studied(page, ['1000', '0', '1', '3000']);
        await page.fill('#stepJump', '400');
        await page.click('#stepJumpForward');
        await page.click('#stepForward');
        await page.locator('#chart').scrollIntoViewIfNeeded();
        await new Promise((resolve) => setTimeout(resolve, 200));
        await page.locator('#stepsPanel').scrollIntoViewIfNeeded();
        await page.screenshot({ path: path.join(shots, name) });
        await page.context().close();
    }
});
