// What the user sees of a change: key pixels of saved screenshots of the
// headless desktop show the slider's thumb where its value now is and the
// value texts and fields with their new text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/commctrl_bars.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/window.h"
#include "plugins/colorfilters/ColorFilterIds.h"
#include "plugins/colorfilters/tests/helpers/ServedPage.h"
#include "plugins/server/tests/helpers/DesktopShot.h"

namespace {

constexpr int kRadiusSlider = 1178;
constexpr int kRadiusText = 1179;

// Dark pixels of a window: the ink of its text.
int Ink(HWND window) {
  const WindowShot shot = ShootWindow(window, "colour-filter-page.png");
  int dark = 0;
  for (size_t n = 0; n + 3 < shot.rgba.size(); n += 4) {
    dark += shot.rgba[n] + shot.rgba[n + 1] + shot.rgba[n + 2] < 3 * 96;
  }
  return dark;
}

// Pixels of the rectangle that differ between two shots of one window.
int Changed(const WindowShot& a, const WindowShot& b, const RECT& rect) {
  int changed = 0;
  for (int y = std::max<int>(rect.top, 0); y < std::min<int>(rect.bottom, a.height); ++y) {
    for (int x = std::max<int>(rect.left, 0); x < std::min<int>(rect.right, a.width); ++x) {
      changed += std::memcmp(a.At(x, y), b.At(x, y), 3) != 0;
    }
  }
  return changed;
}

class PageScreenshotTest : public ServedPageTest {
 protected:
  RECT Thumb(HWND trackbar) {
    RECT rect{};
    SendMessageA(trackbar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&rect));
    return rect;
  }
};

TEST_F(PageScreenshotTest, TheRadiusThumbIsDrawnWhereTheEndKeyMovedIt) {
  ASSERT_NE(Open(CLSID_BMPGaussianBlurCF), nullptr);
  const HWND trackbar = GetWindow(GetDlgItem(page_, kRadiusSlider), GW_CHILD);
  ASSERT_TRUE(trackbar);
  Pump();
  // Focused first, so that only the thumb differs between the shots.
  SetFocus(trackbar);
  Pump();
  const RECT from = Thumb(trackbar);
  const WindowShot before = ShootWindow(trackbar, "radius-before.png");
  Press(kRadiusSlider, VK_END);
  const RECT to = Thumb(trackbar);
  ASSERT_GT(to.left, from.right);
  const WindowShot after = ShootWindow(trackbar, "radius-after.png");
  ASSERT_EQ(after.width, before.width);
  ASSERT_GT(before.height, 0);
  // The thumb is drawn at its new place and gone from the old one; the
  // channel between is as it was.
  EXPECT_GT(Changed(before, after, to), 0);
  EXPECT_GT(Changed(before, after, from), 0);
  EXPECT_EQ(Changed(before, after, RECT{from.right, from.top, to.left, from.bottom}), 0);
}

TEST_F(PageScreenshotTest, AChangedValueShowsItsNewText) {
  struct Case {
    const char* what;
    const CLSID* clsid;
    int shownId;
    std::function<void()> change;
    const char* text;
  };
  const Case cases[] = {
      {"a slider key rewrites the value text", &CLSID_BMPGaussianBlurCF, kRadiusText,
       [this] { Press(kRadiusSlider, VK_END); }, "80.000"},
      {"typing into a field", &CLSID_BMPMoveCF, 1155, [this] { Type(1155, "-3888"); },
       "-3888"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(Open(*c.clsid), nullptr);
    Pump();
    const HWND shown = GetDlgItem(page_, c.shownId);
    ASSERT_TRUE(shown);
    // A field's text is in its edit box.
    const HWND edit = FindWindowExA(shown, HWND{}, "EDIT", nullptr);
    const HWND drawn = edit ? edit : shown;
    const int before = Ink(drawn);
    c.change();
    char text[32] = {};
    GetWindowTextA(drawn, text, sizeof text);
    EXPECT_STREQ(text, c.text);
    EXPECT_GT(Ink(drawn), before);
    Close();
  }
}

}  // namespace
