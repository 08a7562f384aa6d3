#include "plot_rendering.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "plot_renderer.h"

namespace fctable {

std::optional<PlotFormat> plotFormatOf(std::string_view path) {
  std::string lower(path.substr(path.size() < 4 ? 0 : path.size() - 4));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == ".svg") return PlotFormat::Svg;
  if (lower == ".pdf") return PlotFormat::Pdf;
  if (lower == ".png") return PlotFormat::Png;
  return std::nullopt;
}

bool canWritePlot(PlotFormat format) {
  return format == PlotFormat::Svg || FCTABLE_PLOT_RENDERING != 0;
}

#if FCTABLE_PLOT_RENDERING

namespace {

// The renderer module lies at the same place relative to fc-table in the
// build tree and in an installed one.
std::string rendererPath() {
  char self[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  std::string directory = ".";
  if (length > 0) {
    directory.assign(self, static_cast<std::size_t>(length));
    directory.erase(directory.rfind('/'));
  }
  return directory + "/" FCTABLE_RENDERER_FROM_BIN;
}

}  // namespace

std::string plotFile(const std::string& svg, PlotFormat format) {
  if (format == PlotFormat::Svg) return svg;
  const std::string path = rendererPath();
  // Loaded once and kept: the libraries it brings stay loaded anyway.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    throw std::runtime_error(std::string("cannot draw PDF or PNG plots: ") + ::dlerror());
  }
  const auto render = reinterpret_cast<decltype(&fctableRenderPlot)>(
      ::dlsym(module, "fctableRenderPlot"));
  if (render == nullptr) throw std::runtime_error("cannot draw PDF or PNG plots: " + path + " is not fc-table's renderer");
  char* bytes = nullptr;
  std::size_t length = 0;
  char* error = nullptr;
  if (render(svg.data(), svg.size(), format == PlotFormat::Pdf ? 1 : 2, &bytes, &length, &error) != 0) {
    const std::string reason = error != nullptr ? error : "the renderer failed";
    std::free(error);
    throw std::runtime_error(reason);
  }
  const std::unique_ptr<char, decltype(&std::free)> owned(bytes, &std::free);
  return std::string(bytes, length);
}

#else

std::string plotFile(const std::string& svg, PlotFormat format) {
  if (format != PlotFormat::Svg) {
    throw std::logic_error("this fc-table was built without PDF and PNG plots");
  }
  return svg;
}

#endif

#if defined(__SANITIZE_ADDRESS__)
// fontconfig, through which librsvg sets the text, keeps its font cache
// until the process ends; LeakSanitizer is told not to report it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

}  // namespace fctable
