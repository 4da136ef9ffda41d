// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The words of the ejections step by step, UTF-8, for the study window's step
// panel and the page's alike: the controls, the four values of a step with
// their units, the formulas with that step's own numbers, and the sentence a
// screen reader announces at each step.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "calc/ejection.h"
#include "calc/run_step.h"

namespace zarvel {

// The tab and the page's heading.
inline constexpr std::string_view StepTab = "Ш&аг за шагом";
inline constexpr std::string_view StepHeading = "Шаг за шагом";
// The commands, with the key that does the same in the name a screen reader reads.
inline constexpr std::string_view StepForwardCommand = "Шаг";
inline constexpr std::string_view StepBackCommand = "Шаг назад";
inline constexpr std::string_view PlayCommand = "Пуск";
inline constexpr std::string_view PauseCommand = "Пауза";
inline constexpr std::string_view StepForwardHint = "Следующий выброс (→)";
inline constexpr std::string_view StepBackHint = "Предыдущий выброс (←)";
inline constexpr std::string_view PlayHint = "Шагать самим, с выбранной скоростью (пробел)";
inline constexpr std::string_view PlaySpeedCaption = "Скорость:";
inline constexpr std::string_view PlaySpeedName = "Скорость пуска";
// The field of the jump and its two commands.
inline constexpr std::string_view JumpCaption = "Прыжок, выбросов:";
inline constexpr std::string_view JumpFieldName = "Прыжок";
inline constexpr std::string_view JumpForwardCommand = "Вперёд";
inline constexpr std::string_view JumpBackCommand = "Назад";
inline constexpr std::string_view JumpForwardHint = "Вперёд на столько выбросов, сколько в поле «Прыжок» (Page Down)";
inline constexpr std::string_view JumpBackHint = "Назад на столько выбросов, сколько в поле «Прыжок» (Page Up)";
inline constexpr std::string_view FirstStepHint = "Первый выброс (Home), последний (End)";
// The picture of the ship, for a screen reader.
inline constexpr std::string_view ShipPictureName = "Корабль выбрасывает порцию газа";

// The jump a field starts with.
inline constexpr std::int64_t UsualJump = 1000;

// The steps a second a pupil can choose for «Пуск».
inline constexpr std::array<int, 3> PlaySpeeds{1, 10, 100};
// "1 шаг в секунду", "10 шагов в секунду".
std::string PlaySpeedWords(int stepsPerSecond);

// The four values of a step, in the order the panel shows them.
enum class StepValue { MassBefore, Gain, SpeedAfter, GasThrown };
inline constexpr std::size_t StepValueCount = 4;
inline constexpr std::array<std::string_view, StepValueCount> StepValueCaptions{"Масса корабля до выброса M",
                                                                                "Прибавка скорости u·m/\u2060M",
                                                                                "Скорость после выброса V",
                                                                                "Выброшено газа"};

// A step in words: its heading, its values with their units, the formulas
// with its numbers, and one sentence with it all for a screen reader.
struct StepTexts {
    std::string heading;                             // "Выброс 3 из 977"
    std::array<std::string, StepValueCount> values;  // "998 кг", "3.006012 м/с", …
    std::array<std::string, 3> formulas;             // ΔV, V and M with the step's numbers
    std::string announcement;
};

StepTexts StepWords(const EjectionInput& input, const RunStep& step, std::int64_t count);

// What the panel says where there is no step to show: before the first
// calculation, and for a run that ended before its first ejection.
inline constexpr std::string_view NoRunForSteps = "Шагов пока нет: сначала выполните расчёт.";
inline constexpr std::string_view
    NoEjectionSteps = "В этом расчёте нет ни одного выброса: скорость не менялась, шагать не по чему.";

// The jump field's text as a number of ejections (1 … 10^15), or nothing
// with the message that names the field.
struct JumpReading {
    std::optional<std::int64_t> jump;
    std::string refusal;
};
JumpReading ReadJump(std::string_view text);

}  // namespace zarvel
