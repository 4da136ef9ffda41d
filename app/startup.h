// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What every program does before it shows its window.
#pragma once

class QApplication;
class QCoreApplication;
class QIcon;
class QString;

namespace zarvel {

// Loads Qt's own Russian texts (the boxes' context menu, the standard buttons,
// the command-line parser's words) whatever the locale, since the program
// speaks only Russian, and ours for the few it leaves in English. Returns
// whether Qt's were found; once per application.
bool InstallQtTranslation(QCoreApplication& app);

// The settings an older start kept under `organisation` (Qt's "Unknown
// Organization" where none was named), moved to the application's own place
// when that holds none yet.
void MoveUnnamedSettings(const QString& organisation);

// The spacecraft embedded in the program, in each size the menu entry installs.
QIcon EmbeddedProgramIcon();

// The program's icon: the icon theme's, under the name of its menu entry,
// and the embedded spacecraft where the theme has none (uninstalled).
QIcon ProgramIcon(const QString& desktopId);

// Names the organisation, the application and its version for the desktop
// and the settings' file, gives every window
// the program's icon and loads Qt's Russian texts. The embedded icon's two
// small pictures come at once; the whole icon (ProgramIcon: the theme's where
// it has one, else all four embedded sizes) just after the first window is
// on screen.
void SetUpApplication(QApplication& app, const char* programName, const char* version);

}  // namespace zarvel
