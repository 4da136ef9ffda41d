// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Waits until `predicate` holds in the page, for any driver whose page has
// evaluate(predicate, arg) (playwright-core and puppeteer-core alike). Not
// the drivers' waitForFunction: it evaluates text, which the page's content
// security policy refuses.
'use strict';

async function until(page, predicate, arg, timeout = 120000) {
    const end = Date.now() + timeout;
    for (;;) {
        if (await page.evaluate(predicate, arg)) return;
        if (Date.now() > end) throw new Error(`timed out waiting for ${predicate}`);
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
}

module.exports = { until };
