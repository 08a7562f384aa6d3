# Run by `cmake --install`: writes the manual pages compressed (gzip -9n, as
# Debian's are) into FCSENS_MAN1_DIR, fcsens's naming the installed table
# FCSENS_TABLE in place of the /usr/share/fcsens/fc_tab12.dat it is written
# with.
set(staged "${FCSENS_MAN_DIR}/installed")
file(MAKE_DIRECTORY "${staged}")
file(READ "${FCSENS_MAN_DIR}/fcsens.1" page)
string(REPLACE "/usr/share/fcsens/fc_tab12.dat" "${FCSENS_TABLE}" page "${page}")
file(WRITE "${staged}/fcsens.1" "${page}")
file(COPY "${FCSENS_MAN_DIR}/fc-table.1" DESTINATION "${staged}")
foreach(page IN ITEMS fcsens.1 fc-table.1)
  execute_process(COMMAND gzip -9nf "${staged}/${page}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
file(INSTALL "${staged}/fcsens.1.gz" "${staged}/fc-table.1.gz" DESTINATION "${FCSENS_MAN1_DIR}")
