// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/usage_words.h"

namespace zarvel {
namespace {

// What --target takes.
constexpr std::string_view TargetValues = "нужно число, escape или orbital";

// A string_view cannot be appended to a std::string with + in the standards before C++26, hence
// the explicit copy. The finished message therefore owns its characters and may outlive the
// arguments.
std::string Text(std::string_view text) { return std::string(text); }

}  // namespace

std::string NamedInput(const InputArgument& argument) {
    return Text(argument.name) + " (" + Text(argument.caption) + ")";
}

std::string UnknownOption(std::string_view quotedArgument) {
    return "неизвестный параметр " + Text(quotedArgument) + "; список параметров: zarvel-calc --help";
}

std::string OptionGivenTwice(std::string_view option) { return "параметр " + Text(option) + " задан дважды"; }

// `option` is the bare name and `quotedArgument` the form it was given in; swapping the two still
// compiles.
std::string OptionTakesNoValue(std::string_view option, std::string_view quotedArgument) {
    return "параметр " + Text(option) + " не принимает значения, а задан как " + Text(quotedArgument);
}

std::string OptionValueMissing(std::string_view option) {
    return "после параметра " + Text(option) + " нужно значение";
}

// Kept apart from OptionValueMissing: here a value was given but is empty, there nothing followed
// the option.
std::string OptionValueEmpty(std::string_view option) {
    return "параметр " + Text(option) + " задан пустой строкой, а нужно значение";
}

std::string OptionsTogether(std::string_view first, std::string_view second) {
    return "параметры " + Text(first) + " и " + Text(second) + " нельзя задавать вместе";
}

// The order of the arguments matters: the first is the option without effect, the second the one
// it depends on.
std::string OptionOnlyWith(std::string_view option, std::string_view needed) {
    return Text(option) + " действует только вместе с " + Text(needed);
}

std::string PositiveCountNeeded(std::string_view option, std::string_view quotedValue) {
    return Text(option) + ": нужно целое число больше нуля, а задано " + Text(quotedValue);
}

// Words the refusal and checks nothing itself. Both bounds read as inclusive: 1 and 20 give "от 1
// до 20".
std::string CountOutOfRange(std::string_view option, std::int64_t fewest, std::int64_t most,
                            std::string_view quotedValue) {
    return Text(option) + ": нужно целое число от " + std::to_string(fewest) + " до " + std::to_string(most) +
           ", а задано " + Text(quotedValue);
}

// TargetValues closes this sentence after "а" and the next one after a semicolon, so its wording
// has to fit both places.
std::string TargetEmpty() { return "--target задан пустой строкой, а " + Text(TargetValues); }

std::string TargetNotANumber(std::string_view quotedValue) {
    return "--target: " + Text(quotedValue) + " — не число; " + Text(TargetValues);
}

std::string InputEmpty(std::string_view named) {
    return "вместо " + Text(named) + " задана пустая строка, а нужно число";
}

std::string InputNotANumber(std::string_view named, std::string_view quotedText) {
    return Text(named) + ": " + Text(quotedText) + " — не число; числа пишутся так: 1000, 2.5 или 2,5e-2";
}

// `count` does no more than choose the verb: 1 gives "не задано", any other number "не заданы". It
// is not derived from `missing`, so the caller must keep the two in agreement.
std::string InputsMissing(std::size_t count, std::string_view missing) {
    return (count == 1 ? "не задано " : "не заданы ") + Text(missing) + "; " + Text(FourNumbersNeeded);
}

// The names M0 V0 m u are written out here and in FourNumbersNeeded, not taken from
// InputArguments, so a renamed input has to be changed in all three places.
std::string SurplusInput(std::string_view quotedArgument) {
    return "лишний аргумент " + Text(quotedArgument) + ": нужны ровно четыре числа M0 V0 m u";
}

std::string InputsFromFile(std::string_view quotedArgument, std::string_view option) {
    return "лишний аргумент " + Text(quotedArgument) + ": с " + Text(option) + " числа берутся из файла";
}

}  // namespace zarvel
