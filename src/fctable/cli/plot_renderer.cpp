// fc-table's renderer of PDF and PNG plots, a module of its own that
// fc-table loads only when such a plot is asked for: librsvg draws the SVG
// onto a cairo surface. Kept apart so that fc-table itself does not load
// librsvg, cairo and the forty libraries they bring at every start.
#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "plot_renderer.h"
#include "plot_rendering.h"

namespace fctable {
namespace {

// PNG pixels per SVG pixel; PDF points (1/72 inch) per SVG pixel (1/96).
constexpr double kPngScale = 2.0;
// A factor of 0.75, so a 600-pixel-wide SVG becomes a 450-point-wide PDF page.
constexpr double kPdfScale = 72.0 / 96.0;

// This is cairo's write callback: it appends each chunk to the std::string passed as the closure,
// so the whole file collects in memory, and it never reports failure.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

[[noreturn]] void renderingFailed(const char* format, const std::string& reason) {
  throw std::runtime_error(std::string("cannot draw the plot as ") + format + ": " + reason);
}

// Turns any cairo error status into the exception that renderingFailed throws.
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
  // The context's status is read before the context is destroyed.
  const cairo_status_t status = cairo_status(context);
  cairo_destroy(context);
  // librsvg's failure is checked first and its message preferred; the GError is freed before the
  // throw leaves this function.
  if (!drawn) {
    const std::string reason = error != nullptr ? error->message : "librsvg failed";
    if (error != nullptr) g_error_free(error);
    renderingFailed(format, reason);
  }
  // cairo can be left in an error state even when librsvg reports that it drew.
  checked(status, format);
}

// PNG uses an image surface at kPngScale, so 600 by 400 SVG pixels become 1200 by 800; PDF uses a
// stream surface at kPdfScale. Both write through appendBytes into bytes.
std::string rendered(RsvgHandle* handle, double width, double height, PlotFormat format) {
  std::string bytes;
  if (format == PlotFormat::Png) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width * kPngScale),
                                   static_cast<int>(height * kPngScale));
    // The surface is destroyed on both the normal and the thrown exit.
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
    // Finishing flushes the PDF into bytes; the status is checked again because errors during
    // finishing appear only there.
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

// Parses the SVG, reads its intrinsic size at 96 dpi and renders at that size; the handle is
// unreferenced whether the function returns or throws.
std::string renderedPlot(const std::string& svg, PlotFormat format) {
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
    // At 96 dpi one SVG pixel is one unit, which is the basis the scale constants assume; sizes in
    // physical units convert at this rate.
    rsvg_handle_set_dpi(handle, 96.0);
    double width = 0.0;
    double height = 0.0;
    // An SVG without a usable width and height is refused here instead of being drawn at zero
    // size.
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

}  // namespace fctable

// The C entry point looked up by dlsym. Format 1 means PDF and any other value means PNG; every
// std::exception becomes a return of 1 with a malloc'd message.
extern "C" int fctableRenderPlot(const char* svg, std::size_t size, int format, char** bytes,
                                 std::size_t* length, char** error) {
  // Nothing may pass the C boundary but what the caller frees.
  auto copy = [](const std::string& text) {
    char* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out != nullptr) std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
  };
  try {
    const std::string rendered = fctable::renderedPlot(
        std::string(svg, size), format == 1 ? fctable::PlotFormat::Pdf : fctable::PlotFormat::Png);
    *bytes = static_cast<char*>(std::malloc(rendered.size() == 0 ? 1 : rendered.size()));
    // This is caught below and reported as a message like any other failure.
    if (*bytes == nullptr) throw std::bad_alloc();
    std::memcpy(*bytes, rendered.data(), rendered.size());
    *length = rendered.size();
    return 0;
  } catch (const std::exception& failure) {
    *error = copy(failure.what());
    return 1;
  }
}
