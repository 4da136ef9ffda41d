// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One calculation of the main window as the study shows it: the run recorded
// for random access, the index its ln(M0/M) axis needs, and the comparison
// with the rocket equation. Built off the GUI thread and then only read, from
// any thread: an export keeps the run it started with alive.
#pragma once

#include <QMetaType>
#include <QObject>

#include <memory>

#include "calc/mass_index.h"
#include "calc/recorded_run.h"
#include "calc/rocket_comparison.h"
#include "study/background_work.h"

namespace zarvel {

struct StudiedRun {
    RecordedRun run;
    MassIndex massIndex;
    RocketComparison comparison;
};

using StudiedRunPointer = std::shared_ptr<const StudiedRun>;

// Records each calculation it is given on a thread of its own and hands the
// result back to the GUI thread; a newer calculation stops the one before and
// only the newest arrives.
class RunLoader : public QObject {
    Q_OBJECT

public:
    explicit RunLoader(QObject* parent = nullptr);
    ~RunLoader() override;

    void load(const EjectionInput& input, float targetSpeed);
    // Stops the recording under way, if any; nothing arrives for it.
    void cancel();
    bool loading() const { return loading_; }

signals:
    void loaded(zarvel::StudiedRunPointer run);

private:
    bool loading_ = false;
    BackgroundWork work_{this};  // last: its threads stop before the rest goes
};

}  // namespace zarvel

Q_DECLARE_METATYPE(zarvel::StudiedRunPointer)
