// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// ln(M0/M), the key of the rocket equation's straight line, and an index of
// it over a recorded run, so that an interval of ln(M0/M) is turned into the
// ejections it covers without replaying the run.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "calc/cancellation.h"
#include "calc/recorded_run.h"

namespace zarvel {

// ln(M0/M) at every stride-th state. Built once per run, off the GUI thread;
// at most about 65 000 entries whatever the run's length.
struct MassIndex {
    // The states 0, stride, 2·stride, … up to the last state where ln(M0/M)
    // exists (M0/M positive and finite), and that last state itself; empty
    // when it does not exist even at the start.
    std::vector<std::int64_t> counts;
    std::vector<double> logMass;  // ln(M0/M) at each of those states: monotone
};

// Reads the run once in long runs of states. Nothing when `stop` was requested.
std::optional<MassIndex> BuildMassIndex(const RecordedRun& run, Cancellation stop = {});

// The same index in slices, for a caller with no thread to spare (the page):
// a 30-million-state run takes a tenth of a second and more to read. However
// it is cut, the index is bit for bit BuildMassIndex's. The run must outlive
// the builder.
class MassIndexBuilder {
public:
    explicit MassIndexBuilder(const RecordedRun& run);

    // Reads up to `maxStates` (at least one) more states; true once the index
    // is complete.
    bool Advance(std::int64_t maxStates);
    bool Done() const { return done_; }
    // The index, once Done(); leaves the builder empty.
    MassIndex Finish();

private:
    const RecordedRun* run_;
    std::int64_t stride_;
    std::int64_t next_ = 0;  // the next state to read
    std::int64_t lastCount_ = -1;
    double lastKey_ = 0.0;
    bool done_ = false;
    MassIndex index_;
};

// ln(M0/M) at mass M, or nothing where M0/M is not positive and finite.
std::optional<double> LogMassRatio(const EjectionInput& input, float mass);

// +1 when ln(M0/M) rises along the run, −1 when it falls (a ship of negative
// mass): multiplied by it, the keys rise. The index must not be empty.
double LogMassDirection(const MassIndex& index);

// The (fractional) state whose key, multiplied by `direction`, reaches `key`,
// interpolated between the index entries around it; the index's first or last
// state outside them. The index must not be empty.
double CountAtLogMass(const MassIndex& index, double direction, double key);

}  // namespace zarvel
