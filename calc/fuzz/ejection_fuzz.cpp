// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs the calculation on any four singles taken from the input's bytes (M0,
// V0, m and u, in that order), against both programs' target speeds and,
// when the input carries a fifth single, against that one too. libFuzzer's
// -timeout catches a run that does not end; the rest is checked here:
// - an outcome without a fault has passed its target, and its gas mass is
//   m × n rounded once to single (0 for no ejection) and inside the single
//   range, since a gas mass past it is a fault;
// - a TargetUnreachable state is a fixed point: one more ejection, done here
//   by hand, leaves speed and mass exactly as they are;
// - whenever the plain reference, which reads the floating-point status after
//   each operation, ends within its step budget, both agree bit for bit.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "calc/ejection.h"
#include "calc/tests/reference_model.h"

namespace {

using zarvel::CalcFault;
using zarvel::EjectionInput;
using zarvel::EjectionOutcome;

// The reference pays for a status read per operation; past this many steps
// the fixed-point and gas-mass checks above still hold.
constexpr std::int64_t ReferenceSteps = 20000;

[[noreturn]] void Fail(const char* what, const EjectionInput& input, float target, const EjectionOutcome& outcome) {
    std::fprintf(stderr,
                 "ejection_fuzz: %s\n  M0 %a, V0 %a, m %a, u %a, target %a\n"
                 "  fault %d, V %a, M %a, gas %a, n %lld\n",
                 what, input.ShipMass, input.StartSpeed, input.PortionMass, input.GasSpeed, target,
                 outcome.fault ? static_cast<int>(*outcome.fault) : -1, outcome.state.Speed, outcome.state.ShipMass,
                 outcome.state.GasMass, static_cast<long long>(outcome.state.EjectionCount));
    std::abort();
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

float SingleAt(const std::uint8_t* bytes) {
    float value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

void Check(const EjectionInput& input, float target) {
    const EjectionOutcome outcome = zarvel::RunEjections(input, target);
    const auto& state = outcome.state;

    if (state.EjectionCount < 0) Fail("negative count", input, target, outcome);
    const float gas = state.EjectionCount == 0 ? 0.0f
                                               : static_cast<float>(static_cast<double>(input.PortionMass) *
                                                                    static_cast<double>(state.EjectionCount));
    if (!SameBits(state.GasMass, gas)) Fail("gas mass is not m × n", input, target, outcome);

    if (!outcome.fault) {
        if (!(state.Speed > target)) Fail("no fault but the target not passed", input, target, outcome);
        if (std::isfinite(input.PortionMass) && !std::isfinite(state.GasMass)) {
            Fail("gas mass past the single range without a fault", input, target, outcome);
        }
    } else if (*outcome.fault == CalcFault::TargetUnreachable) {
        if (state.Speed > target) Fail("unreachable, but the target is passed", input, target, outcome);
        const auto after = zarvel::testing::OneMoreEjection(input, state);
        if (!(after.Speed == state.Speed && after.ShipMass == state.ShipMass)) {
            Fail("unreachable, but one more ejection changes the state", input, target, outcome);
        }
    }

    if (const auto reference = zarvel::testing::ReferenceRun(input, target, ReferenceSteps)) {
        const auto& expected = reference->state;
        if (reference->fault != outcome.fault || expected.EjectionCount != state.EjectionCount ||
            !SameBits(expected.Speed, state.Speed) || !SameBits(expected.ShipMass, state.ShipMass) ||
            !SameBits(expected.GasMass, state.GasMass)) {
            std::fprintf(stderr, "reference: fault %d, V %a, M %a, gas %a, n %lld\n",
                         reference->fault ? static_cast<int>(*reference->fault) : -1, expected.Speed, expected.ShipMass,
                         expected.GasMass, static_cast<long long>(expected.EjectionCount));
            Fail("disagrees with the reference", input, target, outcome);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 16) return 0;
    const EjectionInput input{SingleAt(data), SingleAt(data + 4), SingleAt(data + 8), SingleAt(data + 12)};
    Check(input, zarvel::EscapeSpeed);
    Check(input, zarvel::OrbitalSpeed);
    if (size >= 20) Check(input, SingleAt(data + 16));
    return 0;
}
