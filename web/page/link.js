// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The study as the page's address: the core reads the link the page was
// opened with (and every later change of its fragment) and writes the
// fragment of what is on screen, which the address keeps without a new
// entry in the history; «Скопировать ссылку» copies it. What a link brings
// goes into boxes, a choice and the page's message as text only, never as
// markup. Loaded by the page as a plain script, and by the node tests for
// its pure parts.
'use strict';

(function (root) {
    // The address changes at most this often while the chart is dragged:
    // browsers drop a flood of replaceState calls.
    const RefreshDelay = 150;

    // The one line a link read leaves: what was not read, then the note
    // that it was made in the other program; empty for a link read whole.
    function lineOf(record) {
        return [record.message, record.note].filter((text) => text).join(' ');
    }

    // `href` with `fragment` as its fragment.
    function withFragment(href, fragment) {
        const at = href.indexOf('#');
        return `${at < 0 ? href : href.slice(0, at)}#${fragment}`;
    }

    // Whether a link sets any of the four inputs, and so asks for a calculation.
    function setsInputs(record) {
        return record.inputs.some((text) => text !== '');
    }

    // The panel in the page. `parts`: the four input boxes, calculate()
    // (resolves once the result is on the form), showMessage(text), the
    // chart panel, and the teacher's options ({apply, current}) where the
    // page has them.
    function panel(page, parts) {
        const { $ } = page;
        let words = null;
        // The page pins no runs of its own: a link's pins are kept and written back.
        let pins = [];
        let teacher = { task: '', hideStudy: false, hideConvergence: false, lockInputs: false, projector: false };
        let calculated = ['', '', '', ''];  // the inputs of the run on show, as typed
        let written = null;  // the fragment the page put into the address last
        let reading = false;
        let pending = null;

        function teacherOptions() {
            return parts.teacher && parts.teacher.current ? parts.teacher.current() : teacher;
        }

        function current() {
            const range = parts.chart.range();
            return {
                inputs: calculated,
                view: Number($('chartView').value) || 0,
                range: range ? { lo: range[0], hi: range[1] } : null,
                halvings: ZarvelConvergence.halvingsOf($('convergenceHalvings').value),
                pins,
                teacher: teacherOptions(),
            };
        }

        // The address is made the link to what is on screen, now.
        function refreshNow() {
            clearTimeout(pending);
            pending = null;
            if (!page.core || reading) return;
            const fragment = page.core.writeLink(current());
            $('linkField').value = withFragment(location.href, fragment);
            if (fragment === written) return;
            written = fragment;
            try {
                history.replaceState(history.state, '', `#${fragment}`);
            } catch (error) {
                // A browser that refuses it for a file's page takes the
                // fragment this way; the hashchange it makes is ours.
                location.replace(`#${fragment}`);
            }
        }

        function refresh() {
            if (pending === null) pending = setTimeout(refreshNow, RefreshDelay);
        }

        // Shows the study the address's link carries.
        async function read(href) {
            const record = page.core.readLink(href);
            reading = true;
            try {
                record.inputs.forEach((text, box) => {
                    if (text !== '') parts.boxes[box].value = text;
                });
                $('convergenceHalvings').value = String(record.halvings);
                pins = record.pins;
                $('linkStatus').textContent = record.pinsNote;
                teacher = record.teacher;
                if (parts.teacher && parts.teacher.apply) parts.teacher.apply(record.teacher);
                parts.chart.choose(record.view, record.range ? [record.range.lo, record.range.hi] : null);
                // A link that leaves a box empty calculates nothing of its own.
                if (setsInputs(record) && parts.boxes.slice(0, 4).every((box) => box.value !== '')) await parts.calculate();
            } finally {
                reading = false;
            }
            const line = lineOf(record);
            if (line !== '') {
                const before = $('message').textContent;
                parts.showMessage(before ? `${line} ${before}` : line);
            }
            refresh();
        }

        // «Скопировать ссылку»: the clipboard where the browser has one for
        // pages, else the selected field and the older copy command; the
        // line beside says whether it went.
        async function copy() {
            refreshNow();
            const field = $('linkField');
            const text = field.value || location.href;
            let copied = false;
            try {
                await navigator.clipboard.writeText(text);
                copied = true;
            } catch (error) {
                field.focus();
                field.select();
                try {
                    copied = document.execCommand('copy');
                } catch (refused) {
                    copied = false;
                }
            }
            $('linkStatus').textContent = copied ? words.copied : words.notCopied;
            if (!copied) field.select();
        }

        function start() {
            words = page.core.linkWords();
            $('copyLink').addEventListener('click', copy);
            $('convergenceHalvings').addEventListener('change', refresh);
            parts.chart.onChange(refresh);
            addEventListener('hashchange', () => {
                if (location.hash.slice(1) !== written) read(location.href);
            });
            $('linkField').value = location.href;
            return location.hash.length > 1 ? read(location.href) : Promise.resolve();
        }

        // The inputs of a run just calculated, as typed.
        function calculatedWith(texts) {
            calculated = texts.slice();
            refresh();
        }

        return { start, refresh, refreshNow, calculatedWith, read, current };
    }

    const api = { RefreshDelay, lineOf, withFragment, setsInputs, panel };
    if (typeof module === 'object' && module.exports) module.exports = api;
    else root.ZarvelLink = api;
})(typeof globalThis !== 'undefined' ? globalThis : this);
