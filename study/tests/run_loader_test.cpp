// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop's loader builds on its thread the very study the page builds in
// slices, and a cancelled study never arrives.

#include <QSignalSpy>
#include <QTest>

#include <bit>
#include <cstdint>

#include "calc/ejection.h"
#include "calc/study_builder.h"
#include "study/run_loader.h"
#include "study/tests/study_test_helpers.h"

using namespace zarvel;

namespace {

std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

// The study as the page builds it: in slices of a prime number of steps, which
// cut the recording's blocks everywhere.
StudiedRun InSlices(const EjectionInput& input) {
    StudyBuilder builder(input, EscapeSpeed);
    while (!builder.Advance(65521)) {
    }
    return builder.Finish();
}

}  // namespace

class RunLoaderTest : public QObject {
    Q_OBJECT

private slots:
    void loadsThePagesStudy_data() {
        QTest::addColumn<float>("mass");
        QTest::addColumn<float>("start");
        QTest::addColumn<float>("portion");
        QTest::addColumn<float>("gas");
        const auto row = [](const char* name, const EjectionInput& in) {
            QTest::newRow(name) << in.ShipMass << in.StartSpeed << in.PortionMass << in.GasSpeed;
        };
        row("textbook", testing::Textbook);
        row("long", testing::LongRun);
        row("mass runs out", testing::ExactSmallRun);
    }
    void loadsThePagesStudy() {
        QFETCH(float, mass);
        QFETCH(float, start);
        QFETCH(float, portion);
        QFETCH(float, gas);
        const EjectionInput input{mass, start, portion, gas};
        RunLoader loader;
        QSignalSpy loaded(&loader, &RunLoader::loaded);
        loader.load(input, EscapeSpeed);
        QVERIFY(loader.loading());
        QVERIFY(loaded.wait(60'000));
        QVERIFY(!loader.loading());
        const auto studied = loaded.takeFirst().at(0).value<StudiedRunPointer>();
        QVERIFY(studied);
        const StudiedRun sliced = InSlices(input);
        QCOMPARE(studied->run.count(), sliced.run.count());
        const EjectionState last = studied->run.StateAt(studied->run.count());
        const EjectionState slicedLast = sliced.run.StateAt(sliced.run.count());
        QCOMPARE(Bits(last.Speed), Bits(slicedLast.Speed));
        QCOMPARE(Bits(last.ShipMass), Bits(slicedLast.ShipMass));
        QCOMPARE(studied->massIndex.counts, sliced.massIndex.counts);
        QCOMPARE(studied->massIndex.logMass.size(), sliced.massIndex.logMass.size());
        for (std::size_t i = 0; i < sliced.massIndex.logMass.size(); ++i) {
            QCOMPARE(Bits(studied->massIndex.logMass[i]), Bits(sliced.massIndex.logMass[i]));
        }
        const RocketComparison& a = studied->comparison;
        const RocketComparison& b = sliced.comparison;
        QCOMPARE(a.ExactCount.Value, b.ExactCount.Value);
        QCOMPARE(a.ExactSpeed.Value.has_value(), b.ExactSpeed.Value.has_value());
        if (a.ExactSpeed.Value) {
            QCOMPARE(Bits(*a.ExactSpeed.Value), Bits(*b.ExactSpeed.Value));
        }
        QCOMPARE(a.Gap.Value.has_value(), b.Gap.Value.has_value());
        if (a.Gap.Value) {
            QCOMPARE(Bits(*a.Gap.Value), Bits(*b.Gap.Value));
        }
    }

    // 30 million ejections take the loader a good part of a second: a cancel
    // straight after the start stops it, and nothing arrives for it.
    void cancelledStudyNeverArrives() {
        RunLoader loader;
        QSignalSpy loaded(&loader, &RunLoader::loaded);
        loader.load(testing::Unreachable, EscapeSpeed);
        loader.cancel();
        QVERIFY(!loader.loading());
        // A newer calculation still arrives, and only it.
        loader.load(testing::Textbook, EscapeSpeed);
        QVERIFY(loaded.wait(60'000));
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(loaded.takeFirst().at(0).value<StudiedRunPointer>()->run.count(), 977);
        QTest::qWait(50);
        QCOMPARE(loaded.count(), 0);
    }
};

QTEST_MAIN(RunLoaderTest)
#include "run_loader_test.moc"
