// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The CSV writer's bytes on a standard stream: the command line's output, or
// the window's stream over a file. Flushing the sink flushes the stream.
#pragma once

#include <ostream>
#include <string_view>

#include "text/byte_sink.h"

namespace zarvel {

class StreamSink final : public ByteSink {
public:
    explicit StreamSink(std::ostream& out) : out_(out) {}
    void write(std::string_view bytes) override {
        out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    void flush() override { out_.flush(); }

private:
    std::ostream& out_;
};

}  // namespace zarvel
