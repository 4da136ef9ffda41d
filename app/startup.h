// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What every program does before it shows its window.
#pragma once

class QApplication;

namespace zarvel {

// Names the application and its version for the desktop.
void SetUpApplication(QApplication& app, const char* programName, const char* version);

}  // namespace zarvel
