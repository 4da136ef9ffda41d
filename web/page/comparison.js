// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The comparison with the rocket equation: the rows the core gives for the
// run, as a list of terms; the explanation's term is read out but not shown,
// as its text says what it is. Loaded by the page as a plain script.
'use strict';

(function (root) {
    // The panel in the page: `page` gives $ and core.
    function panel(page) {
        function show() {
            const list = page.$('comparison');
            list.textContent = '';
            for (const { caption, value, explains } of page.core.comparison()) {
                const dt = document.createElement('dt');
                dt.textContent = caption;
                if (explains) dt.className = 'visually-hidden';
                const dd = document.createElement('dd');
                dd.textContent = value;
                list.append(dt, dd);
            }
        }
        return { show };
    }

    const api = { panel };
    if (typeof module === 'object' && module.exports) module.exports = api;
    else root.ZarvelComparison = api;
})(typeof globalThis !== 'undefined' ? globalThis : this);
