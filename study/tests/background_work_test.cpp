// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The study's one way to hand work back: a job runs off the GUI thread, what
// it posts and returns arrives on the GUI thread in order, and what an older
// generation hands back is dropped.

#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "study/background_work.h"

using namespace zarvel;

namespace {

// What arrived on the owner's thread, and on which thread each thing came.
struct Arrivals {
    std::vector<int> items;
    std::vector<int> results;
    bool allOnGuiThread = true;

    void note() {
        allOnGuiThread = allOnGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    }
};

// Waits for a stop, posting `first` before and returning `result` after; the
// test decides what stops it.
auto PostThenWaitForStop(Arrivals& arrivals, int first, int result) {
    return [&arrivals, first, result](const BackgroundTask& task) {
        task.post([&arrivals, first] {
            arrivals.note();
            arrivals.items.push_back(first);
        });
        while (!task.stopRequested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return result;
    };
}

auto Note(Arrivals& arrivals) {
    return [&arrivals](int result) {
        arrivals.note();
        arrivals.results.push_back(result);
    };
}

enum class Ending { NewerRun, Cancel, Stop };

}  // namespace

Q_DECLARE_METATYPE(Ending)

class BackgroundWorkTest : public QObject {
    Q_OBJECT

private slots:
    void itemsThenResultOnTheGuiThread();
    void whatEndsAJobDecidesWhetherItArrives_data();
    void whatEndsAJobDecidesWhetherItArrives();
    void theOwnerGoingJoinsItsJobs();
};

void BackgroundWorkTest::itemsThenResultOnTheGuiThread() {
    QObject owner;
    Arrivals arrivals;
    std::atomic<bool> ranOnGuiThread{true};
    {
        BackgroundWork work(&owner);
        work.run(
            [&](const BackgroundTask& task) {
                ranOnGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
                for (int item = 0; item < 100; ++item) {
                    task.post([&arrivals, item] {
                        arrivals.note();
                        arrivals.items.push_back(item);
                    });
                }
                return 7;
            },
            Note(arrivals));
        QTRY_COMPARE_WITH_TIMEOUT(arrivals.results.size(), std::size_t{1}, 10000);
    }
    QVERIFY(!ranOnGuiThread);
    QVERIFY(arrivals.allOnGuiThread);
    QCOMPARE(arrivals.results.front(), 7);
    // Every item, in the order posted, before the result.
    std::vector<int> expected(100);
    for (int item = 0; item < 100; ++item) {
        expected[static_cast<std::size_t>(item)] = item;
    }
    QCOMPARE(arrivals.items, expected);
}

void BackgroundWorkTest::whatEndsAJobDecidesWhetherItArrives_data() {
    QTest::addColumn<Ending>("ending");
    QTest::addColumn<bool>("arrives");
    QTest::newRow("a newer run drops it") << Ending::NewerRun << false;
    QTest::newRow("a cancel drops it") << Ending::Cancel << false;
    QTest::newRow("a stop lets its end arrive") << Ending::Stop << true;
}

void BackgroundWorkTest::whatEndsAJobDecidesWhetherItArrives() {
    QFETCH(Ending, ending);
    QFETCH(bool, arrives);
    QObject owner;
    Arrivals arrivals;
    BackgroundWork work(&owner);
    work.run(PostThenWaitForStop(arrivals, 1, 10), Note(arrivals));
    QTRY_COMPARE_WITH_TIMEOUT(arrivals.items.size(), std::size_t{1}, 10000);
    switch (ending) {
    case Ending::NewerRun:
        // The newer job posts and returns at once; the older one is asked to stop by the run.
        work.run(
            [](const BackgroundTask& task) {
                task.post([] {});
                return 20;
            },
            Note(arrivals));
        break;
    case Ending::Cancel:
        work.cancel();
        break;
    case Ending::Stop:
        work.requestStopAll();
        break;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!work.busy(), 10000);
    QCoreApplication::processEvents();
    std::vector<int> expected;
    if (arrives) {
        expected.push_back(10);
    }
    if (ending == Ending::NewerRun) {
        QTRY_COMPARE_WITH_TIMEOUT(arrivals.results.size(), std::size_t{1}, 10000);
        expected.push_back(20);
    }
    QCOMPARE(arrivals.results, expected);
    QVERIFY(arrivals.allOnGuiThread);
}

void BackgroundWorkTest::theOwnerGoingJoinsItsJobs() {
    // A job that outlives its owner would post to an object that has gone.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    Arrivals arrivals;
    {
        QObject owner;
        BackgroundWork work(&owner);
        work.run(
            [finished](const BackgroundTask& task) {
                while (!task.stopRequested()) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                task.post([] {});
                finished->store(true);
                return 1;
            },
            Note(arrivals));
    }
    QVERIFY(finished->load());
    QCoreApplication::processEvents();
    QVERIFY(arrivals.results.empty());
}

QTEST_GUILESS_MAIN(BackgroundWorkTest)
#include "background_work_test.moc"
