// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/tab_table.h"

#include "text/csv.h"

namespace zarvel {

std::string TabSeparatedTable(std::span<const std::vector<std::string>> rows) {
    StringSink text;
    {
        // The point does not matter: every field is a text already.
        CsvWriter writer(text, CsvStyle{'\t', '.'});
        for (const auto& row : rows) {
            for (const auto& field : row) {
                writer.field(field);
            }
            writer.endRow();
        }
        writer.flush();
    }
    return std::move(text).take();
}

}  // namespace zarvel
