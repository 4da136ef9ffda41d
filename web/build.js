// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Builds the two pages, each one file with everything inside: the page's
// template with the core's own words, rules and form layout (asked of the
// module itself, so that the page says and does what the window does), the
// styles, uPlot, fflate's inflate and their licences,
// the picture and the module deflated, as base64 (a separate .wasm would not
// load from a file). Our scripts are inlined as they are; uPlot is lowered to
// the oldest browsers the page runs in (and given the one event it needs of
// them, floor/) and run at its first use, and so is the module (see
// lowerModule).
// The module as the pages carry it is written beside them, for the tests
// that hold it to the native core.
//
//   node web/build.js WASM OUTPUT_FOLDER
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const ZarvelCore = require('./page/core.js');

// The oldest browsers the page runs in (Chrome 74, Firefox 68, Safari 13)
// know ES2018 and WebAssembly as first released, plus mutable globals.
const ScriptTarget = 'es2018';
const ShippedModule = 'zarvel_core.wasm';

const Programs = [
    { name: 'zarvel2', target: 11200 },
    { name: 'zarvel', target: 7900 },
];
// The page's own scripts after the core's, each in an element of its own, in
// the order they need each other: the panels' arithmetic, then the wiring.
const PageScripts = ['form.js', 'slices.js', 'chart.js', 'comparison.js', 'table.js', 'csv.js', 'convergence.js', 'steps.js', 'teacher.js', 'link.js', 'app.js'];
// The convergence series' worker: the core's script and its own, which the
// page hands to a Worker as a Blob URL (a page opened from a file can give no
// other). A script element of a type no browser runs holds it.
const WorkerScripts = ['core.js', 'convergence_worker.js'];
// The step panel, with its words filled in: a name in lower camel case is a
// field of the core's step words, CAPTION_1 … CAPTION_4 the values' captions
// and SPEED_OPTIONS the speeds on offer.
function stepPanel(words) {
    const values = {
        SPEED_OPTIONS: words.speeds
            .map((s, i) => `<option value="${s.steps}"${i === 1 ? ' selected' : ''}>${escapeHtml(s.words)}</option>`)
            .join(''),
    };
    words.captions.forEach((caption, i) => { values[`CAPTION_${i + 1}`] = escapeHtml(caption); });
    for (const [name, text] of Object.entries(words)) {
        if (typeof text === 'string' || typeof text === 'number') values[name] = escapeHtml(String(text));
    }
    // The template's comment is for its readers, not the page's.
    return fill('page/steps.html', read('page/steps.html').replace(/^<!--[\s\S]*?-->\n/gm, ''), values);
}

// Past this a page is no longer quick to put on a school's site or a stick.
const LargestPage = 1.5 * 1024 * 1024;

function read(file) {
    return fs.readFileSync(path.join(__dirname, file), 'utf8');
}

function escapeHtml(text) {
    return text.replace(/[&<>"]/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[c]);
}

// An inlined script must not end its own element early.
function inlineScript(text) {
    return text.replace(/<\/(script)/gi, '<\\/$1');
}

// clang and Debian's prebuilt libc++ and wasi-libc for wasm32 use what
// came after WebAssembly's first release: sign extension, saturating float
// to int conversions, memory.copy and memory.fill with a DataCount section,
// and call_indirect's table index in the reference types' encoding. Binaryen
// rewrites each into first-release instructions of the same meaning, and
// writing the module with only mutable globals enabled encodes the table
// index as a single zero and leaves the DataCount section out.
async function lowerModule(wasm) {
    const { default: binaryen } = await import('binaryen');
    const F = binaryen.Features;
    const module = binaryen.readBinary(wasm);
    try {
        // The target features section names what the compiler chose; the
        // libraries bring the rest.
        module.setFeatures(module.getFeatures() | F.BulkMemory | F.BulkMemoryOpt | F.NontrappingFPToInt);
        if (!module.validate()) throw new Error(`${ShippedModule}: binaryen does not take the linked module`);
        module.runPasses(['signext-lowering', 'llvm-nontrapping-fptoint-lowering', 'llvm-memory-copy-fill-lowering']);
        module.setFeatures(F.MVP | F.MutableGlobals);
        if (!module.validate()) throw new Error(`${ShippedModule}: the lowered module uses more than the first release`);
        return Buffer.from(module.emitBinary());
    } finally {
        module.dispose();
    }
}

// uPlot's own build uses ES2021 syntax (??=, ?., ??); esbuild writes the
// same program in ES2018.
function lowerScript(text) {
    const esbuild = require('esbuild');
    return esbuild.transformSync(text, { target: ScriptTarget, minify: true, charset: 'utf8' }).code;
}

// fflate's inflate alone, as the global fflate.inflateSync, for the browsers
// that cannot inflate the module themselves (see core.js).
function inflateScript() {
    const esbuild = require('esbuild');
    const built = esbuild.buildSync({
        stdin: { contents: "export { inflateSync } from 'fflate';", resolveDir: __dirname },
        bundle: true,
        format: 'iife',
        globalName: 'fflate',
        target: ScriptTarget,
        minify: true,
        charset: 'utf8',
        write: false,
    });
    return built.outputFiles[0].text;
}

// The module as the page carries it: deflated, then base64. Inflated again
// here, as a page inflates it, before any page is written.
function packModule(wasm) {
    const packed = zlib.deflateRawSync(wasm, { level: 9 });
    const { inflateSync } = require('fflate');
    if (!Buffer.from(inflateSync(packed)).equals(wasm)) throw new Error(`${ShippedModule}: fflate does not inflate the packed module to its bytes`);
    return packed.toString('base64');
}

// A library (`library`, the script that defines the global `name`) as the
// page carries it: its text in an element of a type no browser runs, and a
// getter that runs it when the page first names it, not as the page loads.
// A library inlined as a script, even inside a function not yet called, is
// scanned by the script engine as the page loads: uPlot's took 4 ms of the
// page's thread before the form could answer, and no chart is drawn before
// a press. uPlot's start makes a number format, and a page's first one loads
// the locale's data (15-35 ms). fflate's inflate builds its tables as it
// starts (6 ms), and the page needs it only where the browser cannot inflate
// the module itself. Where a library cannot start, its name stays
// undefined, as it would have been after a failed script, and the error goes
// to the console once. (The policy's 'unsafe-eval' is there already: older
// browsers ask it for WebAssembly too.)
function deferredLibrary(library, name) {
    const id = `library-${name}`;
    const getter = `(function (root) {
    'use strict';
    let made = null;
    Object.defineProperty(root, '${name}', {
        configurable: true,
        get() {
            if (made === null) {
                try {
                    made = new Function(document.getElementById('${id}').textContent + '\\nreturn ${name};')();
                } catch (error) {
                    made = undefined;
                    console.error(error);
                }
            }
            return made;
        },
    });
})(typeof globalThis !== 'undefined' ? globalThis : this);`;
    return `<script type="text/plain" id="${id}">${inlineScript(library)}</script>\n<script>${inlineScript(getter)}</script>`;
}

// Each {{NAME}} of `text` (the file `file`) replaced by values[NAME], in one
// pass; a name nothing fills stops the build.
function fill(file, text, values) {
    return text.replace(/\{\{([A-Za-z0-9_]+)\}\}/g, (whole, name) => {
        if (!(name in values)) throw new Error(`${file} names ${whole}, which nothing fills`);
        return values[name];
    });
}

// The styles' names for the form's size and places (`geometry`, the core's
// formGeometry) for the controls the template has: the window places its
// controls from the same numbers. The wide layout needs the form's width
// and the page's margins beside it.
function formLayout(geometry, template) {
    // main's padding, 8 px on either side, and two to spare.
    const PageMargins = 18;
    const places = geometry.places
        .filter((place) => template.includes(`id="${place.control}"`))
        .map((p) => `    #${p.control} { left: ${p.left}px; top: ${p.top}px; width: ${p.width}px; height: ${p.height}px; }`);
    return {
        WIDE_SCREEN: String(geometry.clientWidth + PageMargins),
        FORM_WIDTH: String(geometry.clientWidth),
        FORM_HEIGHT: String(geometry.clientHeight),
        FORM_PLACES: places.join('\n'),
    };
}

async function main() {
    const [wasmPath, outDir] = process.argv.slice(2);
    if (!wasmPath || !outDir) {
        console.error('usage: node web/build.js WASM OUTPUT_FOLDER');
        process.exit(2);
    }
    const wasm = await lowerModule(fs.readFileSync(wasmPath));
    const core = await ZarvelCore.load(wasm);
    const uplotDir = path.join(__dirname, 'node_modules', 'uplot');
    const uplot = `<script>${inlineScript(read('floor/media_query_events.js'))}</script>\n`
        + deferredLibrary(lowerScript(fs.readFileSync(path.join(uplotDir, 'dist', 'uPlot.iife.min.js'), 'utf8')), 'uPlot');
    const template = read('page/index.html');
    const style = read('page/style.css');
    const rules = core.frontEndRules();
    const layout = formLayout(core.formGeometry(), template);
    const picture = fs.readFileSync(path.join(__dirname, '..', 'window', 'picture', 'spacecraft.svg'));
    const packed = packModule(wasm);
    const inflate = deferredLibrary(inflateScript(), 'fflate');
    fs.mkdirSync(outDir, { recursive: true });
    fs.writeFileSync(path.join(outDir, ShippedModule), wasm);

    for (const program of Programs) {
        core.start(program.target);
        const words = core.formWords();
        const values = {
            PROGRAM: program.name,
            VERSION: escapeHtml(core.version()),
            TITLE: escapeHtml(words.title),
            PICTURE: 'data:image/svg+xml;base64,' + picture.toString('base64'),
            PICTURE_ALT: escapeHtml(words.picture),
            COMMAND1: escapeHtml(words.commands[0]),
            COMMAND2: escapeHtml(words.commands[1]),
            NO_WEBASSEMBLY: escapeHtml(core.pageWords().noWebAssembly),
            TARGET: String(program.target),
            HALVINGS_FEWEST: String(rules.halvingsFewest),
            HALVINGS_MOST: String(rules.halvingsMost),
            HALVINGS_USUAL: String(rules.halvingsUsual),
            STYLE: fill('page/style.css', style, layout) + '\n' + read('page/steps.css'),
            STEPS_PANEL: stepPanel(core.stepWords()),
            UPLOT_CSS: fs.readFileSync(path.join(uplotDir, 'dist', 'uPlot.min.css'), 'utf8'),
            UPLOT_JS: uplot,
            LIBRARY_LICENSES: escapeHtml(['uplot', 'fflate'].map((name) => `${name}\n\n${fs.readFileSync(path.join(__dirname, 'node_modules', name, 'LICENSE'), 'utf8').trim()}`).join('\n\n\n')),
            INFLATE_JS: inflate,
            CORE_JS: inlineScript(read('page/core.js')),
            // The worker's text stands before the scripts that read it: the
            // page's start resumes after the module compiles, which can be
            // before the parser has reached whatever follows app.js.
            PAGE_SCRIPTS: [
                `<script type="text/plain" id="convergenceWorker">${inlineScript(WorkerScripts.map((name) => read(`page/${name}`)).join('\n'))}</script>`,
                ...PageScripts.map((name) => `<script>${inlineScript(read(`page/${name}`))}</script>`),
            ].join('\n'),
            WASM_PACKED: packed,
        };
        words.captions.forEach((caption, i) => { values[`CAPTION${i + 1}`] = escapeHtml(caption); });
        words.units.forEach((unit, i) => { values[`UNIT${i + 1}`] = escapeHtml(unit); });
        for (const [name, text] of Object.entries(core.fixedWords(program.name))) values[name] = escapeHtml(text);
        for (const [name, text] of Object.entries(core.teacherWords())) values[name] = escapeHtml(text);
        // One pass over the template only: nothing inlined is read for names again.
        const page = fill('page/index.html', template, values);
        const size = Buffer.byteLength(page);
        if (size > LargestPage) throw new Error(`${program.name}.html is ${size} bytes, more than ${LargestPage}`);
        fs.writeFileSync(path.join(outDir, `${program.name}.html`), page);
        console.log(`${program.name}.html: ${size} bytes`);
    }
}

main().catch((error) => {
    console.error(error.message);
    process.exit(1);
});
