// The driver's script lines, and what it prints for them.
#include <gtest/gtest.h>

#include "tools/hmis/driver/ScriptLine.h"
#include "tools/hmis/tests/helpers/SetupTestEnvironment.h"

using namespace setup_test;

namespace {

// Each table row goes through ParseScriptLine, and accepted rows are also checked for function
// name and argument count. One further line checks the decoded argument values. The second test
// writes a whole script to a file, runs the driver on it as a child process, and compares the exit
// status and the printed text.
struct LineCase {
  std::string text;
  bool parses;
  std::string name;
  size_t arguments;
};

// Blank and comment lines parse, but with an empty name. An escaped quote does not close a string,
// so the third row has two arguments. Five arguments pass and seven are refused; out[260] passes
// while sizes 0 and 70000 do not.
const LineCase kLines[] = {
    {"", true, "", 0},
    {"   # a comment", true, "", 0},
    {"HMSetup_RemoveSpaces \"a \\\"b\\\\\" 5", true, "HMSetup_RemoveSpaces", 2},
    {"F null out32 out[260] -1 0x80000002 # trailing", true, "F", 5},
    {"F \"open", false, "F", 0},
    {"F 1 2 3 4 5 6 7", false, "F", 0},
    {"F out[0]", false, "F", 0},
    {"F out[70000]", false, "F", 0},
    {"F 12abc", false, "F", 0},
};

TEST(ScriptLines, ParseStringsIntegersAndBuffers) {
  for (const LineCase& c : kLines) {
    ScriptLine line;
    std::string error;
    EXPECT_EQ(ParseScriptLine(c.text, line, error), c.parses) << c.text;
    // Name and count are meaningless for a refused line, so those columns are not compared.
    if (!c.parses) continue;
    EXPECT_EQ(line.name, c.name) << c.text;
    EXPECT_EQ(line.arguments.size(), c.arguments) << c.text;
  }
  ScriptLine line;
  std::string error;
  ASSERT_TRUE(ParseScriptLine("F \"a \\\"b\\\\\" -1 0x80000002", line, error));
  EXPECT_EQ(line.arguments[0].text, "a \"b\\");
  // The minus sign fills the whole pointer-wide word with ones, while 0x80000002 below must not be
  // sign-extended.
  EXPECT_EQ(line.arguments[1].Word(), static_cast<uintptr_t>(-1));
  EXPECT_EQ(line.arguments[2].Word(), 0x80000002u);
}

TEST(ScriptLines, TheDriverPrintsResultsAndOutputBuffers) {
  TemporaryRegistry registry;
  TemporaryFolder folder;
  ChildFolders childFolders{folder};
  std::string script = folder.Write("script.txt",
                                    "HMSetup_GetVersionNum out[260]\n"
                                    "?HMSetup_GetUninstallProductID@@YGHPADPAK@Z \"Nothing\" out32\n"
                                    "UninstInitialize 0 0 0\n"
                                    "use \"HMUNIS.dll\"\n"
                                    "HMSetup_RemoveFromPool 4\n");
  // The status is 1 because one name was not found, yet the lines after it still ran.
  EXPECT_EQ(RunProgram({DriverPath(), script}, folder.File("out.txt")), 1);
  EXPECT_EQ(ReadFile(folder.File("out.txt")),
            "HMSetup_GetVersionNum = 160\n"
            "  out \"1.0.0.160\"\n"
            "?HMSetup_GetUninstallProductID@@YGHPADPAK@Z = 0\n"
            "  out 4294967295\n"
            "UninstInitialize not found\n"
            "HMSetup_RemoveFromPool = 0\n");
}

}  // namespace
