// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The calls of web/tests/core_check.cpp made on the WebAssembly module
// through the page's own glue (web/page/core.js), printing the very same
// lines: for each case line, what the core gives.
'use strict';

function escape(text) {
    // eslint-disable-next-line no-control-regex -- the record separator is one of the characters escaped
    return text.replace(/[\\\t\n\u001e]/g, (c) => ({ '\\': '\\\\', '\t': '\\t', '\n': '\\n', '\u001e': '\\x1e' })[c]);
}

function unescape(text) {
    return text.replace(/\\(x1e|.)/g, (_, c) => ({ t: '\t', n: '\n', x1e: '\u001e' })[c] ?? c);
}

const scratch = new DataView(new ArrayBuffer(8));
function bits(value) {
    scratch.setFloat64(0, value);
    return scratch.getBigUint64(0).toString(16).padStart(16, '0');
}

function numbers(values) {
    return [String(values.length), ...Array.from(values, bits)].join(' ');
}

function text(core) {
    return escape(core.text());
}

// Runs the case lines through `core`, giving the output lines.
function run(core, lines) {
    const out = [];
    const say = (line) => out.push(line);
    const x = core.x;
    for (const line of lines) {
        const fields = line.split('\t').map(unescape);
        if (fields.length < 6) {
            say('?');
            continue;
        }
        core.start(parseFloat(fields[1]));
        let read = true;
        for (let box = 0; box < 4 && read; ++box) {
            if (core.readBox(box, fields[2 + box]) !== null) {
                say(`bad\t${box + 1}\t${text(core)}`);
                read = false;
            }
        }
        if (!read) continue;
        core.calculationBegin();
        while (!core.calculationAdvance(99991)) {}
        const result = x.zarvel_calculation_result();
        const resultNumbers = numbers(core.numbers());
        const resultText = text(core);
        x.zarvel_calculation_token();
        say(`result\t${result}\t${text(core)}\t${resultNumbers}\t${resultText}`);
        if (fields[0] !== 'study' || fields.length < 8) continue;

        const every = parseFloat(fields[6]);
        const maxK = parseInt(fields[7], 10);
        core.recordingBegin();
        while (!core.recordingAdvance(65521)) {}
        const count = core.recordingCount();
        say(`summary\t${escape(core.studySummary())}`);
        const explanation = x.zarvel_comparison();
        say(`comparison\t${explanation}\t${numbers(core.numbers())}\t${text(core)}`);
        for (let view = 0; view < x.zarvel_chart_view_count(); ++view) {
            const flags = x.zarvel_chart_view(view);
            say(`view\t${view}\t${flags}\t${text(core)}`);
            const range = core.chartRange(view);
            if (range) {
                const [lo, hi] = range;
                say(`range\t${numbers(range)}`);
                for (const columns of [37, 600]) {
                    x.zarvel_chart_points(view, lo, hi, columns);
                    say(`points\t${columns}\t${numbers(core.numbers())}`);
                }
                x.zarvel_chart_points(view, lo + (hi - lo) * 0.4, lo + (hi - lo) * 0.6, 300);
                say(`zoom\t${numbers(core.numbers())}`);
            }
            const final = x.zarvel_chart_final(view);
            say(`final\t${final}\t${numbers(core.numbers())}\t${text(core)}`);
            for (const n of [0, 1, 2, count, count + 1]) {
                const shown = x.zarvel_step(n, view);
                say(`step\t${shown}\t${text(core)}`);
            }
        }
        const moved = (n, delta) => String(x.zarvel_step_moved(n, delta));
        say(`moved\t${moved(1, 1)}\t${moved(1, -1)}\t${moved(2, 1e300)}\t${moved(count, -1e300)}\t${moved(5, 1000)}`);
        for (const jump of ['1000', '1 000', '0', 'x']) {
            const k = x.zarvel_step_jump(core.input(jump));
            say(`jump\t${k}\t${text(core)}`);
        }
        say(`rows\t${escape(core.tableRows(0, 12, '.'))}`);
        say(`rows\t${escape(core.tableRows(count - 3, count, ','))}`);
        core.csvBegin(false, every);
        const pieces = [];
        for (;;) {
            const piece = core.csvNext(1000);
            pieces.push(Buffer.from(piece.bytes));
            if (piece.done) break;
        }
        say(`csv\t${escape(Buffer.concat(pieces).toString('utf8'))}`);
        say(`convergence\t${escape(core.convergenceBegin(maxK))}`);
        let rows = 0;
        while ((rows = core.convergenceAdvance(1 << 20)) <= maxK) {}
        for (let k = 0; k < rows; ++k) {
            x.zarvel_convergence_row(k);
            say(`row\t${numbers(core.numbers())}\t${text(core)}`);
        }
        x.zarvel_convergence_verdict();
        say(`verdict\t${text(core)}`);
        x.zarvel_convergence_chart();
        say(`chart\t${text(core)}`);
        say(`status\t${escape(core.convergenceStatus(false))}`);
    }
    return out;
}

module.exports = { run, escape, unescape };
