// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The rocket equation for one input, private to calc/: the comparison, the
// convergence rows and the recording's gaps all take V0 + u·ln(M0/M) from
// here, so that a gap in a chart is the very number the comparison gives for
// the same state. Its logarithm of a single is the engine's own, cheap
// enough for the recording pass to afford at every step.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "calc/ejection.h"
#include "calc/quantity.h"

namespace zarvel::detail {

template <class T>
Quantity<T> Missing(Absence why) {
    return Quantity<T>{std::nullopt, why};
}

template <class T>
Quantity<T> Present(T value) {
    return Quantity<T>{value, Absence{}};
}

// Whether all four inputs are finite: only then does exact arithmetic on them exist.
inline bool AllFinite(const EjectionInput& input) {
    return std::isfinite(input.ShipMass) && std::isfinite(input.StartSpeed) && std::isfinite(input.PortionMass) &&
           std::isfinite(input.GasSpeed);
}

// ln |x| of a single x != 0, as an exponent of 2 and the rest, to about one
// rounding of a double. Its own code rather than std::log so that the
// recording pass can afford it at every step: inlined, with no division, and
// exact in its first steps, it costs a few nanoseconds.
struct SingleLog {
    // ln |x| = exponent·ln 2 + tableLog + series
    int exponent;
    double tableLog;  // from the table, known early
    double series;    // the small rest, |series| < 2^-12.9
};

// For i = 0 … 4095: the reciprocal of the middle of [1 + i/4096, 1 + (i + 1)/4096)
// kept to 20 bits, so that its product with a 24-bit mantissa is exact in
// double, and minus the logarithm of that reciprocal. A run's masses change
// slowly, so the loop reads a few rows of the 64 KB at a time.
inline constexpr int LogTableBits = 12;
struct LogTableRow {
    double offset;    // reciprocal − 1, exact
    double scale;     // reciprocal · 2^-23, exact
    double minusLog;  // −ln(reciprocal)
};
using LogTable = std::array<LogTableRow, std::size_t{1} << LogTableBits>;

// The table, worked out once on first use.
const LogTable& Logs();

// `bits` are those of |x|: finite, not zero.
inline SingleLog LogOfSingleBits(const LogTableRow* logs, std::uint32_t bits) {
    int exponent = static_cast<int>(bits >> 23) - 127;
    if (exponent == -127) [[unlikely]] {
        // Subnormal: scaling by 2^23 is exact and makes it normal.
        bits = std::bit_cast<std::uint32_t>(std::bit_cast<float>(bits) * 8388608.0f);
        exponent = static_cast<int>(bits >> 23) - 127 - 23;
    }
    const LogTableRow& row = logs[(bits >> (23 - LogTableBits)) & ((1u << LogTableBits) - 1)];
    // r = (1 + f·2^-23)·reciprocal − 1 for the mantissa's 23 bits f, made as
    // (reciprocal − 1) + f·(reciprocal·2^-23): every step exact (24 bits
    // times 20, and a result that needs no more than 53), and one step fewer
    // between the mass and the series.
    const double r = row.offset + static_cast<double>(static_cast<std::int32_t>(bits & 0x007FFFFFu)) * row.scale;
    // ln(1 + r) for |r| < 2^-12.9: the series to r^3 leaves less than 2^-54.
    const double series = r - r * r * (0.5 - r * (1.0 / 3));
    return SingleLog{exponent, row.minusLog, series};
}

inline constexpr double Ln2 = 0x1.62e42fefa39efp-1;

// The rocket equation for one input: V0 + u·ln(M0/M), shared by the
// comparison, the convergence rows and the charts' gap, so that a gap in a
// chart is the very number the comparison gives for the same state.
class ContinuousModel {
public:
    explicit ContinuousModel(const EjectionInput& input)
        : logs_(Logs().data()),
          startSpeed_(input.StartSpeed),
          gasSpeed_(input.GasSpeed),
          startSign_(std::bit_cast<std::uint32_t>(input.ShipMass) & 0x80000000u),
          startBits_(std::bit_cast<std::uint32_t>(input.ShipMass) & 0x7FFFFFFFu),
          inputsFinite_(std::isfinite(input.ShipMass) && std::isfinite(input.StartSpeed) &&
                        std::isfinite(input.GasSpeed)),
          exists_(inputsFinite_ && input.ShipMass != 0.0f),
          startLog_(exists_ ? LogOfSingleBits(logs_, std::bit_cast<std::uint32_t>(input.ShipMass) & 0x7FFFFFFFu)
                            : SingleLog{0, 0.0, 0.0}) {}

    Quantity<double> SpeedAt(float mass) const {
        if (!inputsFinite_ || !std::isfinite(mass)) return Missing<double>(Absence::NotFinite);
        const std::uint32_t bits = RatioBits(mass);
        if (!exists_ || bits - 1u >= 0x7F7FFFFFu) return Missing<double>(Absence::MassRatioNotPositive);
        return Present(Speed(bits));
    }

    // The gap at a state, continuous minus the program's speed, where it exists.
    // A state's speed is infinite only when V0 is (a finite speed that
    // overflows is a fault, never a state), and then no gap exists at all.
    bool GapAt(float mass, float speed, double& gap) const {
        const std::uint32_t bits = RatioBits(mass);
        // The mass finite, not zero, on M0's side of zero.
        if (!exists_ || bits - 1u >= 0x7F7FFFFFu) return false;
        // (V0 − V) + u·ln(M0/M) rather than the continuous speed minus V:
        // no cancellation of two large speeds, and V0 − V is ready long before
        // the logarithm.
        gap = Continuous(startSpeed_ - static_cast<double>(speed), bits);
        return true;
    }

private:
    // The mass's bits with M0's sign taken off: |M| when M0/M > 0, and
    // 0x80000000 or more when the signs differ.
    std::uint32_t RatioBits(float mass) const { return std::bit_cast<std::uint32_t>(mass) ^ startSign_; }

    // base + u·ln(M0/M), with ln M0 − ln M by parts: (base + u·high) −
    // u·series, where high (the exponents' and the table's parts and M0's
    // series) comes early from the bits and the mass's own small series
    // last, so that the recording loop waits the least for it. At M = M0
    // the ship has gained nothing, exactly.
    double Continuous(double base, std::uint32_t bits) const {
        if (bits == startBits_) return base;
        const SingleLog log = LogOfSingleBits(logs_, bits);
        const double high = (static_cast<double>(startLog_.exponent - log.exponent) * Ln2 +
                             (startLog_.tableLog - log.tableLog)) +
                            startLog_.series;
        return (base + gasSpeed_ * high) - gasSpeed_ * log.series;
    }
    double Speed(std::uint32_t bits) const { return Continuous(startSpeed_, bits); }

    const LogTableRow* logs_;
    double startSpeed_;
    double gasSpeed_;
    std::uint32_t startSign_;
    std::uint32_t startBits_;  // |M0|
    bool inputsFinite_;
    bool exists_;  // the inputs finite and M0 != 0
    SingleLog startLog_;
};

}  // namespace zarvel::detail
