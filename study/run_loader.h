// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The study's builder on a thread of its own, for the GUI thread.
#pragma once

#include <QObject>

#include "calc/ejection.h"
#include "study/background_work.h"
#include "study/studied_run.h"

namespace zarvel {

// Builds the study of each calculation it is given on a thread of its own and
// hands the result back to the GUI thread; a newer calculation stops the one
// before, in any of its stages, and only the newest arrives.
class RunLoader : public QObject {
    Q_OBJECT

public:
    explicit RunLoader(QObject* parent = nullptr);
    ~RunLoader() override;

    void load(const EjectionInput& input, float targetSpeed);
    // Stops the study under way, if any, however far it has got; nothing
    // arrives for it.
    void cancel();
    bool loading() const { return loading_; }

signals:
    void loaded(zarvel::StudiedRunPointer run);

private:
    bool loading_ = false;
    BackgroundWork work_{this};  // last: its threads stop before the rest goes
};

}  // namespace zarvel
