// Average upper limits over a list of backgrounds and confidence levels.
#include "fcsens/sensitivities.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <limits>
#include <cmath>
#include <map>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>

#include "background_window.h"
#include "count_model.h"
#include "poisson_tail.h"
#include "request_checks.h"

namespace fctable {
namespace {

// A background b' where upper limits are needed (a background asked for,
// or a window's end), with its model and the counts whose limits are needed
// there.
struct Sample {
  double background;
  int lowestCount;
  int maxCount;
  std::unique_ptr<CountModel> model;
};

// The upper limits of counts from..to at one sample and level.
struct LimitUnit {
  std::size_t sample;
  std::size_t level;
  int from;
  int to;
};

}  // namespace

double roundToHundredths(double value) { return std::nearbyint(value * 100.0) / 100.0; }

namespace {

// The shortest decimal that reads back as the value.
std::string shortestText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

SensitivityGrid computeSensitivities(const SensitivityRequest& request, const PassRunner& run) {
  const auto& backgrounds = request.backgrounds;
  const auto& levels = request.levels;
  checkBackgrounds(backgrounds);
  checkLevels(levels);

  std::vector<std::vector<double>> windows;
  double largestBackground = 0.0;
  for (const double background : backgrounds) {
    windows.push_back(backgroundWindow(background, request.conventions));
    largestBackground = std::max(largestBackground, windows.back().back());
  }
  const CountModels models(request.uncertainties, 0, 0.0, largestBackground);
  const AppliedConventions applied =
      applyConventions(request.conventions, ConventionScope::Averages,
                       backgrounds.empty() || models.at(backgrounds.front())->hasConventionA());

  // The samples: each window's first point and, with convention A, its
  // last, with the counts needed there.
  std::map<long long, std::size_t> sampleIndex;
  std::vector<Sample> samples;
  auto sampleAt = [&](double background) {
    const auto [it, added] = sampleIndex.emplace(backgroundKey(background), samples.size());
    if (added) samples.push_back({background, INT_MAX, -1, models.at(background)});
    return it->second;
  };
  auto need = [&](std::size_t s, int lowestCount, int maxCount) {
    samples[s].lowestCount = std::min(samples[s].lowestCount, lowestCount);
    samples[s].maxCount = std::max(samples[s].maxCount, maxCount);
  };
  std::vector<std::vector<double>> weights;
  std::vector<int> lowestCounts;
  std::vector<std::size_t> fromSample;
  std::vector<std::size_t> toSample;
  for (std::size_t i = 0; i < backgrounds.size(); ++i) {
    const std::vector<double>& window = windows[i];
    fromSample.push_back(sampleAt(window.front()));
    const CountModel& front = *samples[fromSample.back()].model;
    // The weights are those of b itself, which the window's rounded first
    // point almost always is.
    weights.push_back(front.background() == backgrounds[i]
                          ? front.noSignalWeights()
                          : models.at(backgrounds[i])->noSignalWeights());
    const int lowestCount = static_cast<int>(firstWeightThatMatters(weights.back()));
    const int maxCount = static_cast<int>(weights.back().size()) - 1;
    lowestCounts.push_back(lowestCount);
    need(fromSample.back(), lowestCount, maxCount);
    if (applied.nonIncreasing) {
      // Counts above the highest that convention A can raise are not
      // needed at the window's end.
      const int moving = std::min(maxCount, front.highestCountRaised(window.back()));
      toSample.push_back(sampleAt(window.back()));
      need(toSample.back(), std::min(lowestCount, moving), moving);
    }
  }

  // First the upper limits at each sample and level: in one unit where the
  // model finds them in one walk, a unit per count otherwise. The longest
  // units, at large backgrounds and counts, go first.
  std::vector<LimitUnit> units;
  for (std::size_t j = 0; j < levels.size(); ++j) {
    for (std::size_t s = 0; s < samples.size(); ++s) {
      const Sample& sample = samples[s];
      if (sample.model->limitsInOneWalk()) {
        units.push_back({s, j, sample.lowestCount, sample.maxCount});
      } else {
        for (int n = sample.lowestCount; n <= sample.maxCount; ++n) units.push_back({s, j, n, n});
      }
    }
  }
  std::stable_sort(units.begin(), units.end(), [&](const LimitUnit& a, const LimitUnit& b) {
    return samples[a.sample].background + a.to > samples[b.sample].background + b.to;
  });
  std::vector<std::vector<double>> limits(samples.size() * levels.size());
  for (std::size_t k = 0; k < limits.size(); ++k) {
    const Sample& sample = samples[k % samples.size()];
    limits[k].resize(static_cast<std::size_t>(sample.maxCount - sample.lowestCount + 1));
  }
  // Without convention A the sums are all but free.
  const std::size_t passShare = applied.nonIncreasing ? 60 : 99;
  run({units.size(), 0, passShare}, [&](std::size_t u) {
    const LimitUnit& unit = units[u];
    const Sample& sample = samples[unit.sample];
    std::vector<double> found;
    try {
      found = sample.model->upperLimits(levels[unit.level], unit.from, unit.to);
    } catch (const std::logic_error&) {
      // Some count is accepted by no mu here (at a very low level): its
      // limit is NaN, and an error where the average needs it.
      for (int n = unit.from; n <= unit.to; ++n) {
        const std::vector<MuStretch> stretches =
            sample.model->acceptedStretches(n, levels[unit.level]);
        found.push_back(stretches.empty() ? std::numeric_limits<double>::quiet_NaN()
                                          : stretches.back().to);
      }
    }
    std::vector<double>& into = limits[unit.level * samples.size() + unit.sample];
    std::copy(found.begin(), found.end(),
              into.begin() + (unit.from - sample.lowestCount));
  });
  auto limitOf = [&](std::size_t sample, std::size_t level, int n) {
    return limits[level * samples.size() + sample]
                 [static_cast<std::size_t>(n - samples[sample].lowestCount)];
  };

  // Then each value, in increasing n: the limit at b and, with convention
  // A, the largest over the window where it may have moved.
  SensitivityGrid grid{backgrounds, levels, {}, applied};
  grid.values.assign(backgrounds.size(), std::vector<double>(levels.size()));
  run({backgrounds.size() * levels.size(), passShare, 100}, [&](std::size_t task) {
    const std::size_t i = task / levels.size();
    const std::size_t j = task % levels.size();
    const Sample& from = samples[fromSample[i]];
    double sum = 0.0;
    for (int n = lowestCounts[i]; n < static_cast<int>(weights[i].size()); ++n) {
      double limit = limitOf(fromSample[i], j, n);
      if (std::isnan(limit)) {
        throw std::runtime_error("count " + std::to_string(n) + " is accepted by no mu at b = " +
                                 shortestText(backgrounds[i]) + " and level " +
                                 shortestText(levels[j]) +
                                 ", so the average upper limit is not defined there");
      }
      if (applied.nonIncreasing && n <= samples[toSample[i]].maxCount) {
        limit = from.model->windowUpperLimit(n, levels[j], windows[i], applied.reading, limit,
                                             limitOf(toSample[i], j, n));
      }
      if (applied.roundLimits) limit = roundToHundredths(limit);
      sum += weights[i][static_cast<std::size_t>(n)] * limit;
    }
    grid.values[i][j] = sum;
  });
  return grid;
}

}  // namespace fctable
