// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The calculator's core for the web page: the form, the run in slices, its
// recording and everything the study shows, as plain C functions over linear
// memory, so that a WebAssembly module can export them and a script can call
// them with numbers only. Texts go in through zarvel_input (UTF-8 written by
// the caller) and come out in zarvel_text (UTF-8, its size from
// zarvel_text_size); whatever has parts comes out there as a record, a JSON
// object whose fields are named below, so that neither side counts places or
// bits. Bulk numbers (the chart's points) come out in zarvel_numbers as
// doubles, bit for bit. Counts travel as doubles too: every count of a run is
// far below 2^53, and a script reads a double without BigInt.
//
// The page is one thread: one form, one calculation, one recording at a time,
// each call returning soon, so that the page answers between two slices.
#pragma once

#include <cstdint>

#include "text/front_end_rules.h"

#if defined(__wasm__)
#define ZARVEL_EXPORT(name) __attribute__((export_name(#name)))
#else
#define ZARVEL_EXPORT(name)
#endif

extern "C" {

// Room for `size` bytes of input text; the same place until the next call.
ZARVEL_EXPORT(zarvel_input) char* zarvel_input(std::int32_t size);
// The last text made, and its size in bytes.
ZARVEL_EXPORT(zarvel_text) const char* zarvel_text();
ZARVEL_EXPORT(zarvel_text_size) std::int32_t zarvel_text_size();
// The last numbers made, and how many.
ZARVEL_EXPORT(zarvel_numbers) const double* zarvel_numbers();
ZARVEL_EXPORT(zarvel_number_count) std::int32_t zarvel_number_count();

// Which program this is: the speed the ship must exceed (EscapeSpeed or
// OrbitalSpeed). Forgets any run.
ZARVEL_EXPORT(zarvel_start) void zarvel_start(float targetSpeed);
// Text: the program's version ("1.00").
ZARVEL_EXPORT(zarvel_version) void zarvel_version();
// Record: the form's words: title, captions and units (arrays, Text1 …
// Text8), commands (Command1 … Command3) and picture (its description).
ZARVEL_EXPORT(zarvel_form_words) void zarvel_form_words();
// Text: the target speed as the form writes numbers ("11200").
ZARVEL_EXPORT(zarvel_target_text) void zarvel_target_text();

// Reads box Text<box + 1> (0 … 3) from the `size` bytes of input: 1 when it
// is a number, kept as a single for the next calculation; else 0, with the
// form's message naming the box in the text.
ZARVEL_EXPORT(zarvel_read_box) std::int32_t zarvel_read_box(std::int32_t box, std::int32_t size);

// Starts the calculation of the four numbers read last.
ZARVEL_EXPORT(zarvel_calculation_begin) void zarvel_calculation_begin();
// Runs up to `maxSteps` more ejections: 1 once the run has ended.
ZARVEL_EXPORT(zarvel_calculation_advance) std::int32_t zarvel_calculation_advance(double maxSteps);
// The ejections done so far.
ZARVEL_EXPORT(zarvel_calculation_count) double zarvel_calculation_count();
// Once ended: 0 and the record {fault: false, results: the texts of Text5 …
// Text8}, or 1 and {fault: true, message: the form's explanation}. Numbers
// either way: speed, mass, gas, count and the fault (−1: none, else
// CalcFault's value).
ZARVEL_EXPORT(zarvel_calculation_result) std::int32_t zarvel_calculation_result();
// Text: the CSV token of the outcome ("ok", "DivisionByZero", …).
ZARVEL_EXPORT(zarvel_calculation_token) void zarvel_calculation_token();

// The study: records the calculation that ended last, in slices.
ZARVEL_EXPORT(zarvel_recording_begin) void zarvel_recording_begin();
// Records up to `maxSteps` more ejections: 1 once the recording is ready.
// The calls after the last ejection index the masses and then add up the
// comparison's exact sums, up to `maxSteps` states or gains a call, before the
// recording is ready.
ZARVEL_EXPORT(zarvel_recording_advance) std::int32_t zarvel_recording_advance(double maxSteps);
ZARVEL_EXPORT(zarvel_recording_count) double zarvel_recording_count();
// Drops the recording, finished or not.
ZARVEL_EXPORT(zarvel_recording_drop) void zarvel_recording_drop();
// Text: the study's summary of the recorded run (its input and how it ended),
// or, with no recording, what to do to get one (again, after a cancelled
// recording).
ZARVEL_EXPORT(zarvel_study_summary) void zarvel_study_summary();
// Record: the comparison panel's rows that apply to the run, {rows: [{caption,
// value, explains}]}, explains true for the explanation, whose caption names
// it without showing. Returns the explanation's position among the rows.
ZARVEL_EXPORT(zarvel_comparison) std::int32_t zarvel_comparison();

// The chart's views, in the order they are offered: how many.
ZARVEL_EXPORT(zarvel_chart_view_count) std::int32_t zarvel_chart_view_count();
// Record: view `view`: its words choice, keyAxis, valueAxis, program and
// continuous and target (the curves' names), and whether it drawsContinuous, drawsTarget
// and draws the program in steps. Returns 1.
ZARVEL_EXPORT(zarvel_chart_view) std::int32_t zarvel_chart_view(std::int32_t view);
// Record {lo, hi}, and the numbers lo, hi: the keys the whole recorded run
// spans in `view`; 0 when the view has no point.
ZARVEL_EXPORT(zarvel_chart_range) std::int32_t zarvel_chart_range(std::int32_t view);
// Numbers: the points for keys lo … hi drawn `columns` pixels wide; record
// {program, continuous}, each {count, keys, values}: the curve's points and
// where its keys and its values start among the numbers. Returns the
// program's count.
ZARVEL_EXPORT(zarvel_chart_points)
std::int32_t zarvel_chart_points(std::int32_t view, double lo, double hi, std::int32_t columns);
// Record: the final state's mark {key, value, label}; 0 when the view has no
// mark there.
ZARVEL_EXPORT(zarvel_chart_final) std::int32_t zarvel_chart_final(std::int32_t view);

// Text: the states first … last of the recording as the study's copy gives
// them: tab-separated with a header line, `decimalPoint` in the numbers.
ZARVEL_EXPORT(zarvel_table_rows) void zarvel_table_rows(double first, double last, std::int32_t decimalPoint);
// Reads the `size` bytes of input as a row number of the recording (0 … its
// count): the number, or −1 with the refusal that quotes the text's start.
ZARVEL_EXPORT(zarvel_go_to) double zarvel_go_to(std::int32_t size);
// The same reading without a refusal: the number or −1.
ZARVEL_EXPORT(zarvel_row_number) double zarvel_row_number(std::int32_t size);
// The most rows one copy takes.
inline constexpr std::int64_t MostPageCopiedRows = zarvel::MostCopiedRows;
// Text: a record (JSON) of the page's own sentences for the recording at
// hand: copyRefusal, clipboardRefused, csvRunning, csvCancelled, and
// noWebAssembly (for the page to say before any module runs).
ZARVEL_EXPORT(zarvel_page_words) void zarvel_page_words();
// Text: `rows` rows were copied.
ZARVEL_EXPORT(zarvel_copied_rows) void zarvel_copied_rows(double rows);
// Record {captions}: the table's column captions.
ZARVEL_EXPORT(zarvel_table_captions) void zarvel_table_captions();
// Record {captions}: the convergence series' column captions.
ZARVEL_EXPORT(zarvel_convergence_captions) void zarvel_convergence_captions();
// Text: a record (JSON) of the page's fixed words, each field named for
// its place in the page (studyHeading, halvingsCaption, licence, …), for
// the page's template at build time; the `size` bytes of input name the
// program, which the version line names.
ZARVEL_EXPORT(zarvel_fixed_words) void zarvel_fixed_words(std::int32_t size);
// Record {halvingsFewest, halvingsMost, halvingsUsual, mostCopiedRows}: the
// limits every front end sets alike.
ZARVEL_EXPORT(zarvel_front_end_rules) void zarvel_front_end_rules();
// Record {clientWidth, clientHeight, places: [{control, left, top, width,
// height}]}: where each control of the form stands, in the layout's pixels.
ZARVEL_EXPORT(zarvel_form_geometry) void zarvel_form_geometry();

// The study export of the recording, in pieces: the byte-order mark, the
// header and every `every`-th state (and the last), fields by `semicolon`
// (0: "," and a point; 1: ";" and a comma).
ZARVEL_EXPORT(zarvel_csv_begin) void zarvel_csv_begin(std::int32_t semicolon, double every);
// Text: a record (JSON) of what an export every `every`-th state would be:
// lines, bytes, fits (whether the page can hold it, else refusal: the
// sentence that says so), and ask: whether it is past what a spreadsheet
// opens, with the question, its fittingEvery and the answers thinned, whole
// and cancel.
ZARVEL_EXPORT(zarvel_csv_plan) void zarvel_csv_plan(std::int32_t semicolon, double every);
// Text: the status once the file of `bytes` bytes went to the browser.
ZARVEL_EXPORT(zarvel_csv_handed_over) void zarvel_csv_handed_over(double bytes);
// Text: the next piece of at most `maxRows` rows; 1 when it was the last.
ZARVEL_EXPORT(zarvel_csv_next) std::int32_t zarvel_csv_next(double maxRows);

// The convergence series K = 0 … maxK of the recorded run's input, in slices.
// Text: the status before it starts.
ZARVEL_EXPORT(zarvel_convergence_begin) void zarvel_convergence_begin(std::int32_t maxK);
// Runs up to `maxSteps` more ejections of the series; returns how many rows
// are done (maxK + 1 at the end).
ZARVEL_EXPORT(zarvel_convergence_advance) std::int32_t zarvel_convergence_advance(double maxSteps);
// Record: row `k`: cells, per column of the series' table {text, toolTip}
// (an empty tooltip where the text says it all), and its marks gapStrays (the
// gap strays from exact arithmetic) and portionBelowSpacing (the portion is
// below the mass's spacing).
ZARVEL_EXPORT(zarvel_convergence_row) void zarvel_convergence_row(std::int32_t k);
// Record: the chart of the rows done so far, as the desktop draws it:
// logarithmic (the gap axis; the portion axis always is), portions and gaps
// (each {lo, hi}, the axes' ranges), the graphs program, exact, belowAxis
// (the program's gaps a logarithmic axis cannot hold, at its lower edge) and
// marked (where single precision decides), each a list of {key, value} in
// rising portions; and its words: name, portionAxis, gapAxis, programLegend,
// exactLegend, belowAxisLegend, markedLegend and note (the gaps not drawn
// where they belong; empty when there are none).
ZARVEL_EXPORT(zarvel_convergence_chart) void zarvel_convergence_chart();
// Text: the series' verdict over the rows done so far (empty for none).
ZARVEL_EXPORT(zarvel_convergence_verdict) void zarvel_convergence_verdict();
// Text: the series' status: running, done or (with `cancelled`) cancelled.
ZARVEL_EXPORT(zarvel_convergence_status) void zarvel_convergence_status(std::int32_t cancelled);

// The series spread over workers, each with its own instance of this module:
// the page's instance hands out what a row needs and takes the rows back; a
// worker's instance runs whole rows. Both travel as their own bytes, which the
// same module reads back bit for bit.
// Text: the series' input and target as bytes (empty without a series).
ZARVEL_EXPORT(zarvel_convergence_seed) void zarvel_convergence_seed();
// Runs row `k` (0 … 20) of the seed of `size` bytes in the input, whole; text:
// the row as bytes (empty for a seed or a k this module did not make).
ZARVEL_EXPORT(zarvel_convergence_row_alone) void zarvel_convergence_row_alone(std::int32_t size, std::int32_t k);
// Takes the row of `size` bytes in the input, made by row_alone, as the
// series' next row when it is; returns how many rows are done.
ZARVEL_EXPORT(zarvel_convergence_take_row) std::int32_t zarvel_convergence_take_row(std::int32_t size);
// A study as a link (text/study_link.h), read and written by the core so
// that the page and the desktop share one form of it.
// Reads the `size` bytes of input, a whole address or its fragment, in this
// program: record {inputs (Text1 … Text4 as typed, "" where the link sets
// none), view (its position in the chart's views), range (null or {lo, hi}),
// halvings, pins (each its value as the link writes it, "M0;V0;m;u"),
// teacher {task ("", "count" or "speed"), hideStudy, hideConvergence,
// lockInputs, projector}, message (the one line on what was not read, or
// empty), pinsNote (the pins the page keeps in the link without drawing
// them, or empty) and note (the link was made in the other program, or empty)}.
// Returns 1 when the whole link was read.
ZARVEL_EXPORT(zarvel_link_read) std::int32_t zarvel_link_read(std::int32_t size);
// The longest link read: a longer one is refused whole, so that the page
// need hand over no more than one byte past it.
ZARVEL_EXPORT(zarvel_link_most_bytes) std::int32_t zarvel_link_most_bytes();
// A link written in steps, from the defaults: the inputs, the chart, K, the
// pins and the teacher's options; then its fragment.
ZARVEL_EXPORT(zarvel_link_begin) void zarvel_link_begin();
// Box Text<box + 1> (0 … 3) as typed: the `size` bytes of input.
ZARVEL_EXPORT(zarvel_link_input) void zarvel_link_input(std::int32_t box, std::int32_t size);
// The view's position among the chart's views, and the keys in view (none
// when `hasRange` is 0, or lo ≥ hi).
ZARVEL_EXPORT(zarvel_link_chart) void zarvel_link_chart(std::int32_t view, std::int32_t hasRange, double lo, double hi);
ZARVEL_EXPORT(zarvel_link_halvings) void zarvel_link_halvings(std::int32_t halvings);
// A pin: the `size` bytes of input as a link writes it; 0 when it is not one.
ZARVEL_EXPORT(zarvel_link_pin) std::int32_t zarvel_link_pin(std::int32_t size);
// The task (the `size` bytes of input: "", "count" or "speed") and the other options.
ZARVEL_EXPORT(zarvel_link_teacher)
void zarvel_link_teacher(std::int32_t size, std::int32_t hideStudy, std::int32_t hideConvergence,
                         std::int32_t lockInputs, std::int32_t projector);
// Text: the fragment of the link written, without '#'.
ZARVEL_EXPORT(zarvel_link_fragment) void zarvel_link_fragment();
// Record {copied, notCopied}: what the page says after its copy of the link.
ZARVEL_EXPORT(zarvel_link_words) void zarvel_link_words();
}

// The task mode: the pupil's answer held to the result of the calculation
// that ended last.
extern "C" {
// Reads the `size` bytes of input as the answer for the count (`kind` 0) or
// the speed (1): 1 when it reads as one, 0 when not (or there is no result to
// hold it to). Record {read, right, sentence}: whether it was read and is
// right, and what the page says: right, or how far off and which way, or why
// the answer is not one, naming its box.
ZARVEL_EXPORT(zarvel_task_check) std::int32_t zarvel_task_check(std::int32_t kind, std::int32_t size);
// Record: the task mode's and the teacher panel's words by the names the
// page's template gives them, for the template at build time.
ZARVEL_EXPORT(zarvel_teacher_words) void zarvel_teacher_words();
// The ejections step by step. Record: ejection `number` of the recording
// {number, count, heading, values (the four values with their units),
// formulas (ΔV, V and M with the step's numbers), announcement (all of it in
// one sentence), marked, and key and value: where `view` marks it, when
// marked}; returns 1. Without that step, {count, note} and 0.
ZARVEL_EXPORT(zarvel_step) std::int32_t zarvel_step(double number, std::int32_t view);
// The ejection `number` moves to by `delta` (negative: back), kept within
// 1 … the count; 0 without an ejection.
ZARVEL_EXPORT(zarvel_step_moved) double zarvel_step_moved(double number, double delta);
// Reads the `size` bytes of input as the jump field: the count of ejections,
// or −1 with the refusal that names the field in the text.
ZARVEL_EXPORT(zarvel_step_jump) double zarvel_step_jump(std::int32_t size);
// Record: the step panel's fixed words for the page's template (stepHeading,
// stepBack, …, speeds: [{steps, words}], captions, usualJump).
ZARVEL_EXPORT(zarvel_step_words) void zarvel_step_words();
}
