// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The moment the program's first window is on screen: work that need not
// delay it waits for it, and the start-up benchmark measures up to it.
#pragma once

#include <functional>

namespace zarvel {

// Calls `work` once, while the first expose event of any of the application's
// windows is delivered (on X11: once the server has mapped the window). Work
// that would delay that event's painting should post itself from there.
// Needs the application; call it before the window is shown.
void OnFirstExpose(std::function<void()> work);

}  // namespace zarvel
