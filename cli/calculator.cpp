// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cli/calculator.h"

#include <istream>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "cli/modes.h"
#include "cli/request.h"
#include "text/messages.h"

namespace zarvel::cli {
namespace {

// Turns one command line into one exit status. ReadRequest gives an error, a text to show or a
// Request; Calculate refuses the first, prints the second and hands the third to its mode together
// with the three streams. RunCalculator goes around all of this, so that each of these paths ends
// in the same check of `out`.
int RefuseUsage(std::ostream& err, const std::string& message) {
    err << ProgramName << ": " << message << '\n';
    err.flush();
    return ExitUsage;
}

int Calculate(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out, std::ostream& err) {
    const auto read = ReadRequest(arguments);
    if (const auto* error = std::get_if<UsageError>(&read)) {
        return RefuseUsage(err, error->message);
    }
    if (const auto* shown = std::get_if<ShownText>(&read)) {
        out << shown->text;
        out.flush();
        return ExitDone;
    }
    const Request& request = std::get<Request>(read);
    return ModeOf(request.mode).run(request, Streams{in, out, err});
}

}  // namespace

int RunCalculator(const std::vector<std::string>& arguments, std::istream& in, std::ostream& out, std::ostream& err) {
    const int status = Calculate(arguments, in, out, err);
    // A full disk or a closed pipe must not pass for a result.
    out.flush();
    // Overrides whatever status the run gave: even ExitDone for a printed help text becomes
    // ExitFailed once `out` has failed.
    if (!out) {
        err << ProgramName << ": " << ResultNotWritten << '\n';
        return ExitFailed;
    }
    return status;
}

}  // namespace zarvel::cli
