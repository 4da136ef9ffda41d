// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The CSV style chosen on the table tab, kept with the study's settings, so
// that every copy and export of the study writes numbers the same way.
#pragma once

#include "text/csv.h"

namespace zarvel {

// The last style chosen; before any choice, the one the user's spreadsheet
// reads, after the decimal mark of the user's locale.
CsvStyle RememberedCsvStyle();
void RememberCsvStyle(CsvStyle style);

}  // namespace zarvel
