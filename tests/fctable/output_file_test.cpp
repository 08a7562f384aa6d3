// The output file: replaced only by a result, removed again when a run that
// created it fails.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "output_file.h"
#include "table_files.h"

namespace fctable {
namespace {

bool exists(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

void putFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(OutputFile, ReplacesTheFileOnlyWithAResult) {
  const std::string path = ::testing::TempDir() + "fctable-output-" + std::to_string(::getpid());
  const std::string old = "an older table, longer than what replaces it\n";

  // Opened, then the run fails before it writes: the file is as it was.
  putFile(path, old);
  { const OutputFile output(path); }
  EXPECT_EQ(testing::fileBytes(path), old);

  // Written and closed: the new bytes only, none of the longer old ones.
  {
    OutputFile output(path);
    output.write("new\n");
    output.close();
  }
  EXPECT_EQ(testing::fileBytes(path), "new\n");

  // A file the run created is gone again when the run fails, written or not.
  std::remove(path.c_str());
  { const OutputFile output(path); }
  EXPECT_FALSE(exists(path));
  {
    OutputFile output(path);
    output.write("partial");
  }
  EXPECT_FALSE(exists(path));

  // ... and stays when it succeeds.
  {
    OutputFile output(path);
    output.write("done\n");
    output.close();
  }
  EXPECT_EQ(testing::fileBytes(path), "done\n");
  std::remove(path.c_str());
}

TEST(OutputFile, ReportsWhatFailedAndWhere) {
  try {
    const OutputFile output(std::string("/nonexistent-dir/table.dat"));
    ADD_FAILURE() << "opened a file in a missing directory";
  } catch (const OutputError& error) {
    EXPECT_STREQ(error.what(), "cannot open /nonexistent-dir/table.dat: No such file or directory");
  }
  OutputFile full(std::string("/dev/full"));
  try {
    full.write("x");
    ADD_FAILURE() << "wrote to /dev/full";
  } catch (const OutputError& error) {
    EXPECT_STREQ(error.what(), "cannot write /dev/full: No space left on device");
  }
}

}  // namespace
}  // namespace fctable
