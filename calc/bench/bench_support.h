// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the benchmarks share: the floor the ejection loop is measured against,
// and a count of the heap the program takes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "calc/ejection.h"

namespace zarvel::bench {

// The floor: the calculation's own arithmetic and stop tests in a plain loop,
// with no fault handling and no stop to look at. Built with
// -ffp-contract=off, as the calculation is, it ends on the very same bits.
inline EjectionResult PlainEjections(const EjectionInput& input, float targetSpeed) {
    const double product = static_cast<double>(input.GasSpeed) * input.PortionMass;
    float speed = input.StartSpeed;
    float mass = input.ShipMass;
    std::int64_t count = 0;
    while (!(speed > targetSpeed)) {
        const float nextSpeed = static_cast<float>(product / mass + speed);
        const float nextMass = static_cast<float>(static_cast<double>(mass) - input.PortionMass);
        if (nextSpeed == speed && nextMass == mass) break;
        speed = nextSpeed;
        mass = nextMass;
        ++count;
    }
    const float gas = static_cast<float>(static_cast<double>(input.PortionMass) * count);
    return {speed, mass, gas, count};
}

// The allocations made and the bytes asked for since the program started;
// the difference of two readings is what the code between them took. Only a
// benchmark built with COUNT_HEAP (zarvel_add_benchmark) counts: it links
// heap_count.cpp, which replaces the program's operator new.
struct HeapUse {
    long long allocations = 0;
    std::size_t bytes = 0;
};

HeapUse HeapUsed();

}  // namespace zarvel::bench
