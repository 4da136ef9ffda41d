// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/outcome_text.h"

#include <cmath>

#include "runtime/number_text.h"

namespace zarvel {
namespace {

QString Number(float value) { return QString::fromStdString(SingleToText(value)); }

// "после 1 выброса", "после 21 выброса", "после 977 выбросов"; with a
// capital when it starts a sentence.
QString AfterEjections(std::int64_t count, bool capital = false) {
    const bool singular = count % 10 == 1 && count % 100 != 11;
    return (capital ? QStringLiteral("После %1 %2") : QStringLiteral("после %1 %2"))
        .arg(QString::fromStdString(CountToText(count)),
             singular ? QStringLiteral("выброса") : QStringLiteral("выбросов"));
}

QString EjectionNumber(std::int64_t count) {
    return QString::fromStdString(CountToText(count + 1));
}

const QString Range = QStringLiteral("примерно 3.4e38");

// Which of u and m makes u·m zero.
QString ZeroProductReason(const EjectionInput& input) {
    if (input.GasSpeed == 0.0f) {
        return QStringLiteral("скорость выбросов газов u равна нулю");
    }
    return QStringLiteral("масса выбросов газа m равна нулю");
}

QString DescribeInvalidOperation(const EjectionInput& input, const EjectionResult& at) {
    const double product = static_cast<double>(input.GasSpeed) * input.PortionMass;
    if (std::isnan(input.ShipMass) || std::isnan(input.StartSpeed) || std::isnan(input.PortionMass) ||
        std::isnan(input.GasSpeed)) {
        return QStringLiteral("Одно из введённых значений не является числом, и считать с ним нельзя.");
    }
    if (std::isnan(product)) {
        return QStringLiteral(
                   "Масса выбросов газа m (%1 кг) больше, чем %2, и считается бесконечной, а скорость выбросов "
                   "газов u равна нулю. Прибавка скорости u·m/M начинается с произведения 0 × ∞, у которого нет "
                   "значения.")
            .arg(Number(input.PortionMass), Range);
    }
    if (at.ShipMass == 0.0f && product == 0.0) {
        if (at.EjectionCount == 0) {
            return QStringLiteral(
                       "Масса корабля M0 равна нулю, и %1, поэтому уже первый выброс даёт деление 0 ÷ 0, у "
                       "которого нет значения: прибавка скорости при выбросе — это u·m, делённое на массу "
                       "корабля.\n\nЗадайте массу корабля больше нуля, а массу выброса и скорость выбросов — "
                       "не равными нулю.")
                .arg(ZeroProductReason(input));
        }
        return QStringLiteral(
                   "%1 масса корабля стала равна нулю: весь корабль, %2 кг, ушёл в газ. При этом %3, так что "
                   "выбросы не прибавляли скорости, и она осталась %4 м/с. Следующий выброс даёт деление 0 ÷ 0, "
                   "у которого нет значения.\n\nЗадайте скорость выбросов газов u больше нуля.")
            .arg(AfterEjections(at.EjectionCount, true), Number(input.ShipMass), ZeroProductReason(input),
                 Number(at.Speed));
    }
    if (std::isinf(product) && std::isinf(at.ShipMass)) {
        return QStringLiteral(
                   "Масса корабля и масса выбросов газа m обе больше, чем %1, и считаются бесконечными: "
                   "прибавка скорости u·m/M даёт деление ∞ ÷ ∞, у которого нет значения.")
            .arg(Range);
    }
    if (std::isinf(at.Speed) && std::isinf(product)) {
        return QStringLiteral(
                   "Скорость корабля (%1 м/с) и её прибавка u·m/M бесконечны и противоположны по знаку: их "
                   "сумма ∞ − ∞ не имеет значения. Числа больше, чем %2, считаются бесконечными.")
            .arg(Number(at.Speed), Range);
    }
    if (std::isinf(at.ShipMass) && std::isinf(input.PortionMass)) {
        return QStringLiteral(
                   "Масса корабля и масса выбросов газа m обе бесконечны: масса после выброса, ∞ − ∞, не "
                   "имеет значения. Числа больше, чем %1, считаются бесконечными.")
            .arg(Range);
    }
    return QStringLiteral("На выбросе № %1 получилось значение, у которого нет смысла (такое, как 0 ÷ 0 или ∞ − ∞).")
        .arg(EjectionNumber(at.EjectionCount));
}

QString DescribeDivisionByZero(const EjectionInput& input, const EjectionResult& at, float targetSpeed) {
    if (at.EjectionCount == 0) {
        return QStringLiteral(
            "Масса корабля M0 равна нулю. Прибавка скорости при выбросе — это u·m, делённое на массу корабля, "
            "поэтому уже первый выброс требует деления на ноль.\n\nЗадайте массу корабля больше нуля.");
    }
    return QStringLiteral(
               "%1 масса корабля стала равна нулю: весь корабль, %2 кг, ушёл в газ. Скорость к этому "
               "моменту — %3 м/с, она ещё не больше целевой скорости %4 м/с, а следующий выброс требует деления "
               "на массу корабля, то есть на ноль.\n\nЧтобы разогнаться больше %4 м/с, увеличьте скорость "
               "выбросов газов u или массу корабля M0.")
        .arg(AfterEjections(at.EjectionCount, true), Number(input.ShipMass), Number(at.Speed),
             Number(targetSpeed));
}

QString DescribeOverflow(const EjectionInput& input, const EjectionResult& at, float targetSpeed) {
    if (std::isinf(input.GasSpeed)) {
        return QStringLiteral(
                   "Скорость выбросов газов u по модулю больше, чем %1 м/с: такое число выходит за пределы "
                   "чисел, с которыми ведётся расчёт.\n\nЗадайте скорость выбросов поменьше.")
            .arg(Range);
    }
    if (std::isinf(at.GasMass)) {
        return QStringLiteral(
                   "Скорость %1 м/с, больше целевой скорости %2 м/с, достигнута %3, но масса выброшенных газов "
                   "m × n больше, чем %4 кг, и её нельзя показать: такое число выходит за пределы чисел, с "
                   "которыми ведётся расчёт.")
            .arg(Number(at.Speed), Number(targetSpeed), AfterEjections(at.EjectionCount), Range);
    }
    const double product = static_cast<double>(input.GasSpeed) * input.PortionMass;
    const double nextSpeed = product / at.ShipMass + at.Speed;
    if (std::isfinite(nextSpeed) && std::isinf(static_cast<float>(nextSpeed))) {
        return QStringLiteral(
                   "На выбросе № %1 скорость корабля стала бы больше, чем %2 м/с: масса корабля (%3 кг) слишком "
                   "мала по сравнению с произведением u·m, и прибавка скорости u·m/M выходит за пределы чисел, с "
                   "которыми ведётся расчёт.")
            .arg(EjectionNumber(at.EjectionCount), Range, Number(at.ShipMass));
    }
    return QStringLiteral(
               "На выбросе № %1 масса корабля (%2 кг) за вычетом массы выброса m (%3 кг) стала бы по модулю "
               "больше, чем %4 кг: такое число выходит за пределы чисел, с которыми ведётся расчёт.")
        .arg(EjectionNumber(at.EjectionCount), Number(at.ShipMass), Number(input.PortionMass), Range);
}

QString UnreachableReason(const EjectionInput& input, const EjectionResult& at) {
    if (input.PortionMass == 0.0f) {
        return QStringLiteral("Масса выбросов газа m равна нулю: выбросы ничего не уносят и ничего не прибавляют.");
    }
    if (std::isinf(at.Speed)) {
        return QStringLiteral("Скорость корабля бесконечна (%1 м/с): конечные прибавки её не меняют.")
            .arg(Number(at.Speed));
    }
    if (std::isinf(at.ShipMass)) {
        return QStringLiteral(
                   "Масса корабля больше, чем %1 кг, и считается бесконечной, поэтому прибавка скорости u·m/M "
                   "равна нулю.")
            .arg(Range);
    }
    if (input.PortionMass < 0.0f) {
        return QStringLiteral(
                   "Масса выброса m отрицательна (%1 кг): выбросы не уносят массу, а добавляют её, поэтому "
                   "скорость падает, а масса корабля растёт, пока не станет так велика (%2 кг), что выброс её "
                   "уже не меняет.")
            .arg(Number(input.PortionMass), Number(at.ShipMass));
    }
    if (input.ShipMass < 0.0f) {
        return QStringLiteral(
                   "Масса корабля M0 отрицательна (%1 кг): выбросы уменьшают скорость, а масса по модулю "
                   "растёт, пока не станет так велика (%2 кг), что вычитание m (%3 кг) её уже не меняет.")
            .arg(Number(input.ShipMass), Number(at.ShipMass), Number(input.PortionMass));
    }
    if (at.ShipMass < 0.0f) {
        if (input.GasSpeed == 0.0f) {
            return QStringLiteral(
                       "Скорость выбросов газов u равна нулю, поэтому выбросы не прибавляют скорости. Масса "
                       "корабля прошла мимо нуля, кончилась и стала отрицательной (%1 кг), а при такой величине "
                       "вычитание m (%2 кг) её уже не меняет.")
                .arg(Number(at.ShipMass), Number(input.PortionMass));
        }
        return QStringLiteral(
                   "Масса корабля кончилась и стала отрицательной (%1 кг): после этого каждый выброс уменьшал "
                   "скорость, пока выбросы не перестали её менять.")
            .arg(Number(at.ShipMass));
    }
    if (input.GasSpeed == 0.0f) {
        return QStringLiteral(
                   "Скорость выбросов газов u равна нулю, поэтому выбросы не прибавляют скорости, а масса "
                   "выброса m (%1 кг) слишком мала по сравнению с массой корабля (%2 кг), чтобы её изменить.")
            .arg(Number(input.PortionMass), Number(at.ShipMass));
    }
    return QStringLiteral(
               "Масса выброса m (%1 кг) слишком мала по сравнению с массой корабля (%2 кг): с точностью, с "
               "которой ведётся расчёт, выброс не меняет ни массу, ни скорость.")
        .arg(Number(input.PortionMass), Number(at.ShipMass));
}

QString DescribeUnreachable(const EjectionInput& input, const EjectionResult& at, float targetSpeed) {
    const QString stopped =
        at.EjectionCount == 0
            ? QStringLiteral("Скорость корабля не меняется: выброс оставляет её равной %1 м/с, и она никогда не "
                             "превысит целевую скорость %2 м/с.")
                  .arg(Number(at.Speed), Number(targetSpeed))
            : QStringLiteral("Скорость перестала меняться %1: она остановилась на %2 м/с и никогда не превысит "
                             "целевую скорость %3 м/с.")
                  .arg(AfterEjections(at.EjectionCount), Number(at.Speed), Number(targetSpeed));
    return stopped + QStringLiteral("\n\n") + UnreachableReason(input, at);
}

}  // namespace

QString DescribeFault(const EjectionInput& input, const EjectionOutcome& outcome, float targetSpeed) {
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

QString DescribeBadNumber(const QString& caption, const QString& text) {
    // A pasted page of text would not fit the message; its start is enough
    // to recognise it.
    constexpr qsizetype Longest = 40;
    const QString quoted = text.size() > Longest ? text.left(Longest) + QStringLiteral("…") : text;
    return QStringLiteral(
               "В поле «%1» введено «%2», а это не число.\n\nВведите число, например 1000, 2.5 или 2,5e-2: "
               "дробную часть можно отделять точкой или запятой.")
        .arg(caption.simplified(), quoted);
}

}  // namespace zarvel
