// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A refused box is named in its message as a reader sees its caption: the
// form's double blanks, kept for the layout, must not reach the message.
#include "text/form_words.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/messages.h"

namespace zarvel {
namespace {

struct RefusedBox {
    std::size_t index;
    std::string_view named;  // how the message names the box
};

std::ostream& operator<<(std::ostream& out, const RefusedBox& box) { return out << "Text" << box.index + 1; }

class FormWordsTest : public ::testing::TestWithParam<RefusedBox> {};

TEST_P(FormWordsTest, MessageNamesTheBoxByItsCaption) {
    const std::string message = DescribeBadNumber(FormBoxes[GetParam().index].caption, "abc");
    EXPECT_NE(message.find("«" + std::string(GetParam().named) + "»"), std::string::npos) << message;
    EXPECT_NE(message.find("«abc»"), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(Inputs, FormWordsTest,
                         ::testing::Values(RefusedBox{0, "Масса каробля M0"}, RefusedBox{1, "Скорость на старте V0"},
                                           RefusedBox{2, "Масса выбросов газа m"},
                                           RefusedBox{3, "Скорость выбросов газов u"}));

}  // namespace
}  // namespace zarvel
