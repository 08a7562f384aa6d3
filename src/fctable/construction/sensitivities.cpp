// Average upper limits over a list of backgrounds and confidence levels.
#include "sensitivities.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

#include "uncertain_sensitivities.h"
#include "window_maximum.h"

namespace fctable {
namespace {

// A background b' at an end of some window, with the counts whose limits
// are needed there.
struct Sample {
  double background;
  int lowestCount;
  int maxCount;
};

// The passes over the counts take about this share of the time, in
// hundredths; convention A's look between the ends of each window the rest.
constexpr std::size_t kPassShare = 60;

}  // namespace

double roundToHundredths(double value) { return std::nearbyint(value * 100.0) / 100.0; }

SensitivityGrid computeSensitivities(const SensitivityRequest& request, const PassRunner& run) {
  checkUncertainties(request.uncertainties);
  if (!request.uncertainties.known()) return uncertainSensitivities(request, run);
  // The limits are found in mu = e s.
  const double efficiency = request.uncertainties.efficiency;
  const auto& backgrounds = request.backgrounds;
  const auto& levels = request.levels;
  const Conventions& conventions = request.conventions;

  // The weights of each background, the counts that matter, its window,
  // and the samples at the window's ends.
  std::vector<std::vector<double>> weights;
  std::vector<int> lowestCounts;
  std::vector<std::vector<double>> windows;
  std::vector<std::size_t> fromSample;
  std::vector<std::size_t> toSample;
  std::map<long long, std::size_t> sampleIndex;
  std::vector<Sample> samples;
  auto sampleOf = [&](double background, int lowestCount, int maxCount) {
    const auto [it, added] = sampleIndex.emplace(backgroundKey(background), samples.size());
    if (added) samples.push_back({background, lowestCount, maxCount});
    Sample& sample = samples[it->second];
    sample.lowestCount = std::min(sample.lowestCount, lowestCount);
    sample.maxCount = std::max(sample.maxCount, maxCount);
    return it->second;
  };
  for (const double background : backgrounds) {
    weights.push_back(poissonWeights(background));
    const int lowestCount = static_cast<int>(firstWeightThatMatters(weights.back()));
    const int maxCount = static_cast<int>(weights.back().size()) - 1;
    lowestCounts.push_back(lowestCount);
    windows.push_back(backgroundWindow(background, conventions));
    const std::vector<double>& window = windows.back();
    fromSample.push_back(sampleOf(window.front(), lowestCount, maxCount));
    // From ceil(b') on, the limit of a count does not move with b' (its
    // ranking against every count above it does not), so the far end of
    // the window is needed only below that.
    const int moving = std::min(maxCount, static_cast<int>(std::ceil(window.back())));
    toSample.push_back(sampleOf(window.back(), std::min(lowestCount, moving), moving));
  }

  int largestCount = 0;
  for (const Sample& sample : samples) largestCount = std::max(largestCount, sample.maxCount);
  const CountTables counts(CountTables::capacityFor(largestCount));

  // First one pass per sample and level: task t takes sample t % S at
  // level t / S; the large backgrounds, the longest passes, go first so
  // that the threads finish together. Each pass holds the upper limits in
  // s = mu + b' of its sample's counts.
  const std::size_t sampleCount = samples.size();
  const std::size_t passCount = sampleCount * levels.size();
  std::vector<std::size_t> order(passCount);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return samples[a % sampleCount].background > samples[b % sampleCount].background;
  });
  std::vector<std::vector<double>> means(passCount);
  run({passCount, 0, kPassShare}, [&](std::size_t i) {
    const std::size_t task = order[i];
    const Sample& sample = samples[task % sampleCount];
    means[task] = upperLimitMeans(AcceptanceRegions(counts, sample.background),
                                  levels[task / sampleCount], sample.lowestCount, sample.maxCount);
  });
  // The limit in s of count n at the sample of a pass.
  auto meanOf = [&](std::size_t pass, std::size_t sample, int n) {
    return means[pass][static_cast<std::size_t>(n - samples[sample].lowestCount)];
  };

  // Then each value: the limits at its window's ends, and with convention
  // A the largest between them where the limit in s moved.
  SensitivityGrid table{backgrounds, levels, {}};
  table.values.assign(backgrounds.size(), std::vector<double>(levels.size()));
  run({backgrounds.size() * levels.size(), kPassShare, 100}, [&](std::size_t task) {
    const std::size_t i = task / levels.size();
    const std::size_t j = task % levels.size();
    const std::vector<double>& window = windows[i];
    const std::size_t fromPass = j * sampleCount + fromSample[i];
    const std::size_t toPass = j * sampleCount + toSample[i];
    double sum = 0.0;
    for (int n = lowestCounts[i]; n < static_cast<int>(weights[i].size()); ++n) {
      const double fromMean = meanOf(fromPass, fromSample[i], n);
      double limit = fromMean - window.front();
      if (conventions.nonIncreasing && n <= samples[toSample[i]].maxCount) {
        const double toMean = meanOf(toPass, toSample[i], n);
        if (toMean > fromMean) {
          limit = largestUpperLimit(counts, window, levels[j], n, fromMean, toMean,
                                    conventions.reading);
        }
      }
      limit /= efficiency;
      if (conventions.roundLimits) limit = roundToHundredths(limit);
      sum += weights[i][static_cast<std::size_t>(n)] * limit;
    }
    table.values[i][j] = sum;
  });
  return table;
}

}  // namespace fctable
