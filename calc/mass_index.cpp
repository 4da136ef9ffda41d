// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/mass_index.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "calc/for_each_state.h"

namespace zarvel {
namespace {

// About this many entries in a MassIndex, whatever the run's length.
constexpr std::int64_t IndexEntries = 1 << 16;

}  // namespace

// The division is done in double. The negated comparison also turns away a NaN ratio, such as 0/0,
// which a plain ratio <= 0 test would let through.
std::optional<double> LogMassRatio(const EjectionInput& input, float mass) {
    const double ratio = static_cast<double>(input.ShipMass) / static_cast<double>(mass);
    if (!(ratio > 0.0) || !std::isfinite(ratio)) {
        return std::nullopt;
    }
    return std::log(ratio);
}

std::optional<MassIndex> BuildMassIndex(const RecordedRun& run, Cancellation stop) {
    MassIndexBuilder builder(run);
    do {
        if (stop.StopRequested()) {
            return std::nullopt;
        }
    } while (!builder.Advance(StateReadRun));
    return builder.Finish();
}

// The stride is (count + 1) / 65536 rounded up, so the stored entries stay near 65536: 30,000,000
// ejections give 458, while a run of up to 65,535 gives 1 and keeps every state.
MassIndexBuilder::MassIndexBuilder(const RecordedRun& run)
    : run_(&run), stride_(std::max<std::int64_t>(1, (run.count() + IndexEntries) / IndexEntries)) {}

bool MassIndexBuilder::Advance(std::int64_t maxStates) {
    if (done_) {
        return true;
    }
    const RecordedRun& run = *run_;
    const std::int64_t last = std::min(run.count(), next_ + std::max<std::int64_t>(1, maxStates) - 1);
    bool ended = false;
    // The empty Cancellation means a slice is never cut short by a stop request; BuildMassIndex
    // checks its own between slices.
    ForEachState(run, next_, last, {}, [&](const EjectionState& state) {
        const auto key = LogMassRatio(run.input(), state.ShipMass);
        if (!key) {
            ended = true;  // the mass has changed sign or become infinite: it stays so
            return false;
        }
        if (state.Count % stride_ == 0) {
            index_.counts.push_back(state.Count);
            index_.logMass.push_back(*key);
        }
        lastCount_ = state.Count;
        lastKey_ = *key;
        return true;
    });
    next_ = last + 1;
    if (!ended && next_ <= run.count()) {
        return false;
    }
    // State 0 is a multiple of any stride, so once lastCount_ is set the vector is not empty and
    // back() is valid. The comparison avoids storing the last state twice.
    if (lastCount_ >= 0 && index_.counts.back() != lastCount_) {
        index_.counts.push_back(lastCount_);
        index_.logMass.push_back(lastKey_);
    }
    done_ = true;
    return true;
}

MassIndex MassIndexBuilder::Finish() { return std::move(index_); }

// The first key is ln(M0/M0) = 0, so the sign of the last one tells which way the keys run.
double LogMassDirection(const MassIndex& index) { return index.logMass.back() < 0.0 ? -1.0 : 1.0; }

double CountAtLogMass(const MassIndex& index, double direction, double key) {
    const auto& counts = index.counts;
    const auto& logMass = index.logMass;
    const auto keyAt = [&](std::size_t i) { return direction * logMass[i]; };
    if (key <= keyAt(0)) {
        return static_cast<double>(counts.front());
    }
    if (key >= keyAt(logMass.size() - 1)) {
        return static_cast<double>(counts.back());
    }
    // The last entry whose key is below `key`.
    std::size_t low = 0;
    std::size_t high = logMass.size() - 1;
    // Keeps keyAt(low) < key <= keyAt(high); among equal keys, high settles on the earliest.
    while (high - low > 1) {
        const auto middle = (low + high) / 2;
        (keyAt(middle) < key ? low : high) = middle;
    }
    const double span = keyAt(high) - keyAt(low);
    const double share = span > 0.0 ? (key - keyAt(low)) / span : 1.0;
    // Between counts 458 and 916, a share of 0.25 gives 572.5.
    return static_cast<double>(counts[low]) + share * static_cast<double>(counts[high] - counts[low]);
}

}  // namespace zarvel
