/*
 * Checks the dialog layout on real windows: a popup plays the dialog and its children are the
 * controls. Each test builds a table of entries with the edge helpers, gives it to AddItems, lays
 * out through Layout, ResizeTo or OnMessage, and reads rectangles or visibility back from the
 * windows. The layout and the window are separate members, so a new size reaches the children only
 * through a layout call.
 */
#include "framework/controls/layout/DlgLayout.h"

#include <gtest/gtest.h>

#include "framework/controls/tests/helpers/TestApplication.h"
#include "framework/core/base/TextMeasure.h"
#include "platform/dialogs.h"
#include "platform/gdi.h"

namespace {

constexpr DlgLayoutEdge Dialog(int32_t offset) { return {kDlgEdgeBeside, kDlgRefDialog, offset, 0}; }
constexpr DlgLayoutEdge Beside(int32_t id, int32_t offset) { return {kDlgEdgeBeside, id, offset, 0}; }
constexpr DlgLayoutEdge Size(int32_t size) { return {kDlgEdgeSize, size, 0, 0}; }
constexpr DlgLayoutEdge Centred() { return {kDlgEdgeBeside, kDlgRefCentred, 0, 0}; }

// The edges are stored as left, top, right, bottom. The top is 10 below the dialog's and the
// bottom is given as a size of 20, so a placed control runs from y 10 to 30.
DlgLayoutItem Item(int32_t id, uint32_t priority, int32_t width, DlgLayoutEdge left, DlgLayoutEdge right,
                   uint32_t flags = kDlgCountWidth) {
  DlgLayoutItem item{};
  item.controlId = id;
  item.priority = priority;
  item.width = width;
  item.height = 20;
  item.edges[0] = left;
  item.edges[1] = Dialog(10);
  item.edges[2] = right;
  item.edges[3] = Size(20);
  item.flags = flags;
  return item;
}

// A window standing in for the dialog, with children 100..104.
class DlgLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialog = CreateWindowExA(0, "Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, HWND(), HMENU(),
                             GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(dialog);
    for (int id = 100; id <= 104; ++id) {
      // For a child window the HMENU argument carries the control id, which GetDlgItem later looks
      // up.
      CreateWindowExA(0, "Pavix.NoRedrawVH", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, dialog,
                      HMENU(static_cast<uint32_t>(id)), GetModuleHandleA(nullptr), nullptr);
    }
  }
  void TearDown() override { DestroyWindow(dialog); }
  void ResizeTo(int width) {
    // The popup has no border, so the window width set here is also the client width.
    SetWindowPos(dialog, HWND(), 0, 0, width, 200, SWP_NOZORDER | SWP_NOMOVE);
    layout.Layout(dialog, 0);
  }
  RECT RectOf(int id) {
    RECT rect{};
    GetWindowRect(GetDlgItem(dialog, id), &rect);
    MapWindowPoints(HWND(), dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
  bool Visible(int id) { return IsWindowVisible(GetDlgItem(dialog, id)) != 0; }

  TestApplication app;
  HWND dialog{};
  DlgLayout layout;
};

TEST_F(DlgLayoutTest, CyclesAndUnknownReferencesEndTheLayout) {
  // 100 and 101 each wait for the other's edge and 102 refers to an id without an entry, so none
  // of them can be resolved. 103 depends only on the dialog and is still placed, at 7 to 57.
  const DlgLayoutItem items[] = {
      Item(100, 0, 50, Beside(101, 5), Size(50)),
      Item(101, 0, 50, Beside(100, 5), Size(50)),
      Item(102, 0, 50, Beside(999, 5), Size(50)),
      Item(103, 0, 50, Dialog(7), Size(50)),
  };
  layout.AddItems(items, 4);
  EXPECT_EQ(layout.Layout(dialog, 0), 1);
  EXPECT_EQ(RectOf(103).left, 7);
  EXPECT_EQ(RectOf(103).right, 57);
  EXPECT_EQ(RectOf(103).bottom, 30);
  EXPECT_EQ(layout.Find(100)->done[0], 0);
  EXPECT_EQ(layout.Find(102)->done[0], 0);
  EXPECT_EQ(layout.Find(999), nullptr);
}

TEST_F(DlgLayoutTest, ShrinkingHidesTheMostExpendableFirstAndWideningShowsItAgain) {
  // Three controls of 100 need 300. At 250 dropping priority 2 leaves 200, which fits; at 150
  // priority 1 goes as well. Priority 0 stays even at 50, and the second 300 brings both hidden
  // controls back.
  const DlgLayoutItem items[] = {
      Item(100, 0, 100, Dialog(0), Size(100)),
      Item(101, 1, 100, Beside(100, 0), Size(100)),
      Item(102, 2, 100, Beside(101, 0), Size(100)),
  };
  layout.AddItems(items, 3);
  struct Case {
    int width;
    bool middle, last;
  } cases[] = {{300, true, true}, {250, true, false}, {150, false, false}, {50, false, false}, {300, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    ResizeTo(c.width);
    EXPECT_TRUE(Visible(100));
    EXPECT_EQ(Visible(101), c.middle);
    EXPECT_EQ(Visible(102), c.last);
  }
  // Below the fixed controls' need the layout works as if at that width.
  ResizeTo(50);
  EXPECT_EQ(RectOf(100).right, 100);
  EXPECT_EQ(layout.GetMinSize().cx, 100);
}

TEST_F(DlgLayoutTest, ACentredControlNeverStartsLeftOfZero) {
  // The entry's width is 0, so the 200 comes from the window itself: (300 - 200) / 2 = 50 on the
  // left. In 100 pixels the same sum gives -50, which is held at 0, and the control runs past the
  // dialog's right edge.
  const DlgLayoutItem items[] = {Item(100, 0, 0, Centred(), Centred(), 0)};
  SetWindowPos(GetDlgItem(dialog, 100), HWND(), 0, 0, 200, 20, SWP_NOZORDER);
  layout.AddItems(items, 1);
  ResizeTo(300);
  EXPECT_EQ(RectOf(100).left, 50);
  EXPECT_EQ(RectOf(100).right, 250);
  ResizeTo(100);
  EXPECT_EQ(RectOf(100).left, 0);
  EXPECT_EQ(RectOf(100).right, 200);
}

TEST_F(DlgLayoutTest, TextHeightTokensAndVisibilityFlags) {
  // The numbers below rest on a text height of 13; half of it is 6 in integer division.
  ASSERT_EQ(TextHeight(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))), 13);
  EXPECT_EQ(ResolveDlgToken(kDlgHalfTextHeight, 0, 13), 6);
  EXPECT_EQ(ResolveDlgToken(kDlgTwoTextHeights, 0, 13), 26);
  EXPECT_EQ(ResolveDlgToken(kDlgAsDesigned, 42, 13), 42);
  // Hidden before the layout, so that kDlgKeepVisibility has a state to preserve.
  ShowWindow(GetDlgItem(dialog, 102), SW_HIDE);
  const DlgLayoutItem items[] = {
      Item(100, 0, 10, Dialog(kDlgHalfTextHeight), Size(kDlgTextHeight)),
      Item(101, 0, 10, Dialog(0), Size(10), kDlgStartHidden),
      Item(102, 0, 10, Dialog(0), Size(10), kDlgKeepVisibility),
  };
  layout.AddItems(items, 3);
  ResizeTo(300);
  EXPECT_EQ(RectOf(100).left, 6);
  EXPECT_EQ(RectOf(100).right, 6 + 13);
  EXPECT_FALSE(Visible(101));
  EXPECT_FALSE(Visible(102));
}

TEST_F(DlgLayoutTest, OnMessageLaysOutOnlyOnSizeAndOnlyWithEntries) {
  // Starts at 7 so that the later 0 shows that the handled WM_SIZE wrote it.
  LRESULT result = 7;
  EXPECT_FALSE(layout.OnMessage(dialog, WM_SIZE, 0, 0, &result, 0));
  const DlgLayoutItem items[] = {Item(100, 0, 10, Dialog(3), Size(10))};
  layout.AddItems(items, 1);
  EXPECT_FALSE(layout.OnMessage(dialog, WM_MOVE, 0, 0, &result, 0));
  EXPECT_TRUE(layout.OnMessage(dialog, WM_SIZE, 0, 0, &result, 0));
  EXPECT_EQ(result, 0);
  EXPECT_EQ(RectOf(100).left, 3);
  layout.Reset();
  EXPECT_EQ(layout.Find(100), nullptr);
}

}  // namespace
