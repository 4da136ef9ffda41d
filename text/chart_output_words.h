// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Why a chart was not saved or printed, UTF-8, naming the file or the printer.
#pragma once

#include <string>
#include <string_view>

namespace zarvel {

// The name ends neither in .pdf nor in .png.
std::string ChartUnknownEndingMessage(std::string_view fileName);

// The file could not be written.
std::string ChartNotWrittenMessage(std::string_view fileName);

// The printer did not take the page.
std::string ChartNotPrintedMessage(std::string_view printerName);

}  // namespace zarvel
