// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's hold on the calculator's core, the WebAssembly module built from
// the same C++ as the desktop programs (web/core_api.h): texts in and out as
// UTF-8 in the module's memory, whatever has parts as a record with named
// fields (JSON), numbers bit for bit as doubles, and the few WASI calls the
// C++ library makes (writing to stderr, exit) answered here. No text and no number is made in
// this file: every word and every digit comes from the core. Loaded by the
// page as a plain script, and by the node tests with require().
'use strict';

(function (root) {
    const ENOSYS = 52;
    const EBADF = 8;

    class ExitError extends Error {
        constructor(code) {
            super(`the core ended with status ${code}`);
            this.code = code;
        }
    }

    // The WASI functions the module imports; what it does not use answers ENOSYS.
    function wasiImports(module, getMemory, onError) {
        const decoder = new TextDecoder('utf-8');
        const known = {
            fd_write(fd, iovs, iovsLength, writtenAt) {
                const view = new DataView(getMemory().buffer);
                let written = 0;
                let text = '';
                for (let i = 0; i < iovsLength; ++i) {
                    const base = view.getUint32(iovs + 8 * i, true);
                    const length = view.getUint32(iovs + 8 * i + 4, true);
                    text += decoder.decode(new Uint8Array(getMemory().buffer, base, length));
                    written += length;
                }
                if (fd === 1 || fd === 2) onError(text);
                view.setUint32(writtenAt, written, true);
                return fd === 1 || fd === 2 ? 0 : EBADF;
            },
            proc_exit(code) {
                throw new ExitError(code);
            },
            environ_sizes_get(countAt, sizeAt) {
                const view = new DataView(getMemory().buffer);
                view.setUint32(countAt, 0, true);
                view.setUint32(sizeAt, 0, true);
                return 0;
            },
            environ_get() {
                return 0;
            },
            fd_close() {
                return EBADF;
            },
            fd_seek() {
                return EBADF;
            },
            fd_fdstat_get() {
                return EBADF;
            },
        };
        const wasi = {};
        for (const entry of WebAssembly.Module.imports(module)) {
            if (entry.module === 'wasi_snapshot_preview1' && entry.kind === 'function') {
                wasi[entry.name] = known[entry.name] || (() => ENOSYS);
            }
        }
        return { wasi_snapshot_preview1: wasi };
    }

    // The bytes of `text`, base64. The browser's own decoder where it has one
    // (a millisecond for the module); the floor's browsers have only atob,
    // and a loop that takes some ten times as long.
    function base64Bytes(text) {
        if (typeof Uint8Array.fromBase64 === 'function') return Uint8Array.fromBase64(text);
        const binary = atob(text);
        const bytes = new Uint8Array(binary.length);
        for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
        return bytes;
    }

    // `bytes` inflated (raw deflate): by the browser's own DecompressionStream
    // where it has one (Chrome 103, Firefox 113, Safari 16.4), else by
    // `inflate` (bytes in, bytes out).
    function inflated(bytes, inflate) {
        if (typeof DecompressionStream !== 'function') return Promise.resolve().then(() => inflate(bytes));
        let stream;
        try {
            // eslint-disable-next-line compat/compat -- used only where it is, `inflate` elsewhere
            stream = new DecompressionStream('deflate-raw');
        } catch (error) {
            // A DecompressionStream without raw deflate.
            return Promise.resolve().then(() => inflate(bytes));
        }
        const writer = stream.writable.getWriter();
        // A broken stream is told by the reading below.
        writer.write(bytes).catch(() => {});
        writer.close().catch(() => {});
        return new Response(stream.readable).arrayBuffer();
    }

    // The module compiled from its bytes as soon as they are inflated, on
    // the page's own thread where the browser allows it for a module of this
    // size (its first tier compiles a function only when it first runs:
    // 2-3 ms here): compiled by the browser's threads instead, the module
    // reaches the page only when its thread is free again, after the form's
    // first layout, 10-15 ms later. Older Chrome (114 still did) refuses
    // more than 4 kB on the page's thread: there, and wherever it is refused,
    // the browser's threads compile it.
    function compiled(bytes) {
        try {
            return Promise.resolve(new WebAssembly.Module(bytes));
        } catch (error) {
            return WebAssembly.compile(bytes);
        }
    }

    class ZarvelCore {
        // The module compiled from `text`, the base64 of its bytes deflated
        // (a page's shortest text for it: the parser reads a page's every
        // character, and the module is most of them); `inflate` inflates where
        // the browser cannot. A promise, rejected where the browser has no
        // WebAssembly. A page begins it as soon as it has read the text, and
        // reads the rest of itself while the bytes are inflated.
        static compilePacked(text, inflate) {
            if (typeof WebAssembly !== 'object') return Promise.reject(new Error('no WebAssembly'));
            try {
                return inflated(base64Bytes(text), inflate).then(compiled);
            } catch (error) {
                return Promise.reject(error);
            }
        }

        // `bytes`: the module's bytes, or the module compiled. `onError`: what the core writes to stderr.
        static async load(bytes, onError = (text) => console.error(text)) {
            const module = bytes instanceof WebAssembly.Module ? bytes : await WebAssembly.compile(bytes);
            let memory = null;
            const instance = await WebAssembly.instantiate(
                module,
                wasiImports(module, () => memory, onError),
            );
            memory = instance.exports.memory;
            instance.exports._initialize();
            const core = new ZarvelCore(instance.exports);
            // Compiled once: a worker makes its own instance of the same module.
            core.module = module;
            return core;
        }

        constructor(exports) {
            this.x = exports;
            this.encoder = new TextEncoder();
            this.decoder = new TextDecoder('utf-8');
        }

        // The last text the core made.
        text() {
            const size = this.x.zarvel_text_size();
            if (size === 0) return '';
            return this.decoder.decode(new Uint8Array(this.x.memory.buffer, this.x.zarvel_text(), size));
        }

        // The last text as the record (named fields) it holds.
        record() {
            return JSON.parse(this.text() || '{}');
        }

        // The last numbers the core made, copied out of its memory.
        numbers() {
            const count = this.x.zarvel_number_count();
            if (count === 0) return new Float64Array(0);
            return new Float64Array(this.x.memory.buffer, this.x.zarvel_numbers(), count).slice();
        }

        // Puts `text` into the core's input; gives its size in bytes.
        input(text) {
            const bytes = this.encoder.encode(text);
            const at = this.x.zarvel_input(bytes.length);
            new Uint8Array(this.x.memory.buffer, at, bytes.length).set(bytes);
            return bytes.length;
        }

        start(targetSpeed) {
            this.x.zarvel_start(targetSpeed);
        }

        version() {
            this.x.zarvel_version();
            return this.text();
        }

        targetText() {
            this.x.zarvel_target_text();
            return this.text();
        }

        // { title, captions, units, commands, picture }: captions and units of Text1 … Text8.
        formWords() {
            this.x.zarvel_form_words();
            return this.record();
        }

        // Box Text<box + 1> (0 … 3): null when its text is a number, else the message.
        readBox(box, text) {
            const size = this.input(text);
            return this.x.zarvel_read_box(box, size) === 1 ? null : this.text();
        }

        calculationBegin() {
            this.x.zarvel_calculation_begin();
        }

        // True once the run has ended.
        calculationAdvance(maxSteps) {
            return this.x.zarvel_calculation_advance(maxSteps) === 1;
        }

        calculationCount() {
            return this.x.zarvel_calculation_count();
        }

        // { fault, texts (the four results) or message, numbers, token }.
        calculationResult() {
            this.x.zarvel_calculation_result();
            const numbers = this.numbers();
            const record = this.record();
            const result = record.fault ? { fault: true, message: record.message } : { fault: false, texts: record.results };
            result.numbers = numbers;
            this.x.zarvel_calculation_token();
            result.token = this.text();
            return result;
        }

        recordingBegin() {
            this.x.zarvel_recording_begin();
        }

        recordingAdvance(maxSteps) {
            return this.x.zarvel_recording_advance(maxSteps) === 1;
        }

        recordingCount() {
            return this.x.zarvel_recording_count();
        }

        recordingDrop() {
            this.x.zarvel_recording_drop();
        }

        studySummary() {
            this.x.zarvel_study_summary();
            return this.text();
        }

        // [{ caption, value, explains }, …] of the comparison panel: the rows that apply
        // to the run; `explains` marks the explanation, whose caption is its name only.
        comparison() {
            this.x.zarvel_comparison();
            return this.record().rows;
        }

        // Per view: { view, choice, keyAxis, valueAxis, program, continuous,
        // drawsContinuous, drawsTarget, steps }.
        chartViews() {
            const views = [];
            for (let view = 0; view < this.x.zarvel_chart_view_count(); ++view) {
                this.x.zarvel_chart_view(view);
                views.push({ view, ...this.record() });
            }
            return views;
        }

        // [lo, hi] or null.
        chartRange(view) {
            if (this.x.zarvel_chart_range(view) !== 1) return null;
            const { lo, hi } = this.record();
            return [lo, hi];
        }

        // { program: {keys, values}, continuous: {keys, values} }.
        chartPoints(view, lo, hi, columns) {
            this.x.zarvel_chart_points(view, lo, hi, columns);
            const numbers = this.numbers();
            const where = this.record();
            const curve = (name) => {
                const at = where[name];
                return at
                    ? { keys: numbers.subarray(at.keys, at.keys + at.count), values: numbers.subarray(at.values, at.values + at.count) }
                    : { keys: new Float64Array(0), values: new Float64Array(0) };
            };
            const points = { program: curve('program'), continuous: curve('continuous') };
            // The band between the two rules, at the continuous curve's keys, where the core gives it.
            for (const name of ['before', 'after']) {
                const at = where[name];
                if (at) points[name] = numbers.subarray(at.values, at.values + at.count);
            }
            return points;
        }

        // { key, value, label } or null.
        chartFinal(view) {
            return this.x.zarvel_chart_final(view) === 1 ? this.record() : null;
        }

        // The states first … last as tab-separated lines with a header.
        tableRows(first, last, decimalPoint = '.') {
            this.x.zarvel_table_rows(first, last, decimalPoint.charCodeAt(0));
            return this.text();
        }

        // { row } when `text` is a row number of the recording, else { refusal }.
        goTo(text) {
            const row = this.x.zarvel_go_to(this.input(text));
            return row < 0 ? { row: null, refusal: this.text() } : { row, refusal: '' };
        }

        // The row number `text` stands for, or null.
        rowNumber(text) {
            const row = this.x.zarvel_row_number(this.input(text));
            return row < 0 ? null : row;
        }

        // The page's fixed words by the names its template gives them, the
        // version line naming `program`.
        fixedWords(program) {
            this.x.zarvel_fixed_words(this.input(program));
            return this.record();
        }

        // { halvingsFewest, halvingsMost, halvingsUsual, mostCopiedRows }.
        frontEndRules() {
            this.x.zarvel_front_end_rules();
            return this.record();
        }

        // { clientWidth, clientHeight, places: [{ control, left, top, width, height }] }.
        formGeometry() {
            this.x.zarvel_form_geometry();
            return this.record();
        }

        // The page's own sentences for the recording at hand, by name.
        pageWords() {
            this.x.zarvel_page_words();
            return this.record();
        }

        copiedRows(rows) {
            this.x.zarvel_copied_rows(rows);
            return this.text();
        }

        tableCaptions() {
            this.x.zarvel_table_captions();
            return this.record().captions;
        }

        convergenceCaptions() {
            this.x.zarvel_convergence_captions();
            return this.record().captions;
        }

        // What an export of every `every`-th state would be (see zarvel_csv_plan).
        csvPlan(semicolon, every) {
            this.x.zarvel_csv_plan(semicolon ? 1 : 0, every);
            return this.record();
        }

        csvHandedOver(bytes) {
            this.x.zarvel_csv_handed_over(bytes);
            return this.text();
        }

        csvBegin(semicolon, every) {
            this.x.zarvel_csv_begin(semicolon ? 1 : 0, every);
        }

        // { bytes: the next piece, done }.
        csvNext(maxRows) {
            const done = this.x.zarvel_csv_next(maxRows) === 1;
            const size = this.x.zarvel_text_size();
            const bytes = new Uint8Array(this.x.memory.buffer, this.x.zarvel_text(), size).slice();
            return { bytes, done };
        }

        convergenceBegin(maxK) {
            this.x.zarvel_convergence_begin(maxK);
            return this.text();
        }

        // How many rows are done.
        convergenceAdvance(maxSteps) {
            return this.x.zarvel_convergence_advance(maxSteps);
        }

        // How many rows are done, running nothing.
        convergenceDone() {
            return this.x.zarvel_convergence_advance(0);
        }

        // { cells, marked }: the row's cells, each { text, title } (title empty
        // where the text says it all), and whether single precision shows in it.
        convergenceRow(k) {
            this.x.zarvel_convergence_row(k);
            const row = this.record();
            return {
                cells: (row.cells || []).map((cell) => ({ text: cell.text, title: cell.toolTip })),
                marked: Boolean(row.gapStrays || row.portionBelowSpacing),
            };
        }

        // The chart of the rows done so far, as the desktop draws it: { logarithmic
        // (the gap axis), portions and gaps ({ lo, hi }, the axes' ranges),
        // program, exact, belowAxis and marked (each [{ key, value }] in rising
        // portions) } and its words: name, portionAxis, gapAxis, programLegend,
        // exactLegend, belowAxisLegend, markedLegend and note.
        convergenceChart() {
            this.x.zarvel_convergence_chart();
            return this.record();
        }

        // The sentence under the series for the rows done so far.
        convergenceVerdict() {
            this.x.zarvel_convergence_verdict();
            return this.text();
        }

        // The last text's bytes, copied out of the core's memory.
        bytes() {
            return new Uint8Array(this.x.memory.buffer, this.x.zarvel_text(), this.x.zarvel_text_size()).slice();
        }

        // Puts `bytes` into the core's input; gives their size.
        inputBytes(bytes) {
            new Uint8Array(this.x.memory.buffer, this.x.zarvel_input(bytes.length), bytes.length).set(bytes);
            return bytes.length;
        }

        // What a worker needs to run any row of the series begun (bytes; empty without one).
        convergenceSeed() {
            this.x.zarvel_convergence_seed();
            return this.bytes();
        }

        // Row k of `seed`, run whole: the row as bytes for convergenceTakeRow.
        convergenceRowAlone(seed, k) {
            this.x.zarvel_convergence_row_alone(this.inputBytes(seed), k);
            return this.bytes();
        }

        // Takes a row convergenceRowAlone made when it is the series' next; how many rows are done.
        convergenceTakeRow(bytes) {
            return this.x.zarvel_convergence_take_row(this.inputBytes(bytes));
        }

        // The study a link (an address or its fragment) carries: { inputs,
        // view, range ({lo, hi} or null), halvings, pins, teacher, message,
        // pinsNote, note } (web/core_api.h). A text past the longest link the core
        // reads goes in cut one character past it, which the core refuses
        // whole: ten megabytes from an address cost no copy of them.
        readLink(text) {
            const most = this.x.zarvel_link_most_bytes();
            this.x.zarvel_link_read(this.input(text.length > most ? text.slice(0, most + 1) : text));
            return this.record();
        }

        // The fragment (without '#') for `study`: { inputs, view, range, halvings, pins, teacher } as readLink gives them.
        writeLink(study) {
            this.x.zarvel_link_begin();
            study.inputs.forEach((text, box) => this.x.zarvel_link_input(box, this.input(text)));
            const range = study.range;
            this.x.zarvel_link_chart(study.view, range ? 1 : 0, range ? range.lo : 0, range ? range.hi : 0);
            this.x.zarvel_link_halvings(study.halvings);
            for (const pin of study.pins) this.x.zarvel_link_pin(this.input(pin));
            const t = study.teacher;
            this.x.zarvel_link_teacher(this.input(t.task || ''), t.hideStudy ? 1 : 0, t.hideConvergence ? 1 : 0, t.lockInputs ? 1 : 0, t.projector ? 1 : 0);
            this.x.zarvel_link_fragment();
            return this.text();
        }

        // { copied, notCopied }: what the page says after copying the link.
        linkWords() {
            this.x.zarvel_link_words();
            return this.record();
        }

        // Ejection `number` of the recording in `view` (zarvel_step), shown
        // true; else shown false and the note that says why there is none.
        step(number, view) {
            const shown = this.x.zarvel_step(number, view) === 1;
            return { shown, ...this.record() };
        }

        // The ejection `number` moves to by `delta`, within the run.
        stepMoved(number, delta) {
            return this.x.zarvel_step_moved(number, delta);
        }

        // { jump } when `text` is a count of ejections, else { jump: null, refusal }.
        stepJump(text) {
            const jump = this.x.zarvel_step_jump(this.input(text));
            return jump < 0 ? { jump: null, refusal: this.text() } : { jump, refusal: '' };
        }

        // The step panel's fixed words, for the page's template.
        stepWords() {
            this.x.zarvel_step_words();
            return this.record();
        }

        convergenceStatus(cancelled = false) {
            this.x.zarvel_convergence_status(cancelled ? 1 : 0);
            return this.text();
        }

        // The task mode: the answer `text` to `kind` ('count' or 'speed') held
        // to the last calculation's result: { read, right, sentence }.
        taskCheck(kind, text) {
            this.x.zarvel_task_check(kind === 'count' ? 0 : 1, this.input(text));
            return this.record();
        }

        // The task mode's and the teacher panel's words by their template names.
        teacherWords() {
            this.x.zarvel_teacher_words();
            return this.record();
        }
    }

    ZarvelCore.ExitError = ExitError;
    if (typeof module === 'object' && module.exports) {
        module.exports = ZarvelCore;
    } else {
        root.ZarvelCore = ZarvelCore;
    }
})(typeof globalThis !== 'undefined' ? globalThis : this);
