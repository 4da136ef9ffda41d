// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Debian's Chromium, headless, as the page tests drive it (ZARVEL_CHROMIUM
// names another). Chromium's sandbox will not start as root; a user's run
// keeps it.
'use strict';

const { chromium } = require('playwright-core');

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

module.exports = { launchChromium };
