// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The export's stream over a device at the edge of a full disk: a device
// that takes fewer bytes than it is given, reporting nothing, and refuses
// the next write with its reason. Whatever the room left and the size of the
// pieces, the reason is the device's own, nothing is offered after the
// refusal, and the rows stop.
#include <QIODevice>
#include <QTest>

#include <ostream>
#include <stop_token>
#include <string>

#include "calc/recorded_run.h"
#include "qt_support/qt_text.h"
#include "study/device_buffer.h"
#include "study_test_helpers.h"
#include "text/csv.h"
#include "text/csv_export_plan.h"
#include "text/state_rows.h"
#include "text/stream_sink.h"

using namespace zarvel;
using namespace zarvel::testing;

namespace {

const QString NoRoom = QStringLiteral("Нет свободного места на устройстве");

// Takes `room` bytes in all, the last of them from a write it takes only in
// part, as a file does where the disk fills; the write after that is refused
// with NoRoom. With `silent`, it takes nothing and reports nothing instead.
class FillingDevice : public QIODevice {
public:
    explicit FillingDevice(qint64 room, bool silent = false) : room_(room), silent_(silent) {
        open(QIODevice::WriteOnly);
    }
    QByteArray taken;
    int writesAfterRefusal = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        if (refused_) {
            ++writesAfterRefusal;
        }
        const qint64 taking = std::min(size, room_ - taken.size());
        if (taking <= 0) {
            refused_ = true;
            if (silent_) {
                return 0;
            }
            setErrorString(NoRoom);
            return -1;
        }
        taken.append(data, taking);
        return taking;
    }

private:
    qint64 room_;
    bool silent_;
    bool refused_ = false;
};

}  // namespace

class DeviceBufferTest : public QObject {
    Q_OBJECT

private slots:
    void givesTheDevicesReasonAndStops_data() {
        QTest::addColumn<qint64>("room");
        QTest::addColumn<int>("piece");  // the bytes of each write to the stream
        QTest::newRow("no room") << qint64{0} << 100;
        QTest::newRow("one byte") << qint64{1} << 100;
        QTest::newRow("less than a piece of the buffer") << qint64{4095} << 100;
        QTest::newRow("one byte short of the buffer") << qint64{65535} << 7;
        QTest::newRow("the buffer exactly") << qint64{65536} << 1000;
        QTest::newRow("one byte past the buffer") << qint64{65537} << 1000;
        QTest::newRow("between buffers, large pieces") << qint64{100000} << 70000;
        QTest::newRow("the last short write") << qint64{299999} << 3000;
    }

    void givesTheDevicesReasonAndStops() {
        QFETCH(qint64, room);
        QFETCH(int, piece);
        FillingDevice device(room);
        std::stop_source stop;
        DeviceBuffer buffer(device, stop);
        std::ostream out(&buffer);
        const std::string text(static_cast<std::size_t>(piece), 'x');
        for (int written = 0; written < 300000; written += piece) {
            out << text;
        }
        out.flush();
        QVERIFY(buffer.failed());
        QCOMPARE(buffer.error(), NoRoom);
        QCOMPARE(device.taken.size(), room);
        QCOMPARE(device.writesAfterRefusal, 0);
        QVERIFY(stop.stop_requested());
        QVERIFY(!out);
    }

    void aSilentRefusalStillFails() {
        FillingDevice device(1000, true);
        DeviceBuffer buffer(device);
        std::ostream out(&buffer);
        out << std::string(5000, 'x');
        out.flush();
        QVERIFY(buffer.failed());
        QCOMPARE(buffer.error(), ToQString(DeviceRefusedReason));
        QCOMPARE(device.writesAfterRefusal, 0);
    }

    void roomEnoughWritesAll() {
        FillingDevice device(1 << 20);
        std::stop_source stop;
        DeviceBuffer buffer(device, stop);
        std::ostream out(&buffer);
        out << std::string(200000, 'x');
        out.flush();
        QVERIFY(!buffer.failed());
        QCOMPARE(buffer.error(), QString());
        QCOMPARE(device.taken.size(), 200000);
        QVERIFY(!stop.stop_requested());
    }

    // The table's rows stop at the first refused write: a run of 16 777 216
    // states is some 1.5 GB of CSV, and a device with room for 100 000 bytes
    // sees no write after it refused one, and the rows end long before the last.
    void rowsStopAtTheFirstRefusal() {
        FillingDevice device(100000);
        std::stop_source stop;
        DeviceBuffer buffer(device, stop);
        std::ostream out(&buffer);
        StreamSink sink(out);
        CsvWriter writer(sink);
        const auto studied = Study(VeryLongRun);
        double lastShare = 0;
        const bool complete = WriteStateRows(studied->run, 0, studied->run.count(), 1, writer, stop.get_token(),
                                             [&](double share) { lastShare = share; });
        writer.flush();
        QVERIFY(!complete);
        QVERIFY(buffer.failed());
        QCOMPARE(device.taken.size(), 100000);
        QCOMPARE(device.writesAfterRefusal, 0);
        QVERIFY2(lastShare < 0.01, qPrintable(QString::number(lastShare)));
    }
};

QTEST_GUILESS_MAIN(DeviceBufferTest)
#include "device_buffer_test.moc"
