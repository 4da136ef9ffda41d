// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main form's own texts, UTF-8, exactly as the form shows them: its
// title, the caption and unit beside each box, the commands and the picture's
// description. The window and the web page lay them out alike, and a refused
// box is named by its caption from here, so a spelling or a double blank
// changed here changes every form and every message at once.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace zarvel {

inline constexpr std::string_view FormTitle = "Рассчет  параметров космического  корабля";

// A box's caption to its left and its unit to its right (none for the count).
struct FormBoxWords {
    std::string_view caption;
    std::string_view unit;
};

// Text1 … Text8: the four inputs M0, V0, m, u, then the four results.
inline constexpr std::array<FormBoxWords, 8> FormBoxes{{
    {"Масса каробля M0", "кг"},
    {"Скорость на старте  V0", "м/с"},
    {"Масса выбросов газа m", "кг"},
    {"Скорость выбросов газов u", "м/с"},
    {"Достигнутая скорость", "м/с"},
    {"Масса корабля", "кг"},
    {"Масса выбрашеных газов", "кг"},
    {"Кол-во выбросов", ""},
}};

// How many of FormBoxes are read as the calculation's input.
inline constexpr std::size_t FormInputCount = 4;

// A result as a line of text, under the box's own caption and unit:
// "Достигнутая скорость: 11253.537 м/с", for the command line that prints
// what the window's boxes show.
inline std::string FormResultLine(std::size_t box, std::string_view value) {
    const FormBoxWords& words = FormBoxes[box];
    std::string line = std::string(words.caption) + ": " + std::string(value);
    return words.unit.empty() ? line : line + " " + std::string(words.unit);
}

inline constexpr std::string_view CalculateCommand = "Выполнить  рассчет";  // Command1
inline constexpr std::string_view ClearCommand = "Очистка";                 // Command2
inline constexpr std::string_view ExitCommand = "Выход";                    // Command3

// What a screen reader says for the spacecraft picture.
inline constexpr std::string_view SpacecraftDescription = "Космический корабль с котом и собакой в иллюминаторах";

}  // namespace zarvel
