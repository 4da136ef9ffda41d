// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text/pinned_run_words.h"

#include <utility>

#include "calc/pinned_runs.h"

#include "text/comparison_words.h"
#include "text/messages.h"

namespace zarvel {
// Words for pinned runs: a name made from what differs from the current run, a table row, and the
// reply to a pin request. Names and rows write their input values with MessageNumber, so the two
// agree in notation. The functions keep no state between calls.
std::string RunDifferenceName(const EjectionInput& pinned, float pinnedTarget, const EjectionInput& current,
                              float currentTarget) {
    struct Field {
        const char* name;
        float pinned;
        float current;
        const char* unit;
    };
    // The target is not taken from EjectionInput, so it joins the four inputs here as a fifth
    // field. Array order is the order in the name.
    const Field fields[] = {
        {"M0", pinned.ShipMass, current.ShipMass, "кг"},      {"V0", pinned.StartSpeed, current.StartSpeed, "м/с"},
        {"m", pinned.PortionMass, current.PortionMass, "кг"}, {"u", pinned.GasSpeed, current.GasSpeed, "м/с"},
        {"цель", pinnedTarget, currentTarget, "м/с"},
    };
    std::string name;
    for (const auto& field : fields) {
        // Only differing fields are named, with the pinned value: m pinned at 2 against 1 now, all
        // else equal, gives "m = 2 кг".
        if (SameInputValue(field.pinned, field.current)) {
            continue;
        }
        if (!name.empty()) {
            name += ", ";
        }
        name += std::string(field.name) + " = " + MessageNumber(field.pinned) + " " + field.unit;
    }
    return name.empty() ? "тот же расчёт" : name;
}

// The inputs share one cell in the order M0, V0, m, u, without units.
PinnedRunColumns<std::string> PinnedRunRow(std::string name, const EjectionInput& input, const EjectionOutcome& outcome,
                                           const RocketComparison& comparison) {
    PinnedRunColumns<std::string> row;
    row[PinnedRunColumn::Name] = std::move(name);
    row[PinnedRunColumn::Inputs] = MessageNumber(input.ShipMass) + "; " + MessageNumber(input.StartSpeed) + "; " +
                                   MessageNumber(input.PortionMass) + "; " + MessageNumber(input.GasSpeed);
    row[PinnedRunColumn::Count] = GroupedCount(outcome.state.EjectionCount);
    row[PinnedRunColumn::Speed] = MessageNumber(outcome.state.Speed);
    row[PinnedRunColumn::Gap] = QuantityWords(comparison.Gap, 6);
    return row;
}

// An empty view means there is nothing to tell, as after a plain addition.
std::string_view PinResultWords(PinResult result) {
    switch (result) {
    case PinResult::Added:
        return {};
    case PinResult::ReplacedOldest:
        // The limit of five is spelled out in the text, so changing it means rewording this
        // sentence.
        return "Закреплено не больше пяти расчётов: самый старый откреплён.";
    case PinResult::AlreadyPinned:
        return "Этот расчёт уже закреплён.";
    }
    return {};
}

}  // namespace zarvel
