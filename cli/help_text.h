// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// zarvel-calc's help, in Russian: the usage lines, the description, what each
// option does and the footer, and the CLI11 formatter that lays them out.
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <string_view>

namespace zarvel::cli {

inline constexpr std::string_view UsageLines = "Использование: zarvel-calc [параметры] M0 V0 m u\n"
                                               "               zarvel-calc [--target СКОРОСТЬ] --batch ФАЙЛ\n";

// The placeholders for the values of --target and --batch, as the usage
// lines write them.
inline constexpr std::string_view TargetValueName = "СКОРОСТЬ";
inline constexpr std::string_view BatchValueName = "ФАЙЛ";

// What each option does, as the help lists it.
inline constexpr std::string_view HelpFlagHelp = "показать эту справку и выйти";
inline constexpr std::string_view VersionFlagHelp = "показать версию и выйти";
inline constexpr std::string_view
    TargetHelp = "целевая скорость, м/с: число, escape (11200, по умолчанию)\nили orbital (7900)";
inline constexpr std::string_view
    TableHelp = "вместо итога — состояние после каждого выброса,\nCSV: n,speed,mass,gas (n от 0 до числа выбросов)";
inline constexpr std::string_view EveryHelp = "с --table: только состояния 0, K, 2K, … и последнее";
inline constexpr std::string_view
    CompareHelp = "расчёт рядом с формулой ракеты V = V0 + u·ln(M0/M):\nточный счёт, непрерывная формула, разность,\n"
                  "ошибка модели: её оценка, правило «после выброса»";
inline constexpr std::string_view ConvergeHelp = "ряд расчётов с порциями m, m/2, … m/2^K (K от 0 до 20),\n"
                                                 "CSV: portion,outcome,n,speed,mass,continuous_speed,gap,\n"
                                                 "exact_n,exact_speed,exact_gap,combined_gap\n"
                                                 "(exact_* — точный счёт тех же порций,\n"
                                                 "combined_gap — разность после 2V(m/2) − V(m))";
inline constexpr std::string_view
    ThreadsHelp = "с --converge: сколько потоков считают ряд\n(по умолчанию — все процессоры, доступные программе)";
inline constexpr std::string_view BatchHelp = "варианты из файла, по строке «M0 V0 m u» (через пробелы\n"
                                              "или табуляцию, не длиннее 4096 байт; «-» — стандартный\n"
                                              "ввод), CSV:\n"
                                              "line,M0,V0,m,u,outcome,speed,mass,gas,n";

// The program's description, its footer (numbers, tables, exit statuses,
// examples), the Russian layout and the help and version flags, on `app`.
void DescribeProgram(CLI::App& app, const std::string& version);

// CLI11's help in Russian: the usage lines are ours, and columns are lined up
// by characters, not bytes, since the descriptions are Cyrillic.
class RussianHelp : public CLI::Formatter {
public:
    RussianHelp();

    std::string make_usage(const CLI::App*, std::string) const override;
    std::string make_option(const CLI::Option* option, bool positional) const override;
};

}  // namespace zarvel::cli
