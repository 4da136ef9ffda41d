// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/step_words.h"

#include <cmath>

#include "text/number_text.h"
#include "text/number_words.h"
#include "text/plural.h"
#include "text/quoting.h"

namespace zarvel {
namespace {

constexpr PluralForms StepForms{"шаг", "шага", "шагов"};

// The most ejections one jump takes: far past every run, and exact in double.
constexpr std::int64_t MostJump = 1'000'000'000'000'000;

// The gain's digits: a single's full precision, so that the sum below it
// reads as the speed it gives.
constexpr int GainDigits = 9;

// A number that follows an operator: a negative one in brackets, so that the
// formula never reads "3000·−1".
std::string Operand(const std::string& number) { return number.rfind(MinusSign, 0) == 0 ? "(" + number + ")" : number; }

std::string Slash() { return "/" + std::string(WordJoiner); }

}  // namespace

std::string PlaySpeedWords(int stepsPerSecond) {
    return GroupedCountPhrase(stepsPerSecond, StepForms, NoBreakSpace) + " в" + std::string(NoBreakSpace) + "секунду";
}

StepTexts StepWords(const EjectionInput& input, const RunStep& step, std::int64_t count) {
    const std::string speedUnit(SpeedUnit);
    const std::string gain = MessageNumber(step.Gain, GainDigits);
    // "=" where the digits are the gain itself, "≈" where they round it.
    const std::string gainIs = gain == MessageNumber(step.Gain, 0) ? " = " : " ≈ ";
    const std::string massBefore = MessageNumber(step.Before.ShipMass);
    const std::string speedBefore = MessageNumber(step.Before.Speed);
    const std::string speedAfter = MessageNumber(step.After.Speed);
    const std::string massAfter = MessageNumber(step.After.ShipMass);
    const std::string portion = MessageNumber(input.PortionMass);

    StepTexts texts;
    texts.heading = "Выброс " + GroupedCount(step.Number) + " из " + GroupedCount(count);
    texts.values = {WithUnit(massBefore, "кг"), WithUnit(gain, speedUnit), WithUnit(speedAfter, speedUnit),
                    WithUnit(MessageNumber(step.After.GasMass), "кг")};
    texts.formulas = {
        "ΔV = u·m" + Slash() + "M = " + Operand(MessageNumber(input.GasSpeed)) + "·" + Operand(portion) + Slash() +
            Operand(massBefore) + gainIs + WithUnit(gain, speedUnit),
        "V + ΔV = " + speedBefore + " + " + Operand(gain) + " = " + WithUnit(speedAfter, speedUnit),
        "M − m = " + massBefore + " − " + Operand(portion) + " = " + WithUnit(massAfter, "кг"),
    };
    texts.announcement = texts.heading + ": масса до выброса " + texts.values[0] + ", прибавка скорости " +
                         texts.values[1] + ", скорость после выброса " + texts.values[2] + ", выброшено газа " +
                         texts.values[3] + ".";
    return texts;
}

JumpReading ReadJump(std::string_view text) {
    const std::optional<double> number = TextToNumber(text);
    if (number && *number >= 1.0 && *number <= static_cast<double>(MostJump) && std::floor(*number) == *number &&
        !IsBlankText(text)) {
        return {static_cast<std::int64_t>(*number), {}};
    }
    return {std::nullopt, "«" + std::string(JumpFieldName) + "»: " + Quoted(text) +
                              " — не число выбросов; введите целое число от 1 до " + GroupedCount(MostJump) + "."};
}

}  // namespace zarvel
