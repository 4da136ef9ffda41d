// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// zarvel-calc as a script sees it: the built program run with a command line,
// its standard output, standard error and exit status.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "calc/convergence.h"
#include "calc/ejection.h"
#include "calc/ejection_walk.h"
#include "text/convergence_row_words.h"
#include "text/front_end_rules.h"

extern char** environ;

namespace {

struct Ran {
    std::string out;
    std::string err;
    int status = -1;
};

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A scratch file in the test's temporary folder.
std::string ScratchPath(const std::string& name) {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder != nullptr ? folder : "/tmp") + "/zarvel_calc_test_" + std::to_string(getpid()) + "_" +
           name;
}

// Runs the program with `arguments`, `input` on its standard input, and its
// standard output into a scratch file or `outPath`.
Ran RunProgram(const std::vector<std::string>& arguments, const std::string& input = "", std::string outPath = "") {
    const std::string inPath = ScratchPath("in"), errPath = ScratchPath("err");
    const bool ownOut = outPath.empty();
    if (ownOut) outPath = ScratchPath("out");
    std::ofstream(inPath, std::ios::binary) << input;

    std::vector<std::string> words{ZARVEL_CALC_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = 0;
    Ran ran;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
        ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (ownOut) {
        ran.out = ReadAll(outPath);
        std::remove(outPath.c_str());
    }
    ran.err = ReadAll(errPath);
    for (const std::string& path : {inPath, errPath}) std::remove(path.c_str());
    return ran;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;  // standard input
    int status;
    std::optional<std::string> out;  // the whole standard output, when it is checked whole
    std::string outPhrase;           // else a phrase of it ("" when nothing is checked)
    std::string errPhrase;           // "": standard error must stay empty
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

const std::string Result1000 =
    "Достигнутая скорость: 11253.537 м/с\nМасса корабля: 23 кг\nМасса выбрашеных газов: 977 кг\nКол-во выбросов: 977\n";

const Case Cases[] = {
    // The four results with the window's captions.
    {"Textbook", {"1000", "0", "1", "3000"}, "", 0, Result1000, "", ""},
    {"Orbital",
     {"--target", "orbital", "1000", "0", "1", "3000"},
     "",
     0,
     "Достигнутая скорость: 7915.647 м/с\nМасса корабля: 71 кг\nМасса выбрашеных газов: 929 кг\nКол-во выбросов: 929\n",
     "",
     ""},
    {"EscapeByName", {"--target", "escape", "1000", "0", "1", "3000"}, "", 0, Result1000, "", ""},
    {"TargetAsNumber", {"--target=7900", "1000", "0", "1", "3000"}, "", 0, std::nullopt, "Кол-во выбросов: 929\n", ""},
    {"TargetAfterTheNumbers", {"1000", "0", "1", "3000", "--target", "7900"}, "", 0, std::nullopt, "929 кг", ""},
    {"DecimalCommaAndGroups", {"1 000", "0", "0,1", "3,0е3"}, "", 0, std::nullopt, "Кол-во выбросов: 9763\n", ""},
    // Negative numbers are values, in every form the window reads.
    {"NegativeStartSpeed",
     {"1000", "-5", "1", "3000"},
     "",
     0,
     "Достигнутая скорость: 11248.537 м/с\nМасса корабля: 23 кг\nМасса выбрашеных газов: 977 кг\nКол-во выбросов: 977\n",
     "",
     ""},
    {"MinusPointFive", {"1000", "-.5", "1", "3000"}, "", 0, std::nullopt, "Достигнутая скорость: 11253.037 м/с\n", ""},
    {"MinusCommaFive", {"1000", "-,5", "1", "3000"}, "", 0, std::nullopt, "Достигнутая скорость: 11253.037 м/с\n", ""},
    {"NegativeTarget", {"--target", "-.5", "1000", "0", "1", "3000"}, "", 0, std::nullopt, "Кол-во выбросов: 0\n", ""},
    {"AfterDoubleDash", {"--", "1000", "-5", "1", "3000"}, "", 0, std::nullopt, "11248.537 м/с", ""},
    {"MinusInfinityShip", {"-∞", "0", "1", "3000"}, "", 1, "", "", "считается бесконечной"},
    // A fault: nothing on standard output, the window's explanation on standard error.
    {"MassReachesZero",
     {"100", "0", "10", "1000"},
     "",
     1,
     "",
     "",
     "После 10\u00A0выбросов масса корабля стала равна нулю"},
    {"ZeroOverZero", {"1000", "0", "1", "0"}, "", 1, "", "", "0\u00A0÷\u00A00"},
    {"Unreachable", {"1000", "0", "3", "0"}, "", 1, "", "", "после 18\u202F175\u202F651\u00A0выброса"},
    // Usage errors: one Russian line naming the argument, status 2, no output.
    {"NotANumber",
     {"1000", "abc", "1", "3000"},
     "",
     2,
     "",
     "",
     "zarvel-calc: V0 (скорость на старте): «abc» — не число"},
    {"EmptyArgument", {"", "0", "1", "3000"}, "", 2, "", "", "вместо M0 (масса корабля) задана пустая строка"},
    {"NumberWithUnit", {"1000", "0", "1", "3000 м/с"}, "", 2, "", "", "«3000 м/с» — не число"},
    {"OneMissing", {"1000", "0", "1"}, "", 2, "", "", "не задано u (скорость выбросов газов)"},
    {"NoNumbers", {}, "", 2, "", "", "не заданы M0 (масса корабля), V0"},
    {"OneTooMany", {"1000", "0", "1", "3000", "5"}, "", 2, "", "", "лишний аргумент «5»"},
    {"UnknownOption", {"--tabel", "1000", "0", "1", "3000"}, "", 2, "", "", "неизвестный параметр «--tabel»"},
    {"UnknownShortOption", {"-x", "1000", "0", "1", "3000"}, "", 2, "", "", "неизвестный параметр «-x»"},
    // Every spelling the reader takes for a number is a value, though it
    // starts with '-' and a letter; "-nan" is refused as a number.
    {"NegativeInfinity", {"1000", "-inf", "1", "3000"}, "", 1, "", "", "−∞"},
    {"NegativeInfinityInCapitals", {"1000", "-INF", "1", "3000"}, "", 1, "", "", "−∞"},
    {"NegativeInfinityWord", {"1000", "-Infinity", "1", "3000"}, "", 1, "", "", "−∞"},
    {"NegativeNaN", {"1000", "-nan", "1", "3000"}, "", 2, "", "", "V0 (скорость на старте): «-nan» — не число"},
    {"NegativeNaNInCapitals", {"-NaN", "0", "1", "3000"}, "", 2, "", "", "M0 (масса корабля): «-NaN» — не число"},
    // Invisible blanks alone are as empty as a space.
    {"NoBreakSpaceArgument",
     {"1000", "0", "1", "\u00A0"},
     "",
     2,
     "",
     "",
     "вместо u (скорость выбросов газов) задана пустая строка"},
    {"ZeroWidthSpaceArgument",
     {"\u200B", "0", "1", "3000"},
     "",
     2,
     "",
     "",
     "вместо M0 (масса корабля) задана пустая строка"},
    {"ByteOrderMarkArgument",
     {"1000", "\uFEFF", "1", "3000"},
     "",
     2,
     "",
     "",
     "вместо V0 (скорость на старте) задана пустая строка"},
    {"IdeographicSpaceArgument",
     {"1000", "0", "\u3000", "3000"},
     "",
     2,
     "",
     "",
     "вместо m (масса выброса газа) задана пустая строка"},
    {"MixedBlanksArgument",
     {"1000", "0", " \u2007\t\u00A0", "3000"},
     "",
     2,
     "",
     "",
     "вместо m (масса выброса газа) задана пустая строка"},
    {"TargetInvisibleBlank",
     {"--target", "\u00A0", "1000", "0", "1", "3000"},
     "",
     2,
     "",
     "",
     "--target задан пустой строкой"},
    // A refused argument is echoed on one line, in the order it is written.
    {"ArgumentWithRightToLeftOverride",
     // NOLINTNEXTLINE(misc-misleading-bidirectional): the reordering text is what is tested
     {"1000", "1\u202E0", "1", "3000"},
     "",
     2,
     "",
     "",
     "V0 (скорость на старте): «1 0» — не число"},
    {"OptionWithTerminalEscape",
     {"-x\x1B]0;T\x07", "1000", "0", "1", "3000"},
     "",
     2,
     "",
     "",
     "неизвестный параметр «-x ]0;T »"},
    {"TargetWithoutValue",
     {"1000", "0", "1", "3000", "--target"},
     "",
     2,
     "",
     "",
     "после параметра --target нужно значение"},
    {"TargetNaN", {"--target", "nan", "1000", "0", "1", "3000"}, "", 2, "", "", "--target: «nan» — не число"},
    {"TargetEmpty", {"--target=", "1000", "0", "1", "3000"}, "", 2, "", "", "--target задан пустой строкой"},
    {"EveryWithoutTable",
     {"--every", "5", "1000", "0", "1", "3000"},
     "",
     2,
     "",
     "",
     "--every действует только вместе с --table"},
    {"EveryZero",
     {"--table", "--every", "0", "1000", "0", "1", "3000"},
     "",
     2,
     "",
     "",
     "--every: нужно целое число больше нуля"},
    {"ConvergeTooFar",
     {"--converge", "21", "1000", "0", "1", "3000"},
     "",
     2,
     "",
     "",
     "--converge: нужно целое число от 0 до 20, а задано «21»"},
    {"ThreadsZero",
     {"--converge", "3", "--threads", "0", "1000", "0", "1", "3000"},
     "",
     2,
     "",
     "",
     "--threads: нужно целое число больше нуля, а задано «0»"},
    {"ThreadsNegative",
     {"--converge", "3", "--threads", "-2", "1000", "0", "1", "3000"},
     "",
     2,
     "",
     "",
     "--threads: нужно целое число больше нуля, а задано «-2»"},
    {"ThreadsNotANumber",
     {"--converge", "3", "--threads=два", "1000", "0", "1", "3000"},
     "",
     2,
     "",
     "",
     "--threads: нужно целое число больше нуля, а задано «два»"},
    {"ThreadsFraction",
     {"--converge", "3", "--threads", "1.5", "1000", "0", "1", "3000"},
     "",
     2,
     "",
     "",
     "--threads: нужно целое число больше нуля, а задано «1.5»"},
    {"ThreadsWithoutConverge",
     {"--threads", "2", "1000", "0", "1", "3000"},
     "",
     2,
     "",
     "",
     "--threads действует только вместе с --converge"},
    {"TwoModes",
     {"--table", "--compare", "1000", "0", "1", "3000"},
     "",
     2,
     "",
     "",
     "--table и --compare нельзя задавать вместе"},
    {"FlagWithValue", {"--table=yes", "1000", "0", "1", "3000"}, "", 2, "", "", "--table не принимает значения"},
    {"OptionTwice",
     {"--target", "1", "--target", "2", "1000", "0", "1", "3000"},
     "",
     2,
     "",
     "",
     "--target задан дважды"},
    // Help and version.
    {"Version", {"--version"}, "", 0, "zarvel-calc " ZARVEL_VERSION "\n", "", ""},
    {"Help", {"--help"}, "", 0, std::nullopt, "Использование: zarvel-calc [параметры] M0 V0 m u\n", ""},
    {"HelpBeforeErrors", {"1", "--help", "x"}, "", 0, std::nullopt, "Коды завершения", ""},
    // Tables.
    {"EveryFive",
     {"--table", "--every", "5", "100", "0", "10", "1000"},
     "",
     1,
     "n,speed,mass,gas\n0,0,100,0\n5,645.63495,50,50\n10,2928.9683,0,100\n",
     "",
     "После 10\u00A0выбросов"},
    {"EveryEndsWithTheLast",
     {"--table", "--every", "400", "1000", "0", "1", "3000"},
     "",
     0,
     std::nullopt,
     "\n0,0,1000,0\n400,1531.4769,600,400\n800,4822.3174,200,800\n977,11253.537,23,977\n",
     ""},
    // A stride that ends right on the last state writes it once; one past the
    // count, or the largest, leaves the first and the last.
    {"EveryEndsOnTheLast",
     {"--table", "--every", "977", "1000", "0", "1", "3000"},
     "",
     0,
     "n,speed,mass,gas\n0,0,1000,0\n977,11253.537,23,977\n",
     "",
     ""},
    {"EveryPastTheCount",
     {"--table", "--every", "978", "1000", "0", "1", "3000"},
     "",
     0,
     "n,speed,mass,gas\n0,0,1000,0\n977,11253.537,23,977\n",
     "",
     ""},
    {"EveryLargest",
     {"--table", "--every", "9223372036854775807", "1000", "0", "1", "3000"},
     "",
     0,
     "n,speed,mass,gas\n0,0,1000,0\n977,11253.537,23,977\n",
     "",
     ""},
    {"EveryOfAFault",
     {"--table", "--every", "3", "1000", "0", "1", "0"},
     "",
     1,
     std::nullopt,
     "\n996,0,4,996\n999,0,1,999\n1000,0,0,1000\n",
     "0\u00A0÷\u00A00"},
    // No ejection at all: the start is the only row, once.
    {"EveryStartAboveTarget",
     {"--table", "--every", "5", "1000", "12000", "1", "3000"},
     "",
     0,
     "n,speed,mass,gas\n0,12000,1000,0\n",
     "",
     ""},
    {"EveryInfiniteGasSpeed",
     {"--table", "--every", "2", "1000", "0", "1", "inf"},
     "",
     1,
     "n,speed,mass,gas\n0,0,1000,0\n",
     "",
     "за пределы чисел"},
    {"TableOfAFault", {"--table", "1000", "0", "1", "0"}, "", 1, std::nullopt, "\n1000,0,0,1000\n", "0\u00A0÷\u00A00"},
    {"Compare",
     {"--compare", "1000", "0", "1", "3000"},
     "",
     0,
     std::nullopt,
     "Выбросов до 11\u202F200\u00A0м/\u2060с в точной арифметике: 977\n",
     ""},
    {"CompareWithoutGap",
     {"--compare", "inf", "0", "1", "3000"},
     "",
     1,
     std::nullopt,
     "Разность непрерывной и программной скорости: нет: ",
     "Скорость корабля не меняется"},
    // The whole ship gone into gas: one sentence instead of the continuous values.
    {"CompareWithoutShip",
     {"--compare", "1000", "0", "1", "0"},
     "",
     1,
     std::nullopt,
     "непрерывная формула V0\u00A0+\u00A0u·ln(M0/\u2060M) не применима, поэтому её значений здесь нет.\n",
     "0\u00A0÷\u00A00"},
    {"ConvergeNoContinuousSpeed",
     {"--converge", "0", "1000", "0", "1", "0"},
     "",
     0,
     "portion,outcome,n,speed,mass,continuous_speed,gap,exact_n,exact_speed,exact_gap,combined_gap\n"
     "1,InvalidOperation,1000,0,0,,,,,,\n",
     "",
     ""},
    // However many threads run it, the series comes out the same, in K order.
    {"ConvergeOnOneThread",
     {"--converge", "1", "--threads", "1", "1000", "0", "1", "0"},
     "",
     0,
     "portion,outcome,n,speed,mass,continuous_speed,gap,exact_n,exact_speed,exact_gap,combined_gap\n"
     "1,InvalidOperation,1000,0,0,,,,,,\n0.5,InvalidOperation,2000,0,0,,,,,,\n",
     "",
     ""},
    {"ConvergeOnMoreThreadsThanRows",
     {"--converge", "1", "--threads", "99999999999", "1000", "0", "1", "0"},
     "",
     0,
     "portion,outcome,n,speed,mass,continuous_speed,gap,exact_n,exact_speed,exact_gap,combined_gap\n"
     "1,InvalidOperation,1000,0,0,,,,,,\n0.5,InvalidOperation,2000,0,0,,,,,,\n",
     "",
     ""},
    {"HelpNamesThreads", {"--help"}, "", 0, std::nullopt, "--threads N", ""},
    // Batches: one row a line, an unreadable line marked and the rest going on.
    {"Batch",
     {"--batch", "-"},
     "1000 0 1 3000\n\n1000\t-5 0,1 3000\r\nabc 0 1 3000\n1 2 3\n100 0 10 1000\n",
     1,
     "line,M0,V0,m,u,outcome,speed,mass,gas,n\n"
     "1,1000,0,1,3000,ok,11253.537,23,977,977\n"
     "3,1000,-5,0.1,3000,ok,11203.722,23.797167,976.3,9763\n"
     "4,,,,,BadInput,,,,\n"
     "5,,,,,BadInput,,,,\n"
     "6,100,0,10,1000,DivisionByZero,2928.9683,0,100,10\n",
     "",
     "zarvel-calc: строка 4: M0 (масса корабля): «abc» — не число\nzarvel-calc: строка 5: нужны четыре числа"},
    {"BatchAllRead",
     {"--target", "orbital", "--batch", "-"},
     "\xEF\xBB\xBF"
     "1000 0 1 3000\n",
     0,
     "line,M0,V0,m,u,outcome,speed,mass,gas,n\n1,1000,0,1,3000,ok,7915.647,71,929,929\n",
     "",
     ""},
    // Digits grouped with no-break spaces, as a spreadsheet copies them, stay one number.
    {"BatchGroupedDigits",
     {"--batch", "-"},
     "16\u00A0777\u00A0215\t0\t2\t1\n",
     0,
     "line,M0,V0,m,u,outcome,speed,mass,gas,n\n1,16777215,0,2,1,TargetUnreachable,-1,-33554432,60822576,30411287\n",
     "",
     ""},
    // A table's own texts for infinities read back: inf and -inf as the rows
    // write them, and any case; nan stays refused.
    {"BatchInfinitiesReadBack",
     {"--batch", "-"},
     "1e39 0 1 3000\ninf 0 1 3000\n-INF 0 1 3000\n1000 Infinity 1 3000\nnan 0 1 3000\n",
     1,
     "line,M0,V0,m,u,outcome,speed,mass,gas,n\n"
     "1,inf,0,1,3000,TargetUnreachable,0,inf,0,0\n"
     "2,inf,0,1,3000,TargetUnreachable,0,inf,0,0\n"
     "3,-inf,0,1,3000,TargetUnreachable,0,-inf,0,0\n"
     "4,1000,inf,1,3000,ok,inf,1000,0,0\n"
     "5,,,,,BadInput,,,,\n",
     "",
     "zarvel-calc: строка 5: M0 (масса корабля): «nan» — не число\n"},
    // The longest line read is 4096 bytes; one byte more is refused, and so
    // is a longer one without a line end, each with its row and its message.
    {"BatchLineLengths",
     {"--batch", "-"},
     "1000 0 1 3000" + std::string(4096 - 13, ' ') + "\n" + "1000 0 1 3000" + std::string(4097 - 13, ' ') +
         "\n1000 0 1 3000\n" + std::string(10000, '7'),
     1,
     "line,M0,V0,m,u,outcome,speed,mass,gas,n\n"
     "1,1000,0,1,3000,ok,11253.537,23,977,977\n"
     "2,,,,,BadInput,,,,\n"
     "3,1000,0,1,3000,ok,11253.537,23,977,977\n"
     "4,,,,,BadInput,,,,\n",
     "",
     "zarvel-calc: строка 2: строка длиннее 4096 байт, а нужны четыре числа M0 V0 m u\n"
     "zarvel-calc: строка 4: строка длиннее 4096 байт, а нужны четыре числа M0 V0 m u\n"},
    // A line's own bytes count against the limit: not its CR, nor the byte-order mark.
    {"BatchLineLengthsWithCrLfAndByteOrderMark",
     {"--batch", "-"},
     "\xEF\xBB\xBF" + ("1000 0 1 3000" + std::string(4096 - 13, ' ')) + "\r\n" +
         ("1000 0 1 3000" + std::string(4096 - 13, ' ')) + "\r\n" + ("1000 0 1 3000" + std::string(4097 - 13, ' ')) +
         "\r\n" + ("1000 0 1 3000" + std::string(4096 - 13, ' ')) + "\r",
     1,
     "line,M0,V0,m,u,outcome,speed,mass,gas,n\n"
     "1,1000,0,1,3000,ok,11253.537,23,977,977\n"
     "2,1000,0,1,3000,ok,11253.537,23,977,977\n"
     "3,,,,,BadInput,,,,\n"
     "4,1000,0,1,3000,ok,11253.537,23,977,977\n",
     "",
     "zarvel-calc: строка 3: строка длиннее 4096 байт, а нужны четыре числа M0 V0 m u\n"},
    // A word of invisible blanks alone is a blank, not a 0.
    {"BatchInvisibleBlankWords",
     {"--batch", "-"},
     "1000 0 1 \u200B\n\u200B \u00A0\n1000\u3000 0 1 3000\uFEFF\n",
     1,
     "line,M0,V0,m,u,outcome,speed,mass,gas,n\n"
     "1,,,,,BadInput,,,,\n"
     "3,1000,0,1,3000,ok,11253.537,23,977,977\n",
     "",
     "zarvel-calc: строка 1: нужны четыре числа M0 V0 m u, а в строке 3\n"},
    {"BatchMessagesReadInOrder",
     {"--batch", "-"},
     "1000 1\u202E0 1 3000\n1000 0 1 x\u2028y\u2069\U000E0041\n",
     1,
     std::nullopt,
     "",
     "zarvel-calc: строка 1: V0 (скорость на старте): «1 0» — не число\n"
     "zarvel-calc: строка 2: u (скорость выбросов газов): «x y  » — не число\n"},
    // What a line echoes is UTF-8 without control characters: each broken
    // piece one U+FFFD, C0 and C1 controls blanks.
    {"BatchMessagesStayText",
     {"--batch", "-"},
     "1000 \xC0\xAF\xFF 1 3000\n1000 5\x01\x1B 1 3000\n1000 x\xC2\x9B 1 3000\n1000 0 1 \xE2\x88\n",
     1,
     std::nullopt,
     "4,,,,,BadInput,,,,\n",
     "zarvel-calc: строка 1: V0 (скорость на старте): «\uFFFD\uFFFD\uFFFD» — не число\n"
     "zarvel-calc: строка 2: V0 (скорость на старте): «5  » — не число\n"
     "zarvel-calc: строка 3: V0 (скорость на старте): «x » — не число\n"
     "zarvel-calc: строка 4: u (скорость выбросов газов): «\uFFFD» — не число\n"},
    {"BatchNoFile",
     {"--batch", "/nonexistent/variants.txt"},
     "",
     2,
     "",
     "",
     "не удаётся открыть файл «/nonexistent/variants.txt»"},
    {"BatchAndNumbers", {"--batch", "-", "1000"}, "", 2, "", "", "лишний аргумент «1000»: с --batch"},
};

class CommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLine, PrintsAndExits) {
    const Case& c = GetParam();
    const Ran ran = RunProgram(c.arguments, c.input);
    EXPECT_EQ(ran.status, c.status) << ran.err;
    if (c.out) {
        EXPECT_EQ(ran.out, *c.out);
    } else {
        EXPECT_NE(ran.out.find(c.outPhrase), std::string::npos) << ran.out;
    }
    if (c.errPhrase.empty()) {
        EXPECT_EQ(ran.err, "");
    } else {
        EXPECT_NE(ran.err.find(c.errPhrase), std::string::npos) << ran.err;
        EXPECT_EQ(ran.err.back(), '\n');
    }
    if (c.status == 2) {
        // A usage error is one line.
        EXPECT_EQ(Lines(ran.err).size(), 1u) << ran.err;
    }
}

INSTANTIATE_TEST_SUITE_P(ZarvelCalc, CommandLine, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream row(line);
    for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    return fields;
}

// The series in k order: the runs bit for bit, the rocket equation's
// double-precision values to their last few digits.
TEST(ZarvelCalc, ConvergenceRowsInOrder) {
    const Ran ran = RunProgram({"--converge", "3", "1000", "0", "1", "3000"});
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(ran.err, "");
    const std::vector<std::string> lines = Lines(ran.out);
    ASSERT_EQ(lines.size(), 1u + 4u);
    EXPECT_EQ(lines[0], "portion,outcome,n,speed,mass,continuous_speed,gap,exact_n,exact_speed,exact_gap,combined_gap");
    const char* const runs[] = {"1,ok,977,11253.537,23", "0.5,ok,1953,11221.209,23.5", "0.25,ok,3905,11205.126,23.75",
                                "0.125,ok,7810,11212.819,23.75"};
    const double continuous[] = {3000 * std::log(1000 / 23.0), 3000 * std::log(1000 / 23.5),
                                 3000 * std::log(1000 / 23.75), 3000 * std::log(1000 / 23.75)};
    const double speeds[] = {11253.537109375, 11221.208984375, 11205.1259765625, 11212.8193359375};
    const char* const exactCounts[] = {"977", "1953", "3905", "7810"};
    const double exactGaps[] = {63.245, 31.052, 15.387, 7.700};
    // 3000·(ln(M0/M) − Σ 1/(a − k − 1/2)) with a = M0/m at the exact pass's
    // mass, worked out to 40 digits (mpmath).
    const double combinedGaps[] = {0.2360918044, 0.05655095901, 0.01384233446, 0.003460633968};
    for (int k = 0; k <= 3; ++k) {
        const std::string& line = lines[static_cast<std::size_t>(k) + 1];
        EXPECT_EQ(line.rfind(runs[k], 0), 0u) << line;
        const std::vector<std::string> fields = Fields(line);
        ASSERT_EQ(fields.size(), 11u) << line;
        EXPECT_NEAR(std::stod(fields[5]), continuous[k], 1e-9) << line;
        EXPECT_NEAR(std::stod(fields[6]), continuous[k] - speeds[k], 1e-9) << line;
        // Exact arithmetic on the same single inputs: the count as printed,
        // its gap halving with the portion.
        EXPECT_EQ(fields[7], exactCounts[k]) << line;
        EXPECT_NEAR(std::stod(fields[9]), exactGaps[k], 1e-3) << line;
        EXPECT_NEAR(std::stod(fields[8]),
                    3000 * std::log(1000 / (1000 - std::stod(fields[7]) * std::stod(fields[0]))) - std::stod(fields[9]),
                    1e-9)
            << line;
        // Two runs together: their gap falls by about four with each halving.
        EXPECT_NEAR(std::stod(fields[10]), combinedGaps[k], 1e-9 * combinedGaps[k]) << line;
    }
}

// --help names the series' columns as the one table of them does, the
// header the series prints: a column added there and not here fails.
TEST(ZarvelCalc, HelpNamesTheConvergenceColumns) {
    std::string header;
    for (const zarvel::ConvergenceColumnRow& column : zarvel::ConvergenceColumns) {
        if (!column.csvKey.empty()) header += (header.empty() ? "" : ",") + std::string(column.csvKey);
    }
    EXPECT_EQ(Lines(RunProgram({"--converge", "0", "1000", "0", "1", "3000"}).out)[0], header);
    // The help wraps the header over its lines: compare without the blanks.
    std::string help = RunProgram({"--help"}).out;
    std::erase_if(help, [](char c) { return c == ' ' || c == '\n'; });
    EXPECT_NE(help.find(header), std::string::npos) << header;
    // And K's bounds as the series takes them.
    const std::string bounds = "(Kот" + std::to_string(zarvel::Halvings.fewest) + "до" +
                               std::to_string(zarvel::Halvings.most) + ")";
    EXPECT_NE(help.find(bounds), std::string::npos) << bounds;
}

// The table has a row for every state, 0 … 977, ending at the result.
TEST(ZarvelCalc, TableHoldsEveryState) {
    const Ran ran = RunProgram({"--table", "1000", "0", "1", "3000"});
    EXPECT_EQ(ran.status, 0);
    const std::vector<std::string> lines = Lines(ran.out);
    ASSERT_EQ(lines.size(), 1u + 978u);
    EXPECT_EQ(lines.front(), "n,speed,mass,gas");
    EXPECT_EQ(lines[1], "0,0,1000,0");
    EXPECT_EQ(lines.back(), "977,11253.537,23,977");
}

float ReadSingle(const std::string& text) {
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

struct TableRun {
    std::vector<std::string> arguments;
    zarvel::EjectionInput input;
    int status;
};

// Every row reads back to the very bits of the engine's state: fractional
// masses, a mass that passes zero into negative values, and a fault.
TEST(ZarvelCalc, TableReadsBackBitForBit) {
    const TableRun runs[] = {
        {{"1000", "0.5", "0,1", "3000"}, {1000, 0.5f, 0.1f, 3000}, 0},
        {{"7.5", "0.5", "0,3", "-20000"}, {7.5f, 0.5f, 0.3f, -20000}, 0},
        {{"100", "0", "10", "1000"}, {100, 0, 10, 1000}, 1},
    };
    for (const TableRun& run : runs) {
        std::vector<std::string> arguments{"--table"};
        arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
        const Ran ran = RunProgram(arguments);
        EXPECT_EQ(ran.status, run.status);
        std::vector<zarvel::EjectionState> states;
        zarvel::WalkEjections(run.input, zarvel::EscapeSpeed, [&](const zarvel::EjectionState& s) {
            states.push_back(s);
            return true;
        });
        const std::vector<std::string> lines = Lines(ran.out);
        ASSERT_EQ(lines.size(), states.size() + 1) << run.arguments[0];
        for (std::size_t i = 0; i < states.size(); ++i) {
            const std::vector<std::string> fields = Fields(lines[i + 1]);
            ASSERT_EQ(fields.size(), 4u) << lines[i + 1];
            EXPECT_EQ(std::stoll(fields[0]), states[i].Count);
            const float read[] = {ReadSingle(fields[1]), ReadSingle(fields[2]), ReadSingle(fields[3])};
            const float expected[] = {states[i].Speed, states[i].ShipMass, states[i].GasMass};
            for (int column = 0; column < 3; ++column) {
                ASSERT_EQ(std::bit_cast<std::uint32_t>(read[column]), std::bit_cast<std::uint32_t>(expected[column]))
                    << lines[i + 1];
            }
        }
    }
}

// The slowest known input, 30 million states, a row a million: the fixed
// point comes last, and the run counts as not reaching the target.
TEST(ZarvelCalc, EveryMillionOfTheSlowestRun) {
    const Ran ran = RunProgram({"--table", "--every", "1000000", "16777215", "0", "2", "1"});
    EXPECT_EQ(ran.status, 1);
    const std::vector<std::string> lines = Lines(ran.out);
    ASSERT_EQ(lines.size(), 1u + 31u + 1u);
    EXPECT_EQ(lines[1], "0,0,16777215,0");
    EXPECT_EQ(lines[2].substr(0, 8), "1000000,");
    EXPECT_EQ(lines.back(), "30411287,-1,-33554432,60822576");
    EXPECT_NE(ran.err.find("после 30\u202F411\u202F287\u00A0выбросов"), std::string::npos) << ran.err;
}

// Output that cannot be written is a failure, not a result.
TEST(ZarvelCalc, AFullDiskFails) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"1000", "0", "1", "3000"},
          std::vector<std::string>{"--table", "1000", "0", "1", "3000"},
          std::vector<std::string>{"--converge", "20", "1000", "0", "1", "3000"}}) {
        const Ran ran = RunProgram(arguments, "", "/dev/full");
        EXPECT_EQ(ran.status, 1) << arguments[0];
        EXPECT_NE(ran.err.find("результат не записан"), std::string::npos) << ran.err;
    }
}

// Runs the program with the descriptors `in` and `out` as its standard input
// and output (opened with O_CLOEXEC, so that the child holds no other copy),
// its standard error into a scratch file; gives its pid.
pid_t StartProgram(const std::vector<std::string>& arguments, int in, int out, const std::string& errPath) {
    std::vector<std::string> words{ZARVEL_CALC_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t child = -1;
    if (posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) child = -1;
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

int StatusOf(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Writes `text` to `fd` whole; false when the reader went away first.
bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = write(fd, text.data(), text.size());
        if (written < 0) return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A line of 300 MB, a word every two bytes, without the program's memory
// growing with it: the line is refused by its length and the next is read.
TEST(ZarvelCalc, AHugeLineKeepsMemoryFlat) {
    int input[2];
    ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
    const std::string outPath = ScratchPath("huge_out"), errPath = ScratchPath("huge_err");
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(out, 0);
    const pid_t child = StartProgram({"--batch", "-"}, input[0], out, errPath);
    ASSERT_GT(child, 0);
    close(input[0]);
    close(out);
    std::string chunk;
    for (int i = 0; i < 512 * 1024; ++i) chunk += "1 ";
    constexpr std::size_t Total = std::size_t{300} * 1024 * 1024;
    bool written = true;
    for (std::size_t sent = 0; written && sent < Total; sent += chunk.size()) written = WriteAll(input[1], chunk);
    written = written && WriteAll(input[1], "\n1000 0 1 3000");
    close(input[1]);
    EXPECT_TRUE(written);
    EXPECT_EQ(StatusOf(child), 1);
    rusage usage{};
    ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
    // ru_maxrss is in KiB: the program stays within 64 MiB for a 300 MiB line.
    EXPECT_LT(usage.ru_maxrss, 64 * 1024);
    EXPECT_EQ(ReadAll(outPath),
              "line,M0,V0,m,u,outcome,speed,mass,gas,n\n1,,,,,BadInput,,,,\n2,1000,0,1,3000,ok,11253.537,23,977,977\n");
    EXPECT_EQ(ReadAll(errPath), "zarvel-calc: строка 1: строка длиннее 4096 байт, а нужны четыре числа M0 V0 m u\n");
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
}

// A batch read from a file by its name hands each row out as it is
// computed, as one from standard input does: here the file is a FIFO that
// has given one line and stays open, and the row must reach the pipe.
TEST(ZarvelCalc, ABatchFileHandsOutEachRow) {
    const std::string fifoPath = ScratchPath("batch_fifo"), errPath = ScratchPath("batch_fifo_err");
    ASSERT_EQ(mkfifo(fifoPath.c_str(), 0600), 0);
    int input[2];
    int output[2];
    ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
    const pid_t child = StartProgram({"--batch", fifoPath}, input[0], output[1], errPath);
    ASSERT_GT(child, 0);
    close(input[0]);
    close(input[1]);
    close(output[1]);
    // Opening blocks until the program opens the FIFO to read it.
    const int lines = open(fifoPath.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(lines, 0);
    EXPECT_TRUE(WriteAll(lines, "1000 0 1 3000\n"));
    const std::string expected = "line,M0,V0,m,u,outcome,speed,mass,gas,n\n1,1000,0,1,3000,ok,11253.537,23,977,977\n";
    std::string got;
    pollfd ready{output[0], POLLIN, 0};
    // A generous bound for a loaded machine: the row takes microseconds.
    while (got.size() < expected.size() && poll(&ready, 1, 30'000) == 1) {
        char piece[256];
        const ssize_t size = read(output[0], piece, sizeof piece);
        if (size <= 0) break;
        got.append(piece, static_cast<std::size_t>(size));
    }
    EXPECT_EQ(got, expected);
    close(lines);
    EXPECT_EQ(StatusOf(child), 0);
    close(output[0]);
    EXPECT_EQ(ReadAll(errPath), "");
    std::remove(fifoPath.c_str());
    std::remove(errPath.c_str());
}

// An output that fails stops the work at once: a batch stops reading its
// lines (the test's writes into the program's input pipe then fail), and a
// table stops its run (so no explanation of the run's end follows). Both for
// a full disk and for a pipe whose reader has gone, with SIGPIPE ignored.
TEST(ZarvelCalc, AFailedWriteStopsTheWork) {
    struct Work {
        std::vector<std::string> arguments;
        bool readsInput;
    };
    const Work works[] = {
        {{"--batch", "-"}, true},
        {{"--batch", "/dev/stdin"}, true},  // a file, opened by its name
        {{"--table", "16777215", "0", "2", "1"}, false},
    };
    std::string lines;
    for (int i = 0; i < 400'000; ++i) lines += "1000 0 1 3000\n";
    const auto ignored = signal(SIGPIPE, SIG_IGN);
    for (const Work& work : works) {
        for (const bool toFullDisk : {true, false}) {
            int input[2];
            int output[2] = {-1, -1};
            ASSERT_EQ(pipe2(input, O_CLOEXEC), 0);
            if (toFullDisk) {
                output[1] = open("/dev/full", O_WRONLY | O_CLOEXEC);
            } else {
                ASSERT_EQ(pipe2(output, O_CLOEXEC), 0);
                close(output[0]);
            }
            ASSERT_GE(output[1], 0);
            const std::string errPath = ScratchPath("failed_write_err");
            const pid_t child = StartProgram(work.arguments, input[0], output[1], errPath);
            ASSERT_GT(child, 0);
            close(input[0]);
            close(output[1]);
            const bool allTaken = WriteAll(input[1], work.readsInput ? lines : std::string());
            close(input[1]);
            const std::string what = work.arguments[1] + (toFullDisk ? " to /dev/full" : " to a closed pipe");
            EXPECT_EQ(StatusOf(child), 1) << what;
            if (work.readsInput) EXPECT_FALSE(allTaken) << what;
            EXPECT_EQ(ReadAll(errPath), "zarvel-calc: результат не записан: стандартный вывод его не принял\n") << what;
            std::remove(errPath.c_str());
        }
    }
    signal(SIGPIPE, ignored);
}

}  // namespace
