// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds any bytes to zarvel-calc's batch reader as a file of variants, in the
// same process. The bytes are read here once more on their own: every line
// with words must have its row, in order and with its number; a refused line
// has an empty row and exactly one message naming it; every message is UTF-8
// on one line that reads in the order it is written; and an accepted row holds its four numbers and
// RunEjections' result to the bit, with its count.
#include <fast_float/fast_float.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "calc/ejection.h"
#include "cli/batch.h"
#include "text/number_text.h"
#include "text/outcome_words.h"
#include "text/utf8_repair.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view detail, std::string_view input) {
    std::fprintf(stderr, "batch_fuzz: %s\n  at: \"%.*s\"\n  input: %zu bytes\n", what, static_cast<int>(detail.size()),
                 detail.data(), input.size());
    std::abort();
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::string_view word;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        const bool blank = i == line.size() || std::string_view(" \t\r\v\f").find(line[i]) != std::string_view::npos;
        if (!blank) {
            word = line.substr(i - word.size(), word.size() + 1);
        } else if (!word.empty()) {
            words.push_back(word);
            word = {};
        }
    }
    return words;
}

// What a line should become: no row (blank), a refused row, or a row of these numbers.
struct Expected {
    std::int64_t number;
    bool refused;
    zarvel::EjectionInput input;
};

bool SameSingle(std::string_view field, float value) {
    float read = 0;
    const auto result = fast_float::from_chars(field.data(), field.data() + field.size(), read);
    if (result.ec != std::errc() || result.ptr != field.data() + field.size()) return false;
    if (value != value) return field == "nan";
    return std::memcmp(&read, &value, sizeof read) == 0;
}

// Valid UTF-8 on one line that reads in the order it is written: no control
// character, no line or paragraph separator, no bidirectional mark,
// embedding or isolate and no tag character.
bool IsMessageText(std::string_view line) {
    if (zarvel::RepairUtf8(line) != line) return false;
    for (std::size_t i = 0; i < line.size();) {
        const auto lead = static_cast<unsigned char>(line[i]);
        const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) c = c << 6 | (static_cast<unsigned char>(line[i + k]) & 0x3F);
        i += length;
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F ||
            (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || (c >= 0xE0000 && c <= 0xE007F)) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    std::vector<Expected> expected;
    std::vector<std::string_view> lines = Split(bytes, '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();  // the end of the last line, not a line
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        const auto number = static_cast<std::int64_t>(i) + 1;
        // The line's own bytes count: not the first line's byte-order mark, nor a CR before the LF.
        if (i == 0 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.size() > zarvel::cli::LongestBatchLine) {
            expected.push_back({number, true, {}});
            continue;
        }
        std::vector<std::string_view> words = Words(line);
        // A word of nothing but invisible blanks is a blank.
        std::erase_if(words, [](std::string_view word) { return zarvel::IsBlankText(word); });
        if (words.empty()) continue;
        Expected row{number, words.size() != 4, {}};
        float values[4] = {};
        for (std::size_t k = 0; !row.refused && k < 4; ++k) {
            const std::optional<double> value = zarvel::TextToNumber(words[k]);
            row.refused = !value;
            if (value) values[k] = zarvel::ToSingle(*value);
        }
        row.input = {values[0], values[1], values[2], values[3]};
        expected.push_back(row);
    }
    // The slowest variants take some 30 million ejections each: a handful of
    // lines is what the reader needs to be tried on.
    std::size_t accepted = 0;
    for (const Expected& row : expected) accepted += row.refused ? 0 : 1;
    if (accepted > 6) return 0;

    std::istringstream in{std::string(bytes)};
    std::ostringstream out;
    std::ostringstream err;
    const int status = zarvel::cli::RunBatch(in, "стандартного ввода", zarvel::EscapeSpeed, out, err);

    const std::string outText = out.str();
    const std::string errText = err.str();
    std::vector<std::string_view> rows = Split(outText, '\n');
    if (rows.back() != "") Fail("the table does not end with a line end", rows.back(), bytes);
    rows.pop_back();
    if (rows.empty() || rows[0] != "line,M0,V0,m,u,outcome,speed,mass,gas,n") Fail("no header", outText, bytes);
    if (rows.size() != expected.size() + 1) Fail("the rows are not one a line with words", outText, bytes);
    std::vector<std::string_view> messages = Split(errText, '\n');
    if (messages.back() != "") Fail("a message without a line end", messages.back(), bytes);
    messages.pop_back();

    std::size_t message = 0;
    bool everyLineRead = true;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Expected& want = expected[i];
        const std::vector<std::string_view> fields = Split(rows[i + 1], ',');
        if (fields.size() != 10) Fail("a row without ten fields", rows[i + 1], bytes);
        if (fields[0] != std::to_string(want.number)) Fail("a row with another line's number", rows[i + 1], bytes);
        if (want.refused) {
            everyLineRead = false;
            if (rows[i + 1] != std::to_string(want.number) + ",,,,,BadInput,,,,")
                Fail("a refused row", rows[i + 1], bytes);
            const std::string named = "zarvel-calc: строка " + std::to_string(want.number) + ": ";
            if (message == messages.size() || !messages[message].starts_with(named)) {
                Fail("a refused line without its message", rows[i + 1], bytes);
            }
            ++message;
            continue;
        }
        const zarvel::EjectionInput& input = want.input;
        if (!SameSingle(fields[1], input.ShipMass) || !SameSingle(fields[2], input.StartSpeed) ||
            !SameSingle(fields[3], input.PortionMass) || !SameSingle(fields[4], input.GasSpeed)) {
            Fail("a row with other numbers than its line", rows[i + 1], bytes);
        }
        const zarvel::EjectionOutcome outcome = zarvel::RunEjections(input, zarvel::EscapeSpeed);
        if (fields[5] != zarvel::OutcomeToken(outcome) || !SameSingle(fields[6], outcome.state.Speed) ||
            !SameSingle(fields[7], outcome.state.ShipMass) || !SameSingle(fields[8], outcome.state.GasMass) ||
            fields[9] != std::to_string(outcome.state.EjectionCount)) {
            Fail("a row with another result than RunEjections", rows[i + 1], bytes);
        }
    }
    if (message != messages.size()) Fail("a message for no refused line", errText, bytes);
    for (const std::string_view line : messages) {
        if (!IsMessageText(line)) Fail("a message that is not UTF-8 text on one line", line, bytes);
    }
    if (status != (everyLineRead ? zarvel::cli::ExitDone : zarvel::cli::ExitFailed)) {
        Fail("the wrong exit status", errText, bytes);
    }
    return 0;
}
