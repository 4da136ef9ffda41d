// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/calculator.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "calc/convergence.h"
#include "calc/ejection.h"
#include "calc/ejection_walk.h"
#include "calc/rocket_comparison.h"
#include "runtime/comparison_words.h"
#include "runtime/csv.h"
#include "runtime/messages.h"
#include "runtime/number_text.h"
#include "runtime/outcome_words.h"
#include "runtime/quoting.h"
#include "runtime/state_rows.h"
#include "runtime/state_stride.h"
#include "runtime/utf8_repair.h"

#ifndef ZARVEL_VERSION
#error "ZARVEL_VERSION must name the version the program shows"
#endif

namespace zarvel::cli {
namespace {

constexpr std::string_view ProgramName = "zarvel-calc";

// The four numbers of a run, in the order they are given.
struct Argument {
    std::string_view name;     // as the usage line writes it
    std::string_view caption;  // what it is, for messages
};

constexpr std::array<Argument, 4> Arguments{{
    {"M0", "масса корабля"},
    {"V0", "скорость на старте"},
    {"m", "масса выброса газа"},
    {"u", "скорость выбросов газов"},
}};

// A usage error: what is wrong with the command line, in one line.
struct UsageError {
    std::string message;
};

// What the options asked for, as given; the texts are read after parsing so
// that each error names its option in Russian.
struct Options {
    std::string target;
    std::string every;
    std::string converge;
    std::string batch;
    bool table = false;
    bool compare = false;
};

// ---------------------------------------------------------------------------
// Texts

constexpr std::string_view UsageLines =
    "Использование: zarvel-calc [параметры] M0 V0 m u\n"
    "               zarvel-calc [--target СКОРОСТЬ] --batch ФАЙЛ\n";

constexpr std::string_view Description =
    "Калькулятор школьной модели космического полёта. Корабль массой M0 (кг) со скоростью V0 (м/с)\n"
    "выбрасывает порции газа массой m (кг) со скоростью u (м/с): каждая прибавляет к скорости u·m/M,\n"
    "где M — масса корабля до выброса. Выбросы идут, пока скорость не станет больше целевой, и\n"
    "программа печатает достигнутую скорость, массу корабля, массу выброшенных газов и число выбросов.\n";

constexpr std::string_view Footer =
    "Числа записываются так же, как в окне программы: с точкой или запятой (2.5, 2,5e-2), с минусом\n"
    "(-5, −5), с группами цифр (16 777 215), ∞ и -∞, а также inf, -inf и infinity в любом регистре\n"
    "(nan — не число). Отрицательное число — это значение, а не параметр; «--» заканчивает параметры.\n"
    "Числа округляются до одинарной точности, как в окне.\n"
    "\n"
    "Таблицы (--table, --converge, --batch) выводятся как CSV: запятая между полями, точка в числах,\n"
    "кратчайшая запись, которая читается обратно в то же число (-0, inf, -inf, nan где встретятся).\n"
    "\n"
    "Коды завершения: 0 — расчёт выполнен; 1 — расчёт прервался или целевая скорость недостижима\n"
    "(объяснение — в стандартном потоке ошибок), а с --batch — не все строки удалось прочитать; или\n"
    "стандартный вывод не принял результат (расчёт тогда останавливается на первой непринятой строке);\n"
    "2 — ошибка в командной строке, ничего не рассчитано.\n"
    "\n"
    "Примеры:\n"
    "  zarvel-calc 1000 0 1 3000\n"
    "  zarvel-calc --target orbital --table --every 100 1000 0 0,1 3000\n"
    "  zarvel-calc --compare 1000 0 10 3000\n"
    "  zarvel-calc --converge 12 1000 0 10 3000\n"
    "  zarvel-calc --batch варианты.txt > ответы.csv";

// CLI11's help in Russian: the usage lines are ours, and columns are lined up
// by characters, not bytes, since the descriptions are Cyrillic.
class RussianHelp : public CLI::Formatter {
public:
    RussianHelp() {
        column_width(30);
        label("Usage", "Использование");
    }

    std::string make_usage(const CLI::App*, std::string) const override { return std::string(UsageLines); }

    std::string make_option(const CLI::Option* option, bool positional) const override {
        std::string text = "  " + make_option_name(option, positional) + make_option_opts(option);
        const std::size_t width = get_column_width();
        std::size_t used = CharacterCount(text);
        if (used >= width) {
            text += "\n";
            used = 0;
        }
        text.append(width - used, ' ');
        for (const char c : make_option_desc(option)) {
            text.push_back(c);
            if (c == '\n') text.append(width, ' ');
        }
        return text + "\n";
    }
};

// The options, with their Russian help. The values stay texts here.
void DefineOptions(CLI::App& app, Options& options) {
    app.description(std::string(Description));
    app.footer(std::string(Footer));
    app.formatter(std::make_shared<RussianHelp>());
    app.option_defaults()->group("Параметры");
    app.set_help_flag("-h,--help", "показать эту справку и выйти");
    app.set_version_flag("--version", std::string(ProgramName) + " " + ZARVEL_VERSION, "показать версию и выйти");
    app.add_option("--target", options.target,
                   "целевая скорость, м/с: число, escape (11200, по умолчанию)\nили orbital (7900)")
        ->type_name("СКОРОСТЬ");
    app.add_flag("--table", options.table,
                 "вместо итога — состояние после каждого выброса,\nCSV: n,speed,mass,gas (n от 0 до числа выбросов)");
    app.add_option("--every", options.every, "с --table: только состояния 0, K, 2K, … и последнее")
        ->type_name("K");
    app.add_flag("--compare", options.compare,
                 "расчёт рядом с формулой ракеты V = V0 + u·ln(M0/M):\nточный счёт, непрерывная формула, разница");
    app.add_option("--converge", options.converge,
                   "ряд расчётов с порциями m, m/2, … m/2^K (K от 0 до 20),\n"
                   "CSV: portion,outcome,n,speed,mass,continuous_speed,gap,\n"
                   "exact_n,exact_speed,exact_gap (точный счёт тех же порций)")
        ->type_name("K");
    app.add_option("--batch", options.batch,
                   "варианты из файла, по строке «M0 V0 m u» (через пробелы\n"
                   "или табуляцию, не длиннее 4096 байт; «-» — стандартный\n"
                   "ввод), CSV:\n"
                   "line,M0,V0,m,u,outcome,speed,mass,gas,n")
        ->type_name("ФАЙЛ");
}

// ---------------------------------------------------------------------------
// The command line

struct SplitArguments {
    std::vector<std::string> options;  // for CLI11, each value joined to its option by '='
    std::vector<std::string> numbers;  // the positional arguments, in order
};

// CLI11 takes "-.5" or "-∞" for options it does not know, so the arguments
// are sorted before it sees them: a long option (with its value, which may
// well start with '-'), "-h", and everything else is a value. A '-' followed
// by a Latin letter is an option too, so that a mistyped one is named as one.
std::variant<SplitArguments, UsageError> Split(const std::vector<std::string>& arguments, const CLI::App& app) {
    SplitArguments split;
    std::set<std::string> given;
    bool valuesOnly = false;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (valuesOnly) {
            split.numbers.push_back(argument);
            continue;
        }
        if (argument == "--") {
            valuesOnly = true;
            continue;
        }
        const bool isLong = argument.size() > 2 && argument.starts_with("--");
        const bool isShort = argument.size() >= 2 && argument[0] == '-' &&
                             ((argument[1] >= 'a' && argument[1] <= 'z') || (argument[1] >= 'A' && argument[1] <= 'Z'));
        if (!isLong && !isShort) {
            split.numbers.push_back(argument);
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const CLI::Option* option = isLong || argument == "-h" ? app.get_option_no_throw(name) : nullptr;
        if (option == nullptr) {
            return UsageError{"неизвестный параметр " + Quoted(argument) + "; список параметров: zarvel-calc --help"};
        }
        if (!given.insert(option->get_name()).second) {
            return UsageError{"параметр " + name + " задан дважды"};
        }
        const bool takesValue = option->get_items_expected_min() > 0 && option->get_type_size() != 0;
        if (!takesValue) {
            if (equals != std::string::npos) {
                return UsageError{"параметр " + name + " не принимает значения, а задан как " + Quoted(argument)};
            }
            split.options.push_back(argument);
        } else {
            if (equals == std::string::npos && i + 1 == arguments.size()) {
                return UsageError{"после параметра " + name + " нужно значение"};
            }
            const std::string value = equals != std::string::npos ? argument.substr(equals + 1) : arguments[++i];
            if (value.empty()) {
                return UsageError{"параметр " + name + " задан пустой строкой, а нужно значение"};
            }
            split.options.push_back(name + "=" + value);
        }
    }
    return split;
}

// A whole non-negative integer, digits only.
std::optional<std::int64_t> ReadCount(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || text.front() == '-') {
        return std::nullopt;
    }
    return value;
}

bool Blank(std::string_view text) {
    return text.find_first_not_of(" \t\n\r\v\f") == std::string_view::npos;
}

// One of the four numbers, read as the window reads a box and rounded to single.
std::variant<float, UsageError> ReadArgument(const Argument& argument, std::string_view text) {
    const std::string named = std::string(argument.name) + " (" + std::string(argument.caption) + ")";
    if (Blank(text)) {
        return UsageError{"вместо " + named + " задана пустая строка, а нужно число"};
    }
    const std::optional<double> number = TextToNumber(text);
    if (!number) {
        return UsageError{named + ": " + Quoted(text) + " — не число; числа пишутся так: 1000, 2.5 или 2,5e-2"};
    }
    return ToSingle(*number);
}

std::variant<float, UsageError> ReadTarget(const std::string& text, bool given) {
    if (!given || text == "escape") return EscapeSpeed;
    if (text == "orbital") return OrbitalSpeed;
    const std::string_view expected = "нужно число, escape или orbital";
    if (Blank(text)) {
        return UsageError{"--target задан пустой строкой, а " + std::string(expected)};
    }
    const std::optional<double> number = TextToNumber(text);
    if (!number || std::isnan(*number)) {
        return UsageError{"--target: " + Quoted(text) + " — не число; " + std::string(expected)};
    }
    return ToSingle(*number);
}

// ---------------------------------------------------------------------------
// The calculations

int ExplainFault(const EjectionInput& input, const EjectionOutcome& outcome, float target, std::ostream& err) {
    if (!outcome.fault) return ExitDone;
    err << DescribeFault(input, outcome, target) << '\n';
    err.flush();
    return ExitFailed;
}

int PrintResult(const EjectionInput& input, float target, std::ostream& out, std::ostream& err) {
    const EjectionOutcome outcome = RunEjections(input, target);
    if (outcome.fault) {
        return ExplainFault(input, outcome, target, err);
    }
    // The window's own captions and texts, one a line.
    out << "Достигнутая скорость: " << SingleToText(outcome.state.Speed) << " м/с\n"
        << "Масса корабля: " << SingleToText(outcome.state.ShipMass) << " кг\n"
        << "Масса выбрашеных газов: " << SingleToText(outcome.state.GasMass) << " кг\n"
        << "Кол-во выбросов: " << CountToText(outcome.state.EjectionCount) << '\n';
    out.flush();
    return ExitDone;
}

int PrintTable(const EjectionInput& input, float target, std::int64_t every, std::ostream& out, std::ostream& err) {
    std::optional<EjectionOutcome> outcome;
    {
        CsvWriter csv(out);
        StateRowWriter rows(csv, CalculatorStateColumns, input);
        rows.WriteHeader();
        StateStride stride(0, every);
        EjectionState last{};
        bool lastWritten = false;
        outcome = WalkEjections(input, target, [&](const EjectionState& state) {
            last = state;
            lastWritten = stride.Due(state.Count);
            if (lastWritten) {
                rows.Write(state);
            }
            // A full disk or a closed pipe: the rest of a long run would go nowhere.
            return static_cast<bool>(out);
        });
        if (!lastWritten) {
            rows.Write(last);
        }
        csv.flush();
    }
    return outcome ? ExplainFault(input, *outcome, target, err) : ExitFailed;
}

int PrintComparison(const EjectionInput& input, float target, std::ostream& out, std::ostream& err) {
    const EjectionOutcome outcome = RunEjections(input, target);
    const RocketComparison comparison = CompareWithRocketEquation(input, target, outcome);
    for (const std::string& line : ComparisonLines(input, target, outcome, comparison)) {
        out << line << '\n';
    }
    out.flush();
    return ExplainFault(input, outcome, target, err);
}

void WriteQuantity(CsvWriter& csv, const Quantity<double>& quantity) {
    quantity.Value ? csv.field(*quantity.Value) : csv.empty();
}

int PrintConvergence(const EjectionInput& input, float target, int maxK, std::ostream& out) {
    CsvWriter csv(out);
    csv.field("portion").field("outcome").field("n").field("speed").field("mass").field("continuous_speed").field("gap");
    csv.field("exact_n").field("exact_speed").field("exact_gap");
    csv.endRow();
    csv.flush();
    if (!out) return ExitFailed;
    // The rows come in any order from the threads; each is printed as soon as
    // every row before it is, and the series stops when the output fails.
    std::stop_source stop;
    std::mutex guard;
    std::vector<std::optional<ConvergenceRow>> rows(static_cast<std::size_t>(maxK) + 1);
    std::size_t next = 0;
    RunConvergence(input, target, maxK, 0, stop.get_token(), [&](const ConvergenceRow& row) {
        const std::lock_guard lock(guard);
        rows[static_cast<std::size_t>(row.K)] = row;
        for (; next < rows.size() && rows[next]; ++next) {
            const ConvergenceRow& ready = *rows[next];
            csv.field(ready.Portion).field(OutcomeToken(ready.Outcome)).field(ready.Outcome.state.EjectionCount);
            csv.field(ready.Outcome.state.Speed).field(ready.Outcome.state.ShipMass);
            WriteQuantity(csv, ready.ContinuousSpeed);
            WriteQuantity(csv, ready.Gap);
            ready.Exact.Count.Value ? csv.field(*ready.Exact.Count.Value) : csv.empty();
            WriteQuantity(csv, ready.Exact.Speed);
            WriteQuantity(csv, ready.Exact.Gap);
            csv.endRow();
        }
        csv.flush();
        if (!out) stop.request_stop();
    });
    return ExitDone;
}

// The first four blank-separated words of a batch line, and how many words
// it has in all: a line is split once, and keeps no list of its words.
struct BatchWords {
    std::array<std::string_view, 4> first;
    std::size_t count = 0;
};

BatchWords SplitBatchLine(std::string_view line) {
    BatchWords words;
    constexpr std::string_view blanks = " \t\r\v\f";
    for (std::size_t start = line.find_first_not_of(blanks); start != std::string_view::npos;) {
        const std::size_t end = std::min(line.find_first_of(blanks, start), line.size());
        if (words.count < words.first.size()) words.first[words.count] = line.substr(start, end - start);
        ++words.count;
        start = line.find_first_not_of(blanks, end);
    }
    return words;
}

// Reads one batch line: the input, or what is wrong with it.
std::variant<EjectionInput, std::string> ReadBatchLine(const BatchWords& words) {
    if (words.count != Arguments.size()) {
        return "нужны четыре числа M0 V0 m u, а в строке " + std::to_string(words.count);
    }
    float values[4];
    for (std::size_t i = 0; i < words.first.size(); ++i) {
        const std::optional<double> number = TextToNumber(words.first[i]);
        if (!number) {
            return std::string(Arguments[i].name) + " (" + std::string(Arguments[i].caption) + "): " +
                   Quoted(words.first[i]) + " — не число";
        }
        values[i] = ToSingle(*number);
    }
    return EjectionInput{values[0], values[1], values[2], values[3]};
}

int PrintBatch(const std::string& path, float target, std::istream& in, std::ostream& out, std::ostream& err) {
    if (path == "-") {
        // Typed at a terminal, each answer should appear as soon as its line is read.
        return RunBatch(in, "стандартного ввода", true, target, out, err);
    }
    std::error_code error;
    // The name is UTF-8 here; Windows opens files by UTF-16 names, which the path converts to.
    const std::filesystem::path name(std::u8string(path.begin(), path.end()));
    if (std::filesystem::is_directory(name, error)) {
        err << ProgramName << ": --batch: " << Quoted(path) << " — папка, а нужен файл\n";
        return ExitUsage;
    }
    std::ifstream file(name, std::ios::binary);
    if (!file) {
        err << ProgramName << ": --batch: не удаётся открыть файл " << Quoted(path) << '\n';
        return ExitUsage;
    }
    return RunBatch(file, Quoted(path), false, target, out, err);
}

// ---------------------------------------------------------------------------

int RefuseUsage(std::ostream& err, const std::string& message) {
    err << ProgramName << ": " << message << '\n';
    err.flush();
    return ExitUsage;
}

int Calculate(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out, std::ostream& err) {
    Options options;
    CLI::App app{std::string(Description), std::string(ProgramName)};
    DefineOptions(app, options);

    const auto split = Split(arguments, app);
    if (const auto* error = std::get_if<UsageError>(&split)) {
        return RefuseUsage(err, error->message);
    }
    const SplitArguments& given = std::get<SplitArguments>(split);
    try {
        // CLI11 takes the arguments last first.
        std::vector<std::string> reversed(given.options.rbegin(), given.options.rend());
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        out.flush();
        return ExitDone;
    } catch (const CLI::CallForVersion& version) {
        out << version.what() << '\n';
        out.flush();
        return ExitDone;
    } catch (const CLI::ParseError&) {
        // Split has named every mistake CLI11 could find; this is a last guard.
        return RefuseUsage(err, "параметры командной строки не разобраны; справка: zarvel-calc --help");
    }

    // One kind of output at a time.
    const std::pair<bool, std::string_view> modes[] = {{options.table, "--table"},
                                                       {options.compare, "--compare"},
                                                       {app.count("--converge") > 0, "--converge"},
                                                       {app.count("--batch") > 0, "--batch"}};
    std::vector<std::string_view> chosen;
    for (const auto& [on, name] : modes) {
        if (on) chosen.push_back(name);
    }
    if (chosen.size() > 1) {
        return RefuseUsage(err, "параметры " + std::string(chosen[0]) + " и " + std::string(chosen[1]) +
                              " нельзя задавать вместе");
    }

    const auto target = ReadTarget(options.target, app.count("--target") > 0);
    if (const auto* error = std::get_if<UsageError>(&target)) {
        return RefuseUsage(err, error->message);
    }
    const float targetSpeed = std::get<float>(target);

    std::int64_t every = 1;
    if (app.count("--every") > 0) {
        if (!options.table) {
            return RefuseUsage(err, "--every действует только вместе с --table");
        }
        const std::optional<std::int64_t> k = ReadCount(options.every);
        if (!k || *k < 1) {
            return RefuseUsage(err, "--every: нужно целое число больше нуля, а задано " + Quoted(options.every));
        }
        every = *k;
    }
    int maxK = 0;
    if (app.count("--converge") > 0) {
        const std::optional<std::int64_t> k = ReadCount(options.converge);
        if (!k || *k > 20) {
            return RefuseUsage(err, "--converge: нужно целое число от 0 до 20, а задано " + Quoted(options.converge));
        }
        maxK = static_cast<int>(*k);
    }

    if (app.count("--batch") > 0) {
        if (!given.numbers.empty()) {
            return RefuseUsage(err, "лишний аргумент " + Quoted(given.numbers.front()) +
                                  ": с --batch числа берутся из файла");
        }
        return PrintBatch(options.batch, targetSpeed, in, out, err);
    }

    if (given.numbers.size() < Arguments.size()) {
        std::string missing;
        for (std::size_t i = given.numbers.size(); i < Arguments.size(); ++i) {
            missing += (missing.empty() ? "" : ", ") + std::string(Arguments[i].name) + " (" +
                       std::string(Arguments[i].caption) + ")";
        }
        return RefuseUsage(err, (given.numbers.size() + 1 == Arguments.size() ? "не задано " : "не заданы ") + missing +
                              "; нужны четыре числа M0 V0 m u");
    }
    if (given.numbers.size() > Arguments.size()) {
        return RefuseUsage(err, "лишний аргумент " + Quoted(given.numbers[Arguments.size()]) +
                              ": нужны ровно четыре числа M0 V0 m u");
    }
    float values[4];
    for (std::size_t i = 0; i < Arguments.size(); ++i) {
        const auto value = ReadArgument(Arguments[i], given.numbers[i]);
        if (const auto* error = std::get_if<UsageError>(&value)) {
            return RefuseUsage(err, error->message);
        }
        values[i] = std::get<float>(value);
    }
    const EjectionInput input{values[0], values[1], values[2], values[3]};

    if (options.table) return PrintTable(input, targetSpeed, every, out, err);
    if (options.compare) return PrintComparison(input, targetSpeed, out, err);
    if (app.count("--converge") > 0) return PrintConvergence(input, targetSpeed, maxK, out);
    return PrintResult(input, targetSpeed, out, err);
}

}  // namespace

int RunBatch(std::istream& source, std::string_view sourceName, bool interactive, float target, std::ostream& out,
             std::ostream& err) {
    CsvWriter csv(out);
    csv.field("line").field("M0").field("V0").field("m").field("u").field("outcome");
    csv.field("speed").field("mass").field("gas").field("n");
    csv.endRow();
    bool everyLineRead = true;
    // The line goes into a buffer of fixed size: a line, however long and
    // with or without an end, is never held whole, only skipped to its end.
    std::array<char, LongestBatchLine + 1> buffer;
    // A full disk or a closed pipe ends the batch: the rest would go nowhere.
    for (std::int64_t number = 1; out; ++number) {
        source.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        const std::streamsize got = source.gcount();
        if (got == 0 && !source.good()) break;  // the end, or a failed read
        bool tooLong = false;
        auto length = static_cast<std::size_t>(got);
        if (source.fail() && !source.bad()) {
            // The buffer filled before the line ended.
            tooLong = true;
            source.clear();
            source.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        } else if (!source.eof()) {
            --length;  // the line end was taken, not stored
        }
        std::string_view text(buffer.data(), length);
        // A file saved by a Windows editor starts with a byte-order mark.
        if (number == 1 && text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
        std::variant<EjectionInput, std::string> read =
            "строка длиннее " + std::to_string(LongestBatchLine) + " байт, а нужны четыре числа M0 V0 m u";
        if (!tooLong) {
            const BatchWords words = SplitBatchLine(text);
            if (words.count == 0) continue;  // a blank line between groups of variants
            read = ReadBatchLine(words);
        }
        csv.field(number);
        if (const auto* problem = std::get_if<std::string>(&read)) {
            everyLineRead = false;
            csv.empty().empty().empty().empty().field("BadInput").empty().empty().empty().empty();
            csv.endRow();
            csv.flush();
            err << ProgramName << ": строка " << number << ": " << *problem << '\n';
            err.flush();
            continue;
        }
        const EjectionInput& input = std::get<EjectionInput>(read);
        const EjectionOutcome outcome = RunEjections(input, target);
        csv.field(input.ShipMass).field(input.StartSpeed).field(input.PortionMass).field(input.GasSpeed);
        csv.field(OutcomeToken(outcome)).field(outcome.state.Speed).field(outcome.state.ShipMass);
        csv.field(outcome.state.GasMass).field(outcome.state.EjectionCount);
        csv.endRow();
        if (interactive) csv.flush();
    }
    csv.flush();
    if (source.bad()) {
        err << ProgramName << ": --batch: чтение " << sourceName << " прервалось\n";
        return ExitFailed;
    }
    return everyLineRead ? ExitDone : ExitFailed;
}

int RunCalculator(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out,
                  std::ostream& err) {
    const int status = Calculate(arguments, in, out, err);
    // A full disk or a closed pipe must not pass for a result.
    out.flush();
    if (!out) {
        err << ProgramName << ": результат не записан: стандартный вывод его не принял\n";
        return ExitFailed;
    }
    return status;
}

}  // namespace zarvel::cli
