/*
 * Runs one invocation end to end: it parses the options, then either answers help or version on
 * standard output, or opens the destinations, runs the command and writes its text and plot. A
 * usage error exits with kExitUsage; any other std::exception is printed to standard error and
 * exits with kExitFailure.
 */
#include "program.h"

#include <exception>
#include <optional>
#include <string>

#include "commands.h"
#include "help_text.h"
#include "interrupt_cleanup.h"
#include "options.h"
#include "output_file.h"
#include "plot_rendering.h"
#include "progress_meter.h"
#include "work_estimate.h"

namespace fctable {
namespace {

std::string helpOrVersion(const Options& options) {
  // --version takes precedence over either kind of help.
  if (options.version) return versionText();
  return options.topHelp ? topHelpText() : commandHelpText(options.command);
}

}  // namespace

int runProgram(std::span<const char* const> args) {
  Options options;
  try {
    options = parseOptions(args);
  } catch (const UsageError& error) {
    writeStandardError(std::string("fc-table: ") + error.what() + "\n");
    return kExitUsage;
  }
  try {
    if (options.help || options.version) {
      OutputFile output(std::nullopt);
      output.write(helpOrVersion(options));
      return kExitSuccess;
    }
    // Installed before any OutputFile creates a temporary, so that an interrupt removes it.
    installInterruptCleanup();
    // The destinations are opened first: a bad path costs no computation.
    OutputFile output(options.outputPath);
    std::optional<OutputFile> plot;
    if (options.plotPath) plot.emplace(options.plotPath);
    announceLongWork(estimatedSeconds(options));
    const CommandOutput result = runCommand(options);
    // Both written in full before either replaces its file.
    if (plot) plot->write(plotFile(result.plot, *plotFormatOf(*options.plotPath)));
    output.write(result.text);
    // The plot is closed before the output; if that close throws, the output's destructor discards
    // its temporary and its file is left as it was.
    if (plot) plot->close();
    output.close();
  } catch (const std::exception& error) {
    writeStandardError(std::string("fc-table: ") + error.what() + "\n");
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace fctable
