// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/comparison_words.h"

#include <cmath>

#include "text/messages.h"
#include "text/plural.h"
#include "text/study_words.h"

namespace zarvel {
namespace {

// The caption is copied into a string because the callers join it to other text with +.
std::string Caption(ComparisonRow row) { return std::string(ComparisonCaptions[row]); }

// It starts with a space and the percent sign because it is appended directly to the number, in
// the panel and in the printed lines alike.
constexpr std::string_view ShareOfGain = " % прироста скорости";

// The significant digits of each quantity, the same in the window, the page
// and zarvel-calc: a reader who compares two front ends sees the same figure.
// The real speeds carry two digits past a single's eight, so that their
// distance from the program's speed shows.
constexpr int RealSpeedDigits = 10;
// Used for the mass at which the continuous ship passes the target.
constexpr int MassDigits = 7;
constexpr int PortionDigits = 7;
// Used for every difference of two speeds: the gap, both shortfalls and the excess of the
// after-throw rule.
constexpr int GapDigits = 6;
// Used for the gap's share of the gain and for how far the estimate is from the measured
// shortfall.
constexpr int PercentDigits = 4;

// The rows of the model's error, top to bottom.
constexpr ComparisonRow ErrorRows[] = {ComparisonRow::ShortfallEstimate, ComparisonRow::ShortfallMeasured,
                                       ComparisonRow::AfterThrow, ComparisonRow::BetweenRules};

std::string MeasuredShortfallWords(const ModelError& error) {
    std::string text = QuantityWords(error.MeasuredShortfall, GapDigits, SpeedUnit);
    // An absent shortfall has already become "нет: …" with its reason, and a remark on the
    // estimate would make no sense after it.
    if (error.MeasuredShortfall.Value && error.EstimateRatio.Value) {
        const double ratio = *error.EstimateRatio.Value;
        text += ratio >= 1.0 ? " (оценка больше на " : " (оценка меньше на ";
        text += MessageNumber(100.0 * std::abs(ratio - 1.0), PercentDigits) + " %)";
    }
    return text;
}

std::string AfterThrowWords(const ModelError& error) {
    std::string text = QuantityWords(error.AfterThrowSpeed, RealSpeedDigits, SpeedUnit);
    // Both values must exist: otherwise "нет: …" would land in the middle of the sentence, before
    // "больше формулы".
    if (error.AfterThrowSpeed.Value && error.AfterThrowExcess.Value) {
        text += ", на " + QuantityWords(error.AfterThrowExcess, GapDigits, SpeedUnit) + " больше формулы";
    }
    return text;
}

// "11 253.53805 < 11 316.78319 < 11 380.97283 м/с": the sum before the throw,
// the formula, the sum after it.
std::string BetweenRulesWords(const ModelError& error) {
    // The three speeds are checked in the order they are printed, and the first absent one gives
    // its reason for the whole row, since a chain with a hole in it says nothing.
    for (const Quantity<double>* speed : {&error.BeforeThrowSpeed, &error.ContinuousSpeed, &error.AfterThrowSpeed}) {
        if (!speed->Value) return AbsentValue(speed->Why);
    }
    // The "<" signs are fixed text; nothing here compares the numbers. Their order rests on u > 0,
    // which ModelErrorApplies demands before the row is shown. The unit stands once, after the
    // last number.
    return MessageNumber(*error.BeforeThrowSpeed.Value, RealSpeedDigits) + " < " +
           MessageNumber(*error.ContinuousSpeed.Value, RealSpeedDigits) + " < " +
           WithUnit(MessageNumber(*error.AfterThrowSpeed.Value, RealSpeedDigits), SpeedUnit);
}

}  // namespace

ComparisonScope ComparisonScopeFor(const EjectionInput& input, const EjectionOutcome& outcome) {
    const ComparisonScope scope = ComparisonScopeOf(outcome);
    const EjectionResult& at = outcome.state;
    // The exact comparison is intended: it finds a run where each subtraction of m was rounded
    // away. In single precision, for example, 1e9 − 10 gives 1e9 again, because neighbouring
    // values there are 64 apart. Without the test on the count, a run that made no ejections would
    // match too, its mass being naturally the starting one.
    if (scope == ComparisonScope::Whole && at.EjectionCount > 0 && at.ShipMass == input.ShipMass) {
        return ComparisonScope::NoContinuous;
    }
    return scope;
}

bool ModelErrorApplies(const EjectionInput& input, const EjectionOutcome& outcome) {
    // The scope comes from ComparisonScopeFor, not ComparisonScopeOf, so a run whose mass never
    // changed is turned down here as well.
    return ComparisonScopeFor(input, outcome) == ComparisonScope::Whole && outcome.state.EjectionCount > 0 &&
           input.GasSpeed > 0.0f;
}

std::string AbsentValue(Absence why) { return std::string(MissingValue) + ": " + DescribeAbsence(why); }

std::string QuantityWords(const Quantity<double>& quantity, int digits, std::string_view unit) {
    // The reason replaces the number and the unit together, so no unit ever follows "нет: …".
    if (!quantity.Value) return AbsentValue(quantity.Why);
    std::string text = MessageNumber(*quantity.Value, digits);
    // Without a unit the bare number is returned, as the line on the continuous ship's portions
    // needs.
    return unit.empty() ? text : WithUnit(text, unit);
}

std::string QuantityWords(const Quantity<std::int64_t>& quantity) {
    return quantity.Value ? GroupedCount(*quantity.Value) : AbsentValue(quantity.Why);
}

// Every row is filled first, and then the rows that do not apply are emptied, so the clearing has
// to stay below the assignments. The program's row and the explanation are never cleared: they
// remain for any run.
ComparisonRows<std::string> ComparisonPanelValues(const EjectionInput& input, float targetSpeed,
                                                  const EjectionOutcome& outcome, const RocketComparison& comparison) {
    const EjectionResult& at = outcome.state;
    ComparisonRows<std::string> values;
    values[ComparisonRow::Program] = WithUnit(MessageNumber(at.Speed), SpeedUnit) + " после " +
                                     GroupedCountPhrase(at.EjectionCount, AfterEjectionForms);
    values[ComparisonRow::ExactSpeed] = QuantityWords(comparison.ExactSpeed, RealSpeedDigits, SpeedUnit);
    values[ComparisonRow::ExactCount] = QuantityWords(comparison.ExactCount);
    values[ComparisonRow::ContinuousSpeed] = QuantityWords(comparison.ContinuousSpeed, RealSpeedDigits, SpeedUnit);
    // An absent mass makes the whole row one "нет: …". With a mass but no number of portions, the
    // reason takes the number's place inside the sentence.
    values[ComparisonRow::ContinuousTarget] = comparison.ContinuousTargetMass.Value
                                                  ? "при массе " +
                                                        QuantityWords(comparison.ContinuousTargetMass, MassDigits,
                                                                      "кг") +
                                                        ", это " +
                                                        (comparison.ContinuousPortions.Value
                                                             ? MessageNumber(*comparison.ContinuousPortions.Value,
                                                                             PortionDigits)
                                                             : AbsentValue(comparison.ContinuousPortions.Why)) +
                                                        " порций"
                                                  : AbsentValue(comparison.ContinuousTargetMass.Why);
    // The percentage is looked at only when the gap exists; if it alone is absent, its reason
    // stands in the brackets.
    values[ComparisonRow::Gap] = comparison.Gap.Value
                                     ? QuantityWords(comparison.Gap, GapDigits, SpeedUnit) + " (" +
                                           (comparison.GapPercent.Value
                                                ? MessageNumber(*comparison.GapPercent.Value, PercentDigits) +
                                                      std::string(ShareOfGain)
                                                : AbsentValue(comparison.GapPercent.Why)) +
                                           ")"
                                     : AbsentValue(comparison.Gap.Why);
    values[ComparisonRow::ShortfallEstimate] = QuantityWords(comparison.Error.EstimatedShortfall, GapDigits, SpeedUnit);
    values[ComparisonRow::ShortfallMeasured] = MeasuredShortfallWords(comparison.Error);
    values[ComparisonRow::AfterThrow] = AfterThrowWords(comparison.Error);
    values[ComparisonRow::BetweenRules] = BetweenRulesWords(comparison.Error);
    // The error rows have a stricter condition than the scope: a run of zero ejections can keep
    // its continuous rows and still lose these four.
    if (!ModelErrorApplies(input, outcome)) {
        for (const ComparisonRow row : ErrorRows) values[row].clear();
    }
    values[ComparisonRow::Explanation] = ExplainGap(input, targetSpeed, outcome, comparison);
    // Values that do not apply to the run are left empty; the explanation
    // says once why.
    const ComparisonScope scope = ComparisonScopeFor(input, outcome);
    // The clearing goes in steps: any scope but Whole loses the continuous rows, and Nothing loses
    // the exact ones below as well. NoContinuous therefore keeps the program, the two exact rows
    // and the explanation.
    if (scope != ComparisonScope::Whole) {
        for (const ComparisonRow row :
             {ComparisonRow::ContinuousSpeed, ComparisonRow::ContinuousTarget, ComparisonRow::Gap})
            values[row].clear();
    }
    if (scope == ComparisonScope::Nothing) {
        for (const ComparisonRow row : {ComparisonRow::ExactSpeed, ComparisonRow::ExactCount}) values[row].clear();
    }
    return values;
}

std::vector<std::string> ComparisonLines(const EjectionInput& input, float targetSpeed, const EjectionOutcome& outcome,
                                         const RocketComparison& comparison) {
    const EjectionResult& at = outcome.state;
    const std::string target = WithUnit(MessageNumber(targetSpeed), SpeedUnit);
    std::string gap = "Разность непрерывной и программной скорости: " +
                      QuantityWords(comparison.Gap, GapDigits, SpeedUnit);
    // When the gap is absent its line already ends with the reason, so the percentage is left out
    // altogether.
    if (comparison.Gap.Value) {
        gap += ", ";
        gap += comparison.GapPercent.Value
                   ? MessageNumber(*comparison.GapPercent.Value, PercentDigits) + std::string(ShareOfGain)
                   : "в процентах нет: " + DescribeAbsence(comparison.GapPercent.Why);
    }
    const std::string program = Caption(ComparisonRow::Program) + ": " + WithUnit(MessageNumber(at.Speed), SpeedUnit) +
                                " " + AfterEjections(at.EjectionCount) + ", масса корабля " +
                                WithUnit(MessageNumber(at.ShipMass), "кг") +
                                (outcome.fault ? " (расчёт остановился)" : "");
    // What does not apply to the run is not printed; the explanation says once why.
    switch (ComparisonScopeFor(input, outcome)) {
    // These cases must keep the same values as the clearing in ComparisonPanelValues, or the
    // command line and the window would disagree about one run.
    case ComparisonScope::Nothing:
        return {program, ExplainGap(input, targetSpeed, outcome, comparison)};
    case ComparisonScope::NoContinuous:
        return {program,
                Caption(ComparisonRow::ExactSpeed) + ": " +
                    QuantityWords(comparison.ExactSpeed, RealSpeedDigits, SpeedUnit),
                "Выбросов до " + target + " в точной арифметике: " + QuantityWords(comparison.ExactCount),
                ExplainGap(input, targetSpeed, outcome, comparison)};
    // Only this scope goes on to the full list below; the other two have returned.
    case ComparisonScope::Whole:
        break;
    }
    std::vector<std::string> lines{
        program,
        Caption(ComparisonRow::ExactSpeed) + ": " + QuantityWords(comparison.ExactSpeed, RealSpeedDigits, SpeedUnit),
        "Выбросов до " + target + " в точной арифметике: " + QuantityWords(comparison.ExactCount),
        Caption(ComparisonRow::ContinuousSpeed) + ": " +
            QuantityWords(comparison.ContinuousSpeed, RealSpeedDigits, SpeedUnit),
        "Масса, при которой непрерывный корабль проходит " + target + ": " +
            QuantityWords(comparison.ContinuousTargetMass, MassDigits, "кг"),
        "Порций до " + target +
            " у непрерывного корабля: " + QuantityWords(comparison.ContinuousPortions, PortionDigits),
        gap,
    };
    // The model's error in the panel's words, each after its caption.
    if (ModelErrorApplies(input, outcome)) {
        // Taking the texts from the panel keeps the wording and digits identical in both places.
        // The same condition guards the clearing there, so none of the four values has been
        // emptied here.
        const auto values = ComparisonPanelValues(input, targetSpeed, outcome, comparison);
        for (const ComparisonRow row : ErrorRows) lines.push_back(Caption(row) + ": " + values[row]);
    }
    // The explanation closes the list in every scope, after the values it speaks of.
    lines.push_back(ExplainGap(input, targetSpeed, outcome, comparison));
    return lines;
}

}  // namespace zarvel
