// The confidence belt: the acceptance region of each signal mean.
#pragma once

#include <vector>

#include "conventions.h"
#include "uncertainties.h"

namespace fctable {

// An inclusive range of counts.
struct CountRange {
  int low;
  int high;
  bool contains(int n) const { return low <= n && n <= high; }
  bool operator==(const CountRange&) const = default;
};

// The acceptance region of one mu: the counts n1..n2 and their probability
// at mu. With uncertainties a region can have a hole: `missing` lists the
// counts between n1 and n2 it leaves out, and the probability is that of
// the counts it holds.
struct BeltRegion {
  double mu;
  CountRange counts;
  double probability;
  std::vector<int> missing;
};

// Expected counts e mu + b beyond this are refused.
inline constexpr double kMaxBeltMean = 2e6;

struct Belt {
  double background;
  double cl;
  std::vector<BeltRegion> regions;
  AppliedConventions applied;  // none apply to the regions themselves
  // Each region's probability is within this of the exact one, and rounded
  // to it.
  double probabilityAccuracy;
};

// The region of each mu (each with 0 <= e mu + b <= kMaxBeltMean; throws
// std::invalid_argument otherwise) at one background and level.
Belt computeBelt(double background, double cl, const std::vector<double>& mus,
                 const Uncertainties& uncertainties = {});

}  // namespace fctable
