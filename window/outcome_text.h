// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's side of the Russian messages: the texts themselves live in
// text/messages.h, shared with the command line; these hand them over as
// QString. They sit in an inline namespace because DescribeFault differs from
// its std::string original in the result alone: code that includes only this
// header calls them as zarvel::DescribeFault, and code that includes both
// names them zarvel::window_text::DescribeFault.
#pragma once

#include <QString>

#include "calc/ejection.h"

namespace zarvel {
inline namespace window_text {

// Why the run with this input stopped, for an outcome that carries a fault:
// what happened, after how many ejections, and what the user can change.
QString DescribeFault(const EjectionInput& input, const EjectionOutcome& outcome, float targetSpeed);

// That the box captioned `caption` holds `text`, which is not a number.
QString DescribeBadNumber(const QString& caption, const QString& text);

}  // namespace window_text
}  // namespace zarvel
