// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The end a session or `kill` asks for: SIGTERM, SIGHUP and SIGINT end the
// program as Ctrl+Q does, so that the work under way stops and its temporary
// files go, instead of the process dying where it stands.
#pragma once

class QWidget;

namespace zarvel {

// From now on, SIGTERM, SIGHUP or SIGINT closes `mainWindow` and quits the
// application on the GUI thread, by the path Ctrl+Q takes; the program then
// ends with status 0, as it does on Ctrl+Q. The handler only writes a byte
// to a socket, the one thing a signal handler may safely do here; a second
// signal, should the shutdown hang, ends the program at once as it would have
// without this. Once per application; nothing on systems without these signals.
void EndOnTerminationSignals(QWidget& mainWindow);

}  // namespace zarvel
