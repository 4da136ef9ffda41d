// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The page's own sentences: a refused row number is echoed by its start on
// one line whatever was pasted, and the sizes and K the export's refusal names.
#include "text/page_words.h"
#include "text/table_words.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

namespace zarvel {
namespace {

struct EchoCase {
    const char* name;
    std::string typed;
    const char* quoted;
};

std::ostream& operator<<(std::ostream& out, const EchoCase& c) { return out << c.name; }

// A pasted page of ten million characters.
std::string Pasted(std::size_t characters) {
    std::string text;
    text.resize(characters, 'x');
    return text;
}

class StateNumberRefusalTest : public ::testing::TestWithParam<EchoCase> {};

TEST_P(StateNumberRefusalTest, QuotesTheTextByItsStartOnOneLine) {
    EXPECT_EQ(StateNumberRefusal(GetParam().typed, 977), std::string("«Перейти к выбросу n»: ") + GetParam().quoted +
                                                             " — не номер выброса; введите целое число от 0 до 977.");
}

INSTANTIATE_TEST_SUITE_P(Texts, StateNumberRefusalTest,
                         ::testing::Values(EchoCase{"Empty", "", "«»"}, EchoCase{"Word", "abc", "«abc»"},
                                           EchoCase{"LineBreak", "1\n2", "«1 2»"},
                                           EchoCase{"TenMegabytes", Pasted(10'000'000),
                                                    "«xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx…»"}),
                         [](const auto& info) { return info.param.name; });

TEST(PageCsvTooLargeTest, NamesTheSizeTheLimitAndTheFittingK) {
    EXPECT_EQ(PageCsvTooLarge(std::int64_t{1300} * 1024 * 1024, 3),
              "Файл был бы около 1.3\u00A0ГБ, а страница собирает для браузера не больше 512\u00A0МБ: файл не записан. "
              "Выберите каждый K-й выброс с K не меньше 3 или запишите таблицу программой zarvel-calc --table.");
}

TEST(PageCsvHandedOverTest, SaysOnlyThatTheBrowserGotTheFile) {
    EXPECT_EQ(PageCsvHandedOver("zarvel.csv", 640),
              "Таблица (640\u00A0байт) передана браузеру как «zarvel.csv»; сохранил ли он файл и куда, показывает "
              "браузер.");
}

}  // namespace
}  // namespace zarvel
