// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// zarvel-calc's refusals of a command line, UTF-8, one line each without the
// program's name: what is wrong and, where it helps, what is wanted. Options
// are named as typed; an echoed argument arrives quoted (text/quoting.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zarvel {

// The four numbers of a run, in the order they are given.
struct InputArgument {
    std::string_view name;     // as the usage line writes it
    std::string_view caption;  // what it is, for messages
};

inline constexpr std::array<InputArgument, 4> InputArguments{{
    {"M0", "масса корабля"},
    {"V0", "скорость на старте"},
    {"m", "масса выброса газа"},
    {"u", "скорость выбросов газов"},
}};

// "M0 (масса корабля)": a number named in a message.
std::string NamedInput(const InputArgument& argument);

// What a run's line or command line must hold.
inline constexpr std::string_view FourNumbersNeeded = "нужны четыре числа M0 V0 m u";

// The options as given.
std::string UnknownOption(std::string_view quotedArgument);
std::string OptionGivenTwice(std::string_view option);
std::string OptionTakesNoValue(std::string_view option, std::string_view quotedArgument);
std::string OptionValueMissing(std::string_view option);
std::string OptionValueEmpty(std::string_view option);
std::string OptionsTogether(std::string_view first, std::string_view second);
std::string OptionOnlyWith(std::string_view option, std::string_view needed);
// CLI11 refused what the program's own reading let through.
inline constexpr std::string_view
    OptionsNotParsed = "параметры командной строки не разобраны; справка: zarvel-calc --help";

// An option's value.
std::string PositiveCountNeeded(std::string_view option, std::string_view quotedValue);
std::string CountOutOfRange(std::string_view option, std::int64_t fewest, std::int64_t most,
                            std::string_view quotedValue);
std::string TargetEmpty();
std::string TargetNotANumber(std::string_view quotedValue);

// The four numbers.
std::string InputEmpty(std::string_view named);
std::string InputNotANumber(std::string_view named, std::string_view quotedText);
// `missing` names the `count` numbers not given, in order.
std::string InputsMissing(std::size_t count, std::string_view missing);
std::string SurplusInput(std::string_view quotedArgument);
// Numbers beside an option whose runs come from a file.
std::string InputsFromFile(std::string_view quotedArgument, std::string_view option);

}  // namespace zarvel
