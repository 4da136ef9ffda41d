// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds any bytes to the reader of a study's link, as a pasted text or an
// address. Whatever it reads must write back as a link that reads whole, to
// the very same state, within the longest link; a text past that must be
// refused whole with every default kept; and the line on a problem must be
// one line of valid UTF-8.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calc/ejection.h"
#include "text/link_words.h"
#include "text/study_link.h"
#include "text/utf8_repair.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text) {
    std::fprintf(stderr, "study_link_fuzz: %s\n  text (%zu bytes): \"", what, text.size());
    for (const unsigned char c : text.substr(0, 600)) {
        std::fprintf(stderr, c >= 0x20 && c < 0x7F && c != '"' && c != '\\' ? "%c" : "\\x%02X", c);
    }
    std::fprintf(stderr, "\"\n");
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const float target : {zarvel::EscapeSpeed, zarvel::OrbitalSpeed}) {
        const zarvel::LinkReading reading = zarvel::ReadStudyLink(text, target);
        if (text.size() > zarvel::MostLinkBytes &&
            (!reading.problem || reading.problem->kind != zarvel::LinkProblemKind::TooLong ||
             !(reading.study == zarvel::StudyLink{}))) {
            Fail("a text past the longest link was read", text);
        }
        if (reading.problem) {
            const std::string line = zarvel::DescribeLinkProblem(*reading.problem);
            if (zarvel::RepairUtf8(line) != line || line.find('\n') != std::string::npos) {
                Fail("the line on a problem is not one line of UTF-8", text);
            }
        }
        const std::string written = zarvel::WriteStudyLink(reading.study, target);
        if (written.size() > zarvel::MostLinkBytes) {
            Fail("what was read writes a link past the longest", text);
        }
        const zarvel::LinkReading again = zarvel::ReadStudyLink(written, target);
        if (again.problem) {
            Fail(("what was read writes a link that does not read whole: " + written).c_str(), text);
        }
        if (!(again.study == reading.study) || again.otherProgram) {
            Fail(("what was read reads back as another state: " + written).c_str(), text);
        }
    }
    return 0;
}
