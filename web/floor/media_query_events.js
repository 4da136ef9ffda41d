// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Safari and iOS Safari before 14 give a media query list addListener()
// only, not the addEventListener() of an event target. uPlot listens to one
// with addEventListener('change') when it loads, to follow the screen's
// pixel ratio; without this it stops there and no chart is drawn. build.js
// puts this before uPlot, in the same script.

(function () {
    'use strict';
    if (typeof matchMedia !== 'function') return;
    const list = Object.getPrototypeOf(matchMedia('all'));
    if (typeof list.addEventListener === 'function') return;
    list.addEventListener = function (type, listener) {
        if (type === 'change') this.addListener(listener);
    };
    list.removeEventListener = function (type, listener) {
        if (type === 'change') this.removeListener(listener);
    };
})();
