// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A fixed set of rows or columns named by a scoped enum: the array is read by
// the name (values[ComparisonRow::Gap]) so that a row cannot be taken for a
// number of another set, and by position where a loop walks them all.
#pragma once

#include <array>
#include <cstddef>
#include <type_traits>

namespace zarvel {

template <typename Name, typename T, std::size_t N>
struct EnumArray : std::array<T, N> {
    using std::array<T, N>::operator[];
    constexpr T& operator[](Name name) { return (*this)[static_cast<std::size_t>(name)]; }
    constexpr const T& operator[](Name name) const { return (*this)[static_cast<std::size_t>(name)]; }
};

// A name's position, for a widget that counts its rows and columns in int.
template <typename Name>
requires std::is_enum_v<Name>
constexpr int Position(Name name) { return static_cast<int>(name); }

}  // namespace zarvel
