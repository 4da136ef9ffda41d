// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the window programs say of themselves, UTF-8: the sentence on what
// they calculate, which --help shows after the program's name and «О
// программе» as a sentence of its own, and the rest of «О программе». Names
// and numbers arrive as the view shows them (escaped, marked up).
#pragma once

#include <string>
#include <string_view>

#include "calc/ejection.h"

namespace zarvel {

namespace detail {
// The purpose, after "считает, " and before the target speed.
inline constexpr std::string_view
    PurposeClause = "сколько выбросов газа нужно, чтобы скорость космического корабля стала больше ";
}  // namespace detail

// --help's description: "Zarvel: считает, … стала больше 11200 м/с."
inline std::string ProgramDescription(std::string_view speed) {
    return "Zarvel: считает, " + std::string(detail::PurposeClause) + std::string(speed) + " м/с.";
}

// What the target speed is, where it is one of the two the programs are
// built for; empty for any other.
inline std::string_view TargetSpeedMeaning(float targetSpeed) {
    if (targetSpeed == EscapeSpeed) {
        return "вторая космическая скорость, с которой корабль покидает Землю";
    }
    if (targetSpeed == OrbitalSpeed) {
        return "первая космическая скорость, скорость круговой орбиты у самой поверхности Земли";
    }
    return {};
}

// «О программе»: the program's name and version.
inline std::string AboutProgram(std::string_view shownName, std::string_view version) {
    return "Программа " + std::string(shownName) + ", версия " + std::string(version) + ".";
}

// «О программе»: the purpose, the speed kept on one line with its unit, and
// the speed's meaning after a dash where it has one.
inline std::string AboutPurpose(std::string_view speed, std::string_view meaning) {
    std::string text = "Считает, " + std::string(detail::PurposeClause) + std::string(speed) + "\u00A0м/с";
    if (!meaning.empty()) {
        text += " — " + std::string(meaning);
    }
    return text + ".";
}

// «О программе»: the Qt the program was built with and the one it runs with.
inline std::string AboutQtVersions(std::string_view built, std::string_view running) {
    return "Собрана с Qt " + std::string(built) + ", работает с Qt " + std::string(running) + ".";
}

}  // namespace zarvel
