// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the CSV writer's bytes go: a text in memory (StringSink, here), a
// standard stream (stream_sink.h) or a file. The writer hands its rows on in
// pieces of tens of kilobytes, so a virtual call a piece costs nothing beside
// the formatting. A text made in memory needs no stream: a string stream
// brings the whole locale machinery (the money and time facets, wide
// characters), which in the page's module was a quarter of its code.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace zarvel {

class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(std::string_view bytes) = 0;
    // Hands on whatever the sink itself still holds back.
    virtual void flush() {}
};

// The bytes gathered in a string.
class StringSink final : public ByteSink {
public:
    void write(std::string_view bytes) override { text_.append(bytes); }
    std::size_t size() const { return text_.size(); }
    const std::string& text() const { return text_; }
    std::string take() && { return std::move(text_); }

private:
    std::string text_;
};

}  // namespace zarvel
