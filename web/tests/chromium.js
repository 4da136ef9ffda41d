// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Debian's Chromium, headless, as the page tests drive it (ZARVEL_CHROMIUM
// names another), and the two things every page test does in it: open a page
// from its file with the network refused, and calculate as a user does.
// Chromium's sandbox will not start as root; a user's run keeps it.
'use strict';

const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { chromium } = require('playwright-core');
const { until } = require('./page_wait.js');

function launchChromium() {
    const args = ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
        '--disable-sync', '--no-first-run'];
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    return chromium.launch({
        executablePath: process.env.ZARVEL_CHROMIUM || '/usr/bin/chromium',
        args,
        chromiumSandbox: process.getuid?.() !== 0,
    });
}

// One Chromium for a test file: launched before its first test (unless
// `wanted` is false, as where no pages were built), closed after its last.
// The browser is the holder's `browser` once the tests run.
function chromiumForTests(test, wanted = true) {
    const holder = { browser: null };
    test.before(async () => {
        if (wanted) holder.browser = await launchChromium();
    });
    test.after(async () => {
        await holder.browser?.close();
    });
    return holder;
}

// A page opened in a context of its own, ready: `where` is a program's name
// (its page in ZARVEL_PAGES) or a file's path. Every request that is not for
// a file is refused, and noted in `network` where the caller keeps one, so
// that a test can say nothing was asked of it. The page's uncaught errors
// (and with `consoleErrors` its console's errors too) land in page.errors.
// `context` holds the context's options (viewport, colour scheme,
// permissions), `hash` the address's fragment without its '#', `init` a
// script run before the page's own.
async function openPage(browser, where, options = {}) {
    const { context = {}, hash = '', init, network, consoleErrors = false, timeout } = options;
    const file = path.isAbsolute(where) ? where : path.join(process.env.ZARVEL_PAGES, `${where}.html`);
    const page = await (await browser.newContext(context)).newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    if (consoleErrors) page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
    await page.route('**/*', (route) => {
        const url = route.request().url();
        if (url.startsWith('file:')) return route.continue();
        network?.push(url);
        return route.abort();
    });
    if (init) await page.addInitScript(init);
    await page.goto(pathToFileURL(file).href + (hash ? `#${hash}` : ''));
    await page.waitForSelector('html[data-ready]', timeout ? { timeout } : {});
    page.errors = errors;
    return page;
}

// The run's chart drawn: the page is done with a calculation that was not
// held back (a teacher's task holds the results, and draws nothing).
const chartDrawn = () => document.querySelector('#chart .uplot') !== null;

async function typeInputs(page, texts) {
    for (let i = 0; i < 4; ++i) await page.fill(`#Text${i + 1}`, texts[i]);
}

// The four inputs typed, the calculation pressed, and the wait until `done`
// holds in the page.
async function calculate(page, texts, done = chartDrawn) {
    await typeInputs(page, texts);
    await page.click('#Command1');
    await until(page, done);
}

module.exports = { launchChromium, chromiumForTests, openPage, typeInputs, calculate, chartDrawn };
