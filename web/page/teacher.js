// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The teacher's options and the task mode: a task (the pupil answers the
// count or the speed before the results show), the study or the
// convergence hidden, the inputs locked, projector colours. They come from
// the link (link.js hands its record's `teacher` to apply) or from the
// panel «Для учителя», and nothing else: no server, no storage. The answer
// is held to the result by the core (zarvel_task_check), which says what the
// page shows. Loaded by the page as a plain script, and by the node tests
// for its pure parts with require().
'use strict';

(function (root) {
    const Defaults = Object.freeze({ task: '', hideStudy: false, hideConvergence: false, lockInputs: false, projector: false });

    // `options` with every field of the known kinds, the rest as the defaults.
    function normalised(options) {
        const given = options || {};
        return {
            task: given.task === 'count' || given.task === 'speed' ? given.task : '',
            hideStudy: given.hideStudy === true,
            hideConvergence: given.hideConvergence === true,
            lockInputs: given.lockInputs === true,
            projector: given.projector === true,
        };
    }

    function sameTexts(a, b) {
        return Boolean(a && b) && a.length === b.length && a.every((text, i) => text === b[i]);
    }

    // uPlot's options for an axis `size` pixels wide: with projector colours
    // its ticks and title larger, on an axis wide enough for them.
    function axisText(size) {
        if (typeof document !== 'object' || !document.documentElement.classList.contains('projector')) return { size };
        const face = getComputedStyle(document.body).fontFamily;
        return { size: Math.round(size * 1.4), font: `16px ${face}`, labelFont: `bold 16px ${face}`, labelSize: 26 };
    }

    const api = { Defaults, normalised, sameTexts, axisText };
    if (typeof module === 'object' && module.exports) {
        module.exports = api;
        return;
    }

    // ------------------------------------------------------------------
    // In the page

    const $ = (id) => document.getElementById(id);
    let options = normalised(null);
    const listeners = [];
    // What app.js lends: the core, and how to show results and to set the
    // run's study aside and make it again (attach).
    let hooks = null;
    // The last calculation's results and whether the page shows them: held
    // back, they wait for the pupil's check.
    let result = null;
    let seen = false;

    const words = (name) => $('task').dataset[name] || '';

    // The page's link: link.js keeps the address bar the link to what is on
    // screen, the teacher's options included.
    function showLink() {
        $('teacherLink').value = location.href;
    }

    // The result boxes while the results wait: the placeholder only, and a
    // screen reader told so; nothing of the run is on the page.
    function hideResults() {
        for (let n = 5; n <= 8; ++n) {
            const box = $(`Text${n}`);
            box.value = '';
            box.placeholder = words('hiddenResult');
        }
        $('announce').textContent = words('resultsHeld');
        showPrompt();
        hooks.setStudyAside();
    }

    function reveal() {
        if (!result || seen) return;
        seen = true;
        showPrompt();
        for (let n = 5; n <= 8; ++n) $(`Text${n}`).removeAttribute('placeholder');
        hooks.showResults(result);
        hooks.restudy();
    }

    // The task, and while results wait for the answer, that they do.
    function showPrompt() {
        const task = options.task ? words(`${options.task}Prompt`) : '';
        $('taskPrompt').textContent = task && result && !seen ? `${task} ${words('resultsHeld')}` : task;
    }

    function render() {
        const o = options;
        const html = document.documentElement.classList;
        html.toggle('projector', o.projector);
        html.toggle('teacher-hide-study', o.hideStudy);
        const convergence = $('convergenceStart').closest('.panel');
        if (convergence) convergence.hidden = o.hideConvergence;
        for (let n = 1; n <= 4; ++n) $(`Text${n}`).readOnly = o.lockInputs;
        // Clear would wipe what the teacher set.
        if (hooks) $('Command2').disabled = o.lockInputs;
        $('lockNote').hidden = !o.lockInputs;
        $('teacherTask').value = o.task;
        $('teacherHideStudy').checked = o.hideStudy;
        $('teacherHideConvergence').checked = o.hideConvergence;
        $('teacherLock').checked = o.lockInputs;
        $('teacherProjector').checked = o.projector;
        $('task').hidden = o.task === '';
        showPrompt();
        $('taskUnit').textContent = o.task === 'speed' ? $('Label14').textContent : '';
        $('taskAnswer').setAttribute('inputmode', o.task === 'count' ? 'numeric' : 'decimal');
    }

    // Takes `given` (the link's `teacher` record or the panel's), shows it
    // and tells the listeners (the link's refresh) unless `quiet`.
    function apply(given, quiet = false) {
        const before = options;
        options = normalised(given);
        render();
        if (hooks && before.projector !== options.projector) hooks.redraw();
        if (hooks && result) {
            // A task set over results on screen holds them back; a task
            // dropped shows what it held.
            if (options.task && !before.task && seen) {
                seen = false;
                hideResults();
            } else if (!options.task && !seen) {
                reveal();
            }
        }
        if (!quiet) for (const listener of listeners) listener(current());
        showLink();
    }

    function current() {
        return { ...options };
    }

    function onChange(listener) {
        listeners.push(listener);
    }

    // A calculation's results `texts`: true when the task holds them back
    // (app.js then sets the study aside until the check reveals them), false
    // when they show now. Results the pupil has seen stay shown.
    function holds(texts) {
        const again = seen && sameTexts(texts, result);
        result = texts.slice();
        $('taskVerdict').textContent = '';
        $('taskVerdict').className = 'verdict';
        $('taskMessage').textContent = '';
        if (!options.task || again) {
            seen = true;
            showPrompt();
            return false;
        }
        seen = false;
        hideResults();
        return true;
    }

    // A press that gave no result (a refused box, a failed run): nothing to check.
    function forget() {
        result = null;
        seen = false;
        showPrompt();
        $('taskVerdict').textContent = '';
        $('taskMessage').textContent = '';
    }

    function check() {
        const message = $('taskMessage');
        const verdict = $('taskVerdict');
        const answer = $('taskAnswer');
        message.textContent = '';
        if (!hooks || !result || !options.task) {
            verdict.textContent = '';
            message.textContent = words('nothingToCheck');
            return;
        }
        const checked = hooks.core().taskCheck(options.task, answer.value);
        if (!checked.read) {
            // The answer stays as typed, selected to be typed over.
            message.textContent = checked.sentence;
            answer.focus();
            answer.select();
            return;
        }
        verdict.textContent = checked.sentence;
        verdict.className = checked.right ? 'verdict right' : 'verdict wrong';
        reveal();
    }

    async function copyLink() {
        showLink();
        const status = $('teacherStatus');
        try {
            await navigator.clipboard.writeText($('teacherLink').value);
            status.textContent = status.dataset.copied;
        } catch (error) {
            status.textContent = status.dataset.refused;
        }
    }

    // The panel's controls as options.
    function fromPanel() {
        apply({
            task: $('teacherTask').value,
            hideStudy: $('teacherHideStudy').checked,
            hideConvergence: $('teacherHideConvergence').checked,
            lockInputs: $('teacherLock').checked,
            projector: $('teacherProjector').checked,
        });
    }

    // The page's start lends the core and its study (see hooks); the panel
    // and the answer work from then on.
    function attach(lent) {
        hooks = lent;
        for (const id of ['teacherTask', 'teacherHideStudy', 'teacherHideConvergence', 'teacherLock', 'teacherProjector']) {
            $(id).addEventListener('change', fromPanel);
        }
        $('teacherCopy').addEventListener('click', copyLink);
        $('teacher').addEventListener('toggle', showLink);
        $('taskCheck').addEventListener('click', check);
        $('taskAnswer').addEventListener('keydown', (event) => {
            if (event.key === 'Enter') {
                event.preventDefault();
                check();
            }
        });
        // link.js reads the link, on load and on every change, and applies its options itself.
        addEventListener('hashchange', showLink);
        apply(options, true);
    }

    Object.assign(api, { apply, current, onChange, attach, holds, forget, check });
    root.ZarvelTeacher = api;
})(typeof globalThis !== 'undefined' ? globalThis : this);
