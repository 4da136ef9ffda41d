// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/messages.h"

#include <cmath>
#include <initializer_list>

#include "text/comparison_words.h"
#include "text/plural.h"
#include "text/quoting.h"

namespace zarvel {
namespace {

// Fills %1 … %9 of `pattern` with `args`, all at once, so that an argument
// that holds a '%' is never filled again. In the pattern, '~' stands for a
// no-break space: the texts stay readable here and cannot wrap at the
// places the reader must see together ("0~÷~0", "%1~м/\u2060с"). Arguments are put
// in as they are.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> args = {}) {
    // The views in `args` often point into temporary strings, such as those Number returns. These
    // live until the end of the caller's full expression, so the text has to be finished here and
    // no view may be kept.
    std::string text;
    text.reserve(pattern.size() + 16 * args.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Going byte by byte is sound in UTF-8: the bytes of a Cyrillic letter or a sign such as ∞
        // are all 0x80 or above and never equal '~' or '%'.
        const char c = pattern[i];
        if (c == '~') {
            text.append(NoBreakSpace);
        } else if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9' &&
                   static_cast<std::size_t>(pattern[i + 1] - '1') < args.size()) {
            // "%1" is the argument at index 0, and placeholders may stand in any order or repeat.
            // One without an argument fails the test above and is copied as it stands.
            text.append(args.begin()[pattern[i + 1] - '1']);
            ++i;
        } else {
            text.push_back(c);
        }
    }
    return text;
}

std::string Number(float value) { return MessageNumber(value); }

// The count in a state is of completed ejections, so the one that failed is the next: with 976
// done, the message names number 977.
std::string EjectionNumber(std::int64_t count) { return GroupedCount(count + 1); }

// The largest finite float, rounded for reading. It carries no unit because the sentences use it
// for kilograms and for metres per second.
constexpr std::string_view Range = "примерно 3.4·10³⁸";

// Which of u and m makes u·m zero.
std::string_view ZeroProductReason(const EjectionInput& input) {
    // Callers come here only when u·m is zero, so if u is not zero, m is. When both are zero, u is
    // the one named.
    if (input.GasSpeed == 0.0f) {
        return "скорость выбросов газов u равна нулю";
    }
    return "масса выбросов газа m равна нулю";
}

std::string DescribeInvalidOperation(const EjectionInput& input, const EjectionResult& at) {
    // In double the product of two finite floats neither overflows nor vanishes: the extremes are
    // near 10⁷⁷ and 10⁻⁹⁰. A zero product therefore means that a factor is zero, and an infinite
    // one that a factor is infinite.
    const double product = static_cast<double>(input.GasSpeed) * input.PortionMass;
    // Has to come before the test of the product, which a NaN in u or m would also make NaN, and
    // the message would then blame the wrong thing.
    if (std::isnan(input.ShipMass) || std::isnan(input.StartSpeed) || std::isnan(input.PortionMass) ||
        std::isnan(input.GasSpeed)) {
        return "Одно из введённых значений не является числом, и считать с ним нельзя.";
    }
    if (std::isnan(product)) {
        return Fill("Масса выбросов газа m (%1~кг) больше, чем %2, и считается бесконечной, а скорость выбросов "
                    "газов u равна нулю. Прибавка скорости u·m/\u2060M начинается с произведения 0~×~∞, у которого нет "
                    "значения.",
                    {Number(input.PortionMass), Range});
    }
    // Both halves are needed: a zero mass under a non-zero u·m is a plain division by zero, which
    // DescribeDivisionByZero words.
    if (at.ShipMass == 0.0f && product == 0.0) {
        // No completed ejection means that M0 itself was zero. Otherwise the ship was used up on
        // the way: M0 = 10, m = 5 and u = 0 reach mass 0 after two ejections with the speed
        // unchanged.
        if (at.EjectionCount == 0) {
            return Fill("Масса корабля M0 равна нулю, и %1, поэтому уже первый выброс даёт деление 0~÷~0, у "
                        "которого нет значения: прибавка скорости при выбросе — это u·m, делённое на массу "
                        "корабля.\n\nЗадайте массу корабля больше нуля, а массу выброса и скорость выбросов — "
                        "не равными нулю.",
                        {ZeroProductReason(input)});
        }
        return Fill("%1 масса корабля стала равна нулю: весь корабль, %2~кг, ушёл в газ. При этом %3, так что "
                    "выбросы не прибавляли скорости, и она осталась %4~м/\u2060с. Следующий выброс даёт деление 0~÷~0, "
                    "у которого нет значения.\n\nЗадайте скорость выбросов газов u больше нуля.",
                    {AfterEjections(at.EjectionCount, true), Number(input.ShipMass), ZeroProductReason(input),
                     Number(at.Speed)});
    }
    // Comes before the test of the speed because the quotient is worked out before the sum: ∞ ÷ ∞
    // already has no value, whatever the speed is.
    if (std::isinf(product) && std::isinf(at.ShipMass)) {
        return Fill("Масса корабля и масса выбросов газа m обе больше, чем %1, и считаются бесконечными: "
                    "прибавка скорости u·m/\u2060M даёт деление ∞~÷~∞, у которого нет значения.",
                    {Range});
    }
    // The mass is not infinite here, so the increment is as infinite as the product, and adding it
    // to an infinite speed has no value only if the signs differ.
    if (std::isinf(at.Speed) && std::isinf(product)) {
        return Fill(
            "Скорость корабля (%1~м/\u2060с) и её прибавка u·m/\u2060M бесконечны и противоположны по знаку: их "
            "сумма ∞~−~∞ не имеет значения. Числа больше, чем %2, считаются бесконечными.",
            {Number(at.Speed), Range});
    }
    if (std::isinf(at.ShipMass) && std::isinf(input.PortionMass)) {
        return Fill("Масса корабля и масса выбросов газа m обе бесконечны: масса после выброса, ∞~−~∞, не "
                    "имеет значения. Числа больше, чем %1, считаются бесконечными.",
                    {Range});
    }
    return Fill("На выбросе №~%1 получилось значение, у которого нет смысла (такое, как 0~÷~0 или ∞~−~∞).",
                {EjectionNumber(at.EjectionCount)});
}

std::string DescribeDivisionByZero(const EjectionInput& input, const EjectionResult& at, float targetSpeed) {
    // With no ejection done the mass is still M0, so the advice is about M0 alone and the speed
    // reached is not mentioned.
    if (at.EjectionCount == 0) {
        return "Масса корабля M0 равна нулю. Прибавка скорости при выбросе — это u·m, делённое на массу корабля, "
               "поэтому уже первый выброс требует деления на ноль.\n\nЗадайте массу корабля больше нуля.";
    }
    // The opening that both endings below share. For example, M0 = 1000 and m = 100 leave exactly
    // 0 after ten ejections, and the eleventh would divide by it.
    const std::string gone = Fill(
        "%1 масса корабля стала равна нулю: весь корабль, %2~кг, ушёл в газ. Скорость к "
        "этому моменту — %3~м/\u2060с, она ещё не больше целевой скорости %4~м/\u2060с, а следующий "
        "выброс требует деления на массу корабля, то есть на ноль.",
        {AfterEjections(at.EjectionCount, true), Number(input.ShipMass), Number(at.Speed), Number(targetSpeed)});
    // A gas thrown forward slows the ship down: more mass or gas would only
    // slow it down longer.
    if (input.GasSpeed < 0.0f) {
        return gone + Fill("\n\nСкорость выбросов газов u отрицательна (%1~м/\u2060с): каждый выброс тормозит корабль. "
                           "Задайте скорость выбросов газов u больше нуля.",
                           {Number(input.GasSpeed)});
    }
    return gone +
           Fill("\n\nЧтобы разогнаться больше %1~м/\u2060с, увеличьте скорость выбросов газов u или массу корабля "
                "M0.",
                {Number(targetSpeed)});
}

std::string DescribeOverflow(const EjectionInput& input, const EjectionResult& at, float targetSpeed) {
    // Tested first because an infinite u spoils every value computed from it, and the cause the
    // user can change is u. The sign may be either, hence «по модулю» in the text.
    if (std::isinf(input.GasSpeed)) {
        return Fill("Скорость выбросов газов u по модулю больше, чем %1~м/\u2060с: такое число выходит за пределы "
                    "чисел, с которыми ведётся расчёт.\n\nЗадайте скорость выбросов поменьше.",
                    {Range});
    }
    // Here the run did pass the target and only the total m × n went past a float, so the text
    // reports the success first and then what cannot be shown.
    if (std::isinf(at.GasMass)) {
        return Fill(
            "Скорость %1~м/\u2060с, больше целевой скорости %2~м/\u2060с, достигнута %3, но масса выброшенных газов "
            "m~×~n больше, чем %4~кг, и её нельзя показать: такое число выходит за пределы чисел, с "
            "которыми ведётся расчёт.",
            {Number(at.Speed), Number(targetSpeed), AfterEjections(at.EjectionCount), Range});
    }
    // Repeats the failed step in double, which has room for what a float cannot hold, to find out
    // whether the speed or the mass overflowed.
    const double product = static_cast<double>(input.GasSpeed) * input.PortionMass;
    const double nextSpeed = product / at.ShipMass + at.Speed;
    // Finite in double but infinite as a float means that the speed overflowed. With u·m = 10³⁰
    // and a mass of 10⁻¹⁰ kg the increment is 10⁴⁰, ordinary for a double and past any float.
    if (std::isfinite(nextSpeed) && std::isinf(static_cast<float>(nextSpeed))) {
        return Fill("На выбросе №~%1 скорость корабля стала бы больше, чем %2~м/\u2060с: масса корабля (%3~кг) "
                    "слишком мала по сравнению с произведением u·m, и прибавка скорости u·m/\u2060M выходит за пределы "
                    "чисел, с которыми ведётся расчёт.",
                    {EjectionNumber(at.EjectionCount), Range, Number(at.ShipMass)});
    }
    // The speed fits, so the subtraction M − m is what overflowed: a mass of −3·10³⁸ less a
    // portion of 10³⁸ would be −4·10³⁸.
    return Fill("На выбросе №~%1 масса корабля (%2~кг) за вычетом массы выброса m (%3~кг) стала бы по модулю "
                "больше, чем %4~кг: такое число выходит за пределы чисел, с которыми ведётся расчёт.",
                {EjectionNumber(at.EjectionCount), Number(at.ShipMass), Number(input.PortionMass), Range});
}

// The order of the tests matters: each sentence relies on the earlier causes being ruled out, and
// the last one needs them all ruled out.
std::string UnreachableReason(const EjectionInput& input, const EjectionResult& at) {
    // A zero portion explains the stop by itself, whatever the other values are, so it goes first.
    if (input.PortionMass == 0.0f) {
        return "Масса выбросов газа m равна нулю: выбросы ничего не уносят и ничего не прибавляют.";
    }
    if (std::isinf(at.Speed)) {
        return Fill("Скорость корабля бесконечна (%1~м/\u2060с): конечные прибавки её не меняют.", {Number(at.Speed)});
    }
    if (std::isinf(at.ShipMass)) {
        return Fill("Масса корабля больше, чем %1~кг, и считается бесконечной, поэтому прибавка скорости u·m/\u2060M "
                    "равна нулю.",
                    {Range});
    }
    // Subtracting a negative m adds mass until rounding swallows it. With m = −1 that happens at
    // 16 777 216 kg, where the next whole number no longer fits a float.
    if (input.PortionMass < 0.0f) {
        return Fill("Масса выброса m отрицательна (%1~кг): выбросы не уносят массу, а добавляют её, поэтому "
                    "скорость падает, а масса корабля растёт, пока не станет так велика (%2~кг), что выброс её "
                    "уже не меняет.",
                    {Number(input.PortionMass), Number(at.ShipMass)});
    }
    // Asks about the mass at the start, while the next test asks about the mass at the end.
    // Swapped, a ship that was negative from the beginning would be told that its mass had run
    // out.
    if (input.ShipMass < 0.0f) {
        return Fill("Масса корабля M0 отрицательна (%1~кг): выбросы уменьшают скорость, а масса по модулю "
                    "растёт, пока не станет так велика (%2~кг), что вычитание m (%3~кг) её уже не меняет.",
                    {Number(input.ShipMass), Number(at.ShipMass), Number(input.PortionMass)});
    }
    // M0 was not negative, so the mass stepped over zero without landing on it, which would have
    // been a division by zero: M0 = 10 and m = 3 give 7, 4, 1, −2.
    if (at.ShipMass < 0.0f) {
        // With u = 0 the speed never fell, so the general sentence below, which says that each
        // ejection reduced it, would be untrue.
        if (input.GasSpeed == 0.0f) {
            return Fill("Скорость выбросов газов u равна нулю, поэтому выбросы не прибавляют скорости. Масса "
                        "корабля прошла мимо нуля, кончилась и стала отрицательной (%1~кг), а при такой величине "
                        "вычитание m (%2~кг) её уже не меняет.",
                        {Number(at.ShipMass), Number(input.PortionMass)});
        }
        return Fill("Масса корабля кончилась и стала отрицательной (%1~кг): после этого каждый выброс уменьшал "
                    "скорость, пока выбросы не перестали её менять.",
                    {Number(at.ShipMass)});
    }
    // With u = 0 the increment is zero at any mass, so only the unchanged mass is left to explain
    // by rounding.
    if (input.GasSpeed == 0.0f) {
        return Fill("Скорость выбросов газов u равна нулю, поэтому выбросы не прибавляют скорости, а масса "
                    "выброса m (%1~кг) слишком мала по сравнению с массой корабля (%2~кг), чтобы её изменить.",
                    {Number(input.PortionMass), Number(at.ShipMass)});
    }
    // Left for a ship with nothing odd in its input. Floats near 10⁹ are 64 apart, so taking m = 1
    // from a mass of 10⁹ kg gives the same 10⁹.
    return Fill("Масса выброса m (%1~кг) слишком мала по сравнению с массой корабля (%2~кг): с точностью, с "
                "которой ведётся расчёт, выброс не меняет ни массу, ни скорость.",
                {Number(input.PortionMass), Number(at.ShipMass)});
}

std::string DescribeUnreachable(const EjectionInput& input, const EjectionResult& at, float targetSpeed) {
    // A speed that never moved did not "stop changing": it never changed.
    const bool neverMoved = at.EjectionCount > 0 && at.Speed == input.StartSpeed;
    // Three openings for three histories: ejections took place but left the speed at its starting
    // value, the very first ejection already changes nothing, or the speed moved and then stood
    // still. The first must be tested before the last, since both have a count above zero.
    const std::string stopped =
        neverMoved
            ? Fill(
                  "Скорость корабля не менялась ни на одном выбросе: она осталась равной %1~м/\u2060с и никогда не "
                  "превысит целевую скорость %2~м/\u2060с; расчёт остановился %3, когда выброс перестал что-либо менять.",
                  {Number(at.Speed), Number(targetSpeed), AfterEjections(at.EjectionCount)})
        : at.EjectionCount == 0
            ? Fill("Скорость корабля не меняется: выброс оставляет её равной %1~м/\u2060с, и она никогда не превысит "
                   "целевую скорость %2~м/\u2060с.",
                   {Number(at.Speed), Number(targetSpeed)})
            : Fill("Скорость перестала меняться %1: она остановилась на %2~м/\u2060с и никогда не превысит целевую "
                   "скорость %3~м/\u2060с.",
                   {AfterEjections(at.EjectionCount), Number(at.Speed), Number(targetSpeed)});
    // The first paragraph says what happened and the second why, so the two are chosen
    // independently.
    return stopped + "\n\n" + UnreachableReason(input, at);
}

// The caption as one line: the window's captions keep double blanks from
// their layout, which a sentence does not want.
std::string SimplifiedCaption(std::string_view caption) {
    // A blank is only remembered when met and is written when the next visible character comes.
    // Runs thus shrink to one space, and blanks at either end vanish: "  Масса   корабля " becomes
    // "Масса корабля".
    std::string simple;
    bool blank = false;
    for (const char c : caption) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            blank = !simple.empty();
            continue;
        }
        if (blank) {
            simple.push_back(' ');
            blank = false;
        }
        simple.push_back(c);
    }
    return simple;
}

// True when the input is an ordinary ship: positive finite masses and gas
// speed, so that a stop of the run can only come from rounding.
bool OrdinaryShip(const EjectionInput& input) {
    // The starting speed has to be finite but may have any sign. The comparisons alone would let
    // an infinite mass through, hence the tests for finiteness.
    return std::isfinite(input.ShipMass) && std::isfinite(input.StartSpeed) && std::isfinite(input.PortionMass) &&
           std::isfinite(input.GasSpeed) && input.ShipMass > 0.0f && input.PortionMass > 0.0f && input.GasSpeed > 0.0f;
}

}  // namespace

// Picks the describer by the kind of fault; each then works out the cause from the input and the
// state. The describers rely on that state being the last one before the failed ejection, as the
// numbers they print and EjectionNumber show.
std::string DescribeFault(const EjectionInput& input, const EjectionOutcome& outcome, float targetSpeed) {
    if (!outcome.fault) {
        return {};
    }
    switch (*outcome.fault) {
    case CalcFault::InvalidOperation:
        return DescribeInvalidOperation(input, outcome.state);
    case CalcFault::DivisionByZero:
        return DescribeDivisionByZero(input, outcome.state, targetSpeed);
    case CalcFault::Overflow:
        return DescribeOverflow(input, outcome.state, targetSpeed);
    case CalcFault::TargetUnreachable:
        return DescribeUnreachable(input, outcome.state, targetSpeed);
    }
    return {};
}

// The caption only has its blanks folded, while the typed text goes through Quoted. Since Fill
// never rescans an argument, a "%1" typed into the box is not replaced.
std::string DescribeBadNumber(std::string_view caption, std::string_view text) {
    // Quoted as every echo is: a pasted page is cut to its start, and a pasted
    // control or bidirectional character cannot break or reorder the message.
    return Fill("В поле «%1» введено %2, а это не число.\n\nВведите число, например 1000, 2.5 или 2,5e-2: "
                "дробную часть можно отделять точкой или запятой.",
                {SimplifiedCaption(caption), Quoted(text)});
}

// Two whole patterns are used because the first letter is Cyrillic and takes two bytes in UTF-8,
// so changing one char could not make it a capital.
std::string AfterEjections(std::int64_t count, bool capital) {
    return Fill(capital ? "После %1" : "после %1", {GroupedCountPhrase(count, AfterEjectionForms, NoBreakSpace)});
}

// The phrases start in lower case and have no full stop, because ExplainGap sets them after a
// colon and adds the stop itself. A new one must do the same.
std::string DescribeAbsence(Absence why) {
    switch (why) {
    case Absence::ZeroGasSpeed:
        return "скорость выбросов газов u равна нулю, и выбросы не прибавляют скорости";
    case Absence::MassRatioNotPositive:
        return "отношение масс M0/\u2060M не больше нуля (масса равна нулю или другого знака), и ln(M0/\u2060M) не "
               "существует";
    case Absence::NotFinite:
        return Fill("среди значений есть бесконечность (число больше, чем %1)", {Range});
    case Absence::StartAboveTarget:
        return "скорость на старте уже больше целевой, и проходить её не нужно";
    case Absence::NoSpeedGain:
        return "непрерывная прибавка скорости равна нулю, и доли от неё нет";
    case Absence::NeverPasses:
        return "при точном счёте масса корабля кончается раньше, чем он проходит целевую скорость";
    }
    return {};
}

// Works by elimination: first the runs with nothing to compare, then those without a gap, then
// those that stopped early, and last the finished runs, where the sign and make-up of the gap
// decide the sentence. Each step relies on the earlier ones having returned.
std::string ExplainGap(const EjectionInput& input, float targetSpeed, const EjectionOutcome& outcome,
                       const RocketComparison& comparison) {
    const EjectionResult& at = outcome.state;
    switch (ComparisonScopeFor(input, outcome)) {
    case ComparisonScope::Nothing:
        if (input.ShipMass == 0.0f) {
            return "Масса корабля M0 равна нулю, и уже первый выброс требует деления на массу корабля, то есть на "
                   "ноль, так что сравнивать расчёт ни с точным счётом, ни с формулой ракеты нечего.";
        }
        return "Расчёт прервался на первом же выбросе по причине, описанной в сообщении о нём, и сравнивать его "
               "с формулой ракеты нечего.";
    case ComparisonScope::NoContinuous:
        // A positive mass in this scope is one that the ejections never changed. Then ln(M0/M) =
        // ln 1 = 0 and the formula merely returns V0, so the cause is rounding and not a mass the
        // formula cannot take.
        if (at.ShipMass > 0.0f) {
            return Fill("Масса корабля %1 всё та же, %2~кг: порция m так мала по сравнению с массой корабля, "
                        "что в одинарной точности M0~−~m снова даёт M0, а непрерывная формула V0~+~u·ln(M0/\u2060M) "
                        "при той же массе даёт скорость старта, поэтому сравнивать с ней нечего и её значений здесь "
                        "нет.",
                        {AfterEjections(at.EjectionCount), Number(at.ShipMass)});
        }
        return Fill("Масса корабля в конце расчёта — %1~кг, а к кораблю нулевой или отрицательной массы "
                    "непрерывная формула V0~+~u·ln(M0/\u2060M) не применима, поэтому её значений здесь нет.",
                    {Number(at.ShipMass)});
    case ComparisonScope::Whole:
        break;
    }
    const bool stopped = outcome.fault == CalcFault::TargetUnreachable;
    // A run without a fault and without ejections had nothing to do, as its start was already
    // above the target. A fault at a count of zero must not get this sentence.
    if (at.EjectionCount == 0 && !stopped && !outcome.fault) {
        return "Выбросов не было: скорость на старте уже больше целевой, и сравнивать с формулой ракеты нечего.";
    }
    // The gap may be missing, so this has to stay ahead of the line that reads its value.
    if (!comparison.Gap.Value) {
        return "Разность с непрерывной формулой назвать нельзя: " + DescribeAbsence(comparison.Gap.Why) + ".";
    }
    const double gap = *comparison.Gap.Value;
    // For an ordinary ship only rounding can stop the run, so the gap still means something: how
    // much faster the continuous ship would be at the same mass. Other stopped ships fall to the
    // next branch, which draws no such conclusion.
    if (stopped && OrdinaryShip(input)) {
        return Fill("Расчёт остановился, не пройдя %2~м/\u2060с: порция m так мала по сравнению с массой "
                    "корабля, что в одинарной точности (около семи значащих цифр) выброс больше ничего не "
                    "меняет, — здесь верх взяла точность программы, а не дробление на порции, и непрерывный "
                    "корабль при той же массе летел бы на %1~м/\u2060с быстрее.",
                    {MessageNumber(gap, 6), Number(targetSpeed)});
    }
    if (stopped || outcome.fault) {
        return Fill("Расчёт остановился по причине, описанной в сообщении о нём, поэтому разность %1~м/\u2060с с "
                    "непрерывной формулой говорит не о дроблении на порции, а только о том, где он остановился.",
                    {MessageNumber(gap, 6)});
    }
    // The gap is the continuous speed less the program's, so below zero the program is ahead. It
    // is negated for the text, which already says «выше».
    if (gap < 0) {
        return Fill("Скорость программы выше непрерывной на %1~м/\u2060с, чего при точном счёте не бывает, ведь "
                    "дискретные порции всегда дают меньше: порции так малы по сравнению с массой корабля, что "
                    "ошибки округления одинарной точности перевесили отставание от дробления на порции.",
                    {MessageNumber(-gap, 6)});
    }
    // The gap in two parts: what the portions themselves cost (the exact sum
    // against the continuous speed at the exact mass M0 − n·m) and what the
    // rounding adds. Halving the portion halves the first alone: the
    // sentence claims it for the program only where the second is small.
    const std::string lag = Fill(
        "Программа отстаёт от непрерывной формулы на %1~м/\u2060с, потому что каждая порция "
        "получает прибавку u·m/\u2060M от массы корабля до выброса, а при непрерывном истечении "
        "масса убывает по ходу и прибавка больше, u·ln(M/\u2060(M~−~m)); ",
        {MessageNumber(gap, 6)});
    // Computed in double from n and m and not taken from the final state, whose mass carries the
    // rounding of every single-precision subtraction.
    const double exactMass = static_cast<double>(input.ShipMass) -
                             static_cast<double>(at.EjectionCount) * static_cast<double>(input.PortionMass);
    // The split needs the exact sum and a logarithm that exists: OrdinaryShip keeps M0 above zero,
    // and the last condition does the same for the divisor.
    if (comparison.ExactSpeed.Value && OrdinaryShip(input) && exactMass > 0) {
        // What the portions alone cost. With V0 = 0, u = 1000, M0 = 100, m = 10 and n = 2 the
        // exact sum is 100 + 111.11 = 211.11, the continuous speed is 1000·ln(100/80) = 223.14,
        // and the difference is 12.03.
        const double discreteness = static_cast<double>(input.StartSpeed) +
                                    static_cast<double>(input.GasSpeed) *
                                        std::log(static_cast<double>(input.ShipMass) / exactMass) -
                                    *comparison.ExactSpeed.Value;
        // The rest of the gap is due to rounding. It can have either sign, so the tests below
        // compare its absolute value.
        const double rounding = gap - discreteness;
        // With a discreteness of 12.03, a gap of 30 leaves 17.97 to rounding and ends here; a gap
        // of 12.5 leaves 0.47, within the tenth (1.2) that the next test allows; a gap of 20
        // leaves 7.97 and gets the mixed sentence after it. This text does without `lag`, which
        // would put the whole gap down to the portions.
        if (std::abs(rounding) > discreteness) {
            return Fill(
                "Из разности %1~м/\u2060с на дробление на порции приходится лишь %2~м/\u2060с, а ошибки округления "
                "одинарной точности дают %3~м/\u2060с, так что здесь верх берёт точность программы.",
                {MessageNumber(gap, 6), MessageNumber(discreteness, 3), MessageNumber(rounding, 3)});
        }
        if (std::abs(rounding) <= 0.1 * discreteness) {
            return lag + "в точной арифметике вдвое меньшие порции дают примерно вдвое меньшую разность, и здесь "
                         "программа следует точному счёту.";
        }
        return lag +
               Fill("в точной арифметике вдвое меньшие порции дают примерно вдвое меньшую разность, но здесь "
                    "%1~м/\u2060с разности программы дают ошибки округления одинарной точности, и её разность при "
                    "вдвое меньших порциях вдвое уже не убывает.",
                    {MessageNumber(rounding, 3)});
    }
    // Without the split the share of rounding is unknown, so the halving is claimed for exact
    // arithmetic and nothing is said about the program.
    return lag + "в точной арифметике вдвое меньшие порции дают примерно вдвое меньшую разность.";
}

}  // namespace zarvel
