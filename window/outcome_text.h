// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Russian words for every way a press of the calculate button can end
// without a result. The calculation only returns an outcome; the window says
// what happened and why.
#pragma once

#include <QString>

#include "calc/ejection.h"

namespace zarvel {

// Why the run with this input stopped, for an outcome that carries a fault:
// what happened, after how many ejections, and what the user can change.
QString DescribeFault(const EjectionInput& input, const EjectionOutcome& outcome, float targetSpeed);

// That the box captioned `caption` holds `text`, which is not a number.
QString DescribeBadNumber(const QString& caption, const QString& text);

}  // namespace zarvel
