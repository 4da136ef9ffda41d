// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A user's text inside a one-line message, and the character counts of UTF-8
// texts that cutting and lining up need: a character is counted at its lead
// byte, so that a cut never splits one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zarvel {

// A pasted page of text would not fit a message; this many characters are
// enough to recognise it.
inline constexpr std::size_t QuotedCharacters = 40;

// The number of characters of a UTF-8 text, for lining up columns.
std::size_t CharacterCount(std::string_view text);

// The first `count` characters of a UTF-8 text, never splitting one.
std::string_view LeadingCharacters(std::string_view text, std::size_t count);

// "«text»": its first QuotedCharacters characters and "…" when it is longer,
// each maximal ill-formed byte sequence shown as one U+FFFD, and line breaks,
// other control characters (C0, DEL, C1), the line and paragraph separators
// U+2028 and U+2029, the bidirectional marks, embeddings and isolates (U+061C,
// U+200E, U+200F, U+202A-U+202E, U+2066-U+2069) and the tag characters
// U+E0000-U+E007F shown as blanks, so that the message stays one line of
// valid UTF-8 that reads in the order it is written.
std::string Quoted(std::string_view text);

// The same text as Quoted without the guillemets, for a message that puts
// its own marks around it.
std::string Shown(std::string_view text);

// The whole text as Quoted shows its start, for a name that must be read
// whole (a file's path): ill-formed bytes as U+FFFD, and the characters that
// would break or reorder the line as blanks.
std::string OnOneLine(std::string_view text);

}  // namespace zarvel
