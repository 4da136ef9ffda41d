// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The words of the page's task mode and of its teacher's panel, UTF-8: the
// panel's choices, what the page says while the results wait for the pupil's
// answer, and the sentence on the answer (text/task_check.h decides it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/plural.h"
#include "text/task_check.h"

namespace zarvel {

// Ejections after «на»: "на 1 выброс", "на 2 выброса", "на 12 выбросов".
inline constexpr PluralForms EjectionForms{"выброс", "выброса", "выбросов"};

// The teacher's panel, folded under the form until opened.
inline constexpr std::string_view TeacherPanelHeading = "Для учителя";
inline constexpr std::string_view TaskCaption = "Задание:";
inline constexpr std::string_view NoTaskChoice = "нет";
inline constexpr std::string_view CountTaskChoice = "ответ — число выбросов";
inline constexpr std::string_view SpeedTaskChoice = "ответ — скорость";
inline constexpr std::string_view HideStudyChoice = "Скрыть исследование";
inline constexpr std::string_view HideConvergenceChoice = "Скрыть сходимость";
inline constexpr std::string_view LockInputsChoice = "Запретить менять исходные данные";
inline constexpr std::string_view ProjectorChoice = "Цвета для проектора: контрастные, крупный текст";
inline constexpr std::string_view TeacherLinkCaption = "Ссылка на страницу с этими настройками:";
inline constexpr std::string_view CopyTeacherLinkCommand = "Скопировать ссылку";
inline constexpr std::string_view TeacherLinkCopied = "Ссылка скопирована.";

// The pupil's side: the task, the answer's box and its command.
inline constexpr std::string_view CountTaskPrompt = "Задание: найдите число выбросов.";
inline constexpr std::string_view SpeedTaskPrompt = "Задание: найдите достигнутую скорость.";
inline constexpr std::string_view AnswerCaption = "Ваш ответ";
inline constexpr std::string_view CheckCommand = "Проверить";
// A result box while its number waits for the answer.
inline constexpr std::string_view HiddenResult = "скрыто";
// What the task says, and a screen reader hears instead of the results, while they wait.
inline constexpr std::string_view
    ResultsHeld = "Результаты рассчитаны и скрыты, пока вы не введёте ответ и не нажмёте «Проверить».";
// The four inputs were set by the teacher's link or panel.
inline constexpr std::string_view InputsLocked = "Исходные данные задал учитель: их нельзя изменить или стереть.";

// «Проверить» before there is a result to hold the answer to.
std::string NothingToCheck();

// What the page says of the answer `typed` to `kind` for a run of `count`
// ejections that reached `speed`: right, or by how much and which way it is
// off, with the right answer; or, for an answer it cannot read, why, naming
// the answer's box.
std::string AnswerSentence(TaskAnswer kind, std::string_view typed, const AnswerCheck& check, std::int64_t count,
                           float speed);

}  // namespace zarvel
