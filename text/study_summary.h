// SPDX-FileCopyrightText: 2026 Zarvel developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The study window's status lines in words, UTF-8: the summary above its
// pages and the convergence series' status.
#pragma once

#include <string>

#include "calc/ejection.h"

namespace zarvel {

// While the calculation is being recorded.
std::string StudyRecordingSummary();

// Before there is any calculation to study: what to do to get one.
std::string StudyEmptySummary();

// The four inputs: "M0 = 1000 кг, V0 = 0 м/с, m = 1 кг, u = 3000 м/с".
std::string RunInputWords(const EjectionInput& input);

// How the run ended: the count, speed and mass where it passed the target,
// or the main window's explanation of the fault.
std::string RunOutcomeWords(const EjectionInput& input, float targetSpeed, const EjectionOutcome& outcome);

// Where the gas thrown out (the single-precision sum of the portions) is not
// n·m: one sentence that says so and why, so that the box's value is not
// taken for a fault. Empty where the two agree or the run faulted.
std::string GasSumWords(const EjectionInput& input, const EjectionOutcome& outcome);

// The input on one line, then how the run ended: where it passed the target
// (and GasSumWords), or the main window's explanation of the fault.
std::string StudySummary(const EjectionInput& input, float targetSpeed, const EjectionOutcome& outcome);

// A convergence series for a run, before it is started.
std::string ConvergenceReadyStatus();

// While the rows K = 0 … maxK are computed.
std::string ConvergenceRunningStatus(int maxK);

// Every one of `rows` rows is done.
std::string ConvergenceDoneStatus(int rows);

// The user cancelled after `done` of `rows` rows.
std::string ConvergenceCancelledStatus(int done, int rows);

// The series ended after `done` of `rows` rows without being cancelled.
std::string ConvergenceStoppedStatus(int done, int rows);

}  // namespace zarvel
