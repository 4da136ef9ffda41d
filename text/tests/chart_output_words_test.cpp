// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The reasons a chart was not saved or printed name the file or the printer.
#include "text/chart_output_words.h"

#include <gtest/gtest.h>

#include <string>

namespace zarvel {
namespace {

// The message is already built when the case is listed, so one test body serves functions with
// different arguments. `name` becomes part of the test's name: it must be unique and hold only
// letters, digits and underscores.
struct RefusalCase {
    const char* name;
    std::string message;
    std::string expected;
};

// GoogleTest prints a parameter through this operator, so a failure shows the case's name.
std::ostream& operator<<(std::ostream& out, const RefusalCase& c) { return out << c.name; }

class ChartOutputWordsTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(ChartOutputWordsTest, NameTheFileOrPrinter) { EXPECT_EQ(GetParam().message, GetParam().expected); }

// The Cyrillic names check that UTF-8 passes through whole. An empty printer name takes a sentence
// of its own, so that no empty «» is shown.
INSTANTIATE_TEST_SUITE_P(
    Messages, ChartOutputWordsTest,
    ::testing::Values(
        RefusalCase{"UnknownEnding", ChartUnknownEndingMessage("/tmp/график.jpg"),
                    "График не сохранён: имя файла «/tmp/график.jpg» должно оканчиваться на .pdf (документ PDF) или "
                    ".png (рисунок PNG)."},
        RefusalCase{"NotWritten", ChartNotWrittenMessage("/нет/chart.pdf"),
                    "Не удалось записать файл «/нет/chart.pdf»."},
        RefusalCase{"NotPrinted", ChartNotPrintedMessage("Кабинет 12"),
                    "Не удалось напечатать график на принтере «Кабинет 12»."},
        RefusalCase{"NotPrintedNoName", ChartNotPrintedMessage(""),
                    "Не удалось напечатать график: принтер не принял страницу."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zarvel
