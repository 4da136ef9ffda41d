// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A call the engine refuses (an argument outside its range). Where exceptions
// exist it throws, so that the caller can report it; in a build without them
// there is nobody to catch it, and going on would read past the data, so the
// program ends with the reason on stderr.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace zarvel::detail {

template <class Error>
[[noreturn]] void Refuse(const char* reason) {
#if defined(__cpp_exceptions)
    throw Error(reason);
#else
    std::fprintf(stderr, "zarvel: %s\n", reason);
    std::abort();
#endif
}

}  // namespace zarvel::detail
