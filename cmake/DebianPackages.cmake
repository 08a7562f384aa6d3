# The Debian packages of `cpack -G DEB`, one per component: fcsens,
# libfcsens0, libfcsens-dev and python3-fcsens (when the module is built).
# Each has the copyright file and the Debian changelog in its documentation
# directory (left out of a plain `cmake --install`), its shared library
# dependencies computed by dpkg-shlibdeps, and is stripped.
set(FCSENS_CONTACT "FCS team <maintainers@users.noreply.c-seed-b6dd9751.example>")
set(FCSENS_DEBIAN_DIR ${CMAKE_CURRENT_BINARY_DIR}/debian)
configure_file(cmake/debian/changelog.in ${FCSENS_DEBIAN_DIR}/changelog @ONLY)
execute_process(COMMAND gzip -9nkf ${FCSENS_DEBIAN_DIR}/changelog COMMAND_ERROR_IS_FATAL ANY)

set(FCSENS_PACKAGES programs library development)
if(TARGET fcsens_python)
  list(APPEND FCSENS_PACKAGES python)
endif()
set(FCSENS_PACKAGE_programs fcsens)
set(FCSENS_PACKAGE_library libfcsens${PROJECT_VERSION_MAJOR})
set(FCSENS_PACKAGE_development libfcsens-dev)
set(FCSENS_PACKAGE_python python3-fcsens)
foreach(component IN LISTS FCSENS_PACKAGES)
  install(FILES cmake/debian/copyright ${FCSENS_DEBIAN_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${FCSENS_PACKAGE_${component}}
          COMPONENT ${component} EXCLUDE_FROM_ALL)
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${FCSENS_PACKAGE_${component}})
endforeach()

set(CPACK_PACKAGE_NAME fcsens)
set(CPACK_PACKAGE_VENDOR "FCS team")
set(CPACK_PACKAGE_CONTACT "${FCSENS_CONTACT}")
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${FCSENS_PACKAGES})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION science)
set(CPACK_COMPONENT_PROGRAMS_DESCRIPTION
    "Feldman-Cousins sensitivities: a table calculator and the construction itself
fcsens prints the Feldman-Cousins sensitivity (the average upper limit at
68.27, 90, 95 and 99% confidence) of a counting experiment for a given
background, interpolated from the paper's Table XII. fc-table computes from
first principles the table, intervals, belts, coverage and sensitivities, as
text, CSV, JSON and SVG plots.")

set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY "=")
# ldconfig runs by trigger, as Debian's shared libraries have it run.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/cmake/debian/triggers)
set(CPACK_COMPONENT_LIBRARY_DESCRIPTION
    "Feldman-Cousins construction for a Poisson count (shared library)
The unified approach of Feldman and Cousins for a Poisson signal with
background, exact in the signal mean: intervals with their gaps, the
acceptance regions of a belt, exact coverage and average upper limits, with
optional systematic uncertainties of the efficiency and the background.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "${FCSENS_PACKAGE_library} (= ${PROJECT_VERSION})")
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
    "Feldman-Cousins construction for a Poisson count (development files)
The C++20 headers of the Feldman-Cousins construction, its static library,
the CMake package (find_package(fcsens)) and the pkg-config file fcsens.pc.")

set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS "${FCSENS_PYTHON_DEPENDS}")
set(CPACK_COMPONENT_PYTHON_DESCRIPTION
    "Feldman-Cousins construction for a Poisson count (Python 3 module)
The Python module fcsens: Feldman-Cousins intervals, belts, coverage, average
upper limits and their bands, computed exactly, with numpy broadcasting over
counts, backgrounds and levels.")
include(CPack)
