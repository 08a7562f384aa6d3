// Average upper limits over a list of backgrounds and confidence levels,
// found for a group of backgrounds at a time: the weights, windows, models
// and limits a group needs are freed once no later group needs them, so
// that a long list costs little more memory than one background and its
// results.
#include "fcsens/sensitivities.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "background_window.h"
#include "count_model.h"
#include "poisson_tail.h"
#include "request_checks.h"
#include "shortest_text.h"

namespace fctable {
namespace {

// About this many values (a background at a level) are found together:
// units enough for the threads, and the needs of a few hundred backgrounds.
constexpr std::size_t kValuesPerGroup = 256;

// The counts whose limits the average at one background needs: those whose
// weight matters and, with convention A, at the window's end those up to
// the highest that the window can raise.
struct CountsNeeded {
  int lowest = -1;  // -1 until found
  int highest = -1;
  int raised = -1;
};

// A background b' where upper limits are needed (a background asked for,
// or a window's end): the counts needed there by every background that
// uses it and, from the first group that uses it to the last, its model and
// their limits (count n at level j at j * width + n - lowestCount).
struct Sample {
  double background;
  int lowestCount = INT_MAX;
  int maxCount = -1;  // -1 until its limits are found
  std::size_t lastGroup = 0;
  std::unique_ptr<CountModel> model;
  std::vector<double> limits;

  std::size_t width() const { return static_cast<std::size_t>(maxCount - lowestCount + 1); }
  double limit(std::size_t level, int n) const {
    return limits[level * width() + static_cast<std::size_t>(n - lowestCount)];
  }
  void widen(int from, int to) {
    lowestCount = std::min(lowestCount, from);
    maxCount = std::max(maxCount, to);
  }
};

// The upper limits of counts from..to at one sample and level.
struct LimitUnit {
  std::size_t sample;
  std::size_t level;
  int from;
  int to;
};

// The samples of a list of backgrounds, each once, and the backgrounds that
// use each: its users are users[userStart[s] .. userStart[s + 1]), in the
// order of the list.
struct SamplePlan {
  std::vector<Sample> samples;
  std::vector<std::size_t> fromSample;  // each background's window's first point
  std::vector<std::size_t> toSample;    // its last, with convention A
  std::vector<std::size_t> userStart;
  std::vector<std::size_t> users;
};

// Windows share a sample where their points are the same multiple of 1e-9;
// a sample's background is the first of its points in the list's order.
SamplePlan planSamples(const std::vector<double>& backgrounds, const Conventions& conventions,
                       bool conventionA, std::size_t groupSize) {
  const std::size_t ends = conventionA ? 2 : 1;
  std::vector<std::pair<long long, double>> points;
  points.reserve(backgrounds.size() * ends);
  for (const double background : backgrounds) {
    const WindowEnds window = windowEnds(background, conventions);
    points.emplace_back(backgroundKey(window.first), window.first);
    if (conventionA) points.emplace_back(backgroundKey(window.last), window.last);
  }
  std::vector<std::pair<long long, double>> keys = points;
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  keys.erase(std::unique(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.first == b.first; }),
             keys.end());

  SamplePlan plan;
  plan.samples.resize(keys.size());
  for (std::size_t s = 0; s < keys.size(); ++s) plan.samples[s].background = keys[s].second;
  auto sampleOf = [&](const std::pair<long long, double>& point) {
    return static_cast<std::size_t>(
        std::lower_bound(keys.begin(), keys.end(), point,
                         [](const auto& a, const auto& b) { return a.first < b.first; }) -
        keys.begin());
  };
  std::vector<std::size_t> sampleOfPoint(points.size());
  plan.userStart.assign(keys.size() + 1, 0);
  for (std::size_t p = 0; p < points.size(); ++p) {
    sampleOfPoint[p] = sampleOf(points[p]);
    ++plan.userStart[sampleOfPoint[p] + 1];
  }
  for (std::size_t s = 0; s < keys.size(); ++s) plan.userStart[s + 1] += plan.userStart[s];
  plan.users.resize(points.size());
  std::vector<std::size_t> filled(plan.userStart.begin(), plan.userStart.end() - 1);
  for (std::size_t p = 0; p < points.size(); ++p) {
    const std::size_t s = sampleOfPoint[p];
    const std::size_t background = p / ends;
    plan.users[filled[s]++] = background;
    plan.samples[s].lastGroup = std::max(plan.samples[s].lastGroup, background / groupSize);
    (p % ends == 0 ? plan.fromSample : plan.toSample).push_back(s);
  }
  return plan;
}

// The computation, a group of consecutive backgrounds of the list at a
// time. A group first finds the counts needed by every background that uses
// a sample no group has used before (some of them in later groups), then
// the limits at those samples, then its own values; a sample is kept until
// the last group that uses it is done.
class GroupedSensitivities {
 public:
  GroupedSensitivities(const SensitivityRequest& request, const PassRunner& run,
                       double largestBackground)
      : request_(request),
        run_(run),
        models_(request.uncertainties, 0, 0.0, largestBackground),
        applied_(applyConventions(
            request.conventions, ConventionScope::Averages,
            request.backgrounds.empty() ||
                models_.at(request.backgrounds.front())->hasConventionA())),
        groupSize_(std::max<std::size_t>(
            1, kValuesPerGroup / std::max<std::size_t>(1, request.levels.size()))),
        plan_(planSamples(request.backgrounds, request.conventions, applied_.nonIncreasing,
                          groupSize_)),
        needed_(request.backgrounds.size()) {}

  SensitivityGrid compute() {
    const std::size_t count = request_.backgrounds.size();
    SensitivityGrid grid{request_.backgrounds, request_.levels, {}, applied_};
    grid.values.assign(count, std::vector<double>(request_.levels.size()));
    const std::size_t groups = (count + groupSize_ - 1) / groupSize_;
    for (std::size_t g = 0; g < groups; ++g) {
      findGroup(g, std::min(count, (g + 1) * groupSize_), 100 * g / groups,
                100 * (g + 1) / groups, grid);
    }
    return grid;
  }

 private:
  // Backgrounds first .. end - 1 of group g, taking the share [from, to] of
  // the progress.
  void findGroup(std::size_t g, std::size_t end, std::size_t from, std::size_t to,
                 SensitivityGrid& grid) {
    const std::size_t first = g * groupSize_;
    const std::vector<std::size_t> fresh = freshSamples(first, end);
    for (const std::size_t s : fresh) {
      plan_.samples[s].model = models_.at(plan_.samples[s].background);
    }

    // The group's own backgrounds, then those of later groups that share a
    // fresh sample and whose needs are not yet known.
    std::vector<std::size_t> weighed;
    for (std::size_t i = first; i < end; ++i) weighed.push_back(i);
    for (const std::size_t s : fresh) {
      for (std::size_t u = plan_.userStart[s]; u < plan_.userStart[s + 1]; ++u) {
        const std::size_t user = plan_.users[u];
        if (user >= end && needed_[user].lowest < 0) weighed.push_back(user);
      }
    }
    std::sort(weighed.begin() + static_cast<std::ptrdiff_t>(end - first), weighed.end());
    weighed.erase(std::unique(weighed.begin(), weighed.end()), weighed.end());
    std::vector<std::vector<double>> weights(end - first);
    std::vector<std::vector<double>> windows(end - first);
    run_({weighed.size(), from, from}, [&](std::size_t k) {
      const std::size_t i = weighed[k];
      std::vector<double> found = weightsAt(i);
      if (i >= end) return;
      weights[i - first] = std::move(found);
      if (applied_.nonIncreasing) {
        windows[i - first] = backgroundWindow(request_.backgrounds[i], request_.conventions);
      }
    });

    // Without convention A the sums are all but free.
    const std::size_t passShare = applied_.nonIncreasing ? 60 : 99;
    const std::size_t middle = from + (to - from) * passShare / 100;
    findLimits(fresh, from, middle);
    sumGroup(first, end, weights, windows, middle, to, grid);

    for (std::size_t i = first; i < end; ++i) {
      for (const std::size_t s : samplesOf(i)) {
        Sample& sample = plan_.samples[s];
        if (sample.lastGroup != g) continue;
        sample.model.reset();
        std::vector<double>().swap(sample.limits);
      }
    }
  }

  // The samples of background i: its window's first point and, with
  // convention A, its last.
  std::vector<std::size_t> samplesOf(std::size_t i) const {
    if (!applied_.nonIncreasing) return {plan_.fromSample[i]};
    return {plan_.fromSample[i], plan_.toSample[i]};
  }

  // The samples of backgrounds first .. end - 1 that no group has used.
  std::vector<std::size_t> freshSamples(std::size_t first, std::size_t end) const {
    std::vector<std::size_t> fresh;
    for (std::size_t i = first; i < end; ++i) {
      for (const std::size_t s : samplesOf(i)) {
        if (plan_.samples[s].maxCount < 0) fresh.push_back(s);
      }
    }
    std::sort(fresh.begin(), fresh.end());
    fresh.erase(std::unique(fresh.begin(), fresh.end()), fresh.end());
    return fresh;
  }

  // The no-signal weights of background i, and the counts it needs.
  std::vector<double> weightsAt(std::size_t i) {
    const double background = request_.backgrounds[i];
    const Sample& sample = plan_.samples[plan_.fromSample[i]];
    std::unique_ptr<CountModel> own;
    const CountModel* front = sample.model.get();
    if (!front) {
      own = models_.at(sample.background);
      front = own.get();
    }
    // The weights are those of b itself, which the window's rounded first
    // point almost always is.
    std::vector<double> weights = front->background() == background
                                      ? front->noSignalWeights()
                                      : models_.at(background)->noSignalWeights();
    CountsNeeded& needs = needed_[i];
    needs.lowest = static_cast<int>(firstWeightThatMatters(weights));
    needs.highest = static_cast<int>(weights.size()) - 1;
    if (applied_.nonIncreasing) {
      // Counts above the highest that convention A can raise are not
      // needed at the window's end.
      needs.raised = std::min(
          needs.highest,
          front->highestCountRaised(windowEnds(background, request_.conventions).last));
    }
    return weights;
  }

  // The upper limits at the fresh samples, for every count that a
  // background using them needs: in one unit per level where the model
  // finds them in one walk, a unit per count otherwise. The longest units,
  // at large backgrounds and counts, go first.
  void findLimits(const std::vector<std::size_t>& fresh, std::size_t from, std::size_t to) {
    const std::vector<double>& levels = request_.levels;
    for (const std::size_t s : fresh) {
      Sample& sample = plan_.samples[s];
      for (std::size_t u = plan_.userStart[s]; u < plan_.userStart[s + 1]; ++u) {
        const std::size_t user = plan_.users[u];
        const CountsNeeded& needs = needed_[user];
        if (plan_.fromSample[user] == s) sample.widen(needs.lowest, needs.highest);
        if (applied_.nonIncreasing && plan_.toSample[user] == s) {
          sample.widen(std::min(needs.lowest, needs.raised), needs.raised);
        }
      }
      sample.limits.assign(levels.size() * sample.width(), 0.0);
    }
    std::vector<LimitUnit> units;
    for (std::size_t j = 0; j < levels.size(); ++j) {
      for (const std::size_t s : fresh) {
        const Sample& sample = plan_.samples[s];
        if (sample.model->limitsInOneWalk()) {
          units.push_back({s, j, sample.lowestCount, sample.maxCount});
        } else {
          for (int n = sample.lowestCount; n <= sample.maxCount; ++n) units.push_back({s, j, n, n});
        }
      }
    }
    std::stable_sort(units.begin(), units.end(), [&](const LimitUnit& a, const LimitUnit& b) {
      return plan_.samples[a.sample].background + a.to > plan_.samples[b.sample].background + b.to;
    });
    run_({units.size(), from, to}, [&](std::size_t k) {
      const LimitUnit& unit = units[k];
      Sample& sample = plan_.samples[unit.sample];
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
      std::copy(found.begin(), found.end(),
                sample.limits.begin() +
                    static_cast<std::ptrdiff_t>(unit.level * sample.width() +
                                                static_cast<std::size_t>(unit.from -
                                                                         sample.lowestCount)));
    });
  }

  // Each value of the group, in increasing n: the limit at b and, with
  // convention A, the largest over the window where it may have moved.
  void sumGroup(std::size_t first, std::size_t end,
                const std::vector<std::vector<double>>& weights,
                const std::vector<std::vector<double>>& windows, std::size_t from, std::size_t to,
                SensitivityGrid& grid) const {
    const std::vector<double>& backgrounds = request_.backgrounds;
    const std::vector<double>& levels = request_.levels;
    run_({(end - first) * levels.size(), from, to}, [&](std::size_t task) {
      const std::size_t i = first + task / levels.size();
      const std::size_t j = task % levels.size();
      const std::vector<double>& weightsOfB = weights[i - first];
      const Sample& atB = plan_.samples[plan_.fromSample[i]];
      double sum = 0.0;
      for (int n = needed_[i].lowest; n < static_cast<int>(weightsOfB.size()); ++n) {
        double limit = atB.limit(j, n);
        if (std::isnan(limit)) {
          throw std::runtime_error("count " + std::to_string(n) + " is accepted by no mu at b = " +
                                   shortestText(backgrounds[i]) + " and level " +
                                   shortestText(levels[j]) +
                                   ", so the average upper limit is not defined there");
        }
        if (applied_.nonIncreasing) {
          const Sample& atEnd = plan_.samples[plan_.toSample[i]];
          if (n <= atEnd.maxCount) {
            limit = atB.model->windowUpperLimit(n, levels[j], windows[i - first],
                                                applied_.reading, limit, atEnd.limit(j, n));
          }
        }
        if (applied_.roundLimits) limit = roundToHundredths(limit);
        sum += weightsOfB[static_cast<std::size_t>(n)] * limit;
      }
      grid.values[i][j] = sum;
    });
  }

  const SensitivityRequest& request_;
  const PassRunner& run_;
  const CountModels models_;
  const AppliedConventions applied_;
  const std::size_t groupSize_;
  SamplePlan plan_;
  std::vector<CountsNeeded> needed_;
};

}  // namespace

double roundToHundredths(double value) { return std::nearbyint(value * 100.0) / 100.0; }

SensitivityGrid computeSensitivities(const SensitivityRequest& request, const PassRunner& run) {
  checkBackgrounds(request.backgrounds);
  checkLevels(request.levels);
  double largestBackground = 0.0;
  for (const double background : request.backgrounds) {
    largestBackground =
        std::max(largestBackground, windowEnds(background, request.conventions).last);
  }
  return GroupedSensitivities(request, run, largestBackground).compute();
}

}  // namespace fctable
