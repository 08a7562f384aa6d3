# What `cmake --install` puts where, and the Debian package CPack makes of it.
include(GNUInstallDirs)

install(TARGETS fcsens fc-table RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/fc_tab12.dat DESTINATION ${CMAKE_INSTALL_DATADIR}/fcsens)

# The manual pages: fcsens's is written by hand and carries the project's
# version; fc-table's is made from the built program's own help.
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
install(FILES ${FCSENS_MAN_DIR}/fcsens.1 ${FCSENS_MAN_DIR}/fc-table.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md docs/NOTICE DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME fcsens)
set(CPACK_PACKAGE_VENDOR "FCS team")
set(CPACK_PACKAGE_CONTACT "FCS team <maintainers@users.noreply.c-seed-b6dd9751.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Feldman-Cousins sensitivities: a table calculator and the construction itself")
set(CPACK_PACKAGE_DESCRIPTION
    "fcsens prints the Feldman-Cousins sensitivity (the average upper limit at 68.27,\n90, 95 and 99% confidence) of a counting experiment for a given background,\ninterpolated from the paper's Table XII. fc-table computes from first principles\nthe table, intervals, belts, coverage and sensitivities, as text, CSV, JSON and\nSVG plots.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_GENERATOR DEB)
include(CPack)
