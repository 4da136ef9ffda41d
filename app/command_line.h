// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The programs' few options: --help and --version. Everything else is refused
// before a window is opened, so both work without a display.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zarvel {

// What a program is, for its usage and version texts.
struct ProgramNames {
    QString name;         // "zarvel2"
    QString version;      // "1.00"
    QString description;  // one Russian sentence for --help
};

struct CommandLineVerdict {
    std::optional<int> exitStatus;  // set: end at once with it and open no window
    QString output;                 // for standard output
    QString error;                  // for standard error, one line
};

// Reads `arguments` (the first is the program's path). Qt's own window options
// (-platform, -style, -session and the like) pass, for QApplication to take;
// an unknown option or any other argument ends with status 2.
CommandLineVerdict ReadCommandLine(const QStringList& arguments, const ProgramNames& program);

// Reads the process's command line, which needs no display, prints what the
// verdict says, and gives the exit status when the program must end before its
// window opens. Only then does it make a QCoreApplication of its own and load
// Qt's translation, for the parser's words; a plain start leaves both alone.
std::optional<int> HandleCommandLine(int& argc, char** argv, const ProgramNames& program);

}  // namespace zarvel
