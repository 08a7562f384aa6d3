# What `cmake --install` puts where, and the Debian packages CPack makes of
# it: fcsens (the two programs, their table and manual pages), libfcsens0
# (the shared library), libfcsens-dev (the headers, the static library, the
# CMake package and the pkg-config file) and python3-fcsens (the Python
# module). `cmake --install build --strip` strips what it installs, as the
# packages are stripped.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

install(TARGETS fcsens fc-table RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT programs)
install(FILES data/fc_tab12.dat DESTINATION ${CMAKE_INSTALL_DATADIR}/fcsens COMPONENT programs)

# The manual pages: fcsens's is written by hand and carries the project's
# version; fc-table's is made from the built program's own help. Both are
# installed compressed, fcsens's naming the table where this prefix puts it.
find_program(FCSENS_HELP2MAN help2man)
if(NOT FCSENS_HELP2MAN)
  message(FATAL_ERROR "help2man is needed to make fc-table's manual page (apt-get install help2man)")
endif()
set(FCSENS_MAN_DIR ${CMAKE_CURRENT_BINARY_DIR}/man)
configure_file(docs/man/fcsens.1 ${FCSENS_MAN_DIR}/fcsens.1 @ONLY)
add_custom_command(
  OUTPUT ${FCSENS_MAN_DIR}/fc-table.1
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/docs/man/make-fc-table-page $<TARGET_FILE:fc-table>
          ${FCSENS_MAN_DIR}/fc-table.1
  DEPENDS fc-table docs/man/make-fc-table-page
  COMMENT "Making fc-table's manual page from its help")
add_custom_target(manual-pages ALL DEPENDS ${FCSENS_MAN_DIR}/fc-table.1)
install(CODE "
  set(FCSENS_MAN_DIR \"${FCSENS_MAN_DIR}\")
  set(FCSENS_TABLE \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/fcsens/fc_tab12.dat\")
  set(FCSENS_MAN1_DIR \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man1\")
  include(\"${CMAKE_CURRENT_SOURCE_DIR}/cmake/InstallManualPages.cmake\")"
  COMPONENT programs)
install(FILES README.md docs/NOTICE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT programs)

# The library: libfcsens.so and libfcsens.a, the headers of its interface,
# find_package(fcsens) (targets fcsens::fcsens and fcsens::fcsens_static)
# and fcsens.pc, whose prefix is found from where it lies.
install(TARGETS fcsens_shared fctable_construction EXPORT fcsensTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library NAMELINK_COMPONENT development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
install(DIRECTORY src/fctable/construction/include/fcsens
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
set(FCSENS_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/fcsens)
install(EXPORT fcsensTargets NAMESPACE fcsens:: DESTINATION ${FCSENS_CMAKE_DIR}
        COMPONENT development)
configure_package_config_file(cmake/fcsensConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/fcsensConfig.cmake INSTALL_DESTINATION ${FCSENS_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/fcsensConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/fcsensConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/fcsensConfigVersion.cmake
        DESTINATION ${FCSENS_CMAKE_DIR} COMPONENT development)
file(RELATIVE_PATH FCSENS_PC_PREFIX /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" FCSENS_PC_PREFIX "${FCSENS_PC_PREFIX}")
configure_file(cmake/fcsens.pc.in ${CMAKE_CURRENT_BINARY_DIR}/fcsens.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/fcsens.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)

# The Python module, into the package directory of Debian's python3 for
# the prefix: /usr/lib/python3/dist-packages for /usr (a Debian package),
# lib/python3.X/dist-packages under any other (/usr/local's is on its path).
if(TARGET fcsens_python)
  install(CODE "
    if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
      set(FCSENS_PYTHON_DIR lib/python3/dist-packages)
    else()
      set(FCSENS_PYTHON_DIR ${FCSENS_PYTHON_SITE})
    endif()" COMPONENT python)
  install(TARGETS fcsens_python LIBRARY DESTINATION "\${FCSENS_PYTHON_DIR}/fcsens"
          COMPONENT python)
  list(TRANSFORM FCSENS_PYTHON_PACKAGE_FILES PREPEND src/python/)
  install(FILES ${FCSENS_PYTHON_PACKAGE_FILES} DESTINATION "\${FCSENS_PYTHON_DIR}/fcsens"
          COMPONENT python)
endif()

include(cmake/DebianPackages.cmake)
