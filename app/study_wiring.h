// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How the programs join the study window to the main window: the tests check
// the wiring the users get, not a copy of it.
#pragma once

class QAction;

namespace zarvel {

class Form1;
class StudyWindow;

// Gives the main window the action that opens the study window (Ctrl+G) and
// lets the study window follow every calculation; F1 there opens the help at
// its part on the study window. The action belongs to the main window; it is
// returned for those who trigger it without a menu.
QAction* WireStudyWindow(Form1& window, StudyWindow& study);

}  // namespace zarvel
