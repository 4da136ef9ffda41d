// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/outcome_text.h"

#include <string>
#include <string_view>

#include "qt_support/qt_text.h"
#include "text/messages.h"

namespace zarvel::window_text {
namespace {

// The shared texts, picked out by their std::string results from the
// wrappers of the same names.
std::string (*const FaultText)(const EjectionInput&, const EjectionOutcome&, float) = &zarvel::DescribeFault;
std::string (*const BadNumberText)(std::string_view, std::string_view) = &zarvel::DescribeBadNumber;

}  // namespace

QString DescribeFault(const EjectionInput& input, const EjectionOutcome& outcome, float targetSpeed) {
    return ToQString(FaultText(input, outcome, targetSpeed));
}

QString DescribeBadNumber(const QString& caption, const QString& text) {
    return ToQString(BadNumberText(caption.toStdString(), text.toStdString()));
}

}  // namespace zarvel::window_text
