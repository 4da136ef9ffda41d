// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/study_link.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "text/number_text.h"
#include "text/utf8_repair.h"

namespace zarvel {
namespace {

// Writes the state of a study as a link and reads such text back. Writing turns each setting that
// differs from its default into a key=value pair, percent-encodes the values and joins the pairs
// with '&'. Reading trims the text, takes the part after '#', and hands each pair to
// FragmentReader, which finds the key in KeyRows, checks the value and stores it in one
// LinkReading. A refused pair leaves its setting as it was and the reading goes on, while only the
// first problem is kept. The tables of view names and keys, and the separators, are shared, so a
// change to them must suit both directions.
struct ViewName {
    ChartView view;
    std::string_view name;
};
// Every view of ChartViews has a word; the build stops where one has none.
constexpr std::array ViewNames{
    ViewName{ChartView::ByEjection, "ejections"},
    ViewName{ChartView::ByLogMass, "logmass"},
    ViewName{ChartView::Difference, "difference"},
};
static_assert(ViewNames.size() == ChartViews.size(), "every chart view needs its word in a link");

// The characters written as they are: the unreserved ones of URLs, and the
// separators of our lists and the decimal comma, which a fragment may hold
// and a reader wants to see. Everything else is %XX, '+' included, so that no
// tool that takes it for a blank changes "1e+3".
bool WrittenAsIs(char c) {
    // Bytes above 0x7F match none of these ranges, so a non-ASCII letter is encoded byte by byte.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == link_values::ListSeparator || c == link_values::NumberSeparator;
}

void AppendEncoded(std::string& out, std::string_view text) {
    constexpr std::string_view Hex = "0123456789ABCDEF";
    for (const char c : text) {
        if (WrittenAsIs(c)) {
            out += c;
        } else {
            // The unsigned cast keeps both indices within 0 … 15; a negative char shifted right
            // would index before Hex. For '+', 0x2B, the digits are Hex[2] and Hex[11], giving
            // "%2B".
            const auto byte = static_cast<unsigned char>(c);
            out += '%';
            out += Hex[byte >> 4U];
            out += Hex[byte & 0xFU];
        }
    }
}

// The digit's value 0 … 15 in either case, or -1, which Decoded takes as "not an escape".
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// URL percent-decoding: %XX is the byte XX, a '%' without two hex digits
// after it stays as it is, and '+' is a plus.
std::string Decoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must lie inside the text, so a '%' in one of the last two places is copied
        // as it is. "%2B" gives 2 * 16 + 11 = 43, a plus, and skips the two digits; "%zz" falls
        // through and only its '%' is copied in this step.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexDigit(text[i + 1]);
            const int low = HexDigit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Markup, control characters (C0, DEL, C1) or bytes that are not UTF-8: what
// a value must not hold, so that nothing a link brings can open a tag or an
// entity, break a line or confuse a message.
bool HasBadCharacters(std::string_view text) {
    // Text that the repair would change counts as not being UTF-8; it is refused here, not
    // repaired.
    if (RepairUtf8(text) != text) return true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F || text[i] == '<' || text[i] == '>' || text[i] == '&' || text[i] == '"' ||
            text[i] == '\'' || text[i] == '`') {
            return true;
        }
        // U+0080 … U+009F, the C1 controls, are C2 80 … C2 9F.
        if (byte == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) return true;
    }
    return false;
}

// A real number exactly, in the shortest digits that read back to it.
std::string RealText(double value) {
    // The shortest form of a double takes at most 24 characters, as in "-2.2250738585072014e-308",
    // so the buffer always suffices and the error code needs no check.
    std::array<char, 32> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return {digits.data(), end};
}

// A single exactly, −0 and the infinities included, in text the form reads back.
std::string PinNumberText(float value) {
    // −0 equals 0 in a comparison, so only the sign bit tells them apart. operator== of StudyLink
    // checks that bit too, so losing the sign here would break the round trip of a pin.
    if (value == 0.0f && std::signbit(value)) return "-0";
    return SingleToText(value);
}

// `text` cut at each `separator`.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    // The result has at least one part: an empty text gives one empty part, and "a;;b" gives "a",
    // "" and "b". The parts are views into `text`, so its storage must outlive them.
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// The file named by the part of a link before its '#': the last piece of its
// path, without a query, in lower case (a Windows file system keeps no case).
std::string PageFile(std::string_view address) {
    // The query goes first, because it may hold slashes of its own: "dir/Zarvel2.html?from=a/b"
    // must end as "zarvel2.html", not "b".
    address = address.substr(0, address.find('?'));
    const std::size_t slash = address.find_last_of("/\\");
    if (slash != std::string_view::npos) address.remove_prefix(slash + 1);
    // Decoding comes after the cut at the slashes, so an encoded slash stays part of the file name
    // and does not start a new piece.
    std::string file = Decoded(address);
    for (char& c : file) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return file;
}

// The program a page file or a `program` value names, if it is one of ours.
std::optional<float> ProgramTarget(std::string_view name) {
    // Both the bare name and the page's file match, so "zarvel2" and "zarvel2.html" give the same
    // target. The comparison is exact: PageFile has already lowered the case of a file name, but a
    // `program` value must be in lower case as written.
    for (const float target : {EscapeSpeed, OrbitalSpeed}) {
        if (name == ProgramName(target) || name == ProgramPageName(target)) return target;
    }
    return std::nullopt;
}

// The numbers of `raw` cut at ';' before decoding, so that an encoded
// ';' is part of a number, not a separator; nothing when one is not a number.
std::optional<std::vector<double>> Numbers(std::string_view raw) {
    std::vector<double> numbers;
    for (const std::string_view part : Split(raw, link_values::NumberSeparator)) {
        const std::string text = Decoded(part);
        // A blank part is refused before TextToNumber is asked, and one refused part drops the
        // whole list. "0;977" gives 0 and 977, while "1%3B2" is a single part that decodes to
        // "1;2".
        const auto number = IsBlankText(text) ? std::nullopt : TextToNumber(text);
        if (!number) return std::nullopt;
        numbers.push_back(*number);
    }
    return numbers;
}

// What a key is for.
enum class KeyKind { Input, Program, View, Range, Halvings, Pin, Task, Hide, Lock, Colours };

// One key a link may hold. `input` has a meaning only for KeyKind::Input; the other rows set it to
// 0.
struct KeyRow {
    std::string_view name;
    KeyKind kind;
    std::size_t input;  // for the inputs: the box, 0 … 3
};

// A row's position is also its bit in FragmentReader::seen_: "M0" is bit 0, "program" bit 4 and
// "colours" bit 12.
constexpr std::array KeyRows{
    KeyRow{link_keys::Inputs[0], KeyKind::Input, 0}, KeyRow{link_keys::Inputs[1], KeyKind::Input, 1},
    KeyRow{link_keys::Inputs[2], KeyKind::Input, 2}, KeyRow{link_keys::Inputs[3], KeyKind::Input, 3},
    KeyRow{link_keys::Program, KeyKind::Program, 0}, KeyRow{link_keys::View, KeyKind::View, 0},
    KeyRow{link_keys::Range, KeyKind::Range, 0},     KeyRow{link_keys::Halvings, KeyKind::Halvings, 0},
    KeyRow{link_keys::Pin, KeyKind::Pin, 0},         KeyRow{link_keys::Task, KeyKind::Task, 0},
    KeyRow{link_keys::Hide, KeyKind::Hide, 0},       KeyRow{link_keys::Lock, KeyKind::Lock, 0},
    KeyRow{link_keys::Colours, KeyKind::Colours, 0},
};

// The match is exact and keeps case. The pointer goes into KeyRows itself, not to a copy, because
// readPair subtracts the table's start from it to get the row's bit.
const KeyRow* KeyRowOf(std::string_view name) {
    for (const KeyRow& row : KeyRows) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

// Reads the pairs of a fragment into a study, keeping the first problem.
class FragmentReader {
public:
    explicit FragmentReader(float targetSpeed) : targetSpeed_(targetSpeed) {}

    void read(std::string_view fragment) {
        // Pairs are cut before anything is decoded, so an encoded '&' stays inside its value.
        // Empty pairs, as from "a=1&&b=2" or an empty fragment, are skipped without a problem.
        for (const std::string_view pair : Split(fragment, '&')) {
            if (!pair.empty()) readPair(pair);
        }
    }

    // The program a link names: a note when it is not the reader's.
    void noteProgram(float target) {
        // The exact float comparison works because ProgramTarget returns the constants themselves,
        // and the reader's speed should be one of them too. A match writes nothing, so a note made
        // earlier from the page's file stays.
        if (target != targetSpeed_) reading_.otherProgram = std::string(ProgramName(target));
    }

    // A reference, so that ReadStudyLink can set a problem directly and move the finished reading
    // out.
    LinkReading& reading() { return reading_; }

private:
    void fail(LinkProblemKind kind, std::string_view key, std::string_view value = {}) {
        // Later problems are dropped, so the order of the checks in readPair decides which one the
        // user hears of.
        if (!reading_.problem) reading_.problem = LinkProblem{kind, std::string(key), std::string(value)};
    }

    void readPair(std::string_view pair) {
        // Only the first '=' splits the pair; any later one belongs to the value. Without '=' the
        // whole pair is the key and the value is empty.
        const std::size_t equals = pair.find('=');
        const std::string key = Decoded(pair.substr(0, equals));
        const std::string_view raw = equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
        if (key.size() > MostLinkValueBytes || HasBadCharacters(key)) {
            // The key itself is not shown: it may be as long or as odd as a value.
            fail(LinkProblemKind::BadCharacters, {});
            return;
        }
        const KeyRow* row = KeyRowOf(key);
        if (!row) {
            fail(LinkProblemKind::UnknownKey, key);
            return;
        }
        const std::string value = Decoded(raw);
        if (value.size() > MostLinkValueBytes) {
            fail(LinkProblemKind::ValueTooLong, key);
            return;
        }
        if (HasBadCharacters(value)) {
            fail(LinkProblemKind::BadCharacters, key);
            return;
        }
        // Pins may repeat and are limited by their number in readPin. Any other key is marked as
        // seen before its value is read, so a bad value uses it up: in "view=x&view=logmass" the
        // first pair is a BadWord, the second is refused as a repeat, and the view keeps its
        // default.
        if (row->kind != KeyKind::Pin) {
            const auto bit = static_cast<unsigned>(row - KeyRows.data());
            if (seen_ & (1U << bit)) {
                fail(LinkProblemKind::Repeated, key);
                return;
            }
            seen_ |= 1U << bit;
        }
        // `raw` goes along undecoded because range and pin must be cut at ';' before decoding;
        // `value` serves the other keys and the problem reports.
        readValue(*row, key, value, raw);
    }

    void readValue(const KeyRow& row, const std::string& key, const std::string& value, std::string_view raw) {
        StudyLink& study = reading_.study;
        switch (row.kind) {
        case KeyKind::Input:
            // The number is only a test. The text itself is stored, so that the box shows what was
            // typed: "1e3" does not become "1000".
            if (!TextToNumber(value)) {
                fail(LinkProblemKind::BadNumber, key, value);
                return;
            }
            study.inputs[row.input] = value;
            return;
        case KeyKind::Program:
            if (const auto target = ProgramTarget(value)) {
                noteProgram(*target);
            } else {
                fail(LinkProblemKind::BadWord, key, value);
            }
            return;
        case KeyKind::View:
            for (const ViewName& view : ViewNames) {
                if (view.name == value) {
                    study.view = view.view;
                    return;
                }
            }
            fail(LinkProblemKind::BadWord, key, value);
            return;
        case KeyKind::Range:
            readRange(key, value, raw);
            return;
        case KeyKind::Halvings:
            readHalvings(key, value);
            return;
        case KeyKind::Pin:
            readPin(key, value, raw);
            return;
        case KeyKind::Task:
            if (value == link_values::Count) {
                study.teacher.task = TaskKind::Count;
            } else if (value == link_values::Speed) {
                study.teacher.task = TaskKind::Speed;
            } else {
                fail(LinkProblemKind::BadWord, key, value);
            }
            return;
        case KeyKind::Hide:
            readHide(key, value);
            return;
        case KeyKind::Lock:
            readFlag(key, value, study.teacher.lockInputs);
            return;
        case KeyKind::Colours:
            if (value == link_values::Projector) {
                study.teacher.projector = true;
            } else {
                fail(LinkProblemKind::BadWord, key, value);
            }
            return;
        }
    }

    void readRange(const std::string& key, const std::string& value, std::string_view raw) {
        const auto numbers = Numbers(raw);
        // Exactly two finite numbers in rising order: "0;977" passes, while "5;5", "9;1" and
        // "1;2;3" are refused.
        if (!numbers || numbers->size() != 2 || !std::isfinite((*numbers)[0]) || !std::isfinite((*numbers)[1]) ||
            !((*numbers)[0] < (*numbers)[1])) {
            fail(LinkProblemKind::BadRange, key, value);
            return;
        }
        reading_.study.range = LinkedRange{(*numbers)[0], (*numbers)[1]};
    }

    void readHalvings(const std::string& key, const std::string& value) {
        const auto number = IsBlankText(value) ? std::nullopt : TextToNumber(value);
        if (!number) {
            fail(LinkProblemKind::BadNumber, key, value);
            return;
        }
        // Written as a negated "inside" test so that a NaN fails it too. Whole numbers only: 2.5
        // is refused because its floor is 2. The conversion to int below relies on both checks,
        // since converting a NaN or a double beyond int is undefined.
        if (!(*number >= Halvings.fewest && *number <= Halvings.most) || std::floor(*number) != *number) {
            fail(LinkProblemKind::PastRange, key, value);
            return;
        }
        reading_.study.halvings = static_cast<int>(*number);
    }

    void readPin(const std::string& key, const std::string& value, std::string_view raw) {
        auto& pins = reading_.study.pins;
        // Checked before the value is parsed, so a surplus pin is reported as TooManyPins even if
        // it is malformed. The test for equality is enough because pins are added one at a time,
        // here only.
        if (pins.size() == MostLinkedPins) {
            fail(LinkProblemKind::TooManyPins, key);
            return;
        }
        const auto pin = ReadLinkedPin(raw);
        if (!pin) {
            fail(LinkProblemKind::BadPin, key, value);
            return;
        }
        pins.push_back(*pin);
    }

    void readHide(const std::string& key, const std::string& value) {
        TeacherOptions& teacher = reading_.study.teacher;
        // Collected in locals and stored only after the last item, so "study,other" hides nothing.
        // A repeated item does no harm, but an empty list is a BadWord, since Split gives one
        // empty item.
        bool study = false;
        bool convergence = false;
        for (const std::string_view item : Split(value, link_values::ListSeparator)) {
            if (item == link_values::Study) {
                study = true;
            } else if (item == link_values::Convergence) {
                convergence = true;
            } else {
                fail(LinkProblemKind::BadWord, key, value);
                return;
            }
        }
        teacher.hideStudy = study;
        teacher.hideConvergence = convergence;
    }

    void readFlag(const std::string& key, const std::string& value, bool& flag) {
        if (value == link_values::On || value == link_values::Off) {
            flag = value == link_values::On;
        } else {
            fail(LinkProblemKind::BadWord, key, value);
        }
    }

    float targetSpeed_;
    // Bit i is set once the key of KeyRows[i] has been met; the bit for "pin" stays clear.
    std::uint32_t seen_ = 0;
    LinkReading reading_;
};

// Shifting 1U by 32 or more would be undefined, so a larger key table needs a wider type both here
// and in the shift of readPair.
static_assert(KeyRows.size() <= 32, "the keys seen are bits of one word");

}  // namespace

bool operator==(const StudyLink& a, const StudyLink& b) {
    // Pins compare bit for bit: a link must bring back −0 as −0.
    const auto samePin = [](const EjectionInput& x, const EjectionInput& y) {
        const auto same = [](float p, float q) { return SameInputValue(p, q) && std::signbit(p) == std::signbit(q); };
        return same(x.ShipMass, y.ShipMass) && same(x.StartSpeed, y.StartSpeed) && same(x.PortionMass, y.PortionMass) &&
               same(x.GasSpeed, y.GasSpeed);
    };
    // Inputs are compared as text, so "1e3" and "1000" make two different studies. The
    // four-iterator form of std::equal also compares the lengths, so lists with different numbers
    // of pins are unequal and neither is read past its end.
    return a.inputs == b.inputs && a.view == b.view && a.range == b.range && a.halvings == b.halvings &&
           a.teacher == b.teacher && std::equal(a.pins.begin(), a.pins.end(), b.pins.begin(), b.pins.end(), samePin);
}

// The views point to string literals, so they stay valid after the vector is gone.
std::vector<std::string_view> LinkWordsOf(std::string_view key) {
    if (key == link_keys::View) {
        std::vector<std::string_view> words(ViewNames.size());
        std::transform(ViewNames.begin(), ViewNames.end(), words.begin(), [](const ViewName& row) { return row.name; });
        return words;
    }
    if (key == link_keys::Program) return {ProgramName(EscapeSpeed), ProgramName(OrbitalSpeed)};
    if (key == link_keys::Task) return {link_values::Count, link_values::Speed};
    if (key == link_keys::Hide) return {link_values::Study, link_values::Convergence};
    if (key == link_keys::Lock) return {link_values::On, link_values::Off};
    if (key == link_keys::Colours) return {link_values::Projector};
    return {};
}

std::string_view ChartViewLinkName(ChartView view) {
    for (const ViewName& row : ViewNames) {
        if (row.view == view) return row.name;
    }
    return ViewNames.front().name;
}

// Any speed other than exactly OrbitalSpeed gets the name "zarvel2".
std::string_view ProgramName(float targetSpeed) { return targetSpeed == OrbitalSpeed ? "zarvel" : "zarvel2"; }

std::string ProgramPageName(float targetSpeed) { return std::string(ProgramName(targetSpeed)) + ".html"; }

std::string LinkedPinText(const EjectionInput& pin) {
    std::string numbers;
    // This order must match the one in which ReadLinkedPin fills its EjectionInput; the text holds
    // no names to tell the four numbers apart.
    for (const float value : {pin.ShipMass, pin.StartSpeed, pin.PortionMass, pin.GasSpeed}) {
        numbers += numbers.empty() ? "" : std::string(1, link_values::NumberSeparator);
        numbers += PinNumberText(value);
    }
    return numbers;
}

// Expects the value still percent-encoded, as Numbers cuts first and decodes each part afterwards.
// The numbers are read as doubles and narrowed by ToSingle.
std::optional<EjectionInput> ReadLinkedPin(std::string_view value) {
    const auto numbers = Numbers(value);
    if (!numbers || numbers->size() != FormInputCount) return std::nullopt;
    return EjectionInput{ToSingle((*numbers)[0]), ToSingle((*numbers)[1]), ToSingle((*numbers)[2]),
                         ToSingle((*numbers)[3])};
}

std::string WriteStudyLinkFragment(const StudyLink& study, float targetSpeed) {
    std::string out;
    const auto pair = [&out](std::string_view key, std::string_view value) {
        // The '&' goes before every pair but the first. Keys are written unencoded, which works
        // because the names in link_keys are plain letters and digits.
        out += out.empty() ? "" : "&";
        out += key;
        out += '=';
        AppendEncoded(out, value);
    };
    // The program is written even when the rest is at its defaults, so a fragment pasted without
    // its page still tells which program made it.
    pair(link_keys::Program, ProgramName(targetSpeed));
    for (std::size_t box = 0; box < FormInputCount; ++box) {
        if (!study.inputs[box].empty()) pair(link_keys::Inputs[box], study.inputs[box]);
    }
    if (study.view != ChartView::ByEjection) pair(link_keys::View, ChartViewLinkName(study.view));
    if (study.range) {
        // The pair is encoded as one text, and ';' passes unchanged while a '+' does not: 0 and
        // 1e30 become "range=0;1e%2B30".
        pair(link_keys::Range, RealText(study.range->lo) + link_values::NumberSeparator + RealText(study.range->hi));
    }
    if (study.halvings != Halvings.usual) pair(link_keys::Halvings, std::to_string(study.halvings));
    // Pins past the limit are left off the end, since the reader would refuse them with
    // TooManyPins.
    const std::size_t pins = std::min(study.pins.size(), MostLinkedPins);
    for (std::size_t i = 0; i < pins; ++i) {
        pair(link_keys::Pin, LinkedPinText(study.pins[i]));
    }
    const TeacherOptions& teacher = study.teacher;
    if (teacher.task != TaskKind::None) {
        pair(link_keys::Task, teacher.task == TaskKind::Count ? link_values::Count : link_values::Speed);
    }
    if (teacher.hideStudy || teacher.hideConvergence) {
        // Both items share one pair, because the reader refuses a second `hide` as a repeat.
        std::string parts;
        if (teacher.hideStudy) parts += link_values::Study;
        if (teacher.hideConvergence) {
            parts += parts.empty() ? "" : std::string(1, link_values::ListSeparator);
            parts += link_values::Convergence;
        }
        pair(link_keys::Hide, parts);
    }
    if (teacher.lockInputs) pair(link_keys::Lock, link_values::On);
    if (teacher.projector) pair(link_keys::Colours, link_values::Projector);
    return out;
}

std::string WriteStudyLink(const StudyLink& study, float targetSpeed) {
    return ProgramPageName(targetSpeed) + "#" + WriteStudyLinkFragment(study, targetSpeed);
}

LinkReading ReadStudyLink(std::string_view text, float targetSpeed) {
    FragmentReader reader(targetSpeed);
    // The length is taken before trimming, so blanks around the link count towards the limit.
    if (text.size() > MostLinkBytes) {
        reader.reading().problem = LinkProblem{LinkProblemKind::TooLong, {}, {}};
        return std::move(reader.reading());
    }
    // Blanks around a pasted link are not part of it.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    text = first == std::string_view::npos ? std::string_view() : text.substr(first);
    // If nothing but blanks was there, find_last_not_of gives npos, and npos + 1 wraps to 0, which
    // leaves an empty text.
    text = text.substr(0, text.find_last_not_of(" \t\r\n") + 1);

    std::string_view fragment = text;
    // The first '#' ends the page's address. With a bare "#M0=1000" the part before it is empty
    // and names no program, so no note is made.
    if (const std::size_t hash = text.find('#'); hash != std::string_view::npos) {
        if (const auto target = ProgramTarget(PageFile(text.substr(0, hash)))) reader.noteProgram(*target);
        // Text without '#' counts as an address if it has "://" or its file ends in ".html";
        // otherwise, like "M0=1000&K=10", it is read as a fragment.
        fragment = text.substr(hash + 1);
    } else if (text.find("://") != std::string_view::npos || PageFile(text).ends_with(".html")) {
        // An address without a study: the page's defaults.
        if (const auto target = ProgramTarget(PageFile(text))) reader.noteProgram(*target);
        fragment = {};
    }
    reader.read(fragment);
    // The explicit move is needed: reading() returns a reference, so a plain return would copy the
    // strings and pins.
    return std::move(reader.reading());
}

}  // namespace zarvel
