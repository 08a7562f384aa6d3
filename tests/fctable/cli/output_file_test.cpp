// The output file: replaced atomically, only by a complete result; a run
// that fails, whenever it fails, leaves it as it was and nothing beside it.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "output_file.h"
#include "table_files.h"

namespace fctable {
namespace {

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_ = ::testing::TempDir() + "fctable-output-file-" + std::to_string(::getpid());
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directory(directory_);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::string path(const std::string& name) const { return directory_ + "/" + name; }

  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string directory_;
};

void putFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A whole result written through an OutputFile.
void writeResult(const std::string& path, const std::string& text) {
  OutputFile output(path);
  output.write(text);
  output.close();
}

TEST_F(OutputFileTest, ReplacesTheFileOnlyWithACompleteResult) {
  const std::string file = path("table.dat");
  const std::string old = "an older table, longer than what replaces it\n";
  putFile(file, old);

  // Opened, written, then the run fails before close: the file is as it
  // was, and the temporary file is gone.
  {
    OutputFile output(file);
    output.write("partial");
    EXPECT_EQ(testing::fileBytes(file), old);
    EXPECT_EQ(files().size(), 2U);  // the file and the temporary one
  }
  EXPECT_EQ(testing::fileBytes(file), old);
  EXPECT_EQ(files(), std::vector<std::string>{"table.dat"});

  // Closed: the new bytes only, none of the longer old ones.
  writeResult(file, "new\n");
  EXPECT_EQ(testing::fileBytes(file), "new\n");
  EXPECT_EQ(files(), std::vector<std::string>{"table.dat"});

  // A file the run would create does not appear when it fails ...
  const std::string created = path("created.dat");
  {
    OutputFile output(created);
    output.write("partial");
  }
  EXPECT_FALSE(std::filesystem::exists(created));
  // ... and does when it succeeds.
  writeResult(created, "done\n");
  EXPECT_EQ(testing::fileBytes(created), "done\n");
}

// The new file keeps the permissions of the one it replaces; a new one gets
// those the umask allows; a symbolic link is followed and stays a link.
TEST_F(OutputFileTest, KeepsPermissionsAndLinks) {
  const std::string file = path("kept.dat");
  putFile(file, "old\n");
  ::chmod(file.c_str(), 0604);
  writeResult(file, "new\n");
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0604U);

  const mode_t mask = ::umask(027);
  {
    OutputFile output(path("fresh.dat"));
    output.write("x");
    output.close();
  }
  ::umask(mask);
  ASSERT_EQ(::stat(path("fresh.dat").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640U);

  const std::string link = path("link.dat");
  ASSERT_EQ(::symlink("kept.dat", link.c_str()), 0);
  writeResult(link, "through the link\n");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(testing::fileBytes(file), "through the link\n");

  const std::string dangling = path("dangling.dat");
  ASSERT_EQ(::symlink("target.dat", dangling.c_str()), 0);
  writeResult(dangling, "made\n");
  EXPECT_TRUE(std::filesystem::is_symlink(dangling));
  EXPECT_EQ(testing::fileBytes(path("target.dat")), "made\n");
}

// A write beyond the file size limit fails half-way (a full disk fails
// the same way): reported, and the file is untouched. Run in a child,
// whose limit does not bind the tests.
TEST_F(OutputFileTest, WriteThatFailsHalfWayLeavesTheFile) {
  const std::string file = path("limited.dat");
  const std::string old(1000, 'o');
  putFile(file, old);
  testsupport::ChildSetup limited;
  limited.limits = {{RLIMIT_FSIZE, 4096, testsupport::LimitFrom::Start}};
  const testsupport::ChildOutcome child = testsupport::runInChild(
      [&file] {
        std::signal(SIGXFSZ, SIG_IGN);
        try {
          OutputFile output(file);
          output.write(std::string(3000, 'a'));
          output.write(std::string(3000, 'b'));
          output.close();
        } catch (const OutputError& error) {
          const std::string expected = "cannot write " + file + ": File too large";
          ::_exit(error.what() == expected ? 0 : 3);
        }
        ::_exit(4);
      },
      limited);
  ASSERT_TRUE(child.exited);
  EXPECT_EQ(child.status, 0) << "3: another message, 4: no failure";
  EXPECT_EQ(testing::fileBytes(file), old);
  EXPECT_EQ(files(), std::vector<std::string>{"limited.dat"});
}

TEST_F(OutputFileTest, ReportsWhatFailedAndWhere) {
  try {
    const OutputFile output(std::string("/nonexistent-dir/table.dat"));
    ADD_FAILURE() << "opened a file in a missing directory";
  } catch (const OutputError& error) {
    EXPECT_STREQ(error.what(), "cannot open /nonexistent-dir/table.dat: No such file or directory");
  }
  try {
    const OutputFile output(directory_);
    ADD_FAILURE() << "opened a directory";
  } catch (const OutputError& error) {
    EXPECT_EQ(error.what(), "cannot open " + directory_ + ": Is a directory");
  }
  // A device is written in place.
  OutputFile full(std::string("/dev/full"));
  try {
    full.write("x");
    ADD_FAILURE() << "wrote to /dev/full";
  } catch (const OutputError& error) {
    EXPECT_STREQ(error.what(), "cannot write /dev/full: No space left on device");
  }
  OutputFile null(std::string("/dev/null"));
  null.write("x");
  null.close();
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

}  // namespace
}  // namespace fctable
