// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/studied_run.h"

#include <QMetaObject>

namespace zarvel {

RunLoader::RunLoader(QObject* parent) : QObject(parent) { qRegisterMetaType<StudiedRunPointer>(); }

RunLoader::~RunLoader() { work_.stopAll(); }

void RunLoader::load(const EjectionInput& input, float targetSpeed) {
    work_.requestStopAll();
    const auto generation = ++generation_;
    loading_ = true;
    work_.start([this, generation, input, targetSpeed](std::stop_token stop) {
        auto recorded = RecordedRun::Record(input, targetSpeed, stop);
        if (!recorded) {
            return;
        }
        auto massIndex = BuildMassIndex(*recorded, stop);
        if (!massIndex) {
            return;
        }
        auto comparison = CompareWithRocketEquation(input, targetSpeed, recorded->outcome());
        auto studied = std::make_shared<const StudiedRun>(
            StudiedRun{std::move(*recorded), std::move(*massIndex), comparison});
        if (stop.stop_requested()) {
            return;
        }
        // Runs on the GUI thread; the destructor joins this thread before the
        // object goes, so `this` is still there when the call is queued.
        QMetaObject::invokeMethod(
            this,
            [this, generation, studied] {
                if (generation != generation_) {
                    return;  // a newer calculation has come since
                }
                loading_ = false;
                emit loaded(studied);
            },
            Qt::QueuedConnection);
    });
}

void RunLoader::cancel() {
    ++generation_;
    loading_ = false;
    work_.requestStopAll();
}

}  // namespace zarvel
