// A new user on a system where nothing takes a web page or a mail address:
// Help's web pages and Send Feedback each say what is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/tests/helpers/UserSession.h"

namespace {

using corvtest::UserSession;

// The listing shows each line break of a text as a blank.
constexpr char kNoBrowser[] =
    "Failed to load Web browser.  Make sure you have a Web browser installed on your system.";
constexpr char kNoMailClient[] =
    "Failed to load email client.  Make sure you have an email client program installed on your system.";

// The text of the box the menu choice brings up, answered with Enter.
std::string BoxAfter(UserSession& user, unsigned menu, std::initializer_list<unsigned> keys, const std::string& step) {
  user.Menu(menu, keys);
  std::string text;
  user.WaitUntil([&] {
    const auto box = corvtest::ShownBox(user.Corv());
    if (box) text = corvtest::BoxText(user.Corv(), *box);
    return box.has_value();
  });
  user.Shot(step);
  user.Key(corvtest::kReturn);
  return text;
}

TEST(OpenerFailuresScenarioTest, AWebPageOrMailAddressNothingTakesIsExplained) {
  UserSession user("opener-failures");
  // The program's launches go to this log; one that cannot be written fails
  // them as a missing opener would.
  std::filesystem::create_directories(user.Folders().Root() / "launches.log");
  ASSERT_TRUE(user.Start());

  // Help > Harrowmere on the Web > Product News.
  EXPECT_EQ(BoxAfter(user, 'H', {'W', 'P'}, "no-browser"), kNoBrowser);
  // Help > Send Feedback, the item above About (its mnemonic is also
  // Keyboard Shortcuts').
  EXPECT_EQ(BoxAfter(user, 'H', {corvtest::kUpKey, corvtest::kUpKey, corvtest::kReturn}, "no-mail-client"),
            kNoMailClient);

  user.Chord(corvtest::kAltKey, 115);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

}  // namespace
