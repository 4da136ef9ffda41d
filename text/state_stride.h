// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every K-th state of a run: first, first + K, first + 2K, … as the states
// pass by in order, for the tables that print a run thinned out. The last
// state is the caller's to add, since a walk learns which one it is only
// when the run has ended.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zarvel {

class StateStride {
public:
    // A stride below 1 is taken as 1.
    StateStride(std::int64_t first, std::int64_t every) : next_(first), every_(std::max<std::int64_t>(every, 1)) {}

    // Whether state `count` is the next one due; if so, the one K later is
    // due after it. A count-down instead of a remainder per state: a division
    // would cost more than the ejection step itself.
    bool Due(std::int64_t count) {
        if (count != next_) {
            return false;
        }
        // Past the largest count nothing more is due; the count must not wrap.
        next_ = count > std::numeric_limits<std::int64_t>::max() - every_ ? std::numeric_limits<std::int64_t>::max()
                                                                          : count + every_;
        return true;
    }

    // The count of the next state due.
    std::int64_t next() const { return next_; }

private:
    std::int64_t next_;
    std::int64_t every_;
};

}  // namespace zarvel
