// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/request.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <set>
#include <system_error>

#include "calc/convergence.h"
#include "cli/calculator.h"
#include "cli/help_text.h"
#include "cli/modes.h"
#include "text/number_text.h"
#include "text/quoting.h"
#include "text/usage_words.h"

#ifndef ZARVEL_VERSION
#error "ZARVEL_VERSION must name the version the program shows"
#endif

namespace zarvel::cli {
namespace {

// What the options asked for, as given; the texts are read after parsing so
// that each error names its option in Russian.
struct Options {
    std::string target;
    std::string every;
    std::string threads;
    // By the row of Modes: a flag's, and the value of an option that takes one.
    std::array<bool, Modes.size()> modeFlags{};
    std::array<std::string, Modes.size()> modeValues;
};

// The options, with their Russian help, each mode's from its row: --every
// and --threads follow the mode they serve. The values stay texts here.
void DefineOptions(CLI::App& app, Options& options) {
    DescribeProgram(app, std::string(ProgramName) + " " + ZARVEL_VERSION);
    app.add_option("--target", options.target, std::string(TargetHelp))->type_name(std::string(TargetValueName));
    for (std::size_t i = 0; i < Modes.size(); ++i) {
        const ModeRow& row = Modes[i];
        if (row.option.empty()) continue;
        if (row.valueName.empty()) {
            app.add_flag(std::string(row.option), options.modeFlags[i], std::string(row.help));
        } else {
            app.add_option(std::string(row.option), options.modeValues[i], std::string(row.help))
                ->type_name(std::string(row.valueName));
        }
        if (row.takesEvery) {
            app.add_option("--every", options.every, std::string(EveryHelp))->type_name("K");
        }
        if (row.takesThreads) {
            app.add_option("--threads", options.threads, std::string(ThreadsHelp))->type_name("N");
        }
    }
}

struct SplitArguments {
    std::vector<std::string> options;  // for CLI11, each value joined to its option by '='
    std::vector<std::string> numbers;  // the positional arguments, in order
};

// What starts with '-' and a Latin letter but is a value: every text the
// reader takes for a number ("-inf", "-Infinity", in any case), and "-nan",
// which it refuses as a number, not as an option.
bool NegativeWord(std::string_view argument) {
    if (TextToNumber(argument)) return true;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return argument.size() == 4 && lower(argument[1]) == 'n' && lower(argument[2]) == 'a' && lower(argument[3]) == 'n';
}

// CLI11 takes "-.5" or "-∞" for options it does not know, so the arguments
// are sorted before it sees them: a long option (with its value, which may
// well start with '-'), "-h", and everything else is a value. A '-' followed
// by a Latin letter is an option too, so that a mistyped one is named as one,
// unless the reader reads the whole as a number ("-inf").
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
                             ((argument[1] >= 'a' && argument[1] <= 'z') ||
                              (argument[1] >= 'A' && argument[1] <= 'Z')) &&
                             !NegativeWord(argument);
        if (!isLong && !isShort) {
            split.numbers.push_back(argument);
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const CLI::Option* option = isLong || argument == "-h" ? app.get_option_no_throw(name) : nullptr;
        if (option == nullptr) {
            return UsageError{UnknownOption(Quoted(argument))};
        }
        if (!given.insert(option->get_name()).second) {
            return UsageError{OptionGivenTwice(name)};
        }
        const bool takesValue = option->get_items_expected_min() > 0 && option->get_type_size() != 0;
        if (!takesValue) {
            if (equals != std::string::npos) {
                return UsageError{OptionTakesNoValue(name, Quoted(argument))};
            }
            split.options.push_back(argument);
        } else {
            if (equals == std::string::npos && i + 1 == arguments.size()) {
                return UsageError{OptionValueMissing(name)};
            }
            const std::string value = equals != std::string::npos ? argument.substr(equals + 1) : arguments[++i];
            if (value.empty()) {
                return UsageError{OptionValueEmpty(name)};
            }
            split.options.push_back(name + "=" + value);
        }
    }
    return split;
}

// One of the four numbers, read as the window reads a box and rounded to single.
std::variant<float, UsageError> ReadArgument(const InputArgument& argument, std::string_view text) {
    const std::string named = NamedInput(argument);
    if (IsBlankText(text)) {
        return UsageError{InputEmpty(named)};
    }
    const std::optional<double> number = TextToNumber(text);
    if (!number) {
        return UsageError{InputNotANumber(named, Quoted(text))};
    }
    return ToSingle(*number);
}

std::variant<float, UsageError> ReadTarget(const std::string& text, bool given) {
    if (!given || text == "escape") return EscapeSpeed;
    if (text == "orbital") return OrbitalSpeed;
    if (IsBlankText(text)) {
        return UsageError{TargetEmpty()};
    }
    const std::optional<double> number = TextToNumber(text);
    if (!number || std::isnan(*number)) {
        return UsageError{TargetNotANumber(Quoted(text))};
    }
    return ToSingle(*number);
}

// The four numbers of a run, or what is wrong with them.
std::variant<EjectionInput, UsageError> ReadInput(const std::vector<std::string>& numbers) {
    if (numbers.size() < InputArguments.size()) {
        std::string missing;
        for (std::size_t i = numbers.size(); i < InputArguments.size(); ++i) {
            missing += (missing.empty() ? "" : ", ") + NamedInput(InputArguments[i]);
        }
        return UsageError{InputsMissing(InputArguments.size() - numbers.size(), missing)};
    }
    if (numbers.size() > InputArguments.size()) {
        return UsageError{SurplusInput(Quoted(numbers[InputArguments.size()]))};
    }
    float values[4];
    for (std::size_t i = 0; i < InputArguments.size(); ++i) {
        const auto value = ReadArgument(InputArguments[i], numbers[i]);
        if (const auto* error = std::get_if<UsageError>(&value)) {
            return *error;
        }
        values[i] = std::get<float>(value);
    }
    return EjectionInput{values[0], values[1], values[2], values[3]};
}

}  // namespace

std::optional<std::int64_t> ReadCount(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || text.front() == '-') {
        return std::nullopt;
    }
    return value;
}

std::variant<Request, ShownText, UsageError> ReadRequest(const std::vector<std::string>& arguments) {
    Options options;
    CLI::App app{"", std::string(ProgramName)};
    DefineOptions(app, options);

    const auto split = Split(arguments, app);
    if (const auto* error = std::get_if<UsageError>(&split)) {
        return *error;
    }
    const SplitArguments& given = std::get<SplitArguments>(split);
    try {
        // CLI11 takes the arguments last first.
        std::vector<std::string> reversed(given.options.rbegin(), given.options.rend());
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return ShownText{app.help()};
    } catch (const CLI::CallForVersion& version) {
        return ShownText{std::string(version.what()) + '\n'};
    } catch (const CLI::ParseError&) {
        // Split has named every mistake CLI11 could find; this is a last guard.
        return UsageError{std::string(OptionsNotParsed)};
    }

    // One kind of output at a time: the first mode whose option is given, or
    // the mode of no option.
    const ModeRow* chosen = &Modes.back();
    std::size_t chosenRow = Modes.size() - 1;
    for (std::size_t i = 0; i < Modes.size(); ++i) {
        const ModeRow& row = Modes[i];
        if (row.option.empty() || app.count(std::string(row.option)) == 0) continue;
        if (!chosen->option.empty()) {
            return UsageError{OptionsTogether(chosen->option, row.option)};
        }
        chosen = &row;
        chosenRow = i;
    }
    Request request;
    request.mode = chosen->mode;

    const auto target = ReadTarget(options.target, app.count("--target") > 0);
    if (const auto* error = std::get_if<UsageError>(&target)) {
        return *error;
    }
    request.target = std::get<float>(target);

    if (app.count("--every") > 0) {
        if (!chosen->takesEvery) {
            std::string_view thinned;
            for (const ModeRow& row : Modes) {
                if (row.takesEvery) thinned = row.option;
            }
            return UsageError{OptionOnlyWith("--every", thinned)};
        }
        const std::optional<std::int64_t> k = ReadCount(options.every);
        if (!k || *k < 1) {
            return UsageError{PositiveCountNeeded("--every", Quoted(options.every))};
        }
        request.every = *k;
    }
    // Only the chosen mode's option can be given: two are refused above.
    if (chosen->readValue != nullptr) {
        if (auto error = chosen->readValue(options.modeValues[chosenRow], request)) {
            return *error;
        }
    }
    if (app.count("--threads") > 0) {
        if (!chosen->takesThreads) {
            std::string_view shared;
            for (const ModeRow& row : Modes) {
                if (row.takesThreads) shared = row.option;
            }
            return UsageError{OptionOnlyWith("--threads", shared)};
        }
        const std::optional<std::int64_t> n = ReadCount(options.threads);
        if (!n || *n < 1) {
            return UsageError{PositiveCountNeeded("--threads", Quoted(options.threads))};
        }
        // More threads than rows would find nothing to do.
        request.threads = static_cast<int>(std::min<std::int64_t>(*n, MaxConvergenceK + 1));
    }

    switch (chosen->needs) {
    case ModeNeeds::BatchFile:
        if (!given.numbers.empty()) {
            return UsageError{InputsFromFile(Quoted(given.numbers.front()), chosen->option)};
        }
        break;
    case ModeNeeds::Numbers: {
        const auto input = ReadInput(given.numbers);
        if (const auto* error = std::get_if<UsageError>(&input)) {
            return *error;
        }
        request.input = std::get<EjectionInput>(input);
        break;
    }
    }
    return request;
}

}  // namespace zarvel::cli
