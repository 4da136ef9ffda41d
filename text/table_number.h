// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A number for a cell of a table column, so that a column reads in one
// notation: plain decimal digits for every value below 10^15 in magnitude,
// the whole part grouped by three as the messages group counts
// ("30 411 287", no-break thin spaces, four digits kept together), and the
// exponent form only beyond ("1.2e20"). The digits are the shortest that
// read back to the very value, so that no digit is invented; a minus is "−"
// as in the messages. Copies and CSV files keep the CSV writer's tokens.
#pragma once

#include <cstdint>
#include <string>

namespace zarvel {

// A single: "58 000 004", "11 253.537", "0.0009765625"; "0" for either zero,
// "∞" / "−∞", and "не число".
std::string TableNumber(float value);
// A double with the shortest digits of a double ("11 316.812654321").
std::string TableNumber(double value);
// A count: "977", "9763", "30 411 287".
std::string TableNumber(std::int64_t count);

}  // namespace zarvel
