// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/help_text.h"

#include <memory>

#include "text/quoting.h"

namespace zarvel::cli {
namespace {

// Holds the fixed Russian texts of the help and lays out its option list. DescribeProgram puts the
// texts, the help and version flags and a RussianHelp formatter into the CLI11 app; CLI11 then
// calls that formatter back when it builds the help. RussianHelp replaces the usage block and the
// layout of a single option, and leaves the rest to the base formatter.
constexpr std::string_view
    Description = "Калькулятор школьной модели космического полёта. Корабль массой M0 (кг) со скоростью V0 (м/с)\n"
                  "выбрасывает порции газа массой m (кг) со скоростью u (м/с): каждая прибавляет к скорости u·m/M,\n"
                  "где M — масса корабля до выброса. Выбросы идут, пока скорость не станет больше целевой, и\n"
                  "программа печатает достигнутую скорость, массу корабля, массу выброшенных газов и число выбросов.\n";

constexpr std::string_view
    Footer = "Числа записываются так же, как в окне программы: с точкой или запятой (2.5, 2,5e-2), с минусом\n"
             "(-5, −5), с группами цифр (16 777 215), ∞ и -∞, а также inf, -inf и infinity в любом регистре\n"
             "(nan — не число). Отрицательное число — это значение, а не параметр; «--» заканчивает параметры.\n"
             "Числа округляются до одинарной точности, как в окне.\n"
             "\n"
             "Таблицы (--table, --converge, --batch) выводятся как CSV: запятая между полями, точка в числах,\n"
             "кратчайшая запись, которая читается обратно в то же число (-0, inf, -inf, nan где встретятся).\n"
             "\n"
             "Ошибка модели (--compare): каждая порция получает прибавку u·m/M от массы до выброса, поэтому\n"
             "выбросы отстают от формулы примерно на u·m/2·(1/M − 1/M0); рядом стоит отставание, измеренное\n"
             "в точной арифметике. Правило «после выброса», u·m/(M − m), даёт прибавки чуть больше, и формула\n"
             "лежит между двумя правилами. Столбец combined_gap (--converge): у 2V(m/2) − V(m) ошибки первого\n"
             "порядка двух расчётов уничтожаются, и разность с каждым делением порции пополам меньше вчетверо.\n"
             "\n"
             "Коды завершения: 0 — расчёт выполнен; 1 — расчёт прервался или целевая скорость недостижима\n"
             "(объяснение — в стандартном потоке ошибок), а с --batch — не все строки удалось прочитать; или\n"
             "стандартный вывод не принял результат (расчёт тогда останавливается на первой непринятой строке);\n"
             "2 — ошибка в командной строке, ничего не рассчитано.\n"
             "\n"
             "Примеры:\n"
             "  zarvel-calc 1000 0 1 3000\n"
             "  zarvel-calc --target orbital --table --every 100 1000 0 0,1 3000\n"
             "  zarvel-calc --compare 1000 0 10 3000\n"
             "  zarvel-calc --converge 12 1000 0 10 3000\n"
             "  zarvel-calc --batch варианты.txt > ответы.csv";

}  // namespace

void DescribeProgram(CLI::App& app, const std::string& version) {
    app.description(std::string(Description));
    app.footer(std::string(Footer));
    app.formatter(std::make_shared<RussianHelp>());
    // Must come before the two flags below and before the program's own options: CLI11 copies the
    // defaults into an option when it is added, so one that already exists keeps its old group.
    app.option_defaults()->group("Параметры");
    app.set_help_flag("-h,--help", std::string(HelpFlagHelp));
    app.set_version_flag("--version", version, std::string(VersionFlagHelp));
}

RussianHelp::RussianHelp() {
    column_width(30);
    label("Usage", "Использование");
}

// Ignores the app it is given: a new option or a renamed positional shows up here only when
// UsageLines is edited too.
std::string RussianHelp::make_usage(const CLI::App*, std::string) const { return std::string(UsageLines); }

std::string RussianHelp::make_option(const CLI::Option* option, bool positional) const {
    std::string text = "  " + make_option_name(option, positional) + make_option_opts(option);
    const std::size_t width = get_column_width();
    // Measured in characters, not with size(): a Cyrillic letter takes two bytes in UTF-8, and
    // counting bytes would leave the descriptions out of line.
    std::size_t used = CharacterCount(text);
    // With the width of 30, a name part of 12 characters gets 18 spaces, while one of 30 or more
    // puts the description on the next line behind 30 spaces. Equality belongs here, as no gap
    // would be left; beyond it the unsigned `width - used` would wrap around.
    if (used >= width) {
        text += "\n";
        used = 0;
    }
    text.append(width - used, ' ');
    for (const char c : make_option_desc(option)) {
        text.push_back(c);
        // Indents the following lines of a description to the same column as its first.
        if (c == '\n') text.append(width, ' ');
    }
    return text + "\n";
}

}  // namespace zarvel::cli
