// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// uPlot and fflate's inflate, each run at its first use rather than as the
// page loads. build.js puts their texts in elements of a type no browser runs
// (`uplotSource`, `fflateSource`), which the parser passes over and no script
// engine reads, not even to scan them: uPlot's start makes a number format,
// and a page's first one loads the locale's data (15-35 ms), and no chart is
// drawn before a press; fflate builds its tables as it starts (6 ms), and the
// page needs it only where the browser cannot inflate the module itself.
// Where a library cannot start, its name stays undefined, as it would after
// a failed script, and the error goes to the console once.
'use strict';

(function (root) {
    function atFirstUse(name, id) {
        let made = null;
        Object.defineProperty(root, name, {
            configurable: true,
            get() {
                if (made === null) {
                    try {
                        // The library's own script, run once, gives the global it defines.
                        // eslint-disable-next-line no-new-func
                        made = new Function(`${document.getElementById(id).textContent}\nreturn ${name};`)();
                    } catch (error) {
                        made = undefined;
                        console.error(error);
                    }
                }
                return made;
            },
        });
    }
    atFirstUse('uPlot', 'uplotSource');
    atFirstUse('fflate', 'fflateSource');
})(typeof globalThis !== 'undefined' ? globalThis : this);
