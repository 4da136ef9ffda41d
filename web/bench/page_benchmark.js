// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's speed, not a test: load to ready from file://, one textbook
// calculation, the long run's calculation and recording in the page against
// the native core (zarvel-web-core-check, one thread), and the longest task
// the page had meanwhile (a PerformanceObserver for long tasks; goal ≤ 50 ms).
//   node web/bench/page_benchmark.js PAGES_FOLDER NATIVE_CORE_CHECK
'use strict';

const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { pathToFileURL } = require('node:url');
const { chromium } = require('playwright-core');

// 24 946 231 ejections: the mass misses zero and runs on until it stops changing.
const LongRun = ['1000', '0', '1.1', '0'];

function nativeSeconds(checkPath, kind) {
    const line = [kind, '11200', ...LongRun, '1000000000', '0'].join('\t');
    const start = process.hrtime.bigint();
    execFileSync(checkPath, { input: line + '\n', maxBuffer: 1 << 30 });
    return Number(process.hrtime.bigint() - start) / 1e9;
}

async function main() {
    const [pages, checkPath] = process.argv.slice(2);
    const args = ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
        '--disable-sync', '--no-first-run'];
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    const browser = await chromium.launch({ executablePath: process.env.ZARVEL_CHROMIUM || '/usr/bin/chromium', args });
    const page = await browser.newPage();
    await page.addInitScript(() => {
        window.longest = 0;
        new PerformanceObserver((list) => {
            for (const entry of list.getEntries()) window.longest = Math.max(window.longest, entry.duration);
        }).observe({ type: 'longtask', buffered: true });
    });
    const loadStart = Date.now();
    await page.goto(pathToFileURL(path.join(pages, 'zarvel2.html')).href);
    await page.waitForSelector('html[data-ready]');
    const load = Date.now() - loadStart;
    const measure = (texts) => page.evaluate(async (texts) => {
        texts.forEach((t, i) => { document.getElementById(`Text${i + 1}`).value = t; });
        window.longest = 0;
        const start = performance.now();
        document.getElementById('Command1').click();
        const count = () => document.getElementById('message').textContent !== '' || document.getElementById('Text8').value !== '';
        while (!count()) await new Promise((r) => setTimeout(r, 0));
        const calculated = performance.now() - start;
        while (!document.querySelector('#chart .uplot') || !document.getElementById('recordCancel').hidden) {
            await new Promise((r) => setTimeout(r, 0));
        }
        return { calculated, studied: performance.now() - start, longest: window.longest };
    }, texts);
    await measure(['1', '1', '1', '1']);
    const textbook = await measure(['1000', '0', '1', '3000']);
    await page.evaluate(() => { document.getElementById('Text8').value = ''; document.getElementById('message').textContent = ''; });
    const long = await measure(LongRun);
    await browser.close();
    const nativeCalc = nativeSeconds(checkPath, 'calc');
    const nativeStudy = nativeSeconds(checkPath, 'study');
    const row = (name, value) => console.log(`${name.padEnd(58)} ${value}`);
    row('page load to ready (file://)', `${load} ms`);
    row('textbook calculation 1000 0 1 3000, press to results', `${textbook.calculated.toFixed(1)} ms`);
    row('long run (24 946 231 ejections): calculation in the page', `${long.calculated.toFixed(0)} ms`);
    row('   the same, native core, one thread', `${(nativeCalc * 1000).toFixed(0)} ms`);
    row('long run: calculation and recording until the chart shows', `${long.studied.toFixed(0)} ms`);
    row('   native: calculation, recording and the whole study', `${(nativeStudy * 1000).toFixed(0)} ms`);
    row('longest task during the long run (goal ≤ 50 ms)', `${long.longest.toFixed(0)} ms`);
}

main().catch((error) => {
    console.error(error);
    process.exit(1);
});
