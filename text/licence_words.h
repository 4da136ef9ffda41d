// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The sentence on the programs' licence, UTF-8, that the window's «О
// программе» and the page's foot both show.
#pragma once

#include <string>
#include <string_view>

namespace zarvel {

// The licence's SPDX name, which a view keeps on one line.
inline constexpr std::string_view LicenceId = "GPL-3.0-or-later";

// The sentence with `shownId` where the name stands: LicenceId itself, or
// it marked up so that it does not break (its hyphens would).
inline std::string LicenceSentence(std::string_view shownId) {
    return "Лицензия: GNU General Public License версии 3 или (по вашему выбору) любой более поздней версии (" +
           std::string(shownId) + "). Программа распространяется без каких-либо гарантий.";
}

}  // namespace zarvel
