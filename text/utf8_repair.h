// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Text that came from a file or a command line may be in another encoding or
// cut in the middle of a character; a message that echoes it must still be
// UTF-8, or a terminal and a log reader show garbage or refuse it.
#pragma once

#include <string>
#include <string_view>

namespace zarvel {

// The replacement character U+FFFD "�" in UTF-8.
inline constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

// `text` with each maximal ill-formed subsequence replaced by one U+FFFD, the
// way Unicode recommends (a lead byte and the continuation bytes it can take
// before the first that does not fit): overlong forms, surrogates, code
// points past U+10FFFF, cut characters and stray continuation bytes. Well-formed
// text comes back unchanged.
std::string RepairUtf8(std::string_view text);

}  // namespace zarvel
