// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/csv_export.h"

#include <QSaveFile>

#include <array>
#include <ostream>
#include <streambuf>

#include "runtime/qt_text.h"
#include "runtime/state_rows.h"
#include "runtime/table_words.h"

namespace zarvel {
namespace {

// An output stream buffer over a QIODevice, for the CSV writer's std::ostream.
class DeviceBuffer : public std::streambuf {
public:
    explicit DeviceBuffer(QIODevice& device) : device_(device) {
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }
    bool failed() const { return failed_; }

protected:
    int_type overflow(int_type character) override {
        if (!flush()) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(character, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(character);
            pbump(1);
        }
        return traits_type::not_eof(character);
    }
    int sync() override { return flush() ? 0 : -1; }

private:
    bool flush() {
        const auto size = pptr() - pbase();
        if (size > 0 && device_.write(pbase(), size) != size) {
            failed_ = true;
        }
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        return !failed_;
    }

    QIODevice& device_;
    std::array<char, 1 << 16> buffer_;
    bool failed_ = false;
};

}  // namespace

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
    // Made and used on this thread only.
    QSaveFile file(request.fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        return {Result::Failed,
                ToQString(FileNotCreated(request.fileName.toStdString(), file.errorString().toStdString()))};
    }
    DeviceBuffer buffer(file);
    std::ostream out(&buffer);
    out << CsvByteOrderMark;
    CsvWriter writer(out, request.style);
    WriteStateHeader(writer);
    int lastPermille = -1;
    const bool complete = WriteStateRows(run.run, 0, run.run.count(), request.every, writer, task.stopToken(),
                                         [&](double share) {
                                             const int permille = static_cast<int>(share * 1000.0);
                                             if (permille != lastPermille) {
                                                 lastPermille = permille;
                                                 task.post([this, permille] { emit progressed(permille); });
                                             }
                                         });
    writer.flush();
    if (!complete) {
        file.cancelWriting();  // the temporary file goes with `file`
        return {Result::Cancelled, {}};
    }
    if (buffer.failed() || !file.commit()) {
        return {Result::Failed,
                ToQString(FileNotWritten(request.fileName.toStdString(), file.errorString().toStdString()))};
    }
    return {Result::Written, {}};
}

// A stop, not a cancel of the work: the export's own end, Cancelled, still arrives.
void CsvExport::cancel() { work_.requestStopAll(); }

}  // namespace zarvel
