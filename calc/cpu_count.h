// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How many threads the engine's parallel work may keep busy.
#pragma once

namespace zarvel {

// The CPUs this process may run on: its affinity mask, so that a program
// started under `taskset -c 0` or in a container limited to two cores starts
// that many workers, not one a core of the machine
// (std::thread::hardware_concurrency counts those). At least 1.
int UsableCpuCount();

}  // namespace zarvel
