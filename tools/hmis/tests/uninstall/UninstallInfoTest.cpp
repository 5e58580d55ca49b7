// The uninstall entry: its command line is extended whole or not at all,
// and the product id is written either way.
#include <gtest/gtest.h>

#include "tools/hmis/SetupExports.h"
#include "tools/hmis/tests/helpers/SetupTestEnvironment.h"

using namespace setup_test;

namespace {

// The last part of this key is the product key that the calls below are given.
const std::string kProductKey = std::string(kUninstallKey) + "\\Corvane 1.0";

// The dump is the whole key after the call, so a refused row also shows that the old line was kept
// as it was.
struct ConfigureCase {
  const char* what;
  std::string uninstallString;  // empty: none stored
  std::string text;
  int result;
  std::string dump;
};

// With this path the stored line has 233 characters: 223 for the quoted path and 10 for the -f
// part. The -c and -z parts add 30, and 263 is over 259.
const std::string kLongPath = "/" + std::string(220, 'u');

// A quote inside the text would end the -c argument early, so that row expects the old line and
// result 0.
const ConfigureCase kCases[] = {
    {"appends both arguments", "\"/U/unins\" -f \"/A/install.log\"", "Corvane", 1,
     "UninstallString=\"/U/unins\" -f \"/A/install.log\" -c \"Corvane\" -z \"Corvane 1.0\"\nHMProductID=9\n"},
    {"no UninstallString still writes the id", "", "Corvane", 0, "HMProductID=9\n"},
    {"a result over 259 characters is refused", "\"" + kLongPath + "\" -f \"/A/l\"", "Corvane", 0,
     "UninstallString=\"" + kLongPath + "\" -f \"/A/l\"\nHMProductID=9\n"},
    {"a quote in the text is refused", "\"/U/unins\" -f \"/A/l\"", "Cor\"vane", 0,
     "UninstallString=\"/U/unins\" -f \"/A/l\"\nHMProductID=9\n"},
};

TEST(UninstallInfo, ConfigureExtendsTheLineWholeOrNotAtAll) {
  for (const ConfigureCase& c : kCases) {
    TemporaryRegistry registry;
    CreateKey(HKEY_LOCAL_MACHINE, kProductKey);
    // An empty row leaves the value absent, so its dump has no UninstallString line at all.
    if (!c.uninstallString.empty()) SetText(HKEY_LOCAL_MACHINE, kProductKey, "UninstallString", c.uninstallString);
    std::string text = c.text;
    char productKey[] = "Corvane 1.0";
    EXPECT_EQ(HMSetup_ConfigureUninstallInfo(productKey, text.data(), 9), c.result) << c.what;
    EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, kProductKey), c.dump) << c.what;
  }
}

TEST(UninstallInfo, ProductIdOfAnUnknownProductLeavesTheOutputAlone) {
  TemporaryRegistry registry;
  char known[] = "Corvane 1.0";
  char unknown[] = "Nothing";
  SetDword(HKEY_LOCAL_MACHINE, kProductKey, "HMProductID", 12);
  // The preset 5 shows whether a failed lookup wrote to the output.
  DWORD id = 5;
  EXPECT_EQ(HMSetup_GetUninstallProductID(unknown, &id), 0);
  EXPECT_EQ(id, 5u);
  EXPECT_EQ(HMSetup_GetUninstallProductID(known, &id), 1);
  EXPECT_EQ(id, 12u);
  EXPECT_EQ(HMSetup_GetUninstallProductID(nullptr, &id), 0);
  EXPECT_EQ(HMSetup_ConfigureUninstallInfo(nullptr, known, 1), 0);
}

}  // namespace
