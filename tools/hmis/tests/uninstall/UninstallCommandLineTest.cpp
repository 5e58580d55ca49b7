// The uninstaller's path and product key come from the arguments its line
// splits into, and a dependent's line splits into exactly its arguments.
#include <gtest/gtest.h>

#include "platform/process.h"
#include "tools/hmis/UninstallCommandLine.h"

using hmsetup::DependentUninstallerCommand;
using hmsetup::ParseUninstallCommandLine;

namespace {

// An empty path or key is the expected answer where the line yields none; what names the row in a
// failure.
struct CommandLineCase {
  const char* what;
  std::string line;
  std::string path;
  std::string key;
};

// At 300 characters it passes the 259 limit both as a log argument and as a path. It must stay
// above kCases, which is built from it when the program starts.
const std::string kLongLog(300, 'l');

// Path and key are judged apart: without -f, or with a path that is too long, the path is empty
// but the key still comes back. An option inside quotes is part of the path, so /opt/x-zone/unins
// yields no key "one/unins". In the last row the escaped quotes reach the argument as characters,
// and the key is expected without them.
const CommandLineCase kCases[] = {
    {"quoted", "\"/opt/u/unins\" -f \"/a/install.log\" -c \"Corvane\" -z \"Corvane 1.0\"", "/opt/u/unins",
     "Corvane 1.0"},
    {"unquoted", "/opt/u/unins -f /a/install.log -z Corvane", "/opt/u/unins", "Corvane"},
    {"unquoted with blanks", "/opt/my u/unins -f log -z Corvane", "/opt/my u/unins", "Corvane"},
    {"no -f starts nothing", "\"/opt/u/unins\" -c \"Corvane\" -z \"Corvane\"", "", "Corvane"},
    {"-z inside the quoted path", "\"/opt/x-zone/unins\" -f \"log\" -z \"Corvane\"", "/opt/x-zone/unins", "Corvane"},
    {" -f inside the quoted path", "\"/opt/a -f b/unins\" -f \"log\" -z \"Corvane\"", "/opt/a -f b/unins", "Corvane"},
    {"extra blanks", "   \"/u/unins\"    -f   \"log\"  -c  \"t\"    -z    \"Corvane\"   ", "/u/unins", "Corvane"},
    {"no -z", "\"/u/unins\" -f \"log\"", "/u/unins", ""},
    {"longer than 259 characters", "\"/u/unins\" -f \"" + kLongLog + "\" -z \"Corvane\"", "/u/unins", "Corvane"},
    {"a path that does not fit", "\"/" + kLongLog + "\" -f \"log\" -z \"Corvane\"", "", "Corvane"},
    {"escaped quote left on the key", "\"/u/unins\" -f log -z \\\"Corvane\\\"", "/u/unins", "Corvane"},
};

TEST(UninstallCommandLine, PathAndKeyComeFromWholeArguments) {
  for (const CommandLineCase& c : kCases) {
    hmsetup::UninstallCommand command = ParseUninstallCommandLine(c.line.c_str());
    EXPECT_EQ(command.uninstallerPath, c.path) << c.what;
    EXPECT_EQ(command.productKey, c.key) << c.what;
  }
}

TEST(UninstallCommandLine, NullLineGivesNothing) {
  hmsetup::UninstallCommand command = ParseUninstallCommandLine(nullptr);
  EXPECT_TRUE(command.uninstallerPath.empty());
  EXPECT_TRUE(command.productKey.empty());
}

TEST(UninstallCommandLine, DependentLineSplitsIntoExactlyItsArguments) {
  // The third log would add a -z argument of its own if its quotes were not escaped. A trailing
  // backslash must be doubled, or it would escape the closing quote and join the next argument on.
  const std::pair<std::string, std::string> kDependents[] = {
      {"/opt/u/unins", "/logs/install.log"},
      {"/opt/my uninstaller/unins", "/logs/a \"quoted\" log"},
      {"/opt/u/unins", "/logs/x\" -z \"Other"},
      {"/opt/back\\slash\\", "/logs/ends in backslash\\"},
      {"/opt/u/unins", "\\\"\\\\\""},
  };
  for (const auto& [path, log] : kDependents) {
    // The program comes first, so the line always splits into four arguments, whatever blanks or
    // quotes the path and log hold.
    std::vector<std::string> expected = {path, "-y", "-f", log};
    EXPECT_EQ(PlatformSplitCommandLine(DependentUninstallerCommand(path, log)), expected) << path << " " << log;
  }
}

}  // namespace
