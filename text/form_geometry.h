// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where each control of the main form stands, in pixels of the layout's own
// 96 dpi, written once: the window places its controls from here, and the
// page lays its form out from the same numbers.
#pragma once

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace zarvel {

struct FormPlace {
    std::string_view control;  // the control's name in the form
    int left;
    int top;
    int width;
    int height;
};

// The client area under the menu bar.
inline constexpr int FormClientWidth = 822;
inline constexpr int FormClientHeight = 868;

inline constexpr std::array FormPlaces{
    FormPlace{"Image1", 24, 16, 140, 400},    FormPlace{"Label1", 176, 24, 593, 49},
    FormPlace{"Text1", 152, 440, 137, 57},    FormPlace{"Text2", 152, 504, 137, 57},
    FormPlace{"Text3", 152, 568, 137, 57},    FormPlace{"Text4", 152, 632, 137, 57},
    FormPlace{"Text5", 512, 144, 137, 49},    FormPlace{"Text6", 512, 192, 137, 57},
    FormPlace{"Text7", 512, 256, 137, 57},    FormPlace{"Text8", 512, 320, 137, 57},
    FormPlace{"Label2", 24, 448, 121, 49},    FormPlace{"Label3", 24, 504, 121, 57},
    FormPlace{"Label4", 24, 560, 121, 73},    FormPlace{"Label5", 24, 632, 121, 65},
    FormPlace{"Label6", 376, 152, 129, 57},   FormPlace{"Label7", 376, 208, 129, 49},
    FormPlace{"Label8", 376, 256, 129, 65},   FormPlace{"Label9", 376, 320, 129, 41},
    FormPlace{"Label10", 304, 448, 33, 33},   FormPlace{"Label11", 304, 512, 33, 33},
    FormPlace{"Label12", 304, 584, 33, 33},   FormPlace{"Label13", 296, 656, 49, 25},
    FormPlace{"Label14", 664, 152, 65, 33},   FormPlace{"Label15", 664, 208, 65, 33},
    FormPlace{"Label16", 664, 272, 65, 33},   FormPlace{"Command1", 504, 448, 153, 65},
    FormPlace{"Command2", 504, 536, 153, 73}, FormPlace{"Command3", 512, 632, 145, 65},
};

// The place of `control`; a name the form does not have stops the build
// where it is asked for at compile time.
constexpr const FormPlace& FormPlaceOf(std::string_view control) {
    for (const FormPlace& place : FormPlaces) {
        if (place.control == control) return place;
    }
#if defined(__cpp_exceptions)
    throw std::out_of_range("the form has no such control");
#else
    // The page's core is built without exceptions; abort is no constant
    // expression either, so a wrong name still stops the build.
    std::abort();
#endif
}

}  // namespace zarvel
