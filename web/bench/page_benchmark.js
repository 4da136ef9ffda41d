// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's speed, not a test. Each figure is the median over interleaved
// rounds of a ratio to its floor, after checking that both sides give the same
// result:
//   load to ready from file://      floor: a minimal page that inlines the same uPlot (goal ≤ 1.3×),
//                                   each page alone in the browser, by the test's clock and the page's
//   the first press after load      floor: the second press of the same run, the long one (goal ≤ 1.15×)
//   the K = 20 series on 4 workers  floor: the same series on one worker (goal ≤ 0.35×)
//   the long run in the page        floor: the native core, one thread (shown, no goal)
// and the longest main-thread task (a long-task observer, watching from the
// document's start until the chart is drawn, for the 24 946 231-ejection run
// on two fresh pages a round and for the K = 20 series; goal ≤ 50 ms), with
// every core kept busy beside the browser when asked.
// With --trace, a Chromium trace of one fresh page a round, from its
// navigation to the long run's chart drawn and on through a K = 20 series,
// names the page's longest main-thread task in each part and what took most
// of it (tracing slows every task).
//   node web/bench/page_benchmark.js PAGES_FOLDER NATIVE_CORE_CHECK [--rounds N] [--busy] [--trace]
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync, spawn } = require('node:child_process');
const { pathToFileURL } = require('node:url');
const { chromium } = require('playwright-core');

// 24 946 231 ejections: the mass misses zero and runs on until it stops changing.
const LongRun = ['1000', '0', '1.1', '0'];
const LongTaskGoal = 50;

function median(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = sorted.length >> 1;
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function nativeSeconds(checkPath, kind) {
    const line = [kind, '11200', ...LongRun, '1000000000', '0'].join('\t');
    const start = process.hrtime.bigint();
    const out = execFileSync(checkPath, { input: line + '\n', maxBuffer: 1 << 30 }).toString();
    return { seconds: Number(process.hrtime.bigint() - start) / 1e9, out };
}

// The floor of load to ready: the same uPlot, lowered as build.js lowers it,
// inlined in a page that is ready once it has run.
function minimalPage(folder) {
    const esbuild = require('esbuild');
    const dist = path.join(__dirname, '..', 'node_modules', 'uplot', 'dist');
    const uplot = esbuild.transformSync(fs.readFileSync(path.join(dist, 'uPlot.iife.min.js'), 'utf8'),
        { target: 'es2018', minify: true, charset: 'utf8' }).code.replace(/<\/(script)/gi, '<\\/$1');
    const file = path.join(folder, 'minimal.html');
    fs.writeFileSync(file, `<!DOCTYPE html><html><head><meta charset="utf-8"><style>${fs.readFileSync(path.join(dist, 'uPlot.min.css'), 'utf8')}</style></head>`
        + `<body><script>${uplot}</script><script>document.documentElement.dataset.ready = typeof uPlot;</script></body></html>`);
    return pathToFileURL(file).href;
}

// Every core busy beside the browser, as on a loaded machine.
function busyLoops() {
    return os.cpus().map(() => spawn(process.execPath, ['-e', 'for (;;) {}'], { stdio: 'ignore' }));
}

// The busy loops, ended however the benchmark ends.
const loops = [];

async function main() {
    const args = process.argv.slice(2);
    const rounds = Number(args.includes('--rounds') ? args[args.indexOf('--rounds') + 1] : 5);
    const busy = args.includes('--busy');
    const traced = args.includes('--trace');
    const [pages, checkPath] = args.filter((a, i) => !a.startsWith('--') && args[i - 1] !== '--rounds');
    if (!pages || !checkPath) {
        console.error('usage: node web/bench/page_benchmark.js PAGES_FOLDER NATIVE_CORE_CHECK [--rounds N] [--busy] [--trace]');
        process.exit(2);
    }
    const pageUrl = pathToFileURL(path.join(pages, 'zarvel2.html')).href;
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zarvel-bench-'));
    const minimalUrl = minimalPage(folder);
    const chromiumArgs = ['--headless', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
        '--disable-sync', '--no-first-run'];
    if (process.getuid?.() === 0) chromiumArgs.push('--no-sandbox');
    const browser = await chromium.launch({ executablePath: process.env.ZARVEL_CHROMIUM || '/usr/bin/chromium', args: chromiumArgs });
    if (busy) loops.push(...busyLoops());

    // A fresh page with a long-task observer from its document's start;
    // `workers` sets the cores the page is told of.
    async function fresh(workers = null) {
        const context = await browser.newContext();
        const page = await context.newPage();
        await page.addInitScript((workers) => {
            if (workers) Object.defineProperty(navigator, 'hardwareConcurrency', { get: () => workers });
            // Every long task with its start; the page's start ends when it says it is ready.
            window.tasks = [];
            new PerformanceObserver((list) => {
                for (const entry of list.getEntries()) window.tasks.push([entry.startTime, entry.duration]);
            }).observe({ type: 'longtask', buffered: true });
            // Watched from the document's start: a page may say it is ready
            // before its parse has ended.
            window.readyAt = Infinity;
            new MutationObserver(() => {
                const root = document.documentElement;
                if (root && root.dataset.ready) window.readyAt = Math.min(window.readyAt, performance.now());
            }).observe(document, { attributes: true, childList: true, subtree: true });
            window.longest = (from = 0, to = Infinity) => Math.max(0, ...window.tasks.filter(([at]) => at >= from && at < to).map(([, ms]) => ms));
        }, workers);
        return page;
    }

    // A fresh page at `url`, once it is ready.
    async function open(url, workers = null) {
        const page = await fresh(workers);
        const start = Date.now();
        await page.goto(url);
        await page.waitForSelector('html[data-ready]');
        page.load = Date.now() - start;
        [page.ready, page.readyAt] = await page.evaluate(() => [document.documentElement.dataset.ready, window.readyAt]);
        return page;
    }

    // Press to results, and on to the chart drawn; the longest task so far
    // (from load, unless `fromNow`).
    const press = (page, texts, fromNow = false) => page.evaluate(async ({ texts, fromNow }) => {
        texts.forEach((t, i) => { document.getElementById(`Text${i + 1}`).value = t; });
        document.getElementById('Text8').value = '';
        document.getElementById('message').textContent = '';
        // Looked for after every task of the page: nested timers wait 4 ms
        // from the fifth on, and the page's own timers come first (on the
        // first press, the chart library made after the results were drawn).
        const channel = new MessageChannel();
        const nextTask = () => new Promise((r) => { channel.port1.onmessage = r; channel.port2.postMessage(0); });
        const start = performance.now();
        document.getElementById('Command1').click();
        const shown = () => document.getElementById('message').textContent !== '' || document.getElementById('Text8').value !== '';
        while (!shown()) await nextTask();
        const calculated = performance.now() - start;
        while (!document.querySelector('#chart .uplot') || !document.getElementById('recordCancel').hidden
            || document.getElementById('convergenceStart').disabled) {
            await new Promise((r) => setTimeout(r, 0));
        }
        // Until the chart is drawn: the frame after the one it was built in.
        await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
        // A long task's entry comes after it ended.
        await new Promise((r) => setTimeout(r, 50));
        return { calculated, studied: performance.now() - start, longest: window.longest(fromNow ? start : 0), atLoad: window.longest(0, window.readyAt), texts: [5, 6, 7, 8].map((n) => document.getElementById(`Text${n}`).value) };
    }, { texts, fromNow });

    const convergence = (page, maxK) => page.evaluate(async (maxK) => {
        document.getElementById('convergenceHalvings').value = String(maxK);
        const start = performance.now();
        document.getElementById('convergenceStart').click();
        while (document.getElementById('convergenceStart').disabled) await new Promise((r) => setTimeout(r, 5));
        const ms = performance.now() - start;
        await new Promise((r) => setTimeout(r, 50));
        const rows = [...document.querySelectorAll('#convergenceBody tr')].map((tr) => [...tr.cells].map((td) => td.textContent + '\u0001' + td.title).join('\t'));
        return { ms, longest: window.longest(start), rows: rows.join('\n') };
    }, maxK);

    // The longest task on the page's main thread in a trace from its
    // navigation to the long run's chart drawn, and the event inside it that
    // took most of it; the same for the K = 20 series that follows, from its
    // press to its end.
    async function tracedRun() {
        const page = await fresh();
        await page.goto('about:blank');
        await browser.startTracing(page, { categories: ['toplevel', 'devtools.timeline', 'disabled-by-default-devtools.timeline', 'blink', 'blink.user_timing', 'loading', 'v8.execute'] });
        await page.goto(pageUrl);
        await page.waitForSelector('html[data-ready]');
        await press(page, LongRun);
        await page.evaluate(() => performance.mark('zarvel-series'));
        await convergence(page, 20);
        const trace = JSON.parse((await browser.stopTracing()).toString());
        await page.context().close();
        const events = trace.traceEvents;
        const threads = new Map(events.filter((e) => e.name === 'thread_name').map((e) => [`${e.pid}:${e.tid}`, e.args.name]));
        const parse = events.find((e) => e.name === 'ParseHTML' && e.args?.beginData?.url === pageUrl);
        if (!parse) throw new Error('the trace has no parse of the page');
        const seriesMark = events.find((e) => e.name === 'zarvel-series' && e.pid === parse.pid);
        if (!seriesMark) throw new Error('the trace has no mark of the series\' start');
        const onMain = events.filter((e) => e.ph === 'X' && e.pid === parse.pid && e.tid === parse.tid && threads.get(`${e.pid}:${e.tid}`) === 'CrRendererMain');
        const navigation = Math.min(...events.filter((e) => e.name === 'navigationStart' && e.pid === parse.pid && e.ts <= parse.ts).map((e) => e.ts).slice(-1), parse.ts);
        const tasks = onMain.filter((e) => (e.name === 'RunTask' || e.name === 'ThreadControllerImpl::RunTask') && e.ts >= navigation);
        const longestOf = (among, from) => {
            const worst = among.reduce((a, b) => (b.dur > a.dur ? b : a), { ts: from, dur: 0 });
            const inside = onMain.filter((e) => e !== worst && e.ts >= worst.ts && e.ts + e.dur <= worst.ts + worst.dur && e.dur < worst.dur * 0.95
                && !/RunTask|mojo|ThreadController|Pump|Deferred/.test(e.name));
            const most = inside.reduce((a, b) => (b.dur > a.dur ? b : a), { name: '–', dur: 0 });
            // A script's call is named by its function where the trace gives it.
            const called = most.args?.data?.functionName ? ` ${most.args.data.functionName}` : '';
            return { ms: worst.dur / 1000, at: (worst.ts - from) / 1000, what: `${most.name}${called} ${(most.dur / 1000).toFixed(0)} ms` };
        };
        return {
            run: longestOf(tasks.filter((e) => e.ts < seriesMark.ts), navigation),
            series: longestOf(tasks.filter((e) => e.ts >= seriesMark.ts), seriesMark.ts),
        };
    }

    const same = (a, b, what) => {
        if (JSON.stringify(a) !== JSON.stringify(b)) throw new Error(`${what}: the two sides differ`);
    };

    const load = [];
    const loadInPage = [];
    const firstPress = [];
    const series = [];
    const longRun = [];
    const longest = { run: [], atLoad: [], series: [] };
    // A page's load to ready alone in the browser: no other page open.
    const loadAlone = async (url, ready, what) => {
        const page = await open(url);
        same(page.ready, ready, what);
        await page.context().close();
        return page;
    };
    for (let round = 0; round < rounds; ++round) {
        // Load to ready against the minimal page, in turns, which goes first
        // changing from round to round: from the test's clock (the goto to the
        // ready mark seen, as a user's wait) and from the page's own
        // (navigation to the ready mark).
        const pair = round % 2 === 0
            ? [await loadAlone(minimalUrl, 'function', 'the minimal page'), await loadAlone(pageUrl, 'true', 'the page')]
            : [await loadAlone(pageUrl, 'true', 'the page'), await loadAlone(minimalUrl, 'function', 'the minimal page')].reverse();
        const [minimal, loaded] = pair;
        load.push(loaded.load / minimal.load);
        loadInPage.push(loaded.readyAt / minimal.readyAt);
        // The first press of a fresh page against its second.
        const full = await open(pageUrl);
        same(full.ready, 'true', 'the page');
        const first = await press(full, LongRun);
        const second = await press(full, LongRun);
        same(first.texts, second.texts, 'the two presses');
        firstPress.push(first.calculated / second.calculated);
        longest.run.push(first.longest);
        longest.atLoad.push(first.atLoad);
        await full.context().close();

        // The long run from a fresh page's load to its chart, the K = 20
        // series after it, on 4 workers and on one, in turns.
        const four = await open(pageUrl, 4);
        const run = await press(four, LongRun);
        longRun.push(run.calculated);
        longest.run.push(run.longest);
        longest.atLoad.push(run.atLoad);
        const onFour = await convergence(four, 20);
        longest.series.push(onFour.longest);
        const one = await open(pageUrl, 1);
        await press(one, LongRun);
        const onOne = await convergence(one, 20);
        same(onFour.rows, onOne.rows, 'the series on 4 workers and on one');
        longest.series.push(onOne.longest);
        series.push(onFour.ms / onOne.ms);
        await four.context().close();
        await one.context().close();
    }
    const fromTraces = [];
    for (let round = 0; traced && round < rounds; ++round) fromTraces.push(await tracedRun());
    for (const loop of loops) loop.kill();
    await browser.close();
    fs.rmSync(folder, { recursive: true, force: true });
    const native = nativeSeconds(checkPath, 'calc');

    const row = (name, value) => console.log(`${name.padEnd(72)} ${value}`);
    const ratio = (values) => `${median(values).toFixed(2)}× (${values.map((v) => v.toFixed(2)).join(' ')})`;
    console.log(`${rounds} interleaved rounds${busy ? `, beside a busy loop on each of ${os.cpus().length} cores` : ''}; medians of per-round ratios`);
    row('load to ready / a minimal page inlining the same uPlot (goal ≤ 1.3×)', ratio(load));
    row('   the same by the pages\' own clocks, navigation to the ready mark', ratio(loadInPage));
    row('first press after load / the second, the long run, press to results (goal ≤ 1.15×)', ratio(firstPress));
    row('K = 20 series after the long run: 4 workers / one worker (goal ≤ 0.35×)', ratio(series));
    row('long run (24 946 231 ejections), calculation in the page', `${median(longRun).toFixed(0)} ms`);
    row('   the same, native core, one thread (the floor)', `${(native.seconds * 1000).toFixed(0)} ms`);
    const most = (values) => `${Math.max(...values).toFixed(0)} ms (${values.map((v) => v.toFixed(0)).join(' ')})`;
    row(`longest task, load to the long run's chart drawn (goal ≤ ${LongTaskGoal} ms)`, most(longest.run));
    row('   of which before the page was ready', most(longest.atLoad));
    row(`longest task during the K = 20 series (goal ≤ ${LongTaskGoal} ms)`, most(longest.series));
    for (const [i, { run: t }] of fromTraces.entries()) {
        row(`${i === 0 ? 'by a trace, ' : ''}longest task, navigation to the long run's chart drawn`, `${t.ms.toFixed(0)} ms, ${t.at.toFixed(0)} ms after navigation: ${t.what}`);
    }
    for (const [i, { series: t }] of fromTraces.entries()) {
        row(`${i === 0 ? 'by a trace, ' : ''}longest task during the K = 20 series`, `${t.ms.toFixed(0)} ms, ${t.at.toFixed(0)} ms after its press: ${t.what}`);
    }
}

main().catch((error) => {
    for (const loop of loops) loop.kill();
    console.error(error);
    process.exit(1);
});
