// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The notes a study chart writes on its plot, UTF-8, where what it draws
// would otherwise look wrong.
#pragma once

#include <string_view>

namespace zarvel {

// Over the view by ln(M0/M) of a run whose mass never changes: every state
// sits at one key, and its speeds are drawn as one vertical segment.
inline constexpr std::string_view UnchangingMassNote =
    "Масса корабля не меняется ни на одном выбросе: все состояния лежат на ln(M0/M) = 0, одной вертикалью.";

}  // namespace zarvel
