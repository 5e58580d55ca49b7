// The host fits a page to its frame: a wider page widens its sliders, panes,
// group boxes and the band editor by the difference and moves the value texts
// with the right edge, keeping their width.
#include <gtest/gtest.h>

#include <vector>

#include "platform/dialogs.h"
#include "platform/window.h"
#include "plugins/colorfilters/ColorFilterIds.h"
#include "plugins/colorfilters/tests/helpers/ServedPage.h"

namespace {

// Pixels added to the page width; each right edge checked has to move by just this much.
constexpr int kWider = 60;

// A control inside the page, or inside one of its child pages.
struct Control {
  int id;
  // 0 stands for a direct child of the page; otherwise the id of the child page that holds the
  // control.
  int insideId = 0;
};

// Controls in the first list keep their left edge and grow, those in the second move as a whole.
// The page name only labels failures.
struct LayoutCase {
  const char* page;
  const CLSID* clsid;
  std::vector<Control> stretched;
  std::vector<Control> atRight;
};

class PageLayoutTest : public ServedPageTest {
 protected:
  HWND Find(const Control& control) const {
    const HWND holder = control.insideId ? GetDlgItem(page_, control.insideId) : page_;
    return GetDlgItem(holder, control.id);
  }
  RECT RectOf(const Control& control) const {
    RECT rect{};
    GetWindowRect(Find(control), &rect);
    // Turns screen coordinates into those of the page. A RECT is passed as its two corner points,
    // hence the 2. Positions before and after the resize are then compared relative to the page.
    MapWindowPoints(HWND(), page_, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
};

TEST_F(PageLayoutTest, AWiderPageWidensTheControlsThatStretchAndMovesTheValueTexts) {
  const LayoutCase cases[] = {
      {"brightness/contrast", &CLSID_BMPBrConCF, {{1051}, {1052}}, {{1053}, {1054}}},
      {"colorize", &CLSID_BMPColorizeCF, {{1155}}, {}},
      {"fade", &CLSID_BMPFadeCF, {{1181}, {1183}, {1184}}, {{1182}}},
      {"move", &CLSID_BMPMoveCF, {{1206}, {1207}}, {}},
      {"drop shadow", &CLSID_BMPShadowCF, {{1163}, {1165}}, {{1164}}},
      {"cylinderize", &CLSID_BMPCylinderCF, {{1243}, {1235}, {1238}, {1241}}, {{1236}, {1239}, {1242}}},
      {"linear gradient", &CLSID_BMPLinearGradCF, {{1112}, {1151}, {1107, 1112}}, {{1152}}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.page);
    ASSERT_NE(Open(*c.clsid), nullptr);
    RECT page{};
    GetWindowRect(page_, &page);
    std::vector<RECT> before;
    // Rectangles are stored with the stretched controls first and the right-hand ones after. The
    // checks below walk the lists in the same order with one running index, so both orders must
    // stay alike.
    for (const auto* list : {&c.stretched, &c.atRight}) {
      for (const Control& control : *list) {
        // Checked before measuring, as a missing control would otherwise leave an unusable
        // rectangle.
        ASSERT_TRUE(Find(control)) << control.id;
        before.push_back(RectOf(control));
      }
    }
    // SWP_NOMOVE makes the two zeros count for nothing, and the height is passed unchanged, so
    // only the width differs.
    SetWindowPos(page_, HWND(), 0, 0, page.right - page.left + kWider, page.bottom - page.top,
                 SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    size_t n = 0;
    for (const Control& control : c.stretched) {
      SCOPED_TRACE(control.id);
      const RECT after = RectOf(control);
      EXPECT_EQ(after.left, before[n].left);
      EXPECT_EQ(after.top, before[n].top);
      EXPECT_EQ(after.right, before[n].right + kWider);
      ++n;
    }
    for (const Control& control : c.atRight) {
      SCOPED_TRACE(control.id);
      const RECT after = RectOf(control);
      // Both edges move by 60, so a text from 200 to 240 ends up from 260 to 300 and stays 40
      // wide.
      EXPECT_EQ(after.left, before[n].left + kWider);
      EXPECT_EQ(after.right, before[n].right + kWider);
      EXPECT_EQ(after.top, before[n].top);
      ++n;
    }
    Close();
  }
}

}  // namespace
