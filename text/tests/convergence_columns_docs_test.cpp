// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The help and the manual pages name the convergence table's columns as the
// one table of them does: a column added, renamed or moved there and not in
// the text a reader looks up fails here.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "text/convergence_row_words.h"
#include "text/front_end_rules.h"

namespace zarvel {
namespace {

std::string ReadSource(std::string_view path) {
    std::ifstream file(std::string(ZARVEL_SOURCE_DIR) + "/" + std::string(path), std::ios::binary);
    EXPECT_TRUE(file) << path;
    std::ostringstream text;
    text << file.rdbuf();
    return std::move(text).str();
}

// Every run of blanks, line ends and no-break spaces as one space, so that a
// list may wrap anywhere in the page's source.
std::string Flattened(std::string text) {
    for (const std::string_view blank : {"&nbsp;", "\u00A0"}) {
        for (auto at = text.find(blank); at != std::string::npos; at = text.find(blank, at)) {
            text.replace(at, blank.size(), " ");
        }
    }
    std::string flat;
    for (const char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\r';
        if (space && (flat.empty() || flat.back() == ' ')) continue;
        flat += space ? ' ' : c;
    }
    return flat;
}

// "portion,outcome,…": the header zarvel-calc --converge prints.
std::string CsvHeader() {
    std::string header;
    for (const ConvergenceColumnRow& column : ConvergenceColumns) {
        if (column.csvKey.empty()) continue;
        header += (header.empty() ? "" : ",") + std::string(column.csvKey);
    }
    return header;
}

TEST(ConvergenceColumnsDocs, ManualPagesNameTheCsvHeader) {
    for (const std::string_view page : {"packaging/man/zarvel-calc.1", "packaging/man/zarvel-calc.ru.1"}) {
        std::string text = ReadSource(page);
        // "\:" only offers a line break to the formatter.
        for (auto at = text.find("\\:"); at != std::string::npos; at = text.find("\\:", at)) text.erase(at, 2);
        EXPECT_NE(text.find(".BR " + CsvHeader() + " "), std::string::npos) << page << " lacks " << CsvHeader();
    }
}

TEST(ConvergenceColumnsDocs, HelpListsTheCaptionsInOrder) {
    std::string list;
    for (const ConvergenceColumnRow& column : ConvergenceColumns) {
        list += (list.empty() ? "" : ", ") + std::string("«") + std::string(column.caption) + "»";
    }
    const std::string help = Flattened(ReadSource("window/help/help.html"));
    EXPECT_NE(help.find("Столбцы таблицы: " + list + "."), std::string::npos) << list;
    // K's bounds as every front end takes them.
    const std::string bounds = "(K от " + std::to_string(Halvings.fewest) + " до " + std::to_string(Halvings.most) +
                               ",";
    EXPECT_NE(help.find(bounds), std::string::npos) << bounds;
}

}  // namespace
}  // namespace zarvel
