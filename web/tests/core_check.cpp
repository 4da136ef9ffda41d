// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The web core built for this machine, answering the calls the page makes:
// each line of standard input is a case, and what the core gives for it is
// printed in lines that web/tests/core_check.js prints the same way from the
// WebAssembly module. The two outputs must be equal byte for byte.
//
//   calc TARGET T1 T2 T3 T4                  the form: four box texts read, run, results
//   study TARGET T1 T2 T3 T4 EVERY MAXK      the study of that run: every text and number
//
// Fields are separated by tabs; a box text is escaped as the output is
// (\\, \t, \n), so that a case can hold any text.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "web/core_api.h"

namespace {

std::string Escape(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\x1E':
            out += "\\x1e";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

std::string Unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[++i];
            out.push_back(next == 't' ? '\t' : next == 'n' ? '\n' : next);
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(Unescape(std::string_view(line).substr(start, tab - start)));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

std::string Text() { return Escape(std::string_view(zarvel_text(), static_cast<std::size_t>(zarvel_text_size()))); }

// A double as the 16 hex digits of its bits: no printing rule can hide a difference.
std::string Bits(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(bits));
    return out;
}

std::string Numbers() {
    std::string out = std::to_string(zarvel_number_count());
    for (std::int32_t i = 0; i < zarvel_number_count(); ++i) {
        out += ' ' + Bits(zarvel_numbers()[i]);
    }
    return out;
}

void Say(const std::string& line) { std::cout << line << '\n'; }

// Reads the four boxes; false (after saying which box and why) when one is refused.
bool ReadBoxes(const std::vector<std::string>& fields) {
    for (std::int32_t box = 0; box < 4; ++box) {
        const std::string& text = fields[2 + static_cast<std::size_t>(box)];
        char* in = zarvel_input(static_cast<std::int32_t>(text.size()));
        // The core takes the text by its length: no terminating zero.
        std::copy(text.begin(), text.end(), in);
        if (zarvel_read_box(box, static_cast<std::int32_t>(text.size())) == 0) {
            Say("bad\t" + std::to_string(box + 1) + "\t" + Text());
            return false;
        }
    }
    return true;
}

// Runs the calculation in slices of an odd size, as the page does in its own.
void Calculate() {
    zarvel_calculation_begin();
    while (zarvel_calculation_advance(99991) == 0) {
    }
    const std::int32_t result = zarvel_calculation_result();
    const std::string numbers = Numbers();
    const std::string text = Text();
    zarvel_calculation_token();
    Say("result\t" + std::to_string(result) + "\t" + Text() + "\t" + numbers + "\t" + text);
}

void Study(const std::vector<std::string>& fields) {
    const double every = std::stod(fields[6]);
    const int maxK = std::stoi(fields[7]);
    zarvel_recording_begin();
    while (zarvel_recording_advance(65521) == 0) {
    }
    const double count = zarvel_recording_count();
    zarvel_study_summary();
    Say("summary\t" + Text());
    const std::int32_t explanation = zarvel_comparison();
    Say("comparison\t" + std::to_string(explanation) + "\t" + Numbers() + "\t" + Text());
    for (std::int32_t view = 0; view < zarvel_chart_view_count(); ++view) {
        const std::int32_t flags = zarvel_chart_view(view);
        Say("view\t" + std::to_string(view) + "\t" + std::to_string(flags) + "\t" + Text());
        if (zarvel_chart_range(view) != 0) {
            const double lo = zarvel_numbers()[0];
            const double hi = zarvel_numbers()[1];
            Say("range\t" + Numbers());
            for (const std::int32_t columns : {37, 600}) {
                zarvel_chart_points(view, lo, hi, columns);
                Say("points\t" + std::to_string(columns) + "\t" + Numbers());
            }
            // A zoom into the middle fifth.
            zarvel_chart_points(view, lo + (hi - lo) * 0.4, lo + (hi - lo) * 0.6, 300);
            Say("zoom\t" + Numbers());
        }
        const std::int32_t final = zarvel_chart_final(view);
        Say("final\t" + std::to_string(final) + "\t" + Numbers() + "\t" + Text());
        // The steps at the start and the end, and the ones that do not exist.
        for (const double n : {0.0, 1.0, 2.0, count, count + 1}) {
            const std::int32_t shown = zarvel_step(n, view);
            Say("step\t" + std::to_string(shown) + "\t" + Text());
        }
    }
    const auto moved = [](double n, double delta) {
        return std::to_string(static_cast<long long>(zarvel_step_moved(n, delta)));
    };
    Say("moved\t" + moved(1, 1) + "\t" + moved(1, -1) + "\t" + moved(2, 1e300) + "\t" + moved(count, -1e300) + "\t" +
        moved(5, 1000));
    for (const std::string jump : {"1000", "1 000", "0", "x"}) {
        char* in = zarvel_input(static_cast<std::int32_t>(jump.size()));
        std::copy(jump.begin(), jump.end(), in);
        const double k = zarvel_step_jump(static_cast<std::int32_t>(jump.size()));
        Say("jump\t" + std::to_string(static_cast<long long>(k)) + "\t" + Text());
    }
    zarvel_table_rows(0, 12, '.');
    Say("rows\t" + Text());
    zarvel_table_rows(count - 3, count, ',');
    Say("rows\t" + Text());
    zarvel_csv_begin(0, every);
    std::string csv;
    for (;;) {
        const std::int32_t last = zarvel_csv_next(1000);
        csv += std::string(zarvel_text(), static_cast<std::size_t>(zarvel_text_size()));
        if (last != 0) break;
    }
    Say("csv\t" + Escape(csv));
    zarvel_convergence_begin(maxK);
    Say("convergence\t" + Text());
    std::int32_t rows = 0;
    while ((rows = zarvel_convergence_advance(1 << 20)) <= maxK) {
    }
    for (std::int32_t k = 0; k < rows; ++k) {
        zarvel_convergence_row(k);
        Say("row\t" + Numbers() + "\t" + Text());
    }
    zarvel_convergence_verdict();
    Say("verdict\t" + Text());
    zarvel_convergence_chart();
    Say("chart\t" + Text());
    zarvel_convergence_status(0);
    Say("status\t" + Text());
}

}  // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::vector<std::string> fields = Fields(line);
        if (fields.size() < 6) {
            Say("?");
            continue;
        }
        zarvel_start(std::stof(fields[1]));
        if (!ReadBoxes(fields)) {
            continue;
        }
        Calculate();
        if (fields[0] == "study" && fields.size() >= 8) {
            Study(fields);
        }
    }
    return 0;
}
