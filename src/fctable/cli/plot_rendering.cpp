#include "plot_rendering.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#if FCTABLE_PLOT_RENDERING
#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>
#endif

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

#if FCTABLE_PLOT_RENDERING

namespace {

// PNG pixels per SVG pixel; PDF points (1/72 inch) per SVG pixel (1/96).
constexpr double kPngScale = 2.0;
constexpr double kPdfScale = 72.0 / 96.0;

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

[[noreturn]] void renderingFailed(const char* format, const std::string& reason) {
  throw std::runtime_error(std::string("cannot draw the plot as ") + format + ": " + reason);
}

void checked(cairo_status_t status, const char* format) {
  if (status != CAIRO_STATUS_SUCCESS) renderingFailed(format, cairo_status_to_string(status));
}

// Draws the SVG over the whole surface (width by height in its units).
void draw(RsvgHandle* handle, cairo_surface_t* surface, double width, double height,
          const char* format) {
  cairo_t* context = cairo_create(surface);
  const RsvgRectangle viewport{0.0, 0.0, width, height};
  GError* error = nullptr;
  const bool drawn = rsvg_handle_render_document(handle, context, &viewport, &error);
  const cairo_status_t status = cairo_status(context);
  cairo_destroy(context);
  if (!drawn) {
    const std::string reason = error != nullptr ? error->message : "librsvg failed";
    if (error != nullptr) g_error_free(error);
    renderingFailed(format, reason);
  }
  checked(status, format);
}

std::string rendered(RsvgHandle* handle, double width, double height, PlotFormat format) {
  std::string bytes;
  if (format == PlotFormat::Png) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width * kPngScale),
                                   static_cast<int>(height * kPngScale));
    try {
      checked(cairo_surface_status(surface), "PNG");
      draw(handle, surface, width * kPngScale, height * kPngScale, "PNG");
      checked(cairo_surface_write_to_png_stream(surface, appendBytes, &bytes), "PNG");
    } catch (...) {
      cairo_surface_destroy(surface);
      throw;
    }
    cairo_surface_destroy(surface);
    return bytes;
  }
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(
      appendBytes, &bytes, width * kPdfScale, height * kPdfScale);
  try {
    checked(cairo_surface_status(surface), "PDF");
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "fc-table");
    draw(handle, surface, width * kPdfScale, height * kPdfScale, "PDF");
    cairo_surface_finish(surface);
    checked(cairo_surface_status(surface), "PDF");
  } catch (...) {
    cairo_surface_destroy(surface);
    throw;
  }
  cairo_surface_destroy(surface);
  return bytes;
}

}  // namespace

bool canWritePlot(PlotFormat) { return true; }

std::string plotFile(const std::string& svg, PlotFormat format) {
  if (format == PlotFormat::Svg) return svg;
  const char* name = format == PlotFormat::Pdf ? "PDF" : "PNG";
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()),
                                                 svg.size(), &error);
  if (handle == nullptr) {
    const std::string reason = error != nullptr ? error->message : "librsvg failed";
    if (error != nullptr) g_error_free(error);
    renderingFailed(name, reason);
  }
  try {
    rsvg_handle_set_dpi(handle, 96.0);
    double width = 0.0;
    double height = 0.0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) {
      renderingFailed(name, "the SVG states no size");
    }
    std::string bytes = rendered(handle, width, height, format);
    g_object_unref(handle);
    return bytes;
  } catch (...) {
    g_object_unref(handle);
    throw;
  }
}

#if defined(__SANITIZE_ADDRESS__)
// fontconfig, through which librsvg sets the text, keeps its font cache
// until the process ends; LeakSanitizer is told not to report it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif

#else

bool canWritePlot(PlotFormat format) { return format == PlotFormat::Svg; }

std::string plotFile(const std::string& svg, PlotFormat format) {
  if (format != PlotFormat::Svg) {
    throw std::logic_error("this fc-table was built without PDF and PNG plots");
  }
  return svg;
}

#endif

}  // namespace fctable
