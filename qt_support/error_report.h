// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How the programs tell the user that a command could not be done.
#pragma once

class QString;
class QWidget;

namespace zarvel {

// Shows `message` in a modal message box titled "Zarvel" over `parent` and
// returns when the user has closed it. The text is shown as it is, never as
// markup, since it may quote what the user typed.
void ShowErrorReport(QWidget* parent, const QString& message);

}  // namespace zarvel
