// The paper's two conventions for turning upper limits into published
// values, as asked for and as a result was made under.
#pragma once

namespace fctable {

// Two readings of "the largest UL(n; b') over b' in [b, b + 1]".
enum class WindowReading {
  // b' on the grid b, b + step, ..., b + 1 (each rounded to a multiple of
  // 1e-9): the published tables' reading, with step 0.002.
  Grid,
  // Every b' of the window: the supremum, at b or where a tooth starts.
  Supremum,
};

// How upper limits are turned into the published values.
struct Conventions {
  // Convention A: UL(n; b) becomes the largest UL(n; b') over b' in
  // [b, b + 1], so that it does not rise with b. UL(n; b') is a saw-tooth in
  // b' (it falls, and jumps up where an accepted island is born above it),
  // so the largest is at b or just after the start of a tooth, found
  // exactly in either reading.
  bool nonIncreasing = true;
  WindowReading reading = WindowReading::Grid;
  double backgroundStep = 0.002;
  // Convention B: each UL(n; b) is rounded to two decimals before averaging.
  bool roundLimits = true;

  bool operator==(const Conventions&) const = default;
};

// Which conventions a result can depend on: averages of upper limits (A and
// B), intervals (A; B only rounds before averaging), the acceptance
// regions alone (neither) or a model that has neither (a Gaussian
// measurement: both belong to the Poisson count).
enum class ConventionScope { Averages, Intervals, Regions, None };

// The conventions a result was made under, which is what its outputs name.
struct AppliedConventions {
  ConventionScope scope = ConventionScope::Averages;
  // Convention A as applied; with it the reading and, on the grid, its step.
  bool nonIncreasing = false;
  WindowReading reading = WindowReading::Grid;
  double backgroundStep = 0.0;
  // Whether the model has convention A at all (it belongs to a known
  // background): without it, A is off whatever was asked.
  bool modelHasConventionA = true;
  // Convention B as applied (averages only).
  bool roundLimits = false;

  bool operator==(const AppliedConventions&) const = default;
};

// The conventions that apply to a result of `scope` when `asked` for, for
// a model that has convention A or not.
AppliedConventions applyConventions(const Conventions& asked, ConventionScope scope,
                                    bool modelHasConventionA);

}  // namespace fctable
