// The help texts, made from the option table, read as they always have:
// each is compared with its copy in help/.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "help_text.h"
#include "options.h"

namespace fctable {
namespace {

std::string fileText(const std::string& name) {
  std::ifstream in(std::string(FCTABLE_HELP_DIR) + "/" + name);
  EXPECT_TRUE(in) << name;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(HelpText, EachTextUnchanged) {
  EXPECT_EQ(topHelpText(), fileText("fc-table.txt"));
  for (const Command command : kCommands) {
    const std::string name(commandName(command));
    EXPECT_EQ(commandHelpText(command), fileText(name + ".txt")) << name;
  }
}

}  // namespace
}  // namespace fctable
