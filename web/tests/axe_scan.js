// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// axe-core's scan of a page as it stands, for any driver whose page has
// addScriptTag and evaluate (playwright-core and puppeteer-core alike).
'use strict';

const fs = require('node:fs');

let source;

// What the scan found, each as "rule: the elements' selectors": the
// violations, and the checks axe could not decide (`incomplete`). `options`
// go to axe.run as they are (runOnly: the rules to run).
async function axeScan(page, options = {}) {
    source ??= fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
    await page.addScriptTag({ content: source });
    return page.evaluate(async (runOptions) => {
        const result = await window.axe.run(document, runOptions);
        const named = (found) => found.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
        return { violations: named(result.violations), incomplete: named(result.incomplete) };
    }, options);
}

module.exports = { axeScan };
