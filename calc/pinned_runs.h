// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The runs a study keeps beside the current one, so that a teacher can set a
// portion of 10 kg against one of 1 kg: at most five, the oldest giving way to
// a sixth, and a run already kept kept only once. Each run keeps the slot it
// was given while it stays, so that its colour does not change when an older
// one goes. Plain C++ over whatever the caller keeps of a run (the study
// window: its recording, shared and never recomputed).
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "calc/ejection.h"

namespace zarvel {

// Whether two inputs name the same run: equal values, a NaN being the same
// run again (every NaN stops it alike) and −0 the same as 0 (they read and
// run alike).
constexpr bool SameInputValue(float a, float b) { return a == b || (a != a && b != b); }

// What names a run: its four inputs and its target.
struct RunKey {
    EjectionInput input;
    float targetSpeed;

    friend bool operator==(const RunKey& a, const RunKey& b) {
        return SameInputValue(a.input.ShipMass, b.input.ShipMass) &&
               SameInputValue(a.input.StartSpeed, b.input.StartSpeed) &&
               SameInputValue(a.input.PortionMass, b.input.PortionMass) &&
               SameInputValue(a.input.GasSpeed, b.input.GasSpeed) && SameInputValue(a.targetSpeed, b.targetSpeed);
    }
};

// What a pin did.
enum class PinResult {
    Added,           // the run is kept in a free slot
    ReplacedOldest,  // five were kept: the oldest has gone, the run is in its slot
    AlreadyPinned,   // nothing changed
};

template <class Run>
class PinnedRuns {
public:
    static constexpr std::size_t Capacity = 5;

    struct Pin {
        RunKey key;
        std::shared_ptr<const Run> run;
        std::size_t slot;  // 0 … Capacity − 1, unique among the pins
    };

    PinResult Add(const RunKey& key, std::shared_ptr<const Run> run) {
        if (Contains(key)) {
            return PinResult::AlreadyPinned;
        }
        if (pins_.size() == Capacity) {
            const auto slot = pins_.front().slot;
            pins_.erase(pins_.begin());
            pins_.push_back({key, std::move(run), slot});
            return PinResult::ReplacedOldest;
        }
        pins_.push_back({key, std::move(run), FreeSlot()});
        return PinResult::Added;
    }

    // Unpins the run at `index` (oldest first); false when there is none.
    bool RemoveAt(std::size_t index) {
        if (index >= pins_.size()) {
            return false;
        }
        pins_.erase(pins_.begin() + static_cast<std::ptrdiff_t>(index));
        return true;
    }

    void Clear() { pins_.clear(); }

    bool Contains(const RunKey& key) const {
        return std::any_of(pins_.begin(), pins_.end(), [&](const Pin& pin) { return pin.key == key; });
    }

    // Oldest first.
    std::span<const Pin> pins() const { return pins_; }
    std::size_t size() const { return pins_.size(); }
    bool empty() const { return pins_.empty(); }

private:
    std::size_t FreeSlot() const {
        for (std::size_t slot = 0;; ++slot) {
            if (std::none_of(pins_.begin(), pins_.end(), [slot](const Pin& pin) { return pin.slot == slot; })) {
                return slot;
            }
        }
    }

    std::vector<Pin> pins_;
};

}  // namespace zarvel
