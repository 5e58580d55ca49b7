// Dragging items within and between two grids of 3,000 items.
#include <gtest/gtest.h>

#include <vector>

#include "framework/controls/dragging/DragSource.h"
#include "framework/controls/lists/GridCtl.h"
#include "framework/controls/tests/helpers/ColourGrid.h"
#include "framework/controls/tests/helpers/ScreenPixels.h"
#include "framework/controls/tests/helpers/TestApplication.h"

namespace {

// Decoded as item numbers, both colours lie far above those used here, so a pixel of either can
// only be a mark.
constexpr COLORREF kDropOntoColour = RGB(255, 255, 255);
constexpr COLORREF kMarkColour = RGB(255, 0, 255);

struct NumberPayload : DragPayload {
  explicit NumberPayload(int n) : number(n) {}
  int number;
};

// A list over the grid as the program's lists are: its items travel as
// payloads through its drag source, and any grid of its kind takes them.
class DropGrid : public ColourGrid, public DragSource {
 public:
  DropGrid() : ColourGrid(GridCtl::kShowDropMarks) {}

  // The item is painted first and the mark over it: a fill for a drop onto the item, or a 3-pixel
  // bar at its left or right edge for a drop beside it. A pixel 2 inside the right edge therefore
  // tests the bar after an item.
  void DrawItem(HDC dc, const RECT& itemRect, const RECT& cellRect, PUISelItem* item, int state) override {
    ColourGrid::DrawItem(dc, itemRect, cellRect, item, state);
    if (state == kDrawDropOnto) {
      const HBRUSH brush = CreateSolidBrush(kDropOntoColour);
      FillRect(dc, &itemRect, brush);
      DeleteObject(brush);
    } else if (state == kDrawMarkAfter || state == kDrawMarkBefore) {
      RECT bar = itemRect;
      if (state == kDrawMarkAfter) bar.left = bar.right - 3; else bar.right = bar.left + 3;
      const HBRUSH brush = CreateSolidBrush(kMarkColour);
      FillRect(dc, &bar, brush);
      DeleteObject(brush);
    } else if (state == kDrawMask) {
      // Black in an image-list mask means opaque, so the whole item belongs to the drag image.
      FillRect(dc, &itemRect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
  }
  // Null for a window whose object is no DropGrid; the overrides below use this to tell grids from
  // other windows.
  static DropGrid* Of(HWND window) { return dynamic_cast<DropGrid*>(Window::FromHandle(window)); }
  // With acceptAnyWindow set a window can be a target although ShowsDragImage and TargetObject
  // still treat it as no grid.
  BOOL IsDropTargetWindow(HWND window) override { return acceptAnyWindow || Of(window) != nullptr; }
  BOOL ShowsDragImage(HWND window) override { return Of(window) != nullptr; }
  BOOL IsDropFromSelf(DragSource* source, int) override { return source == static_cast<DragSource*>(this); }
  // The -1 is a placeholder until SetItemValue stores a payload's number.
  PUISelItem* CreateItemAt(int) override { return new NumberedCell(-1); }
  // The casts are unchecked: items have to be NumberedCell and payloads NumberPayload, as
  // CreateItemAt and the first Drop below make them.
  Status SetItemValue(PUISelItem* item, DragPayload* value) override {
    static_cast<NumberedCell*>(item)->number = static_cast<NumberPayload*>(value)->number;
    return 0;
  }
  DragSource* TargetObject(HWND window) override { return Of(window); }
  // The PUISel side: the selection leaves as payloads.
  void Drop(HWND window, int x, int y, uint32_t keys, int32_t, BOOL ask) override {
    for (PUISelItem* item : Items().Selected()) AddPayload(new NumberPayload(static_cast<NumberedCell*>(item)->number));
    POINT screen{x, y};
    // The point arrives relative to the window, while Track is given screen coordinates.
    ClientToScreen(window, &screen);
    Track(window, screen.x, screen.y, keys, ask ? kModeMenu : kModeDrop);
  }
  // The drag-source side: a left drop moves before the item or into the gap.
  int Drop(DragSource* source, int x, int y, UINT keys, int mode, const DragPayloads& payloads) override {
    // LocateDrop has to come first, since DropKindNow reports the place it found. Onto an item
    // means move before it; otherwise the payloads go in at the gap.
    LocateDrop(x, y);
    const UINT command = DropKindNow() == kDropOnto ? kCmdDropMoveBefore : kCmdDropMoveHere;
    return static_cast<int>(OnDropCommand(source, x, y, keys, mode, payloads, command));
  }
  bool acceptAnyWindow = false;
};

class GridDragDropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(GridCtl::RegisterClass(), 0u);
    ASSERT_EQ(parent.Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, 0, 0, 0, 1000, 760, HWND(), nullptr, 0),
              0u);
    ASSERT_EQ(a.Create(&parent, WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 0, 490, 700, 1), 0u);
    ASSERT_EQ(b.Create(&parent, WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 500, 0, 490, 700, 2), 0u);
    a.Fill(3000);
    b.Fill(3000);
    // Numbers from 10000 tell b's items from a's wherever they end up.
    for (int n = 0; n < 3000; ++n) static_cast<NumberedCell*>(b.Items().At(n))->number = 10000 + n;
    UpdateWindow(parent.GetHandle());
    // Both grids have the same size and style, so this count serves for b as well.
    columns = a.Geometry().Columns();
  }
  void TearDown() override {
    KeepDesktopOnFailure();
    // A failed assertion can end a test in mid-drag, with the mouse still captured.
    ReleaseCapture();
    parent.Destroy();
    GridCtl::UnregisterClass();
  }
  static int Number(const PUISelItem* item) { return item ? static_cast<const NumberedCell*>(item)->number : -1; }
  static std::vector<int> Numbers(GridCtl& grid, int first, int count) {
    std::vector<int> numbers;
    for (int i = first; i < first + count; ++i) numbers.push_back(Number(grid.Items().At(i)));
    return numbers;
  }
  // In client coordinates at the present scroll position; item 0 of the unscrolled grid gives (24,
  // 10).
  static POINT Centre(GridCtl& grid, int index) {
    RECT cell{};
    grid.GetItemRect(grid.Items().At(index), &cell);
    return POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
  }
  // Presses on an item of from and drags to a client point of to, past the slop box.
  void DragFrom(GridCtl& from, int index, HWND to, POINT at) {
    const POINT press = Centre(from, index);
    MoveTo(from.GetHandle(), press.x, press.y);
    Button(MouseButton::Left, true);
    MoveTo(from.GetHandle(), press.x + 5, press.y + 5);
    // Arriving from one pixel above makes the last move a real change of position over the target.
    // The button stays down: the caller drops by releasing it or cancels with Escape.
    MoveTo(to, at.x, at.y - 1);
    MoveTo(to, at.x, at.y);
  }
  static void SelectOnly(GridCtl& grid, std::vector<int> indexes) {
    grid.Items().ClearSelectedList();
    for (int index : indexes) grid.Items().Select(grid.Items().At(index));
    // The first index takes the focus, so the list must not be empty.
    grid.Items().SetFocusItem(grid.Items().At(indexes.front()), false);
  }

  TestApplication app;
  Window parent;
  DropGrid a, b;
  int columns = 0;
};

TEST_F(GridDragDropTest, TheDragImageOf300ItemsIsClippedAroundThePressWithArrowBands) {
  std::vector<int> block;
  for (int index = 0; index < 300; ++index) block.push_back(index);
  SelectOnly(a, block);
  // The block must reach past 400 pixels from the press both ways, or nothing would be clipped.
  // With 9 columns it spans 432 against 424 across and 33 * 20 = 660 against 410 down.
  ASSERT_GT(columns * 48, 24 + 400);
  ASSERT_GT((300 / columns) * 20, 10 + 400);
  DragFrom(a, 0, a.GetHandle(), POINT{100, 100});
  ASSERT_EQ(a.DragModeNow(), PUISel::kItemDrag);
  ASSERT_TRUE(a.DragImage());
  int width = 0, height = 0;
  ImageList_GetIconSize(a.DragImage(), &width, &height);
  // 400 right of and below the press at item 0's centre, each clipped side with its 10-pixel band.
  EXPECT_EQ(width, 24 + 400 + 10);
  // The press is only 10 below the block's top, so that side is not clipped and has no band: 420
  // in all.
  EXPECT_EQ(height, 10 + 400 + 10);

  // Key pixels: item 0 shows, the band is clear but for its arrow square.
  const HDC screen = GetDC(HWND());
  const HDC dc = CreateCompatibleDC(screen);
  // Made from the screen DC, because a new memory DC holds a monochrome bitmap and a bitmap
  // compatible with it would have no colours.
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT all{0, 0, width, height};
  // Laid under the image: where this colour survives the draw, the image is transparent.
  const HBRUSH fill = CreateSolidBrush(RGB(1, 2, 3));
  FillRect(dc, &all, fill);
  DeleteObject(fill);
  ImageList_Draw(a.DragImage(), 0, dc, 0, 0, ILD_NORMAL);
  EXPECT_EQ(GetPixel(dc, 5, 5), ColourOf(0));
  // Each band is read twice: near a corner, where it must be clear, and in the middle, where the
  // arrow sits.
  EXPECT_EQ(GetPixel(dc, 2, height - 3), RGB(1, 2, 3));
  EXPECT_NE(GetPixel(dc, width / 2, height - 5), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(dc, width - 3, 2), RGB(1, 2, 3));
  EXPECT_NE(GetPixel(dc, width - 5, height / 2), RGB(1, 2, 3));
  // The bitmap is selected out first, since GDI does not delete one that is still selected into a
  // DC.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(HWND(), screen);

  // Escape ends the drag, so the release that follows drops nothing and the count stays at 3000.
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  Button(MouseButton::Left, false);
  EXPECT_FALSE(a.DragImage());
  EXPECT_EQ(a.Items().Count(), 3000);
}

TEST_F(GridDragDropTest, MarksShowOverTheOtherGridAndGoWhenTheDragLeavesIt) {
  SelectOnly(a, {3, 4, 5});
  const POINT over = Centre(b, columns + 2);
  DragFrom(a, 4, b.GetHandle(), over);
  EXPECT_EQ(b.DropMarkA(), b.Items().At(columns + 2));
  EXPECT_EQ(b.DropMarkB(), nullptr);
  // The drag image lies over the marks; pixels are read without it.
  ImageList_DragShowNolock(FALSE);
  EXPECT_EQ(ClientPixel(b.GetHandle(), over.x - 20, over.y - 5), kDropOntoColour);
  ImageList_DragShowNolock(TRUE);
  // Into the gap right of a full row: the row's last item and the next row's first.
  RECT lastCell{};
  b.GetItemRect(b.Items().At(columns - 1), &lastCell);
  MoveTo(b.GetHandle(), lastCell.right + 4, lastCell.top + 5);
  EXPECT_EQ(b.DropMarkA(), b.Items().At(columns - 1));
  EXPECT_EQ(b.DropMarkB(), b.Items().At(columns));
  ImageList_DragShowNolock(FALSE);
  // The item that was the target before shows its own colour again, so moving the marks also
  // repaints what they left.
  EXPECT_EQ(ClientPixel(b.GetHandle(), over.x - 20, over.y - 5), ColourOf(10000 + columns + 2));
  EXPECT_EQ(ClientPixel(b.GetHandle(), lastCell.right - 2, lastCell.top + 5), kMarkColour);
  ImageList_DragShowNolock(TRUE);
  // Back over the source: the other grid's marks are erased.
  MoveTo(a.GetHandle(), 100, 300);
  EXPECT_EQ(b.DropMarkA(), nullptr);
  EXPECT_EQ(b.DropMarkB(), nullptr);
  EXPECT_EQ(ClientPixel(b.GetHandle(), lastCell.right - 2, lastCell.top + 5), ColourOf(10000 + columns - 1));
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  Button(MouseButton::Left, false);
}

TEST_F(GridDragDropTest, AMoveWithinTheListKeepsTheOrderAndSelectsTheNewItems) {
  SelectOnly(a, {10, 11, 12});
  // The release lands on item 20, so DropGrid::Drop chooses move before. Once the three old items
  // ahead of it are gone, the new ones stand at 17 to 19 and item 20 is back at index 20.
  DragFrom(a, 11, a.GetHandle(), Centre(a, 20));
  Button(MouseButton::Left, false);
  ASSERT_EQ(a.Items().Count(), 3000);
  EXPECT_EQ(Numbers(a, 8, 14), (std::vector<int>{8, 9, 13, 14, 15, 16, 17, 18, 19, 10, 11, 12, 20, 21}));
  ASSERT_EQ(a.Items().Selected().size(), 3u);
  EXPECT_EQ(a.Items().Selected()[0], a.Items().At(17));
  EXPECT_EQ(a.Items().Focus(), a.Items().At(17));
  EXPECT_EQ(a.DropMarkA(), nullptr);
}

TEST_F(GridDragDropTest, ADropFromTheOtherGridLeavesTheTargetsSelectionInPlace) {
  SelectOnly(b, {5, 6});
  SelectOnly(a, {0, 1, 2});
  // The cases share one grid, so their order matters: the first appends three items and makes
  // 3003, the second overwrites items 100 to 102 and leaves the count as it is.
  struct Case {
    const char* name;
    UINT command;
    int count;
    std::vector<int> at100;
  } cases[] = {
      {"move here at the end", GridCtl::kCmdDropMoveHere, 3003, {10100, 10101, 10102}},
      {"replace", GridCtl::kCmdDropReplace, 3003, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    // Renewed in each round, because a drop leaves its three new items selected instead.
    SelectOnly(b, {5, 6});
    RECT cell{};
    b.GetItemRect(b.Items().At(100), &cell);
    POINT at{cell.left + 5, cell.top + 5};
    if (c.command == GridCtl::kCmdDropMoveHere) {
      // Past the last item of the grid: kind 0, appended.
      b.Vertical().SetPos(b.Vertical().LastPosition(), FALSE);
      RECT last{};
      b.GetItemRect(b.Items().At(b.Items().Count() - 1), &last);
      at = POINT{last.right + 3, last.top + 5};
    }
    DragPayloads payloads;
    for (int n = 0; n < 3; ++n) payloads.push_back(new NumberPayload(n));
    // One reference to each payload is held across the call and given back by the Release after
    // it.
    for (DragPayload* payload : payloads) payload->AddRef();
    EXPECT_EQ(b.OnDropCommand(&a, at.x, at.y, 0, 0, payloads, c.command), 0u) << c.name;
    for (DragPayload* payload : payloads) payload->Release();
    // The next round takes its drop point from item 100 in client coordinates, so the view has to
    // be back at the top.
    b.Vertical().SetPos(0, FALSE);
    EXPECT_EQ(b.Items().Count(), c.count) << c.name;
    EXPECT_EQ(Numbers(b, 5, 2), (std::vector<int>{10005, 10006})) << c.name;
    EXPECT_EQ(Numbers(b, 100, 3), c.at100) << c.name;
    ASSERT_EQ(b.Items().Selected().size(), 3u) << c.name;
    EXPECT_EQ(a.Items().Count(), 3000) << c.name;
  }
}

TEST_F(GridDragDropTest, DropMenuStatesFollowWhereAContiguousBlockLands) {
  // A block across the end of the first row; right of that row is the gap between two of its items.
  SelectOnly(a, {columns - 2, columns - 1, columns});
  const POINT ontoOwn = Centre(a, columns - 1);
  // Right of the first row, between items columns - 1 and columns, both of them selected. With 9
  // columns x is 436.
  const POINT gapOwn{columns * 48 + 4, 5};
  const POINT ontoOther = Centre(a, 40);
  struct Case {
    const char* name;
    POINT at;
    DragSource* source;
    UINT command;
    // 0 means disabled, 1 enabled, and the value with only the top bit set answers a command that
    // is no drop command. Moving a contiguous block into itself would change nothing, hence the
    // zeros; a copy or a replace still has an effect.
    int32_t state;
  } cases[] = {
      {"gap between own items: move here", gapOwn, &a, GridCtl::kCmdDropMoveHere, 0},
      {"gap between own items: copy here", gapOwn, &a, GridCtl::kCmdDropCopyHere, 1},
      {"onto an own item: move before", ontoOwn, &a, GridCtl::kCmdDropMoveBefore, 0},
      {"onto an own item: move after", ontoOwn, &a, GridCtl::kCmdDropMoveAfter, 0},
      {"onto an own item: copy before", ontoOwn, &a, GridCtl::kCmdDropCopyBefore, 1},
      {"onto an own item: copy after", ontoOwn, &a, GridCtl::kCmdDropCopyAfter, 1},
      {"onto an own item: replace", ontoOwn, &a, GridCtl::kCmdDropReplace, 1},
      {"onto another item: move before", ontoOther, &a, GridCtl::kCmdDropMoveBefore, 1},
      {"from the other list onto a selected item", ontoOwn, &b, GridCtl::kCmdDropMoveBefore, 1},
      {"not a drop command", ontoOwn, &a, 28400, static_cast<int32_t>(0x80000000u)},
  };
  const DragPayloads none;
  for (const Case& c : cases) {
    EXPECT_EQ(a.GetDropCommandState(c.command, c.source, c.at.x, c.at.y, 0, 0, none), c.state) << c.name;
  }
  // A disabled command does nothing.
  EXPECT_EQ(a.OnDropCommand(&a, gapOwn.x, gapOwn.y, 0, 0, none, GridCtl::kCmdDropMoveHere), 0u);
  EXPECT_EQ(a.Items().Selected().size(), 3u);
  // The menu takes the same states.
  Menu menu;
  ASSERT_EQ(menu.Load(GridCtl::kMenuItemDrag), 0u);
  // The same point as in the cases onto an own item: move before has state 0 and is greyed,
  // replace has 1 and is not.
  a.UpdateDropMenuStates(&a, ontoOwn.x, ontoOwn.y, 0, 1, none, menu.GetPopup());
  EXPECT_EQ(GetMenuState(menu.GetPopup(), GridCtl::kCmdDropMoveBefore, MF_BYCOMMAND) & MF_GRAYED,
            static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(GetMenuState(menu.GetPopup(), GridCtl::kCmdDropReplace, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

TEST_F(GridDragDropTest, AWindowThatIsNoGridGetsNoMarks) {
  Window plain;
  // Beside the grids, where the drag is a plain move and no auto-scroll.
  ASSERT_EQ(plain.Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, 0, 1005, 100, 100, 30, HWND(), nullptr, 0),
            0u);
  // Lets plain pass IsDropTargetWindow while TargetObject still gives null for it, so the drag has
  // a target window but no grid to mark.
  a.acceptAnyWindow = true;
  SelectOnly(a, {3});
  DragFrom(a, 3, plain.GetHandle(), POINT{20, 10});
  a.UpdateDropTarget(plain.GetHandle(), 20, 10, 0, 0);
  EXPECT_EQ(a.DropMarkA(), nullptr);
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  Button(MouseButton::Left, false);
  plain.Destroy();
}

}  // namespace
