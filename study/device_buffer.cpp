// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/device_buffer.h"

#include <QFileDevice>
#include <QIODevice>

#include "qt_support/qt_text.h"
#include "text/csv_export_plan.h"

namespace zarvel {

DeviceBuffer::DeviceBuffer(QIODevice& device, std::stop_source refused)
    : device_(device), refused_(std::move(refused)) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

DeviceBuffer::int_type DeviceBuffer::overflow(int_type character) {
    if (!flush()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(character, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(character);
        pbump(1);
    }
    return traits_type::not_eof(character);
}

int DeviceBuffer::sync() { return flush() ? 0 : -1; }

bool DeviceBuffer::flush() {
    const char* data = pbase();
    qint64 left = pptr() - pbase();
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    // After a refusal nothing more is offered: the rows after it would only
    // be a partial file's holes.
    while (!failed_ && left > 0) {
        const qint64 written = device_.write(data, left);
        if (written <= 0) {
            refuse(written < 0);
            break;
        }
        data += written;
        left -= written;
    }
    return !failed_;
}

void DeviceBuffer::refuse(bool reported) {
    failed_ = true;
    // A file tells its reason by its error; a device that took nothing and
    // reported nothing still must not pass for written.
    const auto* file = qobject_cast<const QFileDevice*>(&device_);
    const bool reasoned = reported && (file == nullptr || file->error() != QFileDevice::NoError);
    error_ = reasoned ? device_.errorString() : ToQString(DeviceRefusedReason);
    refused_.request_stop();
}

}  // namespace zarvel
