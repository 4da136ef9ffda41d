// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/csv_export.h"

#include <QSaveFile>

#include <ostream>
#include <stop_token>

#include "qt_support/qt_text.h"
#include "study/device_buffer.h"
#include "text/state_rows.h"
#include "text/stream_sink.h"
#include "text/table_words.h"

namespace zarvel {

CsvExport::CsvExport(QObject* parent) : QObject(parent) { qRegisterMetaType<CsvExport::Result>(); }

CsvExport::~CsvExport() { work_.stopAll(); }

bool CsvExport::start(StudiedRunPointer run, const CsvExportRequest& request) {
    if (running_ || !run) {
        return false;
    }
    running_ = true;
    work_.run([this, run = std::move(run), request](const BackgroundTask& task) { return write(*run, request, task); },
              [this](const Outcome& outcome) {
                  running_ = false;
                  emit finished(outcome.result, outcome.error);
              });
    return true;
}

CsvExport::Outcome CsvExport::write(const StudiedRun& run, const CsvExportRequest& request,
                                    const BackgroundTask& task) {
    // Made and used on this thread only. Unbuffered: every piece goes to the
    // file at once, so that a refused one is refused with its reason, never
    // left in Qt's buffer to fail at the commit without one.
    QSaveFile file(request.fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return {Result::Failed,
                ToQString(FileNotCreated(request.fileName.toStdString(), file.errorString().toStdString()))};
    }
    // The rows stop at a cancel or at the first write the file refuses: the
    // rest would go nowhere.
    std::stop_source stop;
    const std::stop_callback cancelled(task.stopToken(), [&stop] { stop.request_stop(); });
    DeviceBuffer buffer(file, stop);
    std::ostream out(&buffer);
    out << CsvByteOrderMark;
    StreamSink sink(out);
    CsvWriter writer(sink, request.style);
    WriteStateHeader(writer);
    int lastPermille = -1;
    const bool complete = WriteStateRows(run.run, 0, run.run.count(), request.every, writer, stop.get_token(),
                                         [&](double share) {
                                             const int permille = static_cast<int>(share * 1000.0);
                                             if (permille != lastPermille) {
                                                 lastPermille = permille;
                                                 task.post([this, permille] { emit progressed(permille); });
                                             }
                                         });
    writer.flush();
    if (buffer.failed()) {
        file.cancelWriting();  // the temporary file goes with `file`
        return {Result::Failed,
                ToQString(FileNotWritten(request.fileName.toStdString(), buffer.error().toStdString()))};
    }
    if (!complete) {
        file.cancelWriting();
        return {Result::Cancelled, {}};
    }
    if (!file.commit()) {
        return {Result::Failed,
                ToQString(FileNotWritten(request.fileName.toStdString(), file.errorString().toStdString()))};
    }
    return {Result::Written, {}};
}

// A stop, not a cancel of the work: the export's own end, Cancelled, still arrives.
void CsvExport::cancel() { work_.requestStopAll(); }

}  // namespace zarvel
