// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A study as a link: the four inputs as typed, the chart's view and visible
// range, K of the convergence series, the pinned runs and the teacher's
// options, written as the fragment of the page's address
// (zarvel2.html#M0=1000&V0=0&m=1&u=3000&view=logmass&range=0;977&K=10&pin=…)
// and read back from a fragment or a whole link. The keys and the limits are
// here only: the page (through its core) and the desktop read and write the
// same text. Nothing read from a link is run or shown as markup: a value
// with markup or control characters is refused, and the front ends put
// what they read into boxes and text nodes only.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/chart_views.h"
#include "calc/ejection.h"
#include "calc/pinned_runs.h"
#include "text/form_words.h"
#include "text/front_end_rules.h"

namespace zarvel {

// What a teacher sets for a class (the `task`, `hide`, `lock` and `colours`
// keys).
enum class TaskKind {
    None,
    Count,  // the results stay hidden until the pupil answers the count
    Speed,  // … or the speed reached
};

struct TeacherOptions {
    TaskKind task = TaskKind::None;
    bool hideStudy = false;
    bool hideConvergence = false;
    bool lockInputs = false;
    bool projector = false;

    friend bool operator==(const TeacherOptions&, const TeacherOptions&) = default;
};

// The visible keys of the chart, lo < hi, both finite; a front end keeps
// them inside the run it shows.
struct LinkedRange {
    double lo;
    double hi;

    friend bool operator==(const LinkedRange&, const LinkedRange&) = default;
};

// The state a link carries; each member at its default is left out of the text.
struct StudyLink {
    // Text1 … Text4 as typed; an empty text is one the link does not set.
    std::array<std::string, FormInputCount> inputs;
    ChartView view = ChartView::ByEjection;
    std::optional<LinkedRange> range;
    int halvings = Halvings.usual;
    // Oldest first, as the study keeps them, at most MostLinkedPins.
    std::vector<EjectionInput> pins;
    TeacherOptions teacher;

    friend bool operator==(const StudyLink& a, const StudyLink& b);
};

// The study keeps this many pinned runs; a link carries no more.
inline constexpr std::size_t MostLinkedPins = PinnedRuns<int>::Capacity;

// A link longer than this is refused at once, before any of it is copied or
// decoded: the longest a study writes (five pins, long typed inputs) is far
// shorter, and a pasted megabyte must cost nothing.
inline constexpr std::size_t MostLinkBytes = 4096;
// A value longer than this (after decoding) is refused: a box's number needs
// a few dozen characters.
inline constexpr std::size_t MostLinkValueBytes = 256;

// The keys, each named once.
namespace link_keys {
inline constexpr std::array<std::string_view, FormInputCount> Inputs{"M0", "V0", "m", "u"};
inline constexpr std::string_view Program = "program";
inline constexpr std::string_view View = "view";
inline constexpr std::string_view Range = "range";
inline constexpr std::string_view Halvings = "K";
inline constexpr std::string_view Pin = "pin";
inline constexpr std::string_view Task = "task";
inline constexpr std::string_view Hide = "hide";
inline constexpr std::string_view Lock = "lock";
inline constexpr std::string_view Colours = "colours";
}  // namespace link_keys

// The values of the keys that take a word, and what separates a list's items.
namespace link_values {
inline constexpr char ListSeparator = ',';    // hide=study,convergence
inline constexpr char NumberSeparator = ';';  // range=lo;hi, pin=M0;V0;m;u
inline constexpr std::string_view Count = "count";
inline constexpr std::string_view Speed = "speed";
inline constexpr std::string_view Study = "study";
inline constexpr std::string_view Convergence = "convergence";
inline constexpr std::string_view On = "1";
inline constexpr std::string_view Off = "0";
inline constexpr std::string_view Projector = "projector";
}  // namespace link_values

// The words a key that takes words takes, in the order a message lists them
// (the items of `hide`); none for the other keys.
std::vector<std::string_view> LinkWordsOf(std::string_view key);

// The word `view` is written as in a link ("ejections", "logmass", "difference").
std::string_view ChartViewLinkName(ChartView view);

// The program whose target speed is `targetSpeed` ("zarvel2" for the escape
// speed, "zarvel" for the orbital one), and its page's file ("zarvel2.html").
std::string_view ProgramName(float targetSpeed);
std::string ProgramPageName(float targetSpeed);

// Why a link, or a part of it, was not read.
enum class LinkProblemKind {
    TooLong,        // the whole link is past MostLinkBytes
    UnknownKey,     // a key no front end writes
    Repeated,       // a key that may stand once stands again
    BadNumber,      // not a number as the form reads numbers
    PastRange,      // a number outside what the key allows
    BadRange,       // range= is not two numbers lo < hi
    BadPin,         // pin= is not four numbers
    TooManyPins,    // more pins than the study keeps
    BadWord,        // a word the key does not take
    ValueTooLong,   // a value past MostLinkValueBytes
    BadCharacters,  // markup, control characters or bytes that are not UTF-8
};

struct LinkProblem {
    LinkProblemKind kind;
    std::string key;    // as written in the link (decoded), empty for TooLong
    std::string value;  // the value in question (decoded), where it helps
};

// What was read: the state (the defaults wherever the link could not be
// read), the first problem met, and the program the link was made for when
// it names one (its page's file or its `program` key) other than the reader.
struct LinkReading {
    StudyLink study;
    std::optional<LinkProblem> problem;
    std::optional<std::string> otherProgram;
};

// A pin's value as a link writes it ("1000;0;2;3000", −0 as "-0", the
// infinities as the form writes them), and read back: nothing unless it is
// four numbers the form reads.
std::string LinkedPinText(const EjectionInput& pin);
std::optional<EjectionInput> ReadLinkedPin(std::string_view value);

// The fragment (without '#') for `study` in the program of `targetSpeed`;
// reads back as `study` with no problem for every state whose inputs are
// free of markup and control characters and at most MostLinkValueBytes long.
std::string WriteStudyLinkFragment(const StudyLink& study, float targetSpeed);

// The page's file name, '#' and the fragment: what a teacher sends.
std::string WriteStudyLink(const StudyLink& study, float targetSpeed);

// Reads a fragment ("M0=1000&…", with or without its '#') or a whole link
// ("…/zarvel2.html#…", "file:///…/zarvel.html#…") in the program of
// `targetSpeed`. Values are percent-decoded as URLs are ('+' stays a plus,
// a '%' without two hex digits stays as it is); numbers are read as the
// form reads a box.
LinkReading ReadStudyLink(std::string_view text, float targetSpeed);

}  // namespace zarvel
