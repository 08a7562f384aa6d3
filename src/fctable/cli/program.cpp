#include "program.h"

#include <exception>
#include <string>
#include <vector>

#include "accuracy_report.h"
#include "calculator_layout.h"
#include "help_text.h"
#include "options.h"
#include "output_file.h"
#include "output_formats.h"
#include "progress_meter.h"
#include "sensitivities.h"
#include "table_reader.h"
#include "table_writer.h"
#include "worker_threads.h"

namespace fctable {
namespace {

SensitivityGrid computeTable(const Options& options, const std::vector<double>& backgrounds) {
  const SensitivityRequest request{backgrounds, options.levels, options.conventions};
  return computeSensitivities(request, onWorkerThreads(options.threads, terminalProgress()));
}

// The calculator interpolates the table fc-table writes by default, the
// shipped one, whatever conventions the values it is compared with follow.
std::string accuracyText(const Options& options) {
  Options shipped = options;
  shipped.conventions = Conventions{};
  const std::vector<double> rows(kPaperBackgrounds.begin(), kPaperBackgrounds.end());
  const std::string tableText =
      formatCalculatorTable(computeTable(shipped, rows), shipped.conventions);
  const SensitivityGrid computed = computeTable(options, options.backgrounds);
  return formatAccuracyReport(compareInterpolation(readCalculatorTable(tableText), computed));
}

std::string resultText(const Options& options) {
  if (options.limits) {
    const MuInterval interval =
        countLimits(options.count, options.background, options.levels[0], options.conventions,
                    onWorkerThreads(options.threads, terminalProgress()));
    return formatInterval(interval, options.digits);
  }
  if (options.accuracy) return accuracyText(options);
  const SensitivityGrid table = computeTable(options, options.backgrounds);
  switch (options.format) {
    case OutputFormat::Csv:
      return formatCsv(table, options.digits);
    case OutputFormat::Json:
      return formatJson(table, options.conventions, options.digits);
    case OutputFormat::Table:
      break;
  }
  return formatCalculatorTable(table, options.conventions);
}

}  // namespace

int runProgram(std::span<const char* const> args) {
  Options options;
  try {
    options = parseOptions(args);
  } catch (const UsageError& error) {
    writeStandardError(std::string("fc-table: ") + error.what() +
                       "\nTry 'fc-table --help' for more information.\n");
    return kExitUsage;
  }
  try {
    // The destination is opened first: a bad path costs no computation.
    OutputFile output(options.outputPath);
    output.write(options.help ? usageText() : resultText(options));
    output.close();
  } catch (const std::exception& error) {
    writeStandardError(std::string("fc-table: ") + error.what() + "\n");
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace fctable
