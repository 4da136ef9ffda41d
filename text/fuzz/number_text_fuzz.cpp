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
#include <vector>

#include "text/number_text.h"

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

// The text as code points, each byte that does not begin a well-formed UTF-8
// character standing for itself as one that no rule takes (Invalid).
constexpr char32_t Invalid = 0xFFFFFFFF;

std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> points;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = [&text](std::size_t at) { return static_cast<unsigned char>(text[at]); };
        const unsigned char lead = byte(i);
        // The character's length, its lead byte's bits, and the least code
        // point of that length (anything below is an overlong form).
        struct Form {
            std::size_t length;
            char32_t point;
            char32_t least;
        };
        const Form form = lead < 0x80                   ? Form{1, lead, 0}
                          : lead >= 0xC0 && lead < 0xE0 ? Form{2, char32_t{lead} & 0x1F, 0x80}
                          : lead >= 0xE0 && lead < 0xF0 ? Form{3, char32_t{lead} & 0x0F, 0x800}
                          : lead >= 0xF0 && lead < 0xF5 ? Form{4, char32_t{lead} & 0x07, 0x10000}
                                                        : Form{0, 0, 0};
        const std::size_t length = form.length;
        char32_t point = form.point;
        const char32_t least = form.least;
        bool formed = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; formed && k < length; ++k) {
            formed = (byte(i + k) & 0xC0) == 0x80;
            point = point << 6 | (byte(i + k) & 0x3F);
        }
        formed = formed && point >= least && point <= 0x10FFFF && !(point >= 0xD800 && point <= 0xDFFF);
        points.push_back(formed ? point : Invalid);
        i += formed ? length : 1;
    }
    return points;
}

// Unicode's White_Space, and the zero-width space and byte-order mark.
bool IsBlank(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200B) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 ||
           c == 0xFEFF;
}

bool IsDigit(char32_t c) { return c >= '0' && c <= '9'; }
bool IsSign(char32_t c) { return c == '+' || c == '-' || c == 0x2212; }
bool IsGroupSeparator(char32_t c) { return c == ' ' || c == 0xA0 || c == 0x202F; }
bool IsExponentLetter(char32_t c) { return c == 'e' || c == 'E' || c == 0x0435 || c == 0x0415; }

// The grammar, written out once more without the conversion's code, on code
// points: blanks around an optional sign and either "∞", "inf" or "infinity"
// (ASCII letters in any case) or a number. The
// number's whole part is plain digits or groups (one to three digits, then
// groups of exactly three, each after one separator); then at most one '.'
// or ',' with plain digits, and an optional exponent with its own sign. The
// result is the text the C library should read ("-12.5e3"), "inf" for an
// infinity, "" for an all-blank text, or nothing when the text is not a number.
std::optional<std::string> Expected(std::string_view text) {
    const std::vector<char32_t> points = CodePoints(text);
    std::size_t begin = 0;
    std::size_t end = points.size();
    while (begin < end && IsBlank(points[begin])) ++begin;
    while (end > begin && IsBlank(points[end - 1])) --end;
    if (begin == end) return std::string();

    std::string plain;
    std::size_t i = begin;
    const auto takeSign = [&] {
        if (i < end && IsSign(points[i])) {
            if (points[i] != '+') plain.push_back('-');
            ++i;
        }
    };
    takeSign();
    if (i + 1 == end && points[i] == 0x221E) return plain + "inf";
    for (const std::u32string_view word : {std::u32string_view(U"inf"), std::u32string_view(U"infinity")}) {
        bool same = end - i == word.size();
        for (std::size_t k = 0; same && k < word.size(); ++k) {
            const char32_t c = points[i + k];
            same = (c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) == word[k];
        }
        if (same) return plain + "inf";
    }

    // The whole part: cut at each separator, every piece but the first must
    // be three digits, and a first piece of four or more digits has no
    // separator after it.
    std::vector<std::size_t> pieces{0};
    for (; i < end; ++i) {
        if (IsDigit(points[i])) {
            plain.push_back(static_cast<char>(points[i]));
            ++pieces.back();
        } else if (IsGroupSeparator(points[i]) && i + 1 < end && IsDigit(points[i + 1])) {
            pieces.push_back(0);
        } else {
            break;
        }
    }
    if (pieces.size() > 1) {
        if (pieces.front() == 0 || pieces.front() > 3) return std::nullopt;
        for (std::size_t k = 1; k < pieces.size(); ++k) {
            if (pieces[k] != 3) return std::nullopt;
        }
    }
    bool digits = pieces.front() != 0;
    if (i < end && (points[i] == '.' || points[i] == ',')) {
        plain.push_back('.');
        for (++i; i < end && IsDigit(points[i]); ++i) {
            plain.push_back(static_cast<char>(points[i]));
            digits = true;
        }
    }
    if (!digits) return std::nullopt;
    if (i < end && IsExponentLetter(points[i])) {
        plain.push_back('e');
        ++i;
        takeSign();
        const std::size_t first = i;
        for (; i < end && IsDigit(points[i]); ++i) plain.push_back(static_cast<char>(points[i]));
        if (i == first) return std::nullopt;
    }
    if (i != end) return std::nullopt;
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
