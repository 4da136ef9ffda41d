// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// An output stream buffer over a QIODevice, for the CSV writer's std::ostream
// on a file. A device may take fewer bytes than it is given and report no
// error (a file at the edge of a full disk does): the rest is offered again,
// so that the write the device refuses outright gives the real reason. The
// first refused write ends the writing: nothing more is offered, and the
// stop source given is asked to stop, so that the rows are no longer made.
#pragma once

#include <QString>

#include <array>
#include <stop_token>
#include <streambuf>

class QIODevice;

namespace zarvel {

class DeviceBuffer : public std::streambuf {
public:
    // `device` must be open for writing; `refused` is asked to stop at the
    // first refused write.
    explicit DeviceBuffer(QIODevice& device, std::stop_source refused = std::stop_source(std::nostopstate));

    bool failed() const { return failed_; }
    // Why the device refused, in its own words; empty while none refused.
    const QString& error() const { return error_; }

protected:
    int_type overflow(int_type character) override;
    int sync() override;

private:
    bool flush();
    void refuse(bool reported);

    QIODevice& device_;
    std::stop_source refused_;
    std::array<char, std::size_t{1} << 16> buffer_{};
    bool failed_ = false;
    QString error_;
};

}  // namespace zarvel
