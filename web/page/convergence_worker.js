// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A worker of the convergence series, after core.js in the same script: its
// own instance of the page's module (handed over compiled, the first
// message), then whole rows, one a message: { run, seed, k } in, { run, k,
// row } out, the row as the bytes the page's instance takes back.
'use strict';

(function () {
    let core = null;
    self.onmessage = (event) => {
        const message = event.data;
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
