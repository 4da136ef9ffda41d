// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Exporting a run's states as CSV on a thread of its own. The file is written
// under a temporary name beside the chosen one (QSaveFile) and renamed only
// when complete: a cancelled or failed export leaves nothing under the chosen
// name, and an existing file there stays as it was.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

#include "study/background_work.h"
#include "study/studied_run.h"
#include "text/csv.h"

namespace zarvel {

struct CsvExportRequest {
    QString fileName;
    CsvStyle style = CsvComma;
    std::int64_t every = 1;  // the states 0, every, 2·every, … and the last
};

class CsvExport : public QObject {
    Q_OBJECT

public:
    explicit CsvExport(QObject* parent = nullptr);
    ~CsvExport() override;

    // Starts writing `run` as asked; the export keeps the run until it ends.
    // Refused (false) while another export runs.
    bool start(StudiedRunPointer run, const CsvExportRequest& request);
    // Stops the export under way; its file is discarded and `finished` comes
    // with Cancelled.
    void cancel();
    bool running() const { return running_; }

    enum class Result { Written, Cancelled, Failed };

signals:
    // The share written, in thousandths.
    void progressed(int permille);
    // `error` says in Russian why the file could not be written (Failed only).
    void finished(zarvel::CsvExport::Result result, const QString& error);

private:
    struct Outcome {
        Result result;
        QString error;
    };

    // The export itself, on its own thread: progress is posted as it goes.
    Outcome write(const StudiedRun& run, const CsvExportRequest& request, const BackgroundTask& task);

    bool running_ = false;
    BackgroundWork work_{this};  // last: its thread stops before the rest goes
};

}  // namespace zarvel

Q_DECLARE_METATYPE(zarvel::CsvExport::Result)
