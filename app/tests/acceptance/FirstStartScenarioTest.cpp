// A new user's first start: the picture types nobody else opens become the
// program's, the user's own associations stay, and the uninstaller learns
// every type; later starts leave the associations to the user.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/tests/helpers/RegistryValues.h"
#include "app/tests/helpers/UserSession.h"

namespace {

using corvtest::UserSession;

// Each value here is named by an extension with its dot and holds the program's ProgId for it.
constexpr const char* kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvane\\Extensions";
constexpr const char* kStartupKey = "Software\\Harrowmere\\Corvane\\Frame\\Startup";
constexpr unsigned kF4Key = 115;

// Takes the extension without its dot: "gif" gives "HarrowmereCorvaneFile.gif".
std::string ProgId(const std::string& extension) { return "HarrowmereCorvaneFile." + extension; }

// Returns void because the ASSERT macros need it; a failed one leaves this helper, not the test
// that called it.
void StartAndExit(UserSession& user) {
  ASSERT_TRUE(user.Start());
  user.Shot("started");
  user.Chord(corvtest::kAltKey, kF4Key);
  ASSERT_EQ(user.ExitAnswering('N'), 0);
}

TEST(FirstStartScenarioTest, TheFirstStartTakesTheFreeTypesAndTellsTheUninstallerEveryType) {
  UserSession user("first-start");
  {
    // The user's viewer already opens PNG files.
    corvtest::SessionRegistry registry(user.Folders().RegistryFolder());
    corvtest::SetRegistryText(HKEY_CLASSES_ROOT, ".png", "", "OtherViewer.png");
    corvtest::SetRegistryText(HKEY_CLASSES_ROOT, "OtherViewer.png", "", "Other viewer picture");
  }
  // The block above has ended its registry object before the program starts; a new one reads the
  // results after the exit.
  StartAndExit(user);

  corvtest::SessionRegistry registry(user.Folders().RegistryFolder());
  const std::map<std::string, std::string> uninstall = corvtest::RegistryTexts(HKEY_LOCAL_MACHINE, kUninstallKey);
  // Without this guard an empty list would pass the loop below with nothing checked.
  ASSERT_TRUE(uninstall.count(".gif") && uninstall.count(".png") && uninstall.count(".bmp"))
      << uninstall.size() << " extensions for the uninstaller";
  for (const auto& [name, progId] : uninstall) {
    const std::string extension = name.substr(1);
    EXPECT_EQ(progId, ProgId(extension)) << name;
    // PNG is in the uninstaller's list under the program's ProgId too, but its class stays with
    // the other viewer, so it is checked after the loop.
    if (extension == "png") continue;
    EXPECT_EQ(corvtest::RegistryText(HKEY_CLASSES_ROOT, name, ""), ProgId(extension)) << name << " was not taken";
    EXPECT_EQ(corvtest::RegistryText(HKEY_CLASSES_ROOT, name, "HmPrevious"), "") << name;
  }
  EXPECT_EQ(corvtest::RegistryText(HKEY_CLASSES_ROOT, ".png", ""), "OtherViewer.png") << "the user's viewer lost PNG";
  // A type that was not taken has no HmPrevious value at all, while each taken one carries it.
  EXPECT_EQ(corvtest::RegistryText(HKEY_CLASSES_ROOT, ".png", "HmPrevious"), std::nullopt);

  const std::string gif = ProgId("gif");
  EXPECT_EQ(corvtest::RegistryText(HKEY_CLASSES_ROOT, gif, ""), "Harrowmere Corvane File");
  const std::string program = user.Folders().Program();
  EXPECT_EQ(corvtest::RegistryText(HKEY_CLASSES_ROOT, gif + "\\DefaultIcon", ""), program + ",2");
  // The quotes keep a program or picture path with spaces in one argument; the shell puts the
  // picture's path for %1.
  EXPECT_EQ(corvtest::RegistryText(HKEY_CLASSES_ROOT, gif + "\\Shell\\Open\\Command", ""), "\"" + program + "\" \"%1\"");
  EXPECT_EQ(corvtest::RegistryWord(HKEY_CURRENT_USER, kStartupKey, "ShowFileAssociations"), 0u);
}

// The offer comes once: a type the user gave to another program after the
// first start stays with it.
TEST(FirstStartScenarioTest, ALaterStartLeavesATypeTheUserGaveAwayAlone) {
  UserSession user("later-start");
  StartAndExit(user);
  {
    corvtest::SessionRegistry registry(user.Folders().RegistryFolder());
    // Shows that the first start did take GIF, so the change below really undoes something.
    ASSERT_EQ(corvtest::RegistryText(HKEY_CLASSES_ROOT, ".gif", ""), ProgId("gif"));
    corvtest::SetRegistryText(HKEY_CLASSES_ROOT, ".gif", "", "");
    // With the list gone, a .gif entry found at the end can only come from the second start.
    ASSERT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, kUninstallKey), ERROR_SUCCESS);
  }
  StartAndExit(user);
  corvtest::SessionRegistry registry(user.Folders().RegistryFolder());
  EXPECT_EQ(corvtest::RegistryText(HKEY_CLASSES_ROOT, ".gif", ""), "");
  EXPECT_EQ(corvtest::RegistryTexts(HKEY_LOCAL_MACHINE, kUninstallKey).count(".gif"), 1u)
      << "the uninstaller's list is written at every start";
}

}  // namespace
