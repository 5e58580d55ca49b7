/*
 * Opens the about box for real and compares what it shows with the AboutInfo it was given. Because
 * Show blocks until the box closes, a script prepared beforehand reads the controls from inside
 * the modal loop and then presses the close button. The test repeats this with the icon and
 * animation present, absent and missing from the resources.
 */
#include "framework/core/mdi/DlgAbout.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/base/CommonStrings.h"
#include "framework/core/tests/helpers/TestModule.h"
#include "platform/dialogs.h"
#include "platform/tests/helpers/ModalScript.h"
#include "platform/window.h"

namespace {

struct Seen {
  std::string caption;
  std::string productLine;
  std::string version;
  std::string notice;
  std::string release;
  bool iconShown = false;
  bool animationShown = false;
};

std::string ItemText(HWND dialog, int id) {
  char text[256] = {};
  GetDlgItemTextA(dialog, id, text, sizeof text);
  return text;
}

// Runs the box, notes what it shows and closes it with its Close button.
Seen ShowAbout(const AboutInfo& about, INT_PTR* result) {
  Seen seen;
  // Runs while Show is still blocking, so the reference to seen stays valid and the active window
  // is the box.
  ModalScript script({[&seen] {
    const HWND dialog = GetActiveWindow();
    char caption[64] = {};
    GetWindowTextA(dialog, caption, sizeof caption);
    seen.caption = caption;
    seen.productLine = ItemText(dialog, 28013);
    seen.version = ItemText(dialog, 28007);
    seen.notice = ItemText(dialog, 28009);
    seen.release = ItemText(dialog, 28012);
    seen.iconShown = IsWindowVisible(GetDlgItem(dialog, 28011)) != 0;
    seen.animationShown = IsWindowVisible(GetDlgItem(dialog, 1019)) != 0;
    // Ends the modal loop; the button's id becomes the result of Show.
    SendMessageA(dialog, WM_COMMAND, DlgAbout::kCloseButton, 0);
  }});
  // Has to come before Show, which does not return until the script has closed the box.
  script.Start();
  DlgAbout box;
  *result = box.Show(about, HWND());
  // Proves that the step ran, so the values in seen come from the box and are not just defaults.
  EXPECT_EQ(script.Remaining(), 0u);
  return seen;
}

TEST(DlgAboutTest, ShowsItsTextsIconAndAnimationAndClosesWith1020) {
  TestModule module;
  AboutInfo about;
  about.productName = "Corvane";
  about.platformText = "Linux";
  about.version = "Version 1.0";
  about.notice = "Harrowmere";
  about.release = "Release 3";
  struct Case {
    const char* what;
    uint16_t icon;
    uint16_t animation;
    bool iconShown;
    bool animationShown;
  };
  // No clip has the id 77: its control stays hidden, as with id 0, while the icon and texts still
  // appear.
  for (Case c : {Case{"both", 1, 1, true, true}, Case{"neither", 0, 0, false, false},
                 Case{"a missing clip", 1, 77, true, false}}) {
    SCOPED_TRACE(c.what);
    about.iconId = c.icon;
    about.animationId = c.animation;
    INT_PTR result = 0;
    const Seen seen = ShowAbout(about, &result);
    EXPECT_EQ(result, DlgAbout::kCloseButton);
    EXPECT_EQ(seen.caption, "About");
    // One line is put together from the product name and the platform text.
    EXPECT_EQ(seen.productLine, "Corvane for Linux");
    EXPECT_EQ(seen.version, "Version 1.0");
    EXPECT_EQ(seen.notice, "Harrowmere");
    EXPECT_EQ(seen.release, "Release 3");
    EXPECT_EQ(seen.iconShown, c.iconShown);
    EXPECT_EQ(seen.animationShown, c.animationShown);
  }
}

}  // namespace
