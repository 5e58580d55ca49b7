// Each pane re-arranges its controls when its owner gives it another width:
// the stretched control takes the difference, the one at the right moves by it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "pluginhost/ui/panes/ColorOpacityPane.h"
#include "pluginhost/ui/panes/DlgColorOptions.h"
#include "pluginhost/ui/panes/FillModePane.h"
#include "pluginhost/ui/panes/FramesToModifyPane.h"
#include "pluginhost/ui/panes/TimeValuePane.h"
#include "pluginhost/ui/tests/helpers/PaneFixture.h"

namespace {

class PaneLayoutTest : public PaneFixture {
 protected:
  // Gives the control's rectangle in the pane's client coordinates, mapped as two points, so
  // results taken before and after a resize can be compared directly.
  RECT RectIn(HWND pane, int id) {
    RECT rect{};
    GetWindowRect(GetDlgItem(pane, id), &rect);
    MapWindowPoints(HWND(), pane, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
  // Changes only the width: the height is read back and passed on, and the position is kept.
  // Messages are pumped so that the controls have settled before they are measured.
  static void Resize(HWND pane, int width) {
    RECT rect{};
    GetWindowRect(pane, &rect);
    SetWindowPos(pane, HWND(), 0, 0, width, rect.bottom - rect.top, SWP_NOMOVE | SWP_NOZORDER);
    PumpMessages();
  }
};

TEST_F(PaneLayoutTest, TheStretchedControlTakesTheNewWidthAndTheOneAtTheRightMoves) {
  // Each make function creates a different pane and returns it as a ValuePane, so one loop can
  // test them all. An atRight of 0 means the pane has no control to check there.
  struct Case {
    const char* pane;
    std::function<std::unique_ptr<ValuePane>(HWND)> make;
    int stretched;
    int atRight;
  };
  const Case cases[] = {
      {"time",
       [](HWND holder) {
         auto pane = std::make_unique<TimeValuePane>();
         pane->Create(holder, kPlaceholderId, 0);
         return std::unique_ptr<ValuePane>(std::move(pane));
       },
       TimeValuePane::kFieldId, TimeValuePane::kUnitId},
      {"colour",
       [](HWND holder) {
         auto pane = std::make_unique<ColorOpacityPane>(0);
         pane->Create(holder, kPlaceholderId);
         return std::unique_ptr<ValuePane>(std::move(pane));
       },
       ColorOpacityPane::kSliderId, ColorOpacityPane::kPercentId},
      {"fill mode",
       [](HWND holder) {
         auto pane = std::make_unique<FillModePane>();
         pane->Create(holder, kPlaceholderId, 0x3F, 0);
         return std::unique_ptr<ValuePane>(std::move(pane));
       },
       FillModePane::kComboId, 0},
      {"frames",
       [](HWND holder) {
         auto pane = std::make_unique<FramesToModifyPane>();
         pane->Create(holder, kPlaceholderId);
         return std::unique_ptr<ValuePane>(std::move(pane));
       },
       1139, 0},
      {"colour reduction",
       [](HWND holder) {
         auto pane = std::make_unique<DlgColorOptions>(nullptr);
         uint32_t formats[DlgColorOptions::kFormatCount] = {};
         // Format 8 is the only one with flags, so the pane has a single format to offer.
         formats[8] = 0x10 | 0x5;
         pane->Create(holder, kPlaceholderId, formats, 0);
         return std::unique_ptr<ValuePane>(std::move(pane));
       },
       DlgColorOptions::kDitherSliderId, DlgColorOptions::kDitherLabelId},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pane);
    std::unique_ptr<ValuePane> pane = c.make(Holder());
    const HWND window = pane->GetHandle();
    // The make functions drop the result of Create, so a failed creation is caught here.
    ASSERT_TRUE(window);
    // Sets a known starting width, whatever size the placeholder gave the pane. Going from 300 to
    // 360 then makes the expected difference 60.
    Resize(window, 300);
    const RECT stretched = RectIn(window, c.stretched);
    const RECT right = c.atRight ? RectIn(window, c.atRight) : RECT{};
    Resize(window, 360);
    EXPECT_EQ(RectIn(window, c.stretched).left, stretched.left);
    // The left edge stays and the right edge moves by 60, so the control itself takes up the whole
    // difference.
    EXPECT_EQ(RectIn(window, c.stretched).right, stretched.right + 60);
    EXPECT_EQ(RectIn(window, c.stretched).top, stretched.top);
    if (c.atRight) {
      EXPECT_EQ(RectIn(window, c.atRight).left, right.left + 60);
      // An unchanged width shows that the control at the right was moved and not stretched.
      EXPECT_EQ(RectIn(window, c.atRight).right - RectIn(window, c.atRight).left, right.right - right.left);
    }
    pane->Destroy();
    // A fresh placeholder for the next row.
    POINT at{placeholderRect.left, placeholderRect.top};
    // The saved rectangle is in screen coordinates, but a child window is placed in its parent's
    // client coordinates.
    ScreenToClient(Holder(), &at);
    CreateWindowExA(0, "static", "", WS_CHILD, at.x, at.y, 200, 40, Holder(), HMENU(kPlaceholderId), HINSTANCE(),
                    nullptr);
  }
}

}  // namespace
