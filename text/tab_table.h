// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A table of texts as a spreadsheet takes it from the clipboard: fields
// separated by tabs, rows ended by "\n", through the one CSV writer.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace zarvel {

// The rows in order, the first usually the header.
std::string TabSeparatedTable(std::span<const std::vector<std::string>> rows);

}  // namespace zarvel
