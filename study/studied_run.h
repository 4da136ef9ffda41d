// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One calculation of the main window as the study shows it, shared: built off
// the GUI thread and then only read, from any thread: an export keeps the run
// it started with alive.
#pragma once

#include <QMetaType>

#include <memory>

#include "calc/study_builder.h"

namespace zarvel {

using StudiedRunPointer = std::shared_ptr<const StudiedRun>;

}  // namespace zarvel

Q_DECLARE_METATYPE(zarvel::StudiedRunPointer)
