// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The ejections step by step: «Шаг», «Шаг назад», «Пуск»/«Пауза» at a chosen
// speed and a jump by K ejections, the step's values and formulas from the
// core (zarvel_step), its mark on the chart as a uPlot plugin, and a ship
// that throws a portion at each step. A step is found from the recording's
// nearest checkpoint, and playing is one timer: a 30 M-step run steps as
// fast as a short one and the page never waits. The values are announced
// politely, and only while not playing: a reader would hear a hundred a
// second. The pure parts (the keys, the flight, the window that follows the
// mark) are exported for node's tests.
(function (root) {
    'use strict';

    // The portion's flight at each step: long enough to see at one step a
    // second, never longer than the time to the next step, and below
    // ShortestFlight not flown at all: it is drawn where it has gone.
    const LongestFlight = 450;
    const ShortestFlight = 40;

    function flightTime(stepsPerSecond, playing) {
        const flight = playing ? Math.min(LongestFlight, Math.floor(900 / stepsPerSecond)) : LongestFlight;
        return flight >= ShortestFlight ? flight : 0;
    }

    // What a key does in the panel, or null. `within` is the element's kind:
    // a text field keeps its own arrows, Home, End and the space; a button
    // keeps the space and Enter, which press it; a list keeps its arrows.
    function keyAction(key, within) {
        const field = within === 'input';
        const list = within === 'select';
        switch (key) {
        case 'ArrowRight': return field || list ? null : 'forward';
        case 'ArrowLeft': return field || list ? null : 'back';
        case 'PageDown': return 'jumpForward';
        case 'PageUp': return 'jumpBack';
        case 'Home': return field ? null : 'first';
        case 'End': return field ? null : 'last';
        case ' ': case 'Spacebar': return within === 'other' ? 'play' : null;
        default: return null;
        }
    }

    // The chart's keys min … max moved to show `key`, as wide as before and
    // inside full (the run's keys); null when the key is in view already.
    function followWindow(key, min, max, full) {
        if (key >= min && key <= max) return null;
        const width = max - min;
        let lo = key - width / 2;
        let hi = key + width / 2;
        if (full) {
            if (lo < full[0]) { hi += full[0] - lo; lo = full[0]; }
            if (hi > full[1]) { lo -= hi - full[1]; hi = full[1]; }
            lo = Math.max(lo, full[0]);
        }
        return [lo, hi];
    }

    // The panel in the page: `page` gives $, core and whether a run is recorded.
    function panel(page) {
        const { $ } = page;
        const Most = Number.MAX_VALUE;
        let number = 0;
        let step = null;  // the core's record of the step on show, or null
        let timer = null;
        let plot = null;  // the chart's uPlot, once it has drawn with the mark's plugin

        function view() {
            return Number($('chartView').value) || 0;
        }

        function speed() {
            return Number($('stepSpeed').value) || 10;
        }

        function playing() {
            return timer !== null;
        }

        function within(element) {
            const tag = element && element.tagName ? element.tagName.toLowerCase() : '';
            if (tag === 'input' || tag === 'textarea') return 'input';
            if (tag === 'select') return 'select';
            if (tag === 'button') return 'button';
            return 'other';
        }

        function throwPortion(animate) {
            const ship = $('stepShip');
            ship.classList.remove('throwing', 'thrown');
            if (!step) return;
            const flight = animate ? flightTime(speed(), playing()) : 0;
            if (flight === 0) {
                ship.classList.add('thrown');
                return;
            }
            ship.style.setProperty('--flight', `${flight}ms`);
            // A new animation only starts once the old one is gone from the layout.
            void ship.getBoundingClientRect();
            ship.classList.add('throwing');
        }

        function controls() {
            const count = step ? step.count : 0;
            const recorded = page.recorded && count > 0;
            $('stepBack').disabled = !recorded || number <= 1;
            $('stepJumpBack').disabled = !recorded || number <= 1;
            $('stepForward').disabled = !recorded || number >= count;
            $('stepJumpForward').disabled = !recorded || number >= count;
            $('stepPlay').disabled = !playing() && (!recorded || number >= count);
            $('stepJump').disabled = !recorded;
            const play = $('stepPlay');
            play.textContent = playing() ? play.dataset.pause : play.dataset.play;
            play.setAttribute('aria-pressed', playing() ? 'true' : 'false');
        }

        function follow() {
            if (!plot || !step || !step.marked) return;
            const { min, max } = plot.scales.x;
            if (min == null || max == null) return;
            const moved = followWindow(step.key, min, max, page.core.chartRange(view()));
            if (moved) plot.setScale('x', { min: moved[0], max: moved[1] });
        }

        // Shows step `number` as the core gives it, and marks it.
        function show(animate) {
            const record = page.core.step(number, view());
            step = record.shown ? record : null;
            $('stepHeading').textContent = step ? step.heading : record.note;
            const ids = ['stepMassBefore', 'stepGain', 'stepSpeedAfter', 'stepGas'];
            ids.forEach((id, i) => { $(id).textContent = step ? step.values[i] : '—'; });
            ['stepGainFormula', 'stepSpeedFormula', 'stepMassFormula'].forEach((id, i) => {
                $(id).textContent = step ? step.formulas[i] : '';
            });
            $('stepsPanel').dataset.step = String(number);
            if (!playing()) $('stepAnnounce').textContent = step ? step.announcement : record.note;
            throwPortion(animate);
            controls();
            // Without a recording the chart is being emptied: a redraw, which
            // uPlot runs later, would write the dropped run's range back on it.
            if (plot && page.recorded) plot.redraw(false, false);
            follow();
        }

        function moveBy(delta) {
            if (!page.recorded) return false;
            const moved = page.core.stepMoved(number, delta);
            if (moved === number) return false;
            number = moved;
            show(true);
            return true;
        }

        function jump(sign) {
            const reading = page.core.stepJump($('stepJump').value);
            const refusal = $('stepJumpRefusal');
            if (reading.jump === null) {
                // What was typed stays, for the pupil to correct.
                refusal.textContent = reading.refusal;
                refusal.hidden = false;
                $('stepJump').focus();
                return;
            }
            refusal.hidden = true;
            moveBy(sign * reading.jump);
        }

        function pause() {
            if (timer !== null) clearInterval(timer);
            timer = null;
            controls();
            // At a pause the reader hears where the run stands.
            if (step) $('stepAnnounce').textContent = step.announcement;
        }

        function restartTimer() {
            if (timer !== null) clearInterval(timer);
            timer = setInterval(() => {
                moveBy(1);
                if (!step || number >= step.count) pause();
            }, Math.floor(1000 / speed()));
        }

        function togglePlay() {
            if (playing()) {
                pause();
                return;
            }
            if (!step || number >= step.count) return;
            restartTimer();
            controls();
        }

        const actions = {
            forward: () => moveBy(1),
            back: () => moveBy(-1),
            jumpForward: () => jump(1),
            jumpBack: () => jump(-1),
            first: () => moveBy(-Most),
            last: () => moveBy(Most),
            play: togglePlay,
        };

        function wire() {
            $('stepBack').addEventListener('click', actions.back);
            $('stepForward').addEventListener('click', actions.forward);
            $('stepPlay').addEventListener('click', togglePlay);
            $('stepJumpBack').addEventListener('click', actions.jumpBack);
            $('stepJumpForward').addEventListener('click', actions.jumpForward);
            $('stepJump').addEventListener('keydown', (event) => {
                if (event.key === 'Enter') {
                    event.preventDefault();
                    jump(1);
                }
            });
            $('stepJump').addEventListener('input', () => { $('stepJumpRefusal').hidden = true; });
            $('stepSpeed').addEventListener('change', () => { if (playing()) restartTimer(); });
            $('stepsPanel').addEventListener('keydown', (event) => {
                if (event.altKey || event.ctrlKey || event.metaKey) return;
                const action = keyAction(event.key, within(event.target));
                if (!action) return;
                event.preventDefault();
                actions[action]();
            });
            $('chartView').addEventListener('change', () => show(false));
        }

        // The chart's plugin that draws the mark: a ring on the program's
        // curve and a line across the plot at its key.
        function markPlugin() {
            const init = (u) => { plot = u; };
            const destroy = (u) => { if (plot === u) plot = null; };
            const draw = (u) => {
                if (!step || !step.marked) return;
                const x = u.valToPos(step.key, 'x', true);
                const y = u.valToPos(step.value, 'y', true);
                const { left, top, width, height } = u.bbox;
                if (x < left - 1 || x > left + width + 1) return;
                const ctx = u.ctx;
                const style = getComputedStyle($('stepsPanel'));
                const ink = style.color || '#000';
                ctx.save();
                ctx.strokeStyle = ink;
                ctx.globalAlpha = 0.4;
                ctx.setLineDash([4, 4]);
                ctx.lineWidth = 1;
                ctx.beginPath();
                ctx.moveTo(x, top);
                ctx.lineTo(x, top + height);
                ctx.stroke();
                ctx.globalAlpha = 1;
                ctx.setLineDash([]);
                ctx.lineWidth = 2.5 * (devicePixelRatio || 1);
                ctx.fillStyle = style.backgroundColor || '#fff';
                ctx.beginPath();
                ctx.arc(x, y, 5.5 * (devicePixelRatio || 1), 0, 2 * Math.PI);
                ctx.fill();
                ctx.stroke();
                ctx.restore();
                $('chart').dataset.stepMark = `${step.key} ${step.value}`;
            };
            return { hooks: { init, draw, destroy } };
        }

        // A new recording (or none): its first ejection, paused.
        function reset() {
            pause();
            number = page.recorded ? page.core.stepMoved(0, 0) : 0;
            $('stepJumpRefusal').hidden = true;
            show(false);
        }

        wire();
        return { reset, pause, markPlugin, number: () => number, playing };
    }

    const api = { flightTime, keyAction, followWindow, panel };
    if (typeof module === 'object' && module.exports) module.exports = api;
    else root.ZarvelSteps = api;
})(typeof globalThis !== 'undefined' ? globalThis : this);
