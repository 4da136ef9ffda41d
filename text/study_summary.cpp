// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/study_summary.h"

#include <cmath>
#include <optional>

#include "text/messages.h"
#include "text/number_text.h"
#include "text/plural.h"

namespace zarvel {
namespace {

// "рассчитано 3 из 13 строк", "… из 21 строки": the total's word takes the
// case «из» asks for.
std::string DoneOf(int done, int rows) {
    // The word agrees with the total, not with the number done. The full stop is added here, so
    // the callers must not add their own.
    return "рассчитано " + std::to_string(done) + " из " + std::to_string(rows) + " " +
           std::string(PluralWord(rows, UpToRowForms)) + ".";
}

}  // namespace

std::string StudyRecordingSummary() { return "Расчёт записывается…"; }

std::string StudyEmptySummary() {
    return "Расчёта ещё нет. Введите M0, V0, m и u в главном окне и нажмите «Выполнить  рассчет»: здесь появятся "
           "скорость после каждого выброса рядом с формулой Циолковского, таблица всех выбросов и сходимость при "
           "уменьшении порции.";
}

// No full stop at the end, because StudySummary goes on with the target speed in the same
// sentence.
std::string RunInputWords(const EjectionInput& input) {
    return "M0 = " + WithUnit(MessageNumber(input.ShipMass), "кг") +
           ", V0 = " + WithUnit(MessageNumber(input.StartSpeed), SpeedUnit) +
           ", m = " + WithUnit(MessageNumber(input.PortionMass), "кг") +
           ", u = " + WithUnit(MessageNumber(input.GasSpeed), SpeedUnit);
}

std::string RunOutcomeWords(const EjectionInput& input, float targetSpeed, const EjectionOutcome& outcome) {
    // A fault is described first and alone; the sentences below speak of a finished run and must
    // not be reached with one.
    if (outcome.fault) {
        return DescribeFault(input, outcome, targetSpeed);
    }
    const EjectionResult& state = outcome.state;
    // Without an ejection there is no count to phrase, so the start speed and mass are reported
    // under their own sentence.
    if (state.EjectionCount == 0) {
        return "Скорость на старте уже больше целевой, выбросы не нужны: скорость " +
               WithUnit(MessageNumber(state.Speed), SpeedUnit) + ", масса " +
               WithUnit(MessageNumber(state.ShipMass), "кг") + ".";
    }
    return "Цель пройдена после " + GroupedCountPhrase(state.EjectionCount, AfterEjectionForms) + ": скорость " +
           WithUnit(MessageNumber(state.Speed), SpeedUnit) + ", масса " +
           WithUnit(MessageNumber(state.ShipMass), "кг") + ".";
}

// An empty result means there is nothing to remark on, and StudySummary then leaves the sentence
// out.
std::string GasSumWords(const EjectionInput& input, const EjectionOutcome& outcome) {
    const EjectionResult& state = outcome.state;
    if (outcome.fault) return {};
    // Both as a reader meets them: the box's text, and n times the m typed.
    const std::optional<double> shown = TextToNumber(SingleToText(state.GasMass));
    const std::optional<double> portion = TextToNumber(SingleToText(input.PortionMass));
    if (!shown || !portion) return {};
    const double product = static_cast<double>(state.EjectionCount) * *portion;
    // The tolerance is relative, so it absorbs the rounding of the double product at any size: for
    // a product of 1000 a gap up to 1e-9 counts as equal. A product of 0 needs an exact 0, and a
    // product that overflowed gives no remark.
    if (!std::isfinite(product) || std::abs(*shown - product) <= 1e-12 * std::abs(product)) return {};
    return "Выброшено газа " + WithUnit(MessageNumber(state.GasMass), "кг") +
           ", а не n·m = " + WithUnit(MessageNumber(product, 15), "кг") +
           ": масса газа складывается по порции в одинарной точности, где около семи значащих цифр, и сумма "
           "округляется.";
}

std::string StudySummary(const EjectionInput& input, float targetSpeed, const EjectionOutcome& outcome) {
    const std::string gas = GasSumWords(input, outcome);
    // The outcome starts on a new line. The blank before the gas remark is added only when there
    // is one, so the text never ends in a space.
    return RunInputWords(input) + ", цель " + WithUnit(MessageNumber(targetSpeed), SpeedUnit) + ".\n" +
           RunOutcomeWords(input, targetSpeed, outcome) + (gas.empty() ? "" : " " + gas);
}

std::string ConvergenceReadyStatus() { return "Ряд считает тот же расчёт с порциями m, m/2, m/4, … на всех ядрах."; }

std::string ConvergenceRunningStatus(int maxK) { return "Считается ряд до K = " + std::to_string(maxK) + "…"; }

std::string ConvergenceDoneStatus(int rows) { return "Ряд рассчитан: " + CountPhrase(rows, RowForms) + "."; }

std::string ConvergenceCancelledStatus(int done, int rows) { return "Ряд отменён: " + DoneOf(done, rows); }

std::string ConvergenceStoppedStatus(int done, int rows) { return "Ряд остановлен: " + DoneOf(done, rows); }

}  // namespace zarvel
