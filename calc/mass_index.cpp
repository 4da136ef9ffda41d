// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "calc/mass_index.h"

#include <algorithm>
#include <cmath>

#include "calc/for_each_state.h"

namespace zarvel {
namespace {

// About this many entries in a MassIndex, whatever the run's length.
constexpr std::int64_t IndexEntries = 1 << 16;

}  // namespace

std::optional<double> LogMassRatio(const EjectionInput& input, float mass) {
    const double ratio = static_cast<double>(input.ShipMass) / static_cast<double>(mass);
    if (!(ratio > 0.0) || !std::isfinite(ratio)) {
        return std::nullopt;
    }
    return std::log(ratio);
}

std::optional<MassIndex> BuildMassIndex(const RecordedRun& run, Cancellation stop) {
    MassIndex index;
    const auto count = run.count();
    const auto stride = std::max<std::int64_t>(1, (count + IndexEntries) / IndexEntries);
    std::int64_t lastCount = -1;
    double lastKey = 0.0;
    const bool ran = ForEachState(run, 0, count, stop, [&](const EjectionState& state) {
        const auto key = LogMassRatio(run.input(), state.ShipMass);
        if (!key) {
            return false;  // the mass has changed sign or become infinite: it stays so
        }
        if (state.Count % stride == 0) {
            index.counts.push_back(state.Count);
            index.logMass.push_back(*key);
        }
        lastCount = state.Count;
        lastKey = *key;
        return true;
    });
    if (!ran) {
        return std::nullopt;
    }
    if (lastCount >= 0 && index.counts.back() != lastCount) {
        index.counts.push_back(lastCount);
        index.logMass.push_back(lastKey);
    }
    return index;
}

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
    while (high - low > 1) {
        const auto middle = (low + high) / 2;
        (keyAt(middle) < key ? low : high) = middle;
    }
    const double span = keyAt(high) - keyAt(low);
    const double share = span > 0.0 ? (key - keyAt(low)) / span : 1.0;
    return static_cast<double>(counts[low]) + share * static_cast<double>(counts[high] - counts[low]);
}

}  // namespace zarvel
