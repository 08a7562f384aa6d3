/*
 * Dispatches each command to a function that gathers its inputs from Options, runs the matching
 * computation and turns the result into report text and, when a plot path is set, an SVG plot.
 * Each computation that takes a PassRunner gets a new one from workers, built from the requested
 * thread count with a terminal progress meter. styleOf packs format, digits and uncertainties into
 * the ReportStyle that every report takes. The sensitivity plot needs the calculator's shipped
 * table, and so does the accuracy command when no table file is given; shippedTable computes that
 * table instead of reading it.
 */
#include "commands.h"

#include <algorithm>

#include "accuracy_report.h"
#include "calculator_interpolation.h"
#include "calculator_layout.h"
#include "calculator_table.h"
#include "gaussian_plots.h"
#include "gaussian_reports.h"
#include "plots.h"
#include "progress_meter.h"
#include "reports.h"
#include "table_file.h"
#include "table_writer.h"
#include "worker_threads.h"

namespace fctable {
namespace {

PassRunner workers(const Options& options) {
  return onWorkerThreads(options.threads, terminalProgress());
}

ReportStyle styleOf(const Options& options) {
  return {options.format, options.digits, options.uncertainties};
}

// Uncertainties default to the known model, so the table, accuracy and shipped-table grids stay on
// it; only sensitivity passes the user's uncertainties.
SensitivityGrid sensitivities(const Options& options, const std::vector<double>& backgrounds,
                              const std::vector<double>& levels, const Conventions& conventions,
                              const Uncertainties& uncertainties = {}) {
  return computeSensitivities({backgrounds, levels, conventions, uncertainties}, workers(options));
}

// The text of the table the calculator ships, computed: it is the shipped
// file byte for byte.
std::string shippedTableText(const Options& options) {
  // Default Conventions are used for both the computation and the formatting, so this text does
  // not depend on the user's convention options; from options it takes only the thread count.
  const std::vector<double> rows(kPaperBackgrounds.begin(), kPaperBackgrounds.end());
  const std::vector<double> levels(kCalculatorLevels.begin(), kCalculatorLevels.end());
  return formatCalculatorTable(sensitivities(options, rows, levels, Conventions{}), Conventions{});
}

// The shipped table, computed, as the calculator reads it.
CalculatorTable shippedTable(const Options& options) {
  // Parsed back from its own text, so the calculator works with the values the formatted file
  // holds, not the unformatted doubles.
  return readCalculatorTable(shippedTableText(options), "the shipped fc_tab12.dat (computed)");
}

// The plot field stays empty even when a plot path is given, and options.uncertainties are not
// passed on.
CommandOutput table(const Options& options) {
  const SensitivityGrid grid =
      sensitivities(options, options.backgrounds, options.levels, options.conventions);
  return {formatCalculatorTable(grid, options.conventions), {}};
}

CommandOutput sensitivity(const Options& options) {
  const SensitivityGrid grid = sensitivities(options, options.backgrounds, options.levels,
                                             options.conventions, options.uncertainties);
  CommandOutput output{sensitivityReport(grid, styleOf(options)), {}};
  // The shipped table is computed only when a plot is asked for and some requested level is one of
  // the calculator's, because computing it runs a whole extra grid; otherwise the plot gets a null
  // table.
  if (options.plotPath) {
    const bool calculatorLevel =
        std::any_of(grid.levels.begin(), grid.levels.end(), [](double level) {
          // Doubles are compared exactly, so a level counts only if it equals a calculator level.
          return std::find(kCalculatorLevels.begin(), kCalculatorLevels.end(), level) !=
                 kCalculatorLevels.end();
        });
    if (calculatorLevel) {
      const CalculatorTable calculator = shippedTable(options);
      output.plot = sensitivityPlot(grid, &calculator, styleOf(options));
    } else {
      output.plot = sensitivityPlot(grid, nullptr, styleOf(options));
    }
  }
  return output;
}

CommandOutput interval(const Options& options) {
  const IntervalGrid grid = computeIntervals(
      {options.counts, options.backgrounds, options.levels, options.conventions,
       options.uncertainties},
      workers(options));
  return {intervalReport(grid, styleOf(options)),
          options.plotPath ? intervalPlot(grid, styleOf(options)) : std::string()};
}

CommandOutput belt(const Options& options) {
  // Belt, coverage and the two Gaussian single-level commands read only the first background and
  // level, so those lists must hold at least one value; the belt is computed without worker
  // threads or conventions.
  const Belt result = computeBelt(options.backgrounds[0], options.levels[0], options.mus,
                                  options.uncertainties);
  return {beltReport(result, styleOf(options)),
          options.plotPath ? beltPlot(result, styleOf(options)) : std::string()};
}

CommandOutput coverage(const Options& options) {
  // The range searched for the minimum runs from the smallest to the largest mu given, whatever
  // their order, so mus must not be empty; mus 2, 0.5, 1 give from 0.5 and to 2.
  const double from = *std::min_element(options.mus.begin(), options.mus.end());
  const double to = *std::max_element(options.mus.begin(), options.mus.end());
  // Coverage is computed once up to the largest mu. It is then read at each mu given, and its
  // minimum is found over [from, to].
  const Coverage computed = computeCoverage(options.backgrounds[0], options.levels[0], to,
                                            options.conventions, workers(options),
                                            options.uncertainties);
  CoverageResult result{options.backgrounds[0],      options.levels[0], options.mus, {}, from, to,
                        computed.minimum(from, to), computed.applied()};
  for (const double mu : options.mus) result.values.push_back(computed.at(mu));
  return {coverageReport(result, styleOf(options)),
          options.plotPath ? coveragePlot(computed, result, styleOf(options)) : std::string()};
}

CommandOutput gaussianInterval(const Options& options) {
  const GaussianIntervalGrid grid =
      computeGaussianIntervals({options.xs, options.levels, options.measurement}, workers(options));
  return {gaussianIntervalReport(grid, styleOf(options)),
          options.plotPath ? gaussianIntervalPlot(grid) : std::string()};
}

CommandOutput gaussianBelt(const Options& options) {
  const GaussianBelt belt = computeGaussianBelt(options.measurement, options.levels[0], options.mus);
  return {gaussianBeltReport(belt, styleOf(options)),
          options.plotPath ? gaussianBeltPlot(belt) : std::string()};
}

CommandOutput gaussianCoverage(const Options& options) {
  const GaussianCoverage coverage = computeGaussianCoverage(
      options.measurement, options.levels[0], options.mus, workers(options));
  return {gaussianCoverageReport(coverage, styleOf(options)),
          options.plotPath ? gaussianCoveragePlot(coverage) : std::string()};
}

// The calculator interpolates the table given, or the shipped one, whatever
// conventions the values it is compared with follow.
CommandOutput accuracy(const Options& options) {
  const CalculatorTable calculator =
      options.tablePath ? readCalculatorTableFile(*options.tablePath) : shippedTable(options);
  // A table the calculator cannot interpolate at these backgrounds is
  // refused before anything is computed.
  for (const double b : options.backgrounds) calculatorInterpolation(calculator, static_cast<float>(b));
  // The comparison always uses the calculator's own levels, whatever levels were given on the
  // command line.
  const std::vector<double> levels(kCalculatorLevels.begin(), kCalculatorLevels.end());
  const SensitivityGrid computed =
      sensitivities(options, options.backgrounds, levels, options.conventions);
  return {accuracyOutput(compareInterpolation(calculator, computed), calculator.name,
                         computed.applied, styleOf(options)),
          {}};
}

}  // namespace

// Accuracy, and any value the switch does not return for, falls through to accuracy, so the
// function returns on every path.
CommandOutput runCommand(const Options& options) {
  switch (options.command) {
    case Command::Table:
      return table(options);
    case Command::Sensitivity:
      return sensitivity(options);
    case Command::Interval:
      return interval(options);
    case Command::Belt:
      return belt(options);
    case Command::Coverage:
      return coverage(options);
    case Command::GaussianInterval:
      return gaussianInterval(options);
    case Command::GaussianBelt:
      return gaussianBelt(options);
    case Command::GaussianCoverage:
      return gaussianCoverage(options);
    case Command::Accuracy:
      break;
  }
  return accuracy(options);
}

}  // namespace fctable
