// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "web/core_api.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "calc/chart_data.h"
#include "calc/chart_views.h"
#include "calc/convergence.h"
#include "calc/convergence_chart.h"
#include "calc/ejection.h"
#include "calc/ejection_walk.h"
#include "calc/recorded_run.h"
#include "calc/rocket_comparison.h"
#include "calc/rule_band.h"
#include "calc/run_step.h"
#include "calc/study_builder.h"
#include "text/chart_view_words.h"
#include "text/comparison_words.h"
#include "text/convergence_cells.h"
#include "text/convergence_row_words.h"
#include "text/convergence_words.h"
#include "text/csv.h"
#include "text/csv_export_plan.h"
#include "text/form_geometry.h"
#include "text/form_words.h"
#include "text/front_end_rules.h"
#include "text/licence_words.h"
#include "text/link_words.h"
#include "text/messages.h"
#include "text/number_text.h"
#include "text/outcome_words.h"
#include "text/page_words.h"
#include "text/state_rows.h"
#include "text/step_words.h"
#include "text/study_link.h"
#include "text/study_summary.h"
#include "text/study_words.h"
#include "text/table_words.h"
#include "text/task_check.h"
#include "text/task_words.h"

namespace {

using namespace zarvel;

// The study export between two pieces: the next state due and the stride.
struct CsvExportState {
    // Kept for the whole export because zarvel_csv_next makes a new CsvWriter for each piece.
    CsvStyle style;
    // At least 1, which zarvel_csv_begin sees to; zarvel_csv_next divides by it.
    std::int64_t every;
    // Number of the first state the coming piece writes. It starts at 0 and moves by whole
    // strides, so between pieces it stays a multiple of `every`.
    std::int64_t next;
    // False until the first piece has written the byte order mark and the header, which must not
    // appear again in later pieces.
    bool started;
};

// The convergence series, a row at a time.
struct ConvergenceState {
    // Copied from the recorded run, so boxes read afterwards do not change a series under way.
    EjectionInput input;
    float target;
    // The last K, itself included: a complete series has maxK + 1 rows.
    int maxK;
    // A row's index is its K, and the size is therefore the K of the next row to calculate.
    std::vector<ConvergenceRow> rows;
    // The row in progress, kept between calls of zarvel_convergence_advance; empty between two
    // rows.
    std::optional<ConvergenceRowRun> current;
};

// The study of the calculation that ended last is in one of these at a time;
// what works on a built study (an export, the convergence series) goes with it.
struct NoStudy {};
// The user cancelled the recording of a calculated run.
struct DroppedStudy {};
// Holds the finished run together with the work that reads it. An empty optional means that no
// export or no series has been begun. Pointers handed out by Built, Studied and Series point into
// this object and die as soon as the session's study is replaced.
struct BuiltStudy {
    StudiedRun studied;
    std::optional<CsvExportState> csv;
    std::optional<ConvergenceState> convergence;
};
using PageStudy = std::variant<NoStudy, DroppedStudy, StudyBuilder, BuiltStudy>;

// Everything the exported functions share, apart from the link being written. Numbers move from
// the boxes to `values`, are frozen into `input` when a calculation begins, and from there feed
// first the calculation and then the recording. Callers pass text in through `in` and collect
// answers from `text` and `numbers`.
struct Session {
    float target = EscapeSpeed;
    // Filled one box at a time by zarvel_read_box; a box not yet read counts as zero.
    std::array<float, FormInputCount> values{};
    // A snapshot taken by zarvel_calculation_begin. The recording starts from it and not from
    // `values`, so it repeats the calculated run even if a box has been read again since.
    EjectionInput input{};
    std::optional<EjectionRun> calculation;
    PageStudy study;

    // Sized by zarvel_input and filled by the caller from outside; the functions that take a
    // `size` read its first bytes.
    std::vector<char> in;
    std::string text;
    std::vector<double> numbers;
};

// One session for the whole module, made on first use. Nothing here locks it, so the exported
// functions must not run at the same time on one instance.
Session& Current() {
    static Session session;
    return session;
}

// Replaces the previous answer, so a pointer obtained from zarvel_text earlier may no longer be
// valid.
void SetText(std::string text) { Current().text = std::move(text); }

void SetNumbers(std::initializer_list<double> values) { Current().numbers.assign(values); }

// The built study and what works on it, or nothing while there is none.
BuiltStudy* Built() { return std::get_if<BuiltStudy>(&Current().study); }
const StudiedRun* Studied() {
    const BuiltStudy* built = Built();
    return built ? &built->studied : nullptr;
}
// Null in two cases: there is no built study, or there is one but its series has not been begun.
ConvergenceState* Series() {
    BuiltStudy* built = Built();
    return built && built->convergence ? &*built->convergence : nullptr;
}

// Counts cross the module's boundary as doubles. The fraction is dropped and negatives become
// zero: 2.9 gives 2 and -3 gives 0.
std::int64_t Count(double value) { return value <= 0.0 ? 0 : static_cast<std::int64_t>(value); }

// The view at position `view` of ChartViews, clamped into the table.
const ChartViewRow& ViewAt(std::int32_t view) {
    // Negatives are caught before the cast; -1 would otherwise turn into a huge index and select
    // the last view instead of the first.
    const auto index = static_cast<std::size_t>(view < 0 ? 0 : view);
    return ChartViews[index < ChartViews.size() ? index : ChartViews.size() - 1];
}

// States are numbered from 0, the start, to count(), so a run of 5 ejections has six states and
// this is number 5.
EjectionState LastState(const RecordedRun& run) { return run.StateAt(run.count()); }

// The name the page's download offers.
constexpr std::string_view CsvFileName = "zarvel.csv";

// A record with named fields as JSON text, so that the page reads each field
// by its name rather than by its place in a list.
class Record {
public:
    // Like the other field members it appends to the text at once and returns the record, so calls
    // chain and fields stand in call order. Nothing checks for a repeated name; keeping names
    // distinct is up to the caller.
    Record& text(std::string_view name, std::string_view value) {
        key(name);
        quote(value);
        return *this;
    }
    Record& number(std::string_view name, double value) {
        key(name);
        // Counts and sizes only: every one is an integer far below 2^53.
        out_ += std::isfinite(value) ? std::to_string(static_cast<std::int64_t>(value)) : std::string("null");
        return *this;
    }
    // A real number exactly: the shortest digits that read back to it, null
    // for an infinity or NaN, which JSON has no word for.
    Record& real(std::string_view name, double value) {
        key(name);
        if (!std::isfinite(value)) {
            out_ += "null";
            return *this;
        }
        // The longest shortest-form double takes 24 characters, as in -2.2250738585072014e-308, so
        // 32 are enough and to_chars cannot run out of room.
        std::array<char, 32> digits{};
        const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
        out_.append(digits.data(), end);
        return *this;
    }
    Record& flag(std::string_view name, bool value) {
        key(name);
        out_ += value ? "true" : "false";
        return *this;
    }
    Record& texts(std::string_view name, std::span<const std::string> values) {
        key(name);
        out_ += '[';
        for (std::size_t i = 0; i < values.size(); ++i) {
            out_ += i == 0 ? "" : ",";
            quote(values[i]);
        }
        out_ += ']';
        return *this;
    }
    // The elements are still open records; done() closes a copy of each while the array is
    // written. An empty span gives [].
    Record& records(std::string_view name, std::span<const Record> values) {
        key(name);
        out_ += '[';
        for (std::size_t i = 0; i < values.size(); ++i) {
            out_ += i == 0 ? "" : ",";
            out_ += values[i].done();
        }
        out_ += ']';
        return *this;
    }
    // Copies the nested record as it stands now, so fields added to `value` afterwards do not show
    // up here.
    Record& record(std::string_view name, const Record& value) {
        key(name);
        out_ += value.done();
        return *this;
    }
    // The closing brace goes on a copy and `out_` stays open, which lets a record be read more
    // than once and still take further fields.
    std::string done() const { return out_ + "}"; }

private:
    void key(std::string_view name) {
        // A length of 1 means that there is nothing but the opening brace, so the first field gets
        // no comma before it.
        out_ += out_.size() == 1 ? "" : ",";
        quote(name);
        out_ += ':';
    }
    // Escapes what JSON forbids inside a string: the quote, the backslash and bytes below 0x20.
    // All other bytes pass unchanged, so the value has to be valid UTF-8 already.
    void quote(std::string_view value) {
        out_ += '"';
        for (const char c : value) {
            // Where char is signed, a UTF-8 byte such as 0xD0 is negative and would pass the test
            // for control characters below.
            const auto byte = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += c;
            } else if (byte < 0x20) {
                constexpr std::string_view Hex = "0123456789abcdef";
                out_ += "\\u00";
                out_ += Hex[byte >> 4U];
                out_ += Hex[byte & 0xFU];
            } else {
                out_ += c;
            }
        }
        out_ += '"';
    }
    std::string out_ = "{";
};

// The input's text as a row number 0 … last: an integer read as the boxes
// read numbers, and at least one digit in it (a blank box is no row).
std::optional<std::int64_t> RowNumber(std::string_view text, std::int64_t last) {
    if (text.find_first_of("0123456789") == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<double> number = TextToNumber(text);
    // Written as !(x >= 0) so that a NaN is refused along with the negatives. With `last` at 10, a
    // value of 3 passes, while 2.5 and 11 do not.
    if (!number || !(*number >= 0.0) || *number > static_cast<double>(last) || std::floor(*number) != *number) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(*number);
}

// A view into the session's input buffer, cut to the buffer's real length: a size of 40 over 10
// bytes gives 10. It stays valid until the buffer is resized or the session restarted, so what
// must live longer has to be copied.
std::string_view InputText(std::int32_t size) {
    const auto& in = Current().in;
    const auto length = static_cast<std::size_t>(size < 0 ? 0 : size);
    return {in.data(), length < in.size() ? length : in.size()};
}

// The smallest K whose every-K-th rows of `run` the page can hold.
std::int64_t FittingPageEvery(const RecordedRun& run, std::int64_t every, CsvStyle style) {
    // The byte order mark is added to each estimate because zarvel_csv_next sends it ahead of the
    // rows and it counts towards the page's limit.
    constexpr auto mark = static_cast<std::int64_t>(CsvByteOrderMark.size());
    const std::int64_t bytes = EstimateCsvBytes(run, every, style) + mark;
    // First guess: multiply the stride by how many times too large the file is, rounded up. A file
    // of 2.5 times the limit at every 2nd row gives 2 * 3 = 6.
    std::int64_t k = every * ((bytes + PageMostCsvBytes - 1) / PageMostCsvBytes);
    // The size need not shrink exactly in step with the stride, so the guess is checked against a
    // new estimate. Reaching run.count() ends the search in any case, which bounds the loop.
    while (k < run.count() && EstimateCsvBytes(run, k, style) + mark > PageMostCsvBytes) {
        // Growing by about a sixteenth keeps the number of estimates small for large strides,
        // while the added 1 makes small ones move too: 5 goes to 6, 160 to 171.
        k += 1 + k / 16;
    }
    return k;
}

}  // namespace

extern "C" {

// First half of passing text in: the caller asks for room, writes its bytes at the returned
// address, then calls a function with the same size. At least one byte is reserved, so the pointer
// can be used for an empty text too. A later call or zarvel_start may move the buffer, so the
// address should be asked for anew each time.
char* zarvel_input(std::int32_t size) {
    auto& in = Current().in;
    in.resize(static_cast<std::size_t>(size < 1 ? 1 : size));
    return in.data();
}

// Read it together with zarvel_text_size, not up to a zero byte: the answer may be raw bytes from
// SetBytes. Fetch both after the call that made the answer, since the next one may move or replace
// it.
const char* zarvel_text() { return Current().text.data(); }
std::int32_t zarvel_text_size() { return static_cast<std::int32_t>(Current().text.size()); }
// Valid until the next call that changes the numbers; the count beside it is in doubles, not
// bytes.
const double* zarvel_numbers() { return Current().numbers.data(); }
std::int32_t zarvel_number_count() { return static_cast<std::int32_t>(Current().numbers.size()); }

void zarvel_start(float targetSpeed) {
    Session& session = Current();
    // Drops the calculation, the study and the buffers in one go. The target has to be set after
    // this, or the default would overwrite it. The link being written lives outside the session
    // and is not touched.
    session = Session{};
    session.target = targetSpeed;
}

void zarvel_version() { SetText(ZARVEL_DISPLAY_VERSION); }

// Captions and units are listed in the order of FormBoxes, so an index here is the box number
// zarvel_read_box expects.
void zarvel_form_words() {
    std::vector<std::string> captions;
    std::vector<std::string> units;
    for (const auto& box : FormBoxes) {
        captions.emplace_back(box.caption);
        units.emplace_back(box.unit);
    }
    // The page receives these as a plain list, so their order is part of the contract: calculate,
    // clear, exit.
    const std::array<std::string, 3> commands{std::string(CalculateCommand), std::string(ClearCommand),
                                              std::string(ExitCommand)};
    SetText(Record()
                .text("title", FormTitle)
                .texts("captions", captions)
                .texts("units", units)
                .texts("commands", commands)
                .text("picture", SpacecraftDescription)
                .done());
}

void zarvel_target_text() { SetText(SingleToText(Current().target)); }

// Returns 1 and stores the number, or returns 0 with the reason as the text. A refused box keeps
// its earlier value, and a success leaves the text as it was, so the text means something only
// after a 0.
std::int32_t zarvel_read_box(std::int32_t box, std::int32_t size) {
    Session& session = Current();
    const auto index = static_cast<std::size_t>(box);
    // A size beyond the buffer is refused here, not shortened as InputText does: 1000 cut to two
    // characters would read as the number 10.
    if (box < 0 || index >= FormInputCount || size < 0 || static_cast<std::size_t>(size) > session.in.size()) {
        SetText({});
        return 0;
    }
    const std::string_view text(session.in.data(), static_cast<std::size_t>(size));
    if (const std::optional<double> number = TextToNumber(text)) {
        // The run is calculated in single precision, so the typed number is narrowed here, once,
        // before anything uses it.
        session.values[index] = ToSingle(*number);
        return 1;
    }
    SetText(DescribeBadNumber(FormBoxes[index].caption, text));
    return 0;
}

// Must follow the reading of the boxes, whose values it freezes into the session's input. An
// earlier calculation is replaced, while the study stays until a recording begins or is dropped.
void zarvel_calculation_begin() {
    Session& session = Current();
    // Positional: the order of the boxes has to match the order of EjectionInput's members.
    session.input = EjectionInput{session.values[0], session.values[1], session.values[2], session.values[3]};
    session.calculation.emplace(session.input, session.target);
}

// Does a bounded amount of work, so the caller can repeat it and stay responsive in between. A 0
// means either that steps remain or that no calculation was begun.
std::int32_t zarvel_calculation_advance(double maxSteps) {
    auto& calculation = Current().calculation;
    return calculation && calculation->Advance(Count(maxSteps)) ? 1 : 0;
}

// A double because the count is 64-bit and would not fit the 32-bit results used elsewhere; whole
// numbers up to 2^53 survive exactly.
double zarvel_calculation_count() {
    const auto& calculation = Current().calculation;
    return calculation ? static_cast<double>(calculation->count()) : 0.0;
}

// Returns -1 while there is no finished calculation, 1 for a run that ended in a fault and 0 for
// an ordinary end. The text then holds a record whose "fault" field tells whether to look for
// "message" or "results".
std::int32_t zarvel_calculation_result() {
    const Session& session = Current();
    if (!session.calculation || !session.calculation->Done()) {
        SetText({});
        Current().numbers.clear();
        return -1;
    }
    const EjectionOutcome& outcome = session.calculation->outcome();
    const EjectionResult& state = outcome.state;
    // Set for a fault as well, so the state reached can still be read. The fifth number is the
    // fault's value, with -1 for none.
    SetNumbers({state.Speed, state.ShipMass, state.GasMass, static_cast<double>(state.EjectionCount),
                outcome.fault ? static_cast<double>(*outcome.fault) : -1.0});
    if (outcome.fault) {
        SetText(
            Record().flag("fault", true).text("message", DescribeFault(session.input, outcome, session.target)).done());
        return 1;
    }
    // Same order as the first four numbers above: speed, ship mass, gas mass, ejection count.
    const std::array<std::string, 4> results{SingleToText(state.Speed), SingleToText(state.ShipMass),
                                             SingleToText(state.GasMass), CountToText(state.EjectionCount)};
    SetText(Record().flag("fault", false).texts("results", results).done());
    return 0;
}

void zarvel_calculation_token() {
    const auto& calculation = Current().calculation;
    SetText(calculation && calculation->Done() ? std::string(OutcomeToken(calculation->outcome())) : std::string());
}

// Runs the input of the last zarvel_calculation_begin again, this time keeping its course. The
// earlier study goes at once, with any export or series that belonged to it.
void zarvel_recording_begin() {
    Session& session = Current();
    session.study.emplace<StudyBuilder>(session.input, session.target);
}

std::int32_t zarvel_recording_advance(double maxSteps) {
    Session& session = Current();
    // Makes a call after the end harmless: the study stays as built and the answer is 1 again.
    if (Built()) {
        return 1;
    }
    // Without a builder, before a recording or after a dropped one, the answer stays 0, so a
    // caller that loops until 1 must have begun a recording first.
    auto* builder = std::get_if<StudyBuilder>(&session.study);
    if (!builder || !builder->Advance(Count(maxSteps))) {
        return 0;
    }
    // The argument is complete before emplace destroys the variant's old content, and this order
    // is vital: Finish() runs on the very builder that is about to go. `builder` must not be used
    // after this line.
    session.study.emplace<BuiltStudy>(BuiltStudy{builder->Finish(), {}, {}});
    return 1;
}

// Follows the builder while it records and the finished run afterwards, so the number does not
// fall back to zero when the study is completed.
double zarvel_recording_count() {
    const Session& session = Current();
    if (const StudiedRun* studied = Studied()) {
        return static_cast<double>(studied->run.count());
    }
    const auto* builder = std::get_if<StudyBuilder>(&session.study);
    return builder ? static_cast<double>(builder->count()) : 0.0;
}

// Leaves DroppedStudy and not NoStudy, so that zarvel_study_summary can say the recording was
// cancelled. A finished study is dropped just the same.
void zarvel_recording_drop() { Current().study.emplace<DroppedStudy>(); }

void zarvel_study_summary() {
    const Session& session = Current();
    if (const StudiedRun* studied = Studied()) {
        const RecordedRun& run = studied->run;
        SetText(StudySummary(run.input(), run.targetSpeed(), run.outcome()));
        return;
    }
    SetText(std::holds_alternative<StudyBuilder>(session.study)   ? StudyRecordingSummary()
            : std::holds_alternative<DroppedStudy>(session.study) ? RecordingCancelledSummary()
                                                                  : StudyEmptySummary());
}

// The returned position refers to the full table of comparison rows, not to the shortened list in
// the text; there the "explains" flag marks that row.
std::int32_t zarvel_comparison() {
    const StudiedRun* studied = Studied();
    Current().numbers.clear();
    if (!studied) {
        SetText(Record().records("rows", {}).done());
        return Position(ComparisonRow::Explanation);
    }
    const RecordedRun& run = studied->run;
    const auto values = ComparisonPanelValues(run.input(), run.targetSpeed(), run.outcome(), studied->comparison);
    // Only the rows that apply to the run, as the window shows them.
    std::vector<Record> rows;
    for (std::size_t row = 0; row < ComparisonRowCount; ++row) {
        // An empty value means that the row does not apply. Skipping it shifts the later rows up,
        // so a row's place in the list no longer tells which one it is.
        if (values[row].empty()) {
            continue;
        }
        rows.push_back(Record()
                           .text("caption", ComparisonCaptions[row])
                           .text("value", values[row])
                           .flag("explains", row == static_cast<std::size_t>(ComparisonRow::Explanation)));
    }
    SetText(Record().records("rows", rows).done());
    return Position(ComparisonRow::Explanation);
}

std::int32_t zarvel_chart_view_count() { return static_cast<std::int32_t>(ChartViews.size()); }

// Describes a view without needing a study. The position is clamped, so there is always a view to
// describe and the result is 1.
std::int32_t zarvel_chart_view(std::int32_t view) {
    const ChartViewRow& row = ViewAt(view);
    const ChartViewWords& words = ChartViewWordsOf(row.view);
    SetText(Record()
                .text("choice", words.choice)
                .text("keyAxis", words.keyAxis)
                .text("valueAxis", words.valueAxis)
                .text("program", words.program)
                .text("continuous", ContinuousCurveName)
                .text("band", RuleBandName)
                .text("target", TargetCurveName)
                .flag("drawsContinuous", row.drawsContinuous)
                .flag("drawsTarget", row.drawsTarget)
                .flag("steps", row.steps)
                .done());
    return 1;
}

std::int32_t zarvel_chart_range(std::int32_t view) {
    const StudiedRun* studied = Studied();
    Current().numbers.clear();
    if (!studied) {
        SetText({});
        return 0;
    }
    const auto range = FullKeyRange(studied->run, studied->massIndex, ViewAt(view).view);
    if (!range) {
        SetText({});
        return 0;
    }
    // The range goes out twice: as numbers and as named fields.
    SetNumbers({range->first, range->second});
    SetText(Record().real("lo", range->first).real("hi", range->second).done());
    return 1;
}

// Answers in two parts: the coordinates lie end to end in the numbers, and the text tells where
// each column starts. The result is the number of the program's points, so 0 can also mean a valid
// range without any; an empty text marks a refusal.
std::int32_t zarvel_chart_points(std::int32_t view, double lo, double hi, std::int32_t columns) {
    Session& session = Current();
    session.numbers.clear();
    const StudiedRun* studied = Studied();
    // Written as !(lo <= hi) so that a NaN at either end is refused too; lo equal to hi is
    // allowed.
    if (!studied || !(lo <= hi) || columns < 1) {
        SetText({});
        return 0;
    }
    const ChartData data = BuildChartData(studied->run, studied->massIndex, ViewAt(view).view, lo, hi, columns);
    // The points stay numbers, bit for bit; the record says where each column lies.
    auto& numbers = session.numbers;
    // Room for keys and values of both curves. The band's values may still make the buffer grow,
    // which is harmless because the record stores positions and not addresses.
    numbers.reserve(2 * (data.program.keys.size() + data.continuous.keys.size()));
    Record record;
    for (const auto& [name, curve] : {std::pair{"program", &data.program}, std::pair{"continuous", &data.continuous}}) {
        // Positions count doubles from the start of the numbers. With 3 program points and 5
        // continuous ones, the program has keys at 0 and values at 3, the continuous curve keys at
        // 6 and values at 11, and a band would start at 16.
        Record where;
        where.number("count", static_cast<double>(curve->keys.size()));
        where.number("keys", static_cast<double>(numbers.size()));
        numbers.insert(numbers.end(), curve->keys.begin(), curve->keys.end());
        where.number("values", static_cast<double>(numbers.size()));
        numbers.insert(numbers.end(), curve->values.begin(), curve->values.end());
        record.record(name, where);
    }
    // The band between the two rules at the continuous curve's keys, where
    // the model's error is shown: its values only, the keys being that curve's.
    const RecordedRun& run = studied->run;
    if (ModelErrorApplies(run.input(), run.outcome())) {
        const RuleBand band = RuleBandAt(run.input(), run.count(), ViewAt(view).view, data.continuous.keys);
        for (const auto& [name, values] : {std::pair{"before", &band.before}, std::pair{"after", &band.after}}) {
            // An empty side is left out of the record altogether, so the reader has to expect
            // "before" or "after" to be absent.
            if (values->empty()) continue;
            Record where;
            where.number("count", static_cast<double>(values->size()));
            where.number("values", static_cast<double>(numbers.size()));
            numbers.insert(numbers.end(), values->begin(), values->end());
            record.record(name, where);
        }
    }
    SetText(record.done());
    return static_cast<std::int32_t>(data.program.keys.size());
}

std::int32_t zarvel_chart_final(std::int32_t view) {
    const StudiedRun* studied = Studied();
    Current().numbers.clear();
    // Emptied first, so that each early return below leaves no text from an earlier call.
    SetText({});
    if (!studied) {
        return 0;
    }
    const ChartViewRow& row = ViewAt(view);
    const RecordedRun& run = studied->run;
    const EjectionState last = LastState(run);
    const std::optional<double> key = row.key(run.input(), last);
    const std::optional<double> value = row.finalValue(last, studied->comparison);
    // The view may have no key or final value for this run, and an infinity or NaN has no place on
    // an axis; in both cases no point is marked.
    if (!key || !value || !std::isfinite(*key) || !std::isfinite(*value)) {
        return 0;
    }
    SetText(Record()
                .real("key", *key)
                .real("value", *value)
                .text("label", ChartViewWordsOf(row.view).finalLabel(last, *value))
                .done());
    return 1;
}

// `decimalPoint` is a character code, such as 46 for a point or 44 for a comma.
void zarvel_table_rows(double first, double last, std::int32_t decimalPoint) {
    const StudiedRun* studied = Studied();
    if (!studied) {
        SetText({});
        return;
    }
    const std::int64_t count = studied->run.count();
    StateRange range{Count(first), Count(last)};
    // The end is clamped before the start, because the start is then held against the corrected
    // end. For a run of 5, a request for 8 to 20 becomes 5 to 5, so one row is written and not a
    // range that runs backwards.
    range.last = range.last > count ? count : range.last;
    range.first = range.first > range.last ? range.last : range.first;
    const std::array ranges{range};
    SetText(StateRowsAsTabText(studied->run, ranges, static_cast<char>(decimalPoint)));
}

double zarvel_go_to(std::int32_t size) {
    const StudiedRun* studied = Studied();
    const std::int64_t last = studied ? studied->run.count() : 0;
    const std::string_view text = InputText(size);
    // Without a study `last` is 0 and a typed "0" would pass as a row, hence the separate test for
    // the study.
    if (const auto row = RowNumber(text, last); row && studied) {
        SetText({});
        return static_cast<double>(*row);
    }
    SetText(StateNumberRefusal(text, last));
    return -1.0;
}

// Reads the number as zarvel_go_to does but leaves the text alone, so a caller can test an entry
// without replacing the current answer.
double zarvel_row_number(std::int32_t size) {
    const StudiedRun* studied = Studied();
    const auto row = RowNumber(InputText(size), studied ? studied->run.count() : 0);
    return row && studied ? static_cast<double>(*row) : -1.0;
}

// The copy refusal names the run's last row, so these words have to be fetched again when the
// study changes.
void zarvel_page_words() {
    const StudiedRun* studied = Studied();
    const std::int64_t last = studied ? studied->run.count() : 0;
    SetText(Record()
                .text("copyRefusal", CopyRangeRefusal(last, MostPageCopiedRows))
                .text("clipboardRefused", ClipboardRefused)
                .text("noWebAssembly", NoWebAssembly)
                .text("csvRunning", CsvExportRunning(CsvFileName))
                .text("csvCancelled", CsvExportCancelled(CsvFileName))
                .done());
}

void zarvel_copied_rows(double rows) { SetText(CopiedRows(Count(rows))); }

void zarvel_table_captions() {
    const std::vector<std::string> captions(StateColumnCaptions.begin(), StateColumnCaptions.end());
    SetText(Record().texts("captions", captions).done());
}

void zarvel_convergence_captions() {
    const std::vector<std::string> captions(ConvergenceColumnCaptions.begin(), ConvergenceColumnCaptions.end());
    SetText(Record().texts("captions", captions).done());
}

void zarvel_fixed_words(std::int32_t size) {
    // The input carries the program's name, which goes into the version line below; the rest of
    // the record does not depend on it.
    const std::string program(InputText(size));
    SetText(Record()
                .text("studyHeading", PageStudyHeading)
                .text("recordProgress", RecordProgressName)
                .text("recordCancel", CancelRecordingCommand)
                .text("chartHeading", PageChartHeading)
                .text("viewCaption", PageViewCaption)
                .text("zoomIn", ZoomInName)
                .text("zoomOut", ZoomOutName)
                .text("panLeft", PanLeftName)
                .text("panRight", PanRightName)
                .text("wholeRun", WholeRunCommand)
                .text("chartName", PageChartName)
                .text("chartHint", PageChartHint)
                .text("comparisonHeading", PageComparisonHeading)
                .text("tableHeading", PageTableHeading)
                .text("goToCaption", GoToCaption)
                .text("goToCommand", GoToCommand)
                .text("copyFromCaption", CopyFromCaption)
                .text("copyToCaption", CopyToCaption)
                .text("copyCommand", PageCopyCommand)
                .text("csvStyleCaption", CsvStyleCaption)
                .text("commaStyle", CommaStyleChoice)
                .text("semicolonStyle", SemicolonStyleChoice)
                .text("everyCaption", EveryCaption)
                .text("exportCommand", PageExportCommand)
                .text("cancelExport", CancelExportCommand)
                .text("exportProgress", ExportProgressName)
                .text("convergenceHeading", PageConvergenceHeading)
                .text("halvingsCaption", HalvingsCaption)
                .text("startSeries", StartSeriesCommand)
                .text("cancelSeries", CancelSeriesCommand)
                .text("seriesTable", SeriesTableName)
                .text("noJavaScript", NoJavaScript)
                .text("startFailed", StartFailed)
                .text("versionLine", ProgramVersionLine(program, ZARVEL_DISPLAY_VERSION))
                .text("licence", LicenceSentence(LicenceId))
                .text("libraryLicences", LibraryLicences)
                .text("copyLink", PageCopyLinkCommand)
                .text("linkField", PageLinkFieldName)
                .done());
}

// The halving limits are the ones zarvel_link_halvings clamps to, so a control built from them
// never has its value altered in a link.
void zarvel_front_end_rules() {
    SetText(Record()
                .number("halvingsFewest", Halvings.fewest)
                .number("halvingsMost", Halvings.most)
                .number("halvingsUsual", Halvings.usual)
                .number("mostCopiedRows", static_cast<double>(MostCopiedRows))
                .done());
}

void zarvel_form_geometry() {
    std::vector<Record> places;
    places.reserve(FormPlaces.size());
    for (const FormPlace& place : FormPlaces) {
        places.push_back(Record()
                             .text("control", place.control)
                             .number("left", place.left)
                             .number("top", place.top)
                             .number("width", place.width)
                             .number("height", place.height));
    }
    SetText(Record()
                .number("clientWidth", FormClientWidth)
                .number("clientHeight", FormClientHeight)
                .records("places", places)
                .done());
}

}  // extern "C"

// ------------------------------------------------------------------
// The study's link

namespace {

// The link being written, between zarvel_link_begin and zarvel_link_fragment.
StudyLink& LinkBeingWritten() {
    // Separate from the session: zarvel_start does not clear it, only zarvel_link_begin does.
    static StudyLink link;
    return link;
}

// Uses the same link_values words that zarvel_link_teacher compares with, so a task read from one
// link can be handed back for the next.
std::string_view TaskValue(TaskKind task) {
    return task == TaskKind::Count ? link_values::Count : task == TaskKind::Speed ? link_values::Speed : "";
}

}  // namespace

extern "C" {

// Only reports what the link holds and stores nothing in the session; the inputs take effect once
// they are passed through zarvel_read_box. The record is written even when the result is 0, with
// "message" saying what was wrong.
std::int32_t zarvel_link_read(std::int32_t size) {
    const LinkReading reading = ReadStudyLink(InputText(size), Current().target);
    const StudyLink& study = reading.study;
    const std::vector<std::string> inputs(study.inputs.begin(), study.inputs.end());
    std::vector<std::string> pins;
    for (const EjectionInput& pin : study.pins) {
        pins.push_back(LinkedPinText(pin));
    }
    std::size_t view = 0;
    // Turns the view into its position in ChartViews, the form the chart functions take. Stopping
    // one short of the end keeps the position inside the table even if nothing matches.
    while (view + 1 < ChartViews.size() && ChartViews[view].view != study.view) {
        ++view;
    }
    Record record;
    record.texts("inputs", inputs).number("view", static_cast<double>(view));
    if (study.range) {
        record.record("range", Record().real("lo", study.range->lo).real("hi", study.range->hi));
    } else {
        // A NaN comes out of real() as null, so "range" is present in either case: an object, or
        // null when the link has none.
        record.real("range", std::nan(""));
    }
    const TeacherOptions& teacher = study.teacher;
    record.number("halvings", study.halvings)
        .texts("pins", pins)
        .record("teacher", Record()
                               .text("task", TaskValue(teacher.task))
                               .flag("hideStudy", teacher.hideStudy)
                               .flag("hideConvergence", teacher.hideConvergence)
                               .flag("lockInputs", teacher.lockInputs)
                               .flag("projector", teacher.projector))
        .text("message", reading.problem ? DescribeLinkProblem(*reading.problem) : std::string())
        .text("pinsNote", PageCarriedPins(study.pins.size()))
        .text("note",
              reading.otherProgram ? LinkFromOtherProgram(*reading.otherProgram, Current().target) : std::string());
    SetText(record.done());
    return reading.problem ? 0 : 1;
}

std::int32_t zarvel_link_most_bytes() { return static_cast<std::int32_t>(MostLinkBytes); }

// Has to come before the other link functions, which change one part each and may follow in any
// order. Without it the last link's parts remain, and its pins would be added to.
void zarvel_link_begin() { LinkBeingWritten() = StudyLink{}; }

void zarvel_link_input(std::int32_t box, std::int32_t size) {
    if (box >= 0 && static_cast<std::size_t>(box) < FormInputCount) {
        // Copied because InputText points into the shared input buffer, which the next box's text
        // overwrites. The text is kept as typed, without checking that it is a number.
        LinkBeingWritten().inputs[static_cast<std::size_t>(box)] = std::string(InputText(size));
    }
}

void zarvel_link_chart(std::int32_t view, std::int32_t hasRange, double lo, double hi) {
    StudyLink& link = LinkBeingWritten();
    link.view = ViewAt(view).view;
    // Cleared first, so that a range refused below leaves the link without one and not with that
    // of an earlier call.
    link.range.reset();
    if (hasRange != 0 && std::isfinite(lo) && std::isfinite(hi) && lo < hi) {
        link.range = LinkedRange{lo, hi};
    }
}

void zarvel_link_halvings(std::int32_t halvings) {
    LinkBeingWritten().halvings = halvings < Halvings.fewest ? Halvings.fewest
                                  : halvings > Halvings.most ? Halvings.most
                                                             : halvings;
}

std::int32_t zarvel_link_pin(std::int32_t size) {
    auto& pins = LinkBeingWritten().pins;
    const auto pin = ReadLinkedPin(InputText(size));
    // A pin that cannot be read and a list that is already full both answer 0 and leave the list
    // as it was.
    if (!pin || pins.size() == MostLinkedPins) {
        return 0;
    }
    pins.push_back(*pin);
    return 1;
}

void zarvel_link_teacher(std::int32_t size, std::int32_t hideStudy, std::int32_t hideConvergence,
                         std::int32_t lockInputs, std::int32_t projector) {
    const std::string_view task = InputText(size);
    // Replaces the teacher's options as a whole. A task word that is neither of the two known ones
    // becomes None and is not reported.
    LinkBeingWritten().teacher = TeacherOptions{
        .task = task == link_values::Count   ? TaskKind::Count
                : task == link_values::Speed ? TaskKind::Speed
                                             : TaskKind::None,
        .hideStudy = hideStudy != 0,
        .hideConvergence = hideConvergence != 0,
        .lockInputs = lockInputs != 0,
        .projector = projector != 0,
    };
}

// Writes the link without clearing it, so a part can be changed and the fragment asked for again.
void zarvel_link_fragment() { SetText(WriteStudyLinkFragment(LinkBeingWritten(), Current().target)); }

void zarvel_link_words() { SetText(Record().text("copied", LinkCopied).text("notCopied", LinkNotCopied).done()); }

// Works out in advance what an export would be and starts nothing. Two limits are tested
// separately: the bytes the page can hold, which leads to a refusal, and the lines a spreadsheet
// can open, which leads to a question. One plan can carry both.
void zarvel_csv_plan(std::int32_t semicolon, double every) {
    const StudiedRun* studied = Studied();
    if (!studied) {
        SetText("{}");
        return;
    }
    const RecordedRun& run = studied->run;
    const CsvStyle style = semicolon != 0 ? CsvSemicolon : CsvComma;
    // A stride below 1 is raised to 1, as zarvel_csv_begin does, so the plan describes the export
    // that would follow.
    const std::int64_t k = Count(every) < 1 ? 1 : Count(every);
    constexpr auto mark = static_cast<std::int64_t>(CsvByteOrderMark.size());
    const std::int64_t lines = CsvExportLines(run.count(), k);
    const std::int64_t bytes = EstimateCsvBytes(run, k, style) + mark;
    const bool fits = bytes <= PageMostCsvBytes;
    Record record;
    record.number("lines", lines).number("bytes", bytes).flag("fits", fits);
    if (!fits) {
        record.text("refusal", PageCsvTooLarge(bytes, FittingPageEvery(run, k, style)));
    }
    if (lines > SpreadsheetMostLines) {
        // Depends on the run's length alone, not on the stride asked for, so the lines and bytes
        // offered in the question are estimated anew with it.
        const std::int64_t fitting = FittingEvery(run.count());
        record.flag("ask", true)
            .number("fittingEvery", fitting)
            .text("question", LongExportQuestion(lines, bytes, fitting, CsvExportLines(run.count(), fitting),
                                                 EstimateCsvBytes(run, fitting, style) + mark))
            .text("thinned", ThinnedExportChoice(fitting))
            .text("whole", WholeExportChoice)
            .text("cancel", CancelChoice);
    } else {
        record.flag("ask", false);
    }
    SetText(record.done());
}

void zarvel_csv_handed_over(double bytes) { SetText(PageCsvHandedOver(CsvFileName, Count(bytes))); }

// Starts from state 0 and replaces an export already under way. Without a built study it does
// nothing, and the first zarvel_csv_next then reports the end with an empty text.
void zarvel_csv_begin(std::int32_t semicolon, double every) {
    if (BuiltStudy* built = Built()) {
        built->csv = CsvExportState{semicolon != 0 ? CsvSemicolon : CsvComma, Count(every) < 1 ? 1 : Count(every), 0,
                                    false};
    }
}

// Hands out the next piece as the text and returns 1 with the last one, so the caller must take
// the text before looking at the result. A call with no export under way also gives 1, with
// nothing to take.
std::int32_t zarvel_csv_next(double maxRows) {
    BuiltStudy* built = Built();
    if (!built || !built->csv) {
        SetText({});
        return 1;
    }
    CsvExportState& state = *built->csv;
    const RecordedRun& run = built->studied.run;
    StringSink out;
    if (!state.started) {
        // Goes straight to the sink, ahead of the writer, because the mark must be the very first
        // bytes of the file and is not a cell.
        out.write(CsvByteOrderMark);
    }
    bool done = false;
    {
        // Lives in its own block, so the writer is flushed and gone before the sink's text is
        // moved out below.
        CsvWriter writer(out, state.style);
        if (!state.started) {
            WriteStateHeader(writer);
            state.started = true;
        }
        // The piece ends on the stride, so that the next piece goes on with the
        // very rows one WriteStateRows over the whole run writes.
        const std::int64_t rows = Count(maxRows) < 1 ? 1 : Count(maxRows);
        // How many more strided rows follow the one at `next`. For a run of 10 with a stride of 3
        // it is 3 at the start, standing for rows 3, 6 and 9.
        const std::int64_t room = (run.count() - state.next) / state.every;
        std::int64_t last = run.count();
        // At least one strided row must remain beyond this piece. In that run, pieces of 2 rows
        // first end at 0 + 1 * 3 = 3 and go on from 6; there the room is 1, less than 2, so the
        // second piece runs to state 10 and is the last.
        if (room >= rows) {
            last = state.next + (rows - 1) * state.every;
        } else {
            done = true;
        }
        WriteStateRows(run, state.next, last, state.every, writer);
        writer.flush();
        state.next = last + state.every;
    }
    SetText(std::move(out).take());
    if (done) {
        // Comes after the last use of `state`, which refers to the object destroyed here.
        built->csv.reset();
    }
    return done ? 1 : 0;
}

void zarvel_convergence_begin(std::int32_t maxK) {
    BuiltStudy* built = Built();
    if (!built) {
        SetText({});
        return;
    }
    const StudiedRun* studied = &built->studied;
    // Held within 0 to MaxConvergenceK; 0 still gives a series of one row.
    const int k = maxK < 0 ? 0 : (maxK > MaxConvergenceK ? MaxConvergenceK : maxK);
    built->convergence = ConvergenceState{studied->run.input(), studied->run.targetSpeed(), k, {}, {}};
    SetText(PageConvergenceReadyStatus());
}

// Spends one budget of steps across as many rows as it covers and returns how many rows are
// finished. The series is complete when that is maxK + 1, not when it equals maxK.
std::int32_t zarvel_convergence_advance(double maxSteps) {
    ConvergenceState* series = Series();
    if (!series) {
        return 0;
    }
    std::int64_t budget = Count(maxSteps);
    while (static_cast<int>(series->rows.size()) <= series->maxK) {
        if (!series->current) {
            series->current.emplace(series->input, series->target, static_cast<int>(series->rows.size()));
        }
        // Charges the steps really taken, not those allowed: if a row ends after 300 of 1000
        // steps, the next row gets the other 700.
        const std::int64_t before = series->current->count();
        const bool done = series->current->Advance(budget);
        budget -= series->current->count() - before;
        if (!done) {
            break;
        }
        series->rows.push_back(series->current->row());
        // Must follow the push: the next turn takes the new size of `rows` as its K and starts a
        // fresh calculation for it.
        series->current.reset();
        // Stops before a further row is set up with no steps left to run it.
        if (budget <= 0) {
            break;
        }
    }
    return static_cast<std::int32_t>(series->rows.size());
}

void zarvel_convergence_row(std::int32_t k) {
    const ConvergenceState* series = Series();
    if (!series || k < 0 || static_cast<std::size_t>(k) >= series->rows.size()) {
        SetText({});
        return;
    }
    const ConvergenceRow& row = series->rows[static_cast<std::size_t>(k)];
    std::vector<Record> cells;
    for (const ConvergenceCell& cell : ConvergenceRowWords(series->input, series->target, row)) {
        cells.push_back(Record().text("text", cell.text).text("toolTip", cell.toolTip));
    }
    SetText(Record()
                .records("cells", cells)
                .flag("gapStrays", row.Marks.GapStrays)
                .flag("portionBelowSpacing", row.Marks.PortionBelowSpacing)
                .done());
    Current().numbers.clear();
}

void zarvel_convergence_chart() {
    const ConvergenceState* series = Series();
    // Without a series the chart is built from no rows and a portion of zero, so the page still
    // receives a complete record with axes and legends.
    const std::span<const ConvergenceRow> rows = series ? std::span<const ConvergenceRow>(series->rows)
                                                        : std::span<const ConvergenceRow>();
    const ConvergenceChart chart = ConvergenceChartOf(rows, series ? series->input.PortionMass : 0.0f);
    const auto range = [](const AxisRange& axis) { return Record().real("lo", axis.Lower).real("hi", axis.Upper); };
    const auto points = [](const std::vector<ChartPoint>& graph) {
        std::vector<Record> list;
        list.reserve(graph.size());
        for (const ChartPoint& point : graph) {
            list.push_back(Record().real("key", point.Key).real("value", point.Value));
        }
        return list;
    };
    SetText(Record()
                .flag("logarithmic", chart.Logarithmic)
                .record("portions", range(chart.Portions))
                .record("gaps", range(chart.Gaps))
                .records("program", points(chart.ProgramGaps))
                .records("exact", points(chart.ExactGaps))
                .records("belowAxis", points(chart.BelowAxis))
                .records("marked", points(chart.Marked))
                .records("combined", points(chart.CombinedGaps))
                .text("name", SeriesPlotName)
                .text("portionAxis", SeriesPortionAxis)
                .text("gapAxis", SeriesGapAxis)
                .text("programLegend", ProgramGapLegend)
                .text("exactLegend", ExactGapLegend)
                .text("belowAxisLegend", BelowAxisLegend)
                .text("markedLegend", PrecisionLegend)
                .text("combinedLegend", CombinedGapLegend)
                .text("note", ConvergenceChartNote(rows, chart.Logarithmic))
                .done());
}

void zarvel_convergence_verdict() {
    const ConvergenceState* series = Series();
    SetText(series ? ConvergenceVerdict(series->rows) : std::string());
}

void zarvel_convergence_status(std::int32_t cancelled) {
    const ConvergenceState* series = Series();
    if (!series) {
        SetText({});
        return;
    }
    const int rows = series->maxK + 1;
    const int done = static_cast<int>(series->rows.size());
    // Tested before completeness, so a cancelled series is described as such however many rows it
    // has.
    if (cancelled != 0) {
        SetText(ConvergenceCancelledStatus(done, rows));
    } else if (done == rows) {
        SetText(ConvergenceDoneStatus(rows));
    } else {
        SetText(ConvergenceRunningStatus(series->maxK));
    }
}

}  // extern "C"

namespace {

// What a worker needs to run any row of the series.
struct ConvergenceSeed {
    // Travels between instances as raw bytes, so it must stay trivially copyable and hold no
    // pointers, which would mean nothing in another instance's memory.
    EjectionInput input;
    float target;
};

// A value's bytes as the text, for an instance of this same module.
template <typename T>
void SetBytes(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    // The result is binary and may contain zero bytes; the receiver has to copy it by its size.
    std::string bytes(sizeof(T), '\0');
    std::memcpy(bytes.data(), &value, sizeof(T));
    SetText(std::move(bytes));
}

// The value whose bytes are the input's first `size`, if that is its size.
template <typename T>
std::optional<T> InputAs(std::int32_t size) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto& in = Current().in;
    // The size must match exactly, which turns away an empty answer or the bytes of another type
    // of different length. It cannot tell two types of equal size apart.
    if (size != static_cast<std::int32_t>(sizeof(T)) || in.size() < sizeof(T)) {
        return std::nullopt;
    }
    T value;
    // Copied instead of reading through a cast pointer, because the buffer is a plain array of
    // char and holds no T.
    std::memcpy(&value, in.data(), sizeof(T));
    return value;
}

}  // namespace

extern "C" {

// The sending end: one instance that has begun a series gives out this seed, others pass it to
// zarvel_convergence_row_alone with a K, and their answers come back through
// zarvel_convergence_take_row.
void zarvel_convergence_seed() {
    const ConvergenceState* series = Series();
    if (series == nullptr) {
        SetText({});
        return;
    }
    SetBytes(ConvergenceSeed{series->input, series->target});
}

// Needs no study or series in its own instance; the seed and K are enough. A refused seed or K
// leaves an empty text.
void zarvel_convergence_row_alone(std::int32_t size, std::int32_t k) {
    const std::optional<ConvergenceSeed> seed = InputAs<ConvergenceSeed>(size);
    if (!seed || k < 0 || k > MaxConvergenceK) {
        SetText({});
        return;
    }
    ConvergenceRowRun run(seed->input, seed->target, k);
    // Goes on until the row is complete, in portions of 2^40 steps, without returning in between.
    // It therefore blocks its thread and suits a worker, not the page itself.
    while (!run.Advance(std::int64_t{1} << 40)) {
    }
    SetBytes(run.row());
}

// Returns the number of rows held, which is also the K expected next. With two rows in place, a
// row for K = 3 is ignored and the answer stays 2, so a caller whose workers finish out of order
// must keep that row and offer it again.
std::int32_t zarvel_convergence_take_row(std::int32_t size) {
    ConvergenceState* series = Series();
    if (series == nullptr) {
        return 0;
    }
    const std::optional<ConvergenceRow> row = InputAs<ConvergenceRow>(size);
    // Only the next row counts: the rows of a series stand in the order of K.
    if (row && row->K == static_cast<int>(series->rows.size()) && row->K <= series->maxK) {
        series->rows.push_back(*row);
        // Discards a half-done calculation of the same K by zarvel_convergence_advance; finishing
        // it would add the row a second time and break the match between index and K.
        series->current.reset();
    }
    return static_cast<std::int32_t>(series->rows.size());
}

// The ejections step by step.

std::int32_t zarvel_step(double number, std::int32_t view) {
    const StudiedRun* studied = Studied();
    Current().numbers.clear();
    const std::int64_t count = studied ? studied->run.count() : 0;
    // Ejections are numbered from 1, unlike states, so 0 gives no step. A NaN fails both
    // comparisons and is refused as well.
    const std::optional<RunStep> step = studied && number >= 1.0 && number <= static_cast<double>(count)
                                            ? StepOfRun(studied->run, Count(number))
                                            : std::nullopt;
    if (!step) {
        SetText(Record()
                    .number("count", static_cast<double>(count))
                    .text("note", studied ? NoEjectionSteps : NoRunForSteps)
                    .done());
        return 0;
    }
    const EjectionInput& input = studied->run.input();
    const StepTexts texts = StepWords(input, *step, count);
    const ChartViewRow& row = ViewAt(view);
    // The step's place on the chosen chart, taken from the state after the ejection so that it
    // marks the step's result.
    const std::optional<double> key = row.key(input, step->After);
    const std::optional<double> value = row.value(input, step->After);
    Record record;
    record.number("number", static_cast<double>(step->Number))
        .number("count", static_cast<double>(count))
        .text("heading", texts.heading)
        .texts("values", texts.values)
        .texts("formulas", texts.formulas)
        .text("announcement", texts.announcement)
        .flag("marked", key && value && std::isfinite(*key) && std::isfinite(*value));
    // Written when both exist, even if one is infinite; that one becomes null and "marked" is
    // false, so the reader should go by the flag.
    if (key && value) record.real("key", *key).real("value", *value);
    SetText(record.done());
    return 1;
}

double zarvel_step_moved(double number, double delta) {
    const StudiedRun* studied = Studied();
    if (!studied || std::isnan(number) || std::isnan(delta)) {
        return 0.0;
    }
    // Past 2^62 every delta is "to the end": the counts stay far below it.
    constexpr double Far = 4.611686018427388e18;
    // Clamped before the cast, because converting a double outside the 64-bit range is undefined:
    // 1e300 becomes 2^62.
    const auto whole = [](double x) { return static_cast<std::int64_t>(x < -Far ? -Far : (x > Far ? Far : x)); };
    return static_cast<double>(MovedStep(whole(number), whole(delta), studied->run.count()));
}

// Replaces the text with the reading's refusal on success as well, so it is the result of -1 that
// tells a refused jump.
double zarvel_step_jump(std::int32_t size) {
    const JumpReading reading = ReadJump(InputText(size));
    SetText(reading.refusal);
    return reading.jump ? static_cast<double>(*reading.jump) : -1.0;
}

void zarvel_step_words() {
    std::vector<Record> speeds;
    speeds.reserve(PlaySpeeds.size());
    for (const int speed : PlaySpeeds) {
        speeds.push_back(Record().number("steps", speed).text("words", PlaySpeedWords(speed)));
    }
    std::vector<std::string> captions(StepValueCaptions.begin(), StepValueCaptions.end());
    SetText(Record()
                .text("stepHeading", StepHeading)
                .text("stepBack", StepBackCommand)
                .text("stepForward", StepForwardCommand)
                .text("play", PlayCommand)
                .text("pause", PauseCommand)
                .text("stepBackHint", StepBackHint)
                .text("stepForwardHint", StepForwardHint)
                .text("playHint", PlayHint)
                .text("speedCaption", PlaySpeedCaption)
                .records("speeds", speeds)
                .text("jumpCaption", JumpCaption)
                .text("jumpForward", JumpForwardCommand)
                .text("jumpBack", JumpBackCommand)
                .text("jumpForwardHint", JumpForwardHint)
                .text("jumpBackHint", JumpBackHint)
                .number("usualJump", static_cast<double>(UsualJump))
                .texts("captions", captions)
                .text("shipName", ShipPictureName)
                .text("noRun", NoRunForSteps)
                .done());
}

}  // extern "C"

extern "C" {

// Judges against the finished calculation and needs no recorded study. The result says whether the
// answer could be read, not whether it is right; that is the "right" field.
std::int32_t zarvel_task_check(std::int32_t kind, std::int32_t size) {
    const auto& calculation = Current().calculation;
    // A run that ended in a fault has no result to compare with, so it is treated like one not yet
    // calculated.
    if (!calculation || !calculation->Done() || calculation->outcome().fault) {
        SetText(Record().flag("read", false).flag("right", false).text("sentence", NothingToCheck()).done());
        return 0;
    }
    const EjectionResult& state = calculation->outcome().state;
    const TaskAnswer asked = kind == 0 ? TaskAnswer::Count : TaskAnswer::Speed;
    const std::string_view typed = InputText(size);
    const AnswerCheck check = CheckAnswer(asked, typed, state.EjectionCount, state.Speed);
    // "right" below also requires this, so an unreadable answer cannot pass as correct through its
    // direction alone.
    const bool read = check.reading == AnswerReading::Read;
    SetText(Record()
                .flag("read", read)
                .flag("right", read && check.direction == 0)
                .text("sentence", AnswerSentence(asked, typed, check, state.EjectionCount, state.Speed))
                .done());
    return read ? 1 : 0;
}

void zarvel_teacher_words() {
    SetText(Record()
                .text("teacherHeading", TeacherPanelHeading)
                .text("taskCaption", TaskCaption)
                .text("noTask", NoTaskChoice)
                .text("countTask", CountTaskChoice)
                .text("speedTask", SpeedTaskChoice)
                .text("hideStudy", HideStudyChoice)
                .text("hideConvergence", HideConvergenceChoice)
                .text("lockInputs", LockInputsChoice)
                .text("projector", ProjectorChoice)
                .text("teacherLinkCaption", TeacherLinkCaption)
                .text("copyTeacherLink", CopyTeacherLinkCommand)
                .text("teacherLinkCopied", TeacherLinkCopied)
                .text("teacherCopyRefused", ClipboardRefused)
                .text("countPrompt", CountTaskPrompt)
                .text("speedPrompt", SpeedTaskPrompt)
                .text("answerCaption", AnswerCaption)
                .text("checkCommand", CheckCommand)
                .text("hiddenResult", HiddenResult)
                .text("resultsHeld", ResultsHeld)
                .text("inputsLocked", InputsLocked)
                .text("nothingToCheck", NothingToCheck())
                .done());
}

}  // extern "C"
