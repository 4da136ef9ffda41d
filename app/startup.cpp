// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/startup.h"

#include <QApplication>

namespace zarvel {

void SetUpApplication(QApplication& app, const char* programName, const char* version) {
    app.setApplicationName(QString::fromUtf8(programName));
    app.setApplicationDisplayName(QStringLiteral("Zarvel"));
    app.setApplicationVersion(QString::fromUtf8(version));
    // The id of the installed menu entry (packaging/CMakeLists.txt): Wayland
    // compositors find the entry, and with it the icon, of a window by it.
    app.setDesktopFileName(QStringLiteral("org.zarvel.") + QString::fromUtf8(programName));
}

}  // namespace zarvel
