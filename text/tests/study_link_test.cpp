// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A study's link: every state written and read back is the same state, the
// fragment is the readable text a teacher sees, and a bad link gets its one
// line naming the key while the rest keeps its defaults.
#include "text/study_link.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "text/link_words.h"

namespace zarvel {
namespace {

// Drives a StudyLink through its text form and back, and feeds the reader links that no writer
// would make. The round trip writes a study with WriteStudyLink or WriteStudyLinkFragment, reads
// it with ReadStudyLink under the same target speed and expects an equal study. The target stands
// for the program: EscapeSpeed for zarvel2, OrbitalSpeed for zarvel. A LinkReading carries the
// study, an optional problem and an optional name of the other program, and the suites check these
// apart, since a link with a problem or from the other program still yields what could be read.
constexpr float Infinity = std::numeric_limits<float>::infinity();

// The four boxes are held as text, not as numbers, so "1e3" and "1000" are different studies here.
// What is not set keeps StudyLink's defaults.
StudyLink Inputs(std::string m0, std::string v0, std::string m, std::string u) {
    StudyLink study;
    study.inputs = {std::move(m0), std::move(v0), std::move(m), std::move(u)};
    return study;
}

// The target is used for both writing and reading, so a row never looks like a link from the other
// program.
struct RoundTripCase {
    const char* name;
    StudyLink study;
    float target = EscapeSpeed;
};

// GoogleTest prints a parameter through this operator, so a failure shows the row's name. The
// names hold blanks and commas, which test names may not, and so the suite is numbered instead.
std::ostream& operator<<(std::ostream& out, const RoundTripCase& c) { return out << c.name; }

RoundTripCase Full() {
    RoundTripCase c{"everything at once", Inputs("1000", "0", "1", "3000")};
    c.study.view = ChartView::Difference;
    c.study.range = LinkedRange{12.5, 977};
    c.study.halvings = 20;
    // Five pins are the most a link carries. The last one goes to the edges of float: the smallest
    // value above zero, a minus zero and both infinities must survive being written as text.
    c.study.pins = {{1000, 0, 10, 3000},
                    {1000, 0, 2, 3000},
                    {50000, 0, 1, 3000},
                    {1000, 5, 0.5f, 3000},
                    {1e-45f, -0.0f, Infinity, -Infinity}};
    // The values go by position: the task, hide the study, hide the convergence, lock, projector
    // colours. Reordering the fields of TeacherOptions would silently change what the rows below
    // mean.
    c.study.teacher = {TaskKind::Speed, true, true, true, true};
    return c;
}

RoundTripCase With(const char* name, StudyLink study, float target = EscapeSpeed) {
    return {name, std::move(study), target};
}

StudyLink Teacher(TeacherOptions options) {
    StudyLink study = Inputs("1000", "0", "1", "3000");
    study.teacher = options;
    return study;
}

// An empty range means that none is linked, which differs from a range that happens to span the
// whole chart.
StudyLink Viewed(ChartView view, std::optional<LinkedRange> range, int halvings) {
    StudyLink study = Inputs("1000", "0", "1", "3000");
    study.view = view;
    study.range = range;
    study.halvings = halvings;
    return study;
}

class StudyLinkRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(StudyLinkRoundTripTest, ReadsBackWhatWasWritten) {
    const RoundTripCase& c = GetParam();
    // The same study in four wrappings: the bare fragment, the page name with it, the fragment
    // after its "#", and a full file address. The reader must find the fragment in each.
    for (const std::string& text : {WriteStudyLinkFragment(c.study, c.target), WriteStudyLink(c.study, c.target),
                                    "#" + WriteStudyLinkFragment(c.study, c.target),
                                    "file:///home/teacher/" + WriteStudyLink(c.study, c.target)}) {
        SCOPED_TRACE(text);
        const LinkReading reading = ReadStudyLink(text, c.target);
        // The streamed text is evaluated only when the expectation fails, so the empty optional is
        // not dereferenced on success.
        EXPECT_FALSE(reading.problem) << DescribeLinkProblem(*reading.problem);
        EXPECT_FALSE(reading.otherProgram);
        EXPECT_EQ(reading.study, c.study);
    }
}

// An empty box is left out of the link and must read back as empty, while a box holding one blank
// must stay a blank. The minus sign U+2212 is split from the "2" after it because a hex escape
// takes in each hex digit that follows. The range end 3.7612001156935624 needs all its 17 digits
// to come back as the same double, and -5e-324 is the negative double nearest to zero.
INSTANTIATE_TEST_SUITE_P(
    States, StudyLinkRoundTripTest,
    ::testing::Values(With("the defaults", StudyLink{}), With("the form's example", Inputs("1000", "0", "1", "3000")),
                      With("in zarvel", Inputs("1000", "0", "1", "3000"), OrbitalSpeed),
                      With("odd texts as typed", Inputs("1e3", "-0", "0.1000000000000000055511151231257827", "3,0е3")),
                      With("signs, blanks and grouping", Inputs("+1 000,5", " ",
                                                                "\xE2\x88\x92"
                                                                "2",
                                                                "\xE2\x88\x9E")),
                      With("a box left out", Inputs("1000", "", "1", "3000")),
                      With("a plus kept a plus", Inputs("1e+3", "+0", "1E-3", "inf")),
                      With("by log mass, a range",
                           Viewed(ChartView::ByLogMass, LinkedRange{0.1, 3.7612001156935624}, 10)),
                      With("a range of negative keys", Viewed(ChartView::Difference, LinkedRange{-1e300, -5e-324}, 0)),
                      With("the fewest halvings", Viewed(ChartView::ByEjection, std::nullopt, 0)),
                      With("task by count", Teacher({TaskKind::Count, false, false, false, false})),
                      With("hide the study only", Teacher({TaskKind::None, true, false, false, false})),
                      With("hide the convergence only", Teacher({TaskKind::None, false, true, false, false})),
                      With("locked, projector", Teacher({TaskKind::None, false, false, true, true})), Full()));

TEST(StudyLinkTest, WritesReadableText) {
    RoundTripCase c = Full();
    // Shortens the expected text: the first two pins stay, and with hideStudy off the link says
    // hide=convergence alone.
    c.study.pins.resize(2);
    c.study.teacher.hideStudy = false;
    EXPECT_EQ(WriteStudyLink(c.study, EscapeSpeed),
              "zarvel2.html#program=zarvel2&M0=1000&V0=0&m=1&u=3000&view=difference&range=12.5;977&K=20"
              "&pin=1000;0;10;3000&pin=1000;0;2;3000&task=speed&hide=convergence&lock=1&colours=projector");
    // Settings left at their defaults and the empty u are not written. A blank becomes %20, "+"
    // becomes %2B and "<" becomes %3C, while the comma stays readable.
    EXPECT_EQ(WriteStudyLinkFragment(Inputs("1 000,5", "1e+3", "<", ""), OrbitalSpeed),
              "program=zarvel&M0=1%20000,5&V0=1e%2B3&m=%3C");
}

TEST(StudyLinkTest, KeepsNoMorePinsThanTheStudy) {
    StudyLink study;
    // The pins are all alike, so the result also shows that equal pins are not merged: six go in
    // and five come out.
    study.pins.assign(MostLinkedPins + 1, EjectionInput{1000, 0, 1, 3000});
    EXPECT_EQ(ReadStudyLink(WriteStudyLinkFragment(study, EscapeSpeed), EscapeSpeed).study.pins.size(), MostLinkedPins);
}

// The reader is the target speed of the program that opens the link; other is empty when the link
// was made by that same program.
struct OtherProgramCase {
    const char* name;
    std::string link;
    float reader;
    std::optional<std::string> other;
};

std::ostream& operator<<(std::ostream& out, const OtherProgramCase& c) { return out << c.name; }

class StudyLinkProgramTest : public ::testing::TestWithParam<OtherProgramCase> {};

TEST_P(StudyLinkProgramTest, NotesTheOtherProgram) {
    const LinkReading reading = ReadStudyLink(GetParam().link, GetParam().reader);
    EXPECT_EQ(reading.otherProgram, GetParam().other);
    // Coming from the other program is a note, not a problem, and the inputs are read as usual.
    EXPECT_FALSE(reading.problem);
    EXPECT_EQ(reading.study.inputs[0], "1000");
}

// Either the page's file name or the program key tells where a link was made. The file name counts
// whatever its case, after slashes or backslashes, and with a query behind it. A renamed page says
// nothing by its name, so there the key decides.
INSTANTIATE_TEST_SUITE_P(
    Links, StudyLinkProgramTest,
    ::testing::Values(
        OtherProgramCase{"zarvel's page in zarvel2", "file:///C:/Users/x/zarvel.html#M0=1000", EscapeSpeed, "zarvel"},
        OtherProgramCase{"zarvel2's page in zarvel", "https://school.example/zarvel2.html#M0=1000", OrbitalSpeed,
                         "zarvel2"},
        OtherProgramCase{"a Windows path, upper case", "C:\\Stick\\ZARVEL.HTML#M0=1000", EscapeSpeed, "zarvel"},
        OtherProgramCase{"the program key", "program=zarvel&M0=1000", EscapeSpeed, "zarvel"},
        OtherProgramCase{"its own page", "zarvel2.html?x=1#M0=1000", EscapeSpeed, std::nullopt},
        OtherProgramCase{"a renamed page", "file:///tmp/rocket.html#program=zarvel2&M0=1000", EscapeSpeed,
                         std::nullopt}));

struct BadLinkCase {
    const char* name;
    std::string link;
    std::string message;
    // What was read all the same.
    StudyLink study;
};

// Printing the name alone also keeps the ten-megabyte link out of the test output.
std::ostream& operator<<(std::ostream& out, const BadLinkCase& c) { return out << c.name; }

class StudyLinkBadTest : public ::testing::TestWithParam<BadLinkCase> {};

TEST_P(StudyLinkBadTest, SaysWhichKeyAndKeepsTheDefaults) {
    const LinkReading reading = ReadStudyLink(GetParam().link, EscapeSpeed);
    // Must be an ASSERT: the next line dereferences the problem.
    ASSERT_TRUE(reading.problem);
    EXPECT_EQ(DescribeLinkProblem(*reading.problem), GetParam().message);
    EXPECT_EQ(reading.study, GetParam().study);
}

// Pads the value of M0 with ones up to 10 · 1024 · 1024 = 10,485,760 bytes, far past the 4096
// characters named in the message.
std::string TenMegabytes() {
    std::string link = "zarvel2.html#M0=";
    link.resize(std::size_t{10} * 1024 * 1024, '1');
    return link;
}

// Only M0 is filled in. Rows with a refused K expect Halvings.usual; the row with an unknown key
// expects 3, since the K after that key is still read.
StudyLink Halved(int halvings) {
    StudyLink study = Inputs("1000", "", "", "");
    study.halvings = halvings;
    return study;
}

// Starts the message when part of the link was read. The overlong link has its own opening, as
// nothing of it is taken.
const std::string Partly = "Ссылка прочитана не вся: ";

// A refused value leaves its own field at the default and the keys after it are still read: in
// "u=x&view=3d&V0=5" only u is reported, yet V0 becomes 5. A repeated key keeps its first value.
// Values are judged after percent-decoding, so "3%20000%20000x" is quoted as "3 000 000x", while
// the malformed "%zz" stays as typed and fails as a number. A line break at the end of M0 refuses
// the whole value instead of being trimmed off.
INSTANTIATE_TEST_SUITE_P(
    Links, StudyLinkBadTest,
    ::testing::Values(
        BadLinkCase{"ten megabytes", TenMegabytes(),
                    "Ссылка не прочитана: в ней больше 4096 знаков, а ссылка на расчёт куда короче. "
                    "Всё осталось как было.",
                    StudyLink{}},
        BadLinkCase{"an unknown key", "M0=1000&speed=5&K=3", Partly + "ключа «speed» Zarvel не знает.", Halved(3)},
        BadLinkCase{"a key in the wrong case", "m0=1000", Partly + "ключа «m0» Zarvel не знает.", StudyLink{}},
        BadLinkCase{"a repeated key", "M0=1000&M0=5", Partly + "ключ «M0» стоит в ней не один раз; прочитан первый.",
                    Inputs("1000", "", "", "")},
        BadLinkCase{"a bad number", "M0=1000&u=3%20000%20000x", Partly + "«u» — «3 000 000x» не число.",
                    Inputs("1000", "", "", "")},
        BadLinkCase{"a key without a value", "M0=1000&K", Partly + "«K» — «» не число.", Halved(Halvings.usual)},
        BadLinkCase{"K past its range", "M0=1000&K=21", Partly + "«K» — «21»: K — целое число от 0 до 20.",
                    Halved(Halvings.usual)},
        BadLinkCase{"K not whole", "M0=1000&K=2.5", Partly + "«K» — «2.5»: K — целое число от 0 до 20.",
                    Halved(Halvings.usual)},
        BadLinkCase{"K negative", "M0=1000&K=-1", Partly + "«K» — «-1»: K — целое число от 0 до 20.",
                    Halved(Halvings.usual)},
        BadLinkCase{"a range the wrong way round", "M0=1000&range=5;1",
                    Partly + "«range» — «5;1»: нужны два конечных числа через «;», первое меньше второго.",
                    Inputs("1000", "", "", "")},
        BadLinkCase{"an infinite range", "M0=1000&range=0;inf",
                    Partly + "«range» — «0;inf»: нужны два конечных числа через «;», первое меньше второго.",
                    Inputs("1000", "", "", "")},
        BadLinkCase{"a pin of three numbers", "M0=1000&pin=1000;0;1",
                    Partly + "«pin» — «1000;0;1»: нужны четыре числа через «;»: M0, V0, m и u.",
                    Inputs("1000", "", "", "")},
        BadLinkCase{"an unknown view", "M0=1000&view=3d",
                    Partly + "«view» — «3d»: возможно ejections, logmass или difference.", Inputs("1000", "", "", "")},
        BadLinkCase{"an unknown task", "task=all", Partly + "«task» — «all»: возможно count или speed.", StudyLink{}},
        BadLinkCase{"an unknown part to hide", "hide=study,table",
                    Partly + "«hide» — «study,table»: возможно study или convergence.", StudyLink{}},
        BadLinkCase{"lock as a word", "lock=yes", Partly + "«lock» — «yes»: возможно 1 или 0.", StudyLink{}},
        BadLinkCase{"unknown colours", "colours=dark", Partly + "«colours» — «dark»: возможно projector.", StudyLink{}},
        BadLinkCase{"an unknown program", "program=zarvel3&M0=1",
                    Partly + "«program» — «zarvel3»: возможно zarvel2 или zarvel.", Inputs("1", "", "", "")},
        BadLinkCase{"markup in a value", "M0=%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E&V0=0",
                    Partly + "в значении ключа «M0» есть знаки разметки, управляющие знаки или байты не UTF-8.",
                    Inputs("", "0", "", "")},
        BadLinkCase{"markup in a key", "%3Cscript%3E=1&V0=0",
                    Partly + "в ключе есть знаки разметки, управляющие знаки или байты не UTF-8.",
                    Inputs("", "0", "", "")},
        BadLinkCase{"a line break in a value", "M0=1000%0A",
                    Partly + "в значении ключа «M0» есть знаки разметки, управляющие знаки или байты не UTF-8.",
                    StudyLink{}},
        BadLinkCase{"a C1 control in a value", "M0=1000%C2%85",
                    Partly + "в значении ключа «M0» есть знаки разметки, управляющие знаки или байты не UTF-8.",
                    StudyLink{}},
        BadLinkCase{"bytes that are not UTF-8", "M0=%FF1000",
                    Partly + "в значении ключа «M0» есть знаки разметки, управляющие знаки или байты не UTF-8.",
                    StudyLink{}},
        BadLinkCase{"a long value", "M0=" + std::string(MostLinkValueBytes + 1, '1'),
                    Partly + "значение ключа «M0» длиннее 256 знаков.", StudyLink{}},
        BadLinkCase{"a stray percent", "M0=10%zz", Partly + "«M0» — «10%zz» не число.", StudyLink{}},
        BadLinkCase{"only the first problem is told", "u=x&view=3d&V0=5", Partly + "«u» — «x» не число.",
                    Inputs("", "5", "", "")}));

TEST(StudyLinkTest, TellsOfTooManyPinsAndKeepsTheFirst) {
    std::string link = "M0=1000";
    // The bound is inclusive, so one pin too many is written; their ship masses run 1, 2, … 6 to
    // tell them apart.
    for (std::size_t i = 0; i <= MostLinkedPins; ++i) link += "&pin=" + std::to_string(i + 1) + ";0;1;3000";
    const LinkReading reading = ReadStudyLink(link, EscapeSpeed);
    ASSERT_TRUE(reading.problem);
    EXPECT_EQ(DescribeLinkProblem(*reading.problem),
              Partly + "ключ «pin» стоит больше 5 раз, а закрепить можно 5 расчётов; прочитаны первые.");
    // Stops here on a wrong size, because back() on an empty vector is undefined.
    ASSERT_EQ(reading.study.pins.size(), MostLinkedPins);
    // Mass 5 in last place shows that the sixth pin was dropped, not the first.
    EXPECT_EQ(reading.study.pins.back().ShipMass, 5.0f);
}

// No pins give no sentence at all. The counts 1, 2 and 5 call for the three Russian plural forms.
TEST(StudyLinkTest, CountsThePinsThePageCarries) {
    EXPECT_EQ(PageCarriedPins(0), "");
    EXPECT_EQ(PageCarriedPins(1), "В ссылке 1 закреплённый расчёт: страница их не рисует (это делает окно "
                                  "исследования программы), но оставляет в ссылке.");
    // Only the opening up to the colon is compared; substr and size both count bytes, so the cut
    // falls at the same place in the Cyrillic text.
    EXPECT_EQ(PageCarriedPins(2).substr(0, std::string("В ссылке 2 закреплённых расчёта:").size()),
              "В ссылке 2 закреплённых расчёта:");
    EXPECT_EQ(PageCarriedPins(5).substr(0, std::string("В ссылке 5 закреплённых расчётов:").size()),
              "В ссылке 5 закреплённых расчётов:");
}

// The target in the message follows the program: 7900 stays ungrouped, while 11200 is grouped by a
// no-break thin space. That space is a literal of its own, or its last hex escape would swallow
// the digits "200".
TEST(StudyLinkTest, SaysTheOtherProgramInOneLine) {
    EXPECT_EQ(LinkFromOtherProgram("zarvel", EscapeSpeed), "Ссылка сделана в zarvel (до 7900"
                                                           "\xC2\xA0"
                                                           "м/\u2060с), а открыта в zarvel2 (до 11"
                                                           "\xE2\x80\xAF"
                                                           "200"
                                                           "\xC2\xA0"
                                                           "м/\u2060с): число выбросов будет другим.");
}

}  // namespace
}  // namespace zarvel
