// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The discrete model's error against 50-digit references, the rocket
// equation between the two classroom rules over a table of inputs up to a
// billion ejections, the halved-portion combination's second-order fall, and
// where none of it exists.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

#include "calc/convergence.h"
#include "calc/ejection.h"
#include "calc/model_error.h"
#include "calc/rocket_comparison.h"
#include "calc/rule_band.h"

namespace zarvel {
namespace {

// The values worked out with mpmath at 50 digits from the singles' exact
// values, a = M0/m: Σ 1/(a − k), k < n, added term by term for n up to
// 200 000 and as ψ(a + 1) − ψ(a + 1 − n) past that; ln(a/(a − n)); the
// after-throw sum as that sum + 1/(a − n) − 1/a; and the halved portion's sum
// of 2n terms of 1/(2a − j). Printed to 25 digits.
struct Reference {
    EjectionInput input;
    std::int64_t count;
    long double continuous, before, after, shortfall, estimate, ratio, excess, combined;
    // The relative tolerance of the differences (the speeds always 1e-12):
    // where the ship ends at millions of portions the difference of two sums
    // near u·ln(M0/M) keeps fewer of long double's digits.
    double differenceTolerance = 1e-12;
    // The same for the combination, whose gap is some 10^-19 of u·ln(M0/M)
    // at the least.
    double combinedTolerance = 1e-12;
};

void PrintTo(const Reference& r, std::ostream* out) {
    *out << r.input.ShipMass << " kg, " << r.input.PortionMass << " kg × " << r.count;
}

class ModelErrorReference : public ::testing::TestWithParam<Reference> {};

void ExpectRelative(const char* what, const Quantity<double>& value, long double expected, double tolerance) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(value.Value.has_value());
    EXPECT_NEAR(*value.Value, static_cast<double>(expected), tolerance * std::abs(static_cast<double>(expected)));
}

TEST_P(ModelErrorReference, MatchesFiftyDigits) {
    const Reference& r = GetParam();
    const ModelError e = ExplainModelError(r.input, r.count);
    ExpectRelative("continuous", e.ContinuousSpeed, r.continuous, 1e-12);
    ExpectRelative("before the throw", e.BeforeThrowSpeed, r.before, 1e-12);
    ExpectRelative("after the throw", e.AfterThrowSpeed, r.after, 1e-12);
    ExpectRelative("estimate", e.EstimatedShortfall, r.estimate, 1e-12);
    ExpectRelative("shortfall", e.MeasuredShortfall, r.shortfall, r.differenceTolerance);
    ExpectRelative("ratio", e.EstimateRatio, r.ratio, r.differenceTolerance);
    ExpectRelative("excess", e.AfterThrowExcess, r.excess, r.differenceTolerance);
}

TEST_P(ModelErrorReference, CombinationMatchesFiftyDigits) {
    const Reference& r = GetParam();
    ExpectRelative("2·V(m/2) − V(m)", HalvedPortionCombinationGap(r.input, r.count), r.combined, r.combinedTolerance);
}

INSTANTIATE_TEST_SUITE_P(Rows, ModelErrorReference,
                         ::testing::Values(
                             // The textbook run: 977 ejections, ending at 23 kg.
                             Reference{{1000, 0, 1, 3000},
                                       977,
                                       11316.78318915896208374166L,
                                       11253.53804839051413056511L,
                                       11380.97283099920978273903L,
                                       63.24514076844795317655101L,
                                       63.71739130434782608695652L,
                                       1.007466985291864060170839L,
                                       64.18964184024769899736203L,
                                       0.2360918044102611268132338L},
                             // A tenth of a kilogram that is no tenth: m = 0.100000001490116…
                             Reference{{1000, 0, 0.1f, 3000},
                                       9763,
                                       11226.84253404317219926495L,
                                       11220.66786449332755916011L,
                                       11233.02610029570992712911L,
                                       6.174669549844640104841442L,
                                       6.179117901191183984501877L,
                                       1.000720419337526459846452L,
                                       6.183566252537727864162312L,
                                       0.002224172701782129763597911L},
                             // A heavy ship that loses a third of a percent of its mass: the
                             // combination's 9·10^-9 m/s beside 1155 m/s of ln keeps seven digits.
                             Reference{{5e5f, 120, 3.7f, 2500},
                                       50000,
                                       1275.088667913506224464555L,
                                       1275.083235390977806877776L,
                                       1275.094100470705169555682L,
                                       0.005432522528417586778857989L,
                                       0.005432539863681338952765605L,
                                       1.000003191015529432772141L,
                                       0.005432557198945091126673221L,
                                       0.00000000866763187596166583135698L,
                                       1e-12,
                                       1e-7},
                             // A ship that takes mass on: the speed falls, still between the rules.
                             Reference{{100, 0, -0.5f, 1000},
                                       200,
                                       -693.1471805599453094172321L,
                                       -694.3987430550625579507672L,
                                       -691.8987430550625579507672L,
                                       1.251562495117248533535078L,
                                       1.25L,
                                       0.9987515644457673235908761L,
                                       1.248437504882751466464922L,
                                       -0.0007812457275981886991105969L},
                             // Thirty million ejections down to 10 kg.
                             Reference{{30000010, 0, 1, 3000},
                                       30000000,
                                       44742.36953989698471987995L,
                                       44594.86710167894150455285L,
                                       44894.86700167897483787508L,
                                       147.5024382180432153270978L,
                                       149.9999500000166666611111L,
                                       1.016932003376659732741754L,
                                       152.4974617819901179951244L,
                                       1.247823910921934875009992L},
                             // Thirty million ejections of 2^-15 kg, ending at 84 kg: 2.8 million
                             // portions, where a 5e-4 m/s shortfall keeps eleven digits and the
                             // combination's 1.6e-11 m/s four.
                             Reference{{1000, 250, 0x1p-15f, 3000},
                                       30000000,
                                       7663.982174984858369968159L,
                                       7663.981678853743503076487L,
                                       7663.982671116038029810591L,
                                       0.0004961311148668916714200077L,
                                       0.0004961311472633670520231214L,
                                       1.0000000652982133347852L,
                                       0.0004961311796598424326262351L,
                                       0.00000000001619823769030139717034511L,
                                       1e-10,
                                       1e-3}));

// m/M < ln(M/(M − m)) < m/(M − m) at every step: the sum before the throw
// falls short of the rocket equation and the sum after it passes it, for a
// growing ship too, and the estimate is half the distance between the rules.
TEST(ModelError, RocketEquationLiesBetweenTheRules) {
    struct Case {
        EjectionInput input;
        std::int64_t count;
    };
    const Case cases[] = {
        {{1000, 0, 1, 3000}, 1},
        {{1000, 0, 1, 3000}, 999},
        {{1000, 0, 0.3f, 2500}, 3000},
        {{0x1p30f, 0, 1, 3000}, 1},               // a ship of 2^30 portions, one ejection
        {{0x1p30f, 0, 1, 3000}, 1000000000},      // a billion ejections
        {{16777216, -500, 1, 4000}, 16777215},    // down to one portion
        {{1000, 0, 0x1p-20f, 3000}, 1000000000},  // a billion portions of 2^-20 kg
        {{100, 10, -0.5f, 1000}, 100000},         // taking mass on
        {{-1000, 0, -1, 3000}, 900},              // masses below zero on both sides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.input.ShipMass << " kg, " << c.input.PortionMass << " kg × " << c.count);
        const ModelError e = ExplainModelError(c.input, c.count);
        ASSERT_TRUE(e.MeasuredShortfall.Value && e.AfterThrowExcess.Value && e.EstimatedShortfall.Value);
        EXPECT_GT(*e.MeasuredShortfall.Value, 0.0);
        EXPECT_GT(*e.AfterThrowExcess.Value, 0.0);
        EXPECT_LE(*e.BeforeThrowSpeed.Value, *e.ContinuousSpeed.Value);
        EXPECT_LE(*e.ContinuousSpeed.Value, *e.AfterThrowSpeed.Value);
        EXPECT_NEAR(*e.MeasuredShortfall.Value + *e.AfterThrowExcess.Value, 2 * *e.EstimatedShortfall.Value,
                    1e-9 * *e.EstimatedShortfall.Value);
    }
}

// The comparison of a run carries its error at the run's own count.
TEST(ModelError, ComparisonCarriesTheRunsError) {
    const EjectionInput in{1000, 0, 1, 3000};
    const auto outcome = RunEjections(in, EscapeSpeed);
    const RocketComparison c = CompareWithRocketEquation(in, EscapeSpeed, outcome);
    const ModelError direct = ExplainModelError(in, outcome.state.EjectionCount);
    ASSERT_TRUE(c.Error.MeasuredShortfall.Value && direct.MeasuredShortfall.Value);
    EXPECT_EQ(*c.Error.MeasuredShortfall.Value, *direct.MeasuredShortfall.Value);
    // The before-throw rule is the program's model: the exact speed of its ejections.
    EXPECT_NEAR(*c.Error.BeforeThrowSpeed.Value, *c.ExactSpeed.Value, 1e-9);
}

// Where no sum exists, no value does, and says why; with no ejection every
// speed is V0 and there is no ratio of two zeros.
TEST(ModelError, AbsentValuesSayWhy) {
    struct Case {
        const char* name;
        EjectionInput input;
        std::int64_t count;
        std::optional<Absence> speeds, ratio;
    };
    constexpr float Inf = INFINITY;
    const Case cases[] = {
        {"an infinite input", {Inf, 0, 1, 3000}, 5, Absence::NotFinite, Absence::NotFinite},
        {"u = 0", {1000, 0, 1, 0}, 5, Absence::ZeroGasSpeed, Absence::ZeroGasSpeed},
        {"M0 = 0", {0, 0, 1, 3000}, 5, Absence::MassRatioNotPositive, Absence::MassRatioNotPositive},
        {"the mass runs out", {1000, 0, 1, 3000}, 1000, Absence::MassRatioNotPositive, Absence::MassRatioNotPositive},
        {"past zero", {1000, 0, 1, 3000}, 1200, Absence::MassRatioNotPositive, Absence::MassRatioNotPositive},
        {"no ejection", {1000, 7, 1, 3000}, 0, std::nullopt, Absence::NoSpeedGain},
        {"no portion", {1000, 7, 0, 3000}, 5, std::nullopt, Absence::NoSpeedGain},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ModelError e = ExplainModelError(c.input, c.count);
        for (const Quantity<double>* q : {&e.ContinuousSpeed, &e.BeforeThrowSpeed, &e.AfterThrowSpeed,
                                          &e.MeasuredShortfall, &e.EstimatedShortfall, &e.AfterThrowExcess}) {
            EXPECT_EQ(q->Value.has_value(), !c.speeds);
            if (c.speeds) EXPECT_EQ(q->Why, *c.speeds);
        }
        if (!c.speeds) {
            EXPECT_EQ(*e.BeforeThrowSpeed.Value, c.input.StartSpeed);
            EXPECT_EQ(*e.AfterThrowSpeed.Value, c.input.StartSpeed);
        }
        EXPECT_FALSE(e.EstimateRatio.Value.has_value());
        EXPECT_EQ(e.EstimateRatio.Why, *c.ratio);
        const Quantity<double> combined = HalvedPortionCombinationGap(c.input, c.count);
        EXPECT_EQ(combined.Value.has_value(), !c.speeds);
    }
}

// Row by row of a series the combination's gap falls by about four with each
// halving, where the first-order gap halves.
TEST(ModelError, CombinationFallsWithTheSquareOfThePortion) {
    const EjectionInput in{1000, 0, 1, 3000};
    std::optional<double> previous;
    for (int k = 0; k <= 8; ++k) {
        ConvergenceRowRun run(in, EscapeSpeed, k);
        while (!run.Advance(1 << 20)) {
        }
        const ConvergenceRow row = run.row();
        ASSERT_TRUE(row.CombinedGap.Value && row.Exact.Gap.Value);
        EXPECT_GT(*row.CombinedGap.Value, 0.0);
        EXPECT_LT(*row.CombinedGap.Value, *row.Exact.Gap.Value / 100);
        if (previous) EXPECT_NEAR(*previous / *row.CombinedGap.Value, 4.0, 0.5) << "K = " << k;
        previous = row.CombinedGap.Value;
    }
}

// The chart's band: at each key the two rules' speeds after the nearest
// whole count, around the rocket equation, in both speed views; none in the
// difference view or where the rules bound nothing.
TEST(RuleBand, AroundTheRocketEquationAtEachKey) {
    const EjectionInput in{1000, 0, 1, 3000};
    const std::vector<double> counts{0, 1, 2.4, 500, 976.6, 977};
    const RuleBand byCount = RuleBandAt(in, 977, ChartView::ByEjection, counts);
    ASSERT_EQ(byCount.before.size(), counts.size());
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const auto n = static_cast<std::int64_t>(std::round(counts[i]));
        const ModelError e = ExplainModelError(in, n);
        EXPECT_NEAR(byCount.before[i], *e.BeforeThrowSpeed.Value, 1e-9) << n;
        EXPECT_NEAR(byCount.after[i], *e.AfterThrowSpeed.Value, 1e-9) << n;
        EXPECT_LE(byCount.before[i], *e.ContinuousSpeed.Value);
        EXPECT_GE(byCount.after[i], *e.ContinuousSpeed.Value);
    }
    // ln(M0/M) at 500 ejections, the exact mass: the same speeds as at n = 500.
    const std::vector<double> logs{std::log(1000.0 / 500.0)};
    const RuleBand byLog = RuleBandAt(in, 977, ChartView::ByLogMass, logs);
    ASSERT_EQ(byLog.before.size(), 1u);
    EXPECT_EQ(byLog.before[0], byCount.before[3]);
    EXPECT_EQ(byLog.after[0], byCount.after[3]);
    EXPECT_TRUE(RuleBandAt(in, 977, ChartView::Difference, counts).Empty());
    EXPECT_TRUE(RuleBandAt({1000, 0, 1, -3000}, 977, ChartView::ByEjection, counts).Empty());
    EXPECT_TRUE(RuleBandAt({1000, 0, 1, 0}, 977, ChartView::ByEjection, counts).Empty());
    EXPECT_TRUE(RuleBandAt(in, 0, ChartView::ByEjection, counts).Empty());
    EXPECT_TRUE(RuleBandAt(in, 1000, ChartView::ByEjection, counts).Empty());  // the mass runs out
}

}  // namespace
}  // namespace zarvel
