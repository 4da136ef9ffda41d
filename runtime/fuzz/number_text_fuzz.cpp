// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds any bytes to the box-text conversion as a box's text. Each text must
// be read or refused exactly as the grammar below says; a text that is read
// must give the number its digits write down (the C library's correctly
// rounded reader is the judge); and the single that a box stores from it,
// shown as text and read again, must be that very single.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/number_text.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "number_text_fuzz: %s\n  text (%zu bytes): \"", what, text.size());
    for (const unsigned char c : text) {
        std::fprintf(stderr, c >= 0x20 && c < 0x7F && c != '"' && c != '\\' ? "%c" : "\\x%02X", c);
    }
    std::fprintf(stderr, "\"\n");
    std::abort();
}

template <typename T>
bool SameBits(T a, T b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The grammar, written out once more without the conversion's code: blanks
// (space, tab, no-break space) around an optional sign and either "∞" or
// digits with at most one '.' or ',' and an optional exponent. The result is
// the text the C library should read ("-12.5e3"), "inf" for an infinity,
// "" for an all-blank text, or nothing when the text is not a number.
std::optional<std::string> Expected(std::string_view text) {
    const auto blankAt = [&text](std::size_t i) -> std::size_t {  // the blank's length at i, or 0
        if (text[i] == ' ' || text[i] == '\t') return 1;
        if (i + 1 < text.size() && text[i] == '\xC2' && text[i + 1] == '\xA0') return 2;
        return 0;
    };
    std::size_t begin = 0;
    while (begin < text.size() && blankAt(begin) != 0) begin += blankAt(begin);
    std::size_t end = text.size();
    for (;;) {
        if (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) {
            --end;
        } else if (end >= begin + 2 && text[end - 2] == '\xC2' && text[end - 1] == '\xA0') {
            end -= 2;
        } else {
            break;
        }
    }
    std::string_view core = text.substr(begin, end - begin);
    if (core.empty()) return std::string();

    std::string plain;
    if (core[0] == '+' || core[0] == '-') {
        if (core[0] == '-') plain.push_back('-');
        core.remove_prefix(1);
    }
    if (core == "\xE2\x88\x9E") return plain + "inf";

    std::size_t i = 0;
    int digits = 0;
    bool separator = false;
    for (; i < core.size(); ++i) {
        const char c = core[i];
        if (c >= '0' && c <= '9') {
            plain.push_back(c);
            ++digits;
        } else if ((c == '.' || c == ',') && !separator) {
            plain.push_back('.');
            separator = true;
        } else {
            break;
        }
    }
    if (digits == 0) return std::nullopt;
    if (i < core.size() && (core[i] == 'e' || core[i] == 'E')) {
        plain.push_back('e');
        ++i;
        if (i < core.size() && (core[i] == '+' || core[i] == '-')) plain.push_back(core[i++]);
        const std::size_t first = i;
        while (i < core.size() && core[i] >= '0' && core[i] <= '9') plain.push_back(core[i++]);
        if (i == first) return std::nullopt;
    }
    if (i != core.size()) return std::nullopt;
    return plain;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> number = zarvel::TextToNumber(text);
    const std::optional<std::string> expected = Expected(text);
    if (number.has_value() != expected.has_value()) {
        Fail(number ? "read a text that is not a number" : "refused a number", text);
    }
    if (!number) return 0;

    // The process runs in the "C" locale, so strtod reads '.' and nothing else.
    const double wanted = expected->empty() ? 0.0 : std::strtod(expected->c_str(), nullptr);
    if (!SameBits(*number, wanted)) {
        Fail("read a different number than the digits say", text);
    }

    const float single = zarvel::ToSingle(*number);
    const std::string shown = zarvel::SingleToText(single);
    const std::optional<double> again = zarvel::TextToNumber(shown);
    if (!again) {
        Fail("refused the text of its own single", text);
    }
    // The display drops the sign of zero on purpose: "-0" shows as "0".
    const float reread = zarvel::ToSingle(*again);
    if (single == 0.0f ? !SameBits(reread, 0.0f) : !SameBits(reread, single)) {
        Fail("the single, shown and read again, changed", text);
    }
    return 0;
}
