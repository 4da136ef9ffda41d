// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/run_loader.h"

#include <memory>
#include <utility>

#include "calc/study_builder.h"

namespace zarvel {

RunLoader::RunLoader(QObject* parent) : QObject(parent) { qRegisterMetaType<StudiedRunPointer>(); }

RunLoader::~RunLoader() { work_.stopAll(); }

void RunLoader::load(const EjectionInput& input, float targetSpeed) {
    loading_ = true;
    work_.run(
        [input, targetSpeed](const BackgroundTask& task) -> StudiedRunPointer {
            auto studied = BuildStudy(input, targetSpeed, task.stopToken());
            return studied ? std::make_shared<const StudiedRun>(std::move(*studied)) : nullptr;
        },
        [this](const StudiedRunPointer& studied) {
            // Only the newest calculation arrives; a stopped one is a newer
            // calculation's or a cancel's doing, and arrives not at all.
            loading_ = false;
            if (studied) {
                emit loaded(studied);
            }
        });
}

void RunLoader::cancel() {
    loading_ = false;
    work_.cancel();
}

}  // namespace zarvel
