// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The form's pure parts: what a screen reader hears of a result. Loaded by
// the page as a plain script, and by the node tests with require().
'use strict';

(function (root) {
    // "caption: text unit; …" for the four results, the captions' line
    // breaks and double blanks read as one blank.
    function announcement(words, texts) {
        return texts
            .map((text, i) => `${words.captions[4 + i].replace(/\s+/g, ' ')}: ${text} ${words.units[4 + i]}`.trim())
            .join('; ');
    }

    const api = { announcement };
    if (typeof module === 'object' && module.exports) module.exports = api;
    else root.ZarvelForm = api;
})(typeof globalThis !== 'undefined' ? globalThis : this);
