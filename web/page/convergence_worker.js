// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A worker of the convergence series, after core.js in the same script: its
// own instance of the page's module (handed over compiled, the first
// message), then whole rows, one a message: { run, seed, k } in, { run, k,
// row } out, the row as the bytes the page's instance takes back; or
// { warm: target }, a short run of its own that warms the module's code.
'use strict';

(function () {
    let core = null;

    // The page's charts write numbers for ru-RU, and uPlot makes a format for
    // the browser's language as it starts. A process's first number format
    // loads the locale's data (15-35 ms); Chromium keeps it for every thread
    // of the process, so made here first it costs the page's own thread
    // nothing at its first chart. Made after the warming run: a first press
    // comes sooner than a first chart.
    function warmNumberFormats() {
        try {
            for (const locale of ['ru-RU', navigator.language]) new Intl.NumberFormat(locale).format(1);
        } catch (error) {
            // A language the browser cannot format in: the page's own call says so.
        }
    }

    // A run like the ones a user makes, for target `target`, through every
    // long call the page makes: the calculation and its result, its
    // recording, the chart's points, a few rows of the series. Only its
    // running counts.
    function warm(instance, target) {
        instance.start(target);
        ['1000', '0', '0.1', '3000'].forEach((text, box) => instance.readBox(box, text));
        instance.calculationBegin();
        while (!instance.calculationAdvance(1 << 16)) continue;
        instance.calculationResult();
        instance.recordingBegin();
        instance.studySummary();
        while (!instance.recordingAdvance(1 << 16)) continue;
        const range = instance.chartRange(0);
        if (range) instance.chartPoints(0, range[0], range[1], 600);
        instance.convergenceBegin(2);
        while (instance.convergenceAdvance(1 << 16) <= 2) continue;
    }
    self.onmessage = (event) => {
        const message = event.data;
        if (message.warm !== undefined) {
            core.then((instance) => warm(instance, message.warm)).catch(() => {}).then(warmNumberFormats);
            return;
        }
        if (message.module) {
            core = ZarvelCore.load(message.module);
            core.then(() => self.postMessage({ ready: true }), (error) => self.postMessage({ failed: String(error && error.message) }));
            return;
        }
        core.then((instance) => {
            const row = instance.convergenceRowAlone(message.seed, message.k);
            self.postMessage({ run: message.run, k: message.k, row }, [row.buffer]);
        }).catch((error) => self.postMessage({ failed: String(error && error.message) }));
    };
})();
