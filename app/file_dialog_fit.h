// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Qt's own file dialog (where the desktop offers none) gives its date column
// a fixed width that cuts a Russian date: every file dialog the application
// shows widens that column to its dates once its folder is read.
#pragma once

class QCoreApplication;

namespace zarvel {

// Once per application.
void FitFileDialogColumns(QCoreApplication& app);

}  // namespace zarvel
