// The entry point of the plot renderer module (plot_renderer.cpp), which
// fc-table loads with dlopen when a PDF or PNG plot is asked for.
#pragma once

#include <cstddef>

// Renders the SVG as PDF (format 1) or PNG (format 2). On success returns 0
// with the file's bytes in *bytes (length *length); on failure returns 1
// with a one-line reason in *error. The caller frees what it is given with
// free().
extern "C" int fctableRenderPlot(const char* svg, std::size_t size, int format, char** bytes,
                                 std::size_t* length, char** error);
