// The Feldman-Cousins construction for a Poisson count with background:
// intervals, belts, coverage and average upper limits, exact in mu, with
// optional systematic uncertainties; and for a Gaussian measurement with a
// physical range, its intervals, belt and coverage. Pure computation: no I/O, no threads,
// no global state; errors are exceptions.
#pragma once

#include "belt.h"
#include "conventions.h"
#include "coverage.h"
#include "gaussian.h"
#include "intervals.h"
#include "sensitivities.h"
#include "uncertainties.h"
#include "work_passes.h"
