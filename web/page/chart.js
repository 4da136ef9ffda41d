// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The chart's arithmetic and its interaction as uPlot plugins: the core's
// curves merged on one key axis with the final mark, the value range of what
// is shown, the window's zoom, move and pinch kept inside the run, and the
// wheel, two fingers and the drawn scales on the plot. Loaded by the page as
// a plain script, and by the node tests with require().
'use strict';

(function (root) {
    // Fingers closer than this measure no spread: they only move the window.
    const LeastSpread = 16;

    // uPlot's columns for lo … hi: keys, the program, the continuous curve,
    // the target (`target`, or null where the view draws none) and the final
    // mark, from the core's two curves (keys rising) and its final state.
    function mergeCurves(points, final, lo, hi, target) {
        const keys = [];
        const series = [[], [], [], []];
        const push = (key, program, continuous, mark) => {
            keys.push(key);
            series[0].push(program);
            series[1].push(continuous);
            series[2].push(target);
            series[3].push(mark);
        };
        const p = points.program;
        const c = points.continuous;
        let i = 0;
        let j = 0;
        while (i < p.keys.length || j < c.keys.length) {
            if (j >= c.keys.length || (i < p.keys.length && p.keys[i] <= c.keys[j])) {
                push(p.keys[i], p.values[i], null, null);
                ++i;
            } else {
                push(c.keys[j], null, c.values[j], null);
                ++j;
            }
        }
        if (final && final.key >= lo && final.key <= hi) {
            let at = keys.length;
            while (at > 0 && keys[at - 1] > final.key) --at;
            keys.splice(at, 0, final.key);
            series[0].splice(at, 0, null);
            series[1].splice(at, 0, null);
            series[2].splice(at, 0, target);
            series[3].splice(at, 0, final.value);
        }
        return [keys, ...series];
    }

    // The value axis for the values drawn in lo … hi, padded by a twentieth,
    // the target left out: a target far from the zoomed curve would squeeze
    // the steps the zoom was for. Null when nothing is drawn.
    function rangeOfValues(columns, final, lo, hi) {
        let min = Infinity;
        let max = -Infinity;
        for (const values of columns) {
            for (const v of values) {
                if (v != null && Number.isFinite(v)) {
                    if (v < min) min = v;
                    if (v > max) max = v;
                }
            }
        }
        if (final && final.key >= lo && final.key <= hi && Number.isFinite(final.value)) {
            min = Math.min(min, final.value);
            max = Math.max(max, final.value);
        }
        if (min > max) return null;
        const pad = min === max ? Math.max(1, Math.abs(min) * 0.01) : (max - min) * 0.05;
        return [min - pad, max + pad];
    }

    // lo … hi kept inside `full`: at an end the window keeps its width.
    // Null for a window too narrow to draw.
    function keepInside(lo, hi, full) {
        const width = Math.min(hi - lo, full[1] - full[0]);
        if (lo < full[0]) { lo = full[0]; hi = lo + width; }
        if (hi > full[1]) { hi = full[1]; lo = hi - width; }
        return hi - lo >= 1e-9 ? [lo, hi] : null;
    }

    // The window min … max scaled by `factor` about the key `anchor` (its
    // middle when null), then moved by `shift` of its width.
    function zoomWindow(min, max, factor, shift = 0, anchor = null) {
        const at = anchor === null ? (min + max) / 2 : anchor;
        const move = shift * (max - min);
        return [at - (at - min) * factor + move, at + (max - at) * factor + move];
    }

    // The window under two fingers now at pixels a and b of a plot `width`
    // wide, from where they went down (`start`: their keys and pixels and the
    // window then): the keys under the fingers stay under them.
    function pinchWindow(start, a, b, width) {
        const spread = Math.abs(b - a) >= LeastSpread && Math.abs(start.pixelB - start.pixelA) >= LeastSpread;
        const perPixel = spread ? (start.keyB - start.keyA) / (b - a) : (start.max - start.min) / width;
        const lo = spread ? start.keyA - perPixel * a : start.min - perPixel * ((a + b) / 2 - (start.pixelA + start.pixelB) / 2);
        return [lo, lo + perPixel * width];
    }

    // Two fingers on the plot zoom and move the key axis as a map does; one
    // finger is left to the page, which scrolls on. `showRange(lo, hi)` shows a window.
    function touchPlugin(showRange) {
        const init = (u) => {
            let start = null;
            const place = (touches) => {
                const r = u.over.getBoundingClientRect();
                return [touches[0].clientX - r.left, touches[1].clientX - r.left, r.width];
            };
            u.over.addEventListener('touchstart', (event) => {
                if (event.touches.length !== 2) { start = null; return; }
                event.preventDefault();
                const [a, b] = place(event.touches);
                start = { keyA: u.posToVal(a, 'x'), keyB: u.posToVal(b, 'x'), pixelA: a, pixelB: b, min: u.scales.x.min, max: u.scales.x.max };
            }, { passive: false });
            u.over.addEventListener('touchmove', (event) => {
                if (!start || event.touches.length !== 2) return;
                event.preventDefault();
                const [a, b, width] = place(event.touches);
                showRange(...pinchWindow(start, a, b, width));
            }, { passive: false });
            u.over.addEventListener('touchend', (event) => { if (event.touches.length < 2) start = null; });
            u.over.addEventListener('touchcancel', () => { start = null; });
        };
        return { hooks: { init } };
    }

    // The wheel zooms about the key under the pointer, as a map does:
    // `zoomAbout(factor, key)` (key null off the plot).
    function wheelPlugin(zoomAbout) {
        const init = (u) => {
            u.root.addEventListener('wheel', (event) => {
                event.preventDefault();
                const over = u.over.getBoundingClientRect();
                const x = event.clientX - over.left;
                zoomAbout(event.deltaY < 0 ? 0.8 : 1.25, x >= 0 && x <= over.width ? u.posToVal(x, 'x') : null);
            }, { passive: false });
        };
        return { hooks: { init } };
    }

    // The scales drawn, on `element`'s data-key-range and data-value-range,
    // for whoever checks what the chart shows.
    function drawnRangePlugin(element) {
        const draw = (u) => {
            element.dataset.keyRange = `${u.scales.x.min} ${u.scales.x.max}`;
            element.dataset.valueRange = `${u.scales.y.min} ${u.scales.y.max}`;
        };
        return { hooks: { draw } };
    }

    const api = { LeastSpread, mergeCurves, rangeOfValues, keepInside, zoomWindow, pinchWindow, touchPlugin, wheelPlugin, drawnRangePlugin };
    if (typeof module === 'object' && module.exports) module.exports = api;
    else root.ZarvelChart = api;
})(typeof globalThis !== 'undefined' ? globalThis : this);
