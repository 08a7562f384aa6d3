/*
 * Loads the shipped table once, on the first call, into a function-local static; every later call
 * returns that same object without opening the file again.
 */
#include "shipped_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "file_unit.h"
#include "record_source.h"

namespace bench {

const sensitivity::SensitivityTable& shippedTable() {
  static const sensitivity::SensitivityTable table = [] {
    int fd = open(FCSENS_SHIPPED_TABLE, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      std::perror(FCSENS_SHIPPED_TABLE);
      // Exit status 2, after perror names the path: none of the benchmarks that use the table can
      // run without it.
      std::exit(2);
    }
    static char block[recio::kFileReadSize];
    recio::RecordSource source(fd, sensitivity::kTableFileName, nullptr, block, recio::kFileReadSize);
    // A faulty table ends the process with the reader's own report.
    sensitivity::SensitivityTable loaded;
    sensitivity::loadSensitivityTable(source, loaded);
    close(fd);
    return loaded;
  }();
  return table;
}

}  // namespace bench
