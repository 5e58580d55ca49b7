// The Current Colors bar docked in a frame with the docking system: the
// background well without a picture, the wells' focus, the filter menus'
// states, the icon in place of a well, and the row and column layouts.
#include <gtest/gtest.h>

#include <memory>

#include "app/preferences/FrameSettings.h"
#include "framework/controls/tests/helpers/DockingTestFrame.h"
#include "imaging/buffers/BufferManager.h"
#include "imaging/document/DocData.h"
#include "imaging/tests/helpers/DocTestHelpers.h"
#include "panels/dock/CurColorsBar.h"
#include "panels/tests/helpers/RecordingColorsHost.h"
#include "platform/notify.h"

namespace {

// The bar's surroundings under the test's control: index 0 of the states is the outline filter,
// index 1 the fill filter, and value 1 means solid. The bar is not told when a test changes a
// state or the content; the test has to call the matching update.
class BarHost : public CurColorsBarHost {
 public:
  CurrentColors& Colors() override { return colors; }
  // The index is used unchecked, so the bar may ask only for 0 or 1.
  uint32_t FilterState(uint32_t which) override { return states[which]; }
  bool FilterBitmap(uint32_t, HBITMAP* bitmap) override {
    *bitmap = HBITMAP();
    // Reports success with a null bitmap, so the icon control can be shown without a real picture
    // behind it.
    return true;
  }
  void SelectSolidFilter(uint32_t which) override { solidSelected.push_back(which); }
  DocData* ActiveContent() override { return content; }

  RecordingColorsHost colorsHost;
  CurrentColors colors{colorsHost, ColorValue::From32(0xFF102030u), ColorValue::From32(0xFF405060u),
                       CurrentColors::kOutline};
  uint32_t states[2] = {1, 1};
  std::vector<uint32_t> solidSelected;
  DocData* content = nullptr;
};

class CurColorsBarTest : public DockingFrameTest {
 protected:
  void SetUp() override {
    DockingFrameTest::SetUp();
    settings.Load("CorvTest");
    ASSERT_EQ(CtlSwatch::RegisterClass(), 0u);
    // The document takes a reference to the buffer manager, which is declared before it and so
    // outlives it.
    data = RefPtr<DocData>(new DocData(manager));
    ASSERT_EQ(data->Create(SmallImage(1, 1, 8, 8)), 0u);
    // Green differs from both host colours, so a background well showing it can only have it from
    // the picture.
    data->SetBackground(ColorValue::From32(0xFF00FF00u));
  }
  void TearDown() override {
    // The bar's windows go before the frame they are docked in, and the swatch class goes last,
    // once no well is left.
    bar.reset();
    DockingFrameTest::TearDown();
    CtlSwatch::UnregisterClass();
  }
  // Creates the bar at the given docking site and registers it as a listener of the host's
  // colours. A test that needs a picture from the start sets host.content first.
  void Make(uint32_t site) {
    bar = std::make_unique<CurColorsBar>(host);
    ASSERT_EQ(bar->Create(TRUE, 0, 0, site), 0u);
    host.colors.AddListener(bar.get());
    PumpMessages();
  }
  RECT ChildRect(HWND child) {
    RECT rect{};
    GetWindowRect(child, &rect);
    // GetWindowRect gives screen coordinates. A null source window means the screen, and the count
    // of 2 converts the rectangle as its two corner points into the bar's client area.
    MapWindowPoints(HWND(), bar->GetHandle(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
  // Sends the message a child control would send to its parent, so focus changes can be tested
  // without moving the real focus.
  void Notify(UINT id, UINT code) {
    NMHDR header{};
    header.hwndFrom = GetDlgItem(bar->GetHandle(), static_cast<int>(id));
    header.idFrom = id;
    header.code = code;
    SendMessageA(bar->GetHandle(), WM_NOTIFY, id, reinterpret_cast<LPARAM>(&header));
  }

  FrameSettings settings;
  BufferManager manager;
  RefPtr<DocData> data;
  BarHost host;
  std::unique_ptr<CurColorsBar> bar;
};

TEST_F(CurColorsBarTest, ClosingTheLastPictureWhileBackgroundIsCurrentMakesOutlineCurrent) {
  host.content = data.Get();
  Make(kSiteBottom);
  bar->UpdateWells();
  const HWND background = bar->Well(2).GetHandle();
  EXPECT_TRUE(IsWindowEnabled(background));
  EXPECT_EQ(bar->Well(2).GetColor().Channels32(), 0xFF00FF00u);
  // Tabbing into a well makes its colour current.
  Notify(CurColorsBar::kBackgroundWell, kSwatchFocusGained);
  EXPECT_EQ(host.colors.Mode(), CurrentColors::kBackground);
  // Exactly one well carries the active mark; it moves from the outline to the background.
  EXPECT_EQ(bar->Well(2).active, 1u);
  EXPECT_EQ(bar->Well(0).active, 0u);
  // A new background colour reaches the picture.
  bar->OnCurrentColorChanged(ColorValue::From32(0xFF0000FFu), CurrentColors::kBackground);
  EXPECT_EQ(data->Background().Channels32(), 0xFF0000FFu);

  host.content = nullptr;
  // Without a picture there is no background to edit: the well is disabled, and as its mode was
  // the current one, the outline takes over.
  bar->UpdateWells();
  EXPECT_FALSE(IsWindowEnabled(background));
  EXPECT_EQ(host.colors.Mode(), CurrentColors::kOutline);
  // The mark is checked after another update, by which time the wells must agree with the new
  // mode.
  bar->UpdateWells();
  EXPECT_EQ(bar->Well(0).active, 1u);
}

TEST_F(CurColorsBarTest, TheFilterMenusAreCheckedByTheCurrentFilters) {
  Make(kSiteBottom);
  struct Case {
    uint32_t outline, fill;
    UINT command;
    LRESULT state;
  };
  // Commands 17343 and 17344 follow the outline's filter, 17345 and 17346 the fill's. In each pair
  // the first is checked at state 0 and the second at state 1; with state 2 the second is not
  // checked. State 3 is checked, 1 unchecked, and 17000, which is none of the four, gives
  // 0x80000000.
  const Case cases[] = {
      {0, 1, 17343, 3}, {0, 1, 17344, 1}, {1, 1, 17343, 1}, {1, 1, 17344, 3}, {2, 1, 17344, 1},
      {1, 0, 17345, 3}, {1, 2, 17346, 1}, {1, 1, 17346, 3}, {1, 1, 17000, static_cast<LRESULT>(0x80000000u)},
  };
  for (const Case& c : cases) {
    host.states[0] = c.outline;
    host.states[1] = c.fill;
    // Both sides are cut to 32 bits: LRESULT is wider in a 64-bit build, where 0x80000000 could
    // differ by its sign extension alone.
    EXPECT_EQ(static_cast<uint32_t>(SendMessageA(bar->GetHandle(), MsgMenuButtonCommandState, c.command, 0)),
              static_cast<uint32_t>(c.state))
        << c.command;
  }
}

TEST_F(CurColorsBarTest, AnOutlineFilterOtherThanSolidShowsItsIconInPlaceOfTheWell) {
  Make(kSiteBottom);
  const HWND well = bar->Well(0).GetHandle();
  const HWND icon = GetDlgItem(bar->GetHandle(), CurColorsBar::kOutlineIcon);
  EXPECT_TRUE(IsWindowVisible(well));
  EXPECT_FALSE(IsWindowVisible(icon));
  // State 0 is a filter other than solid, so the outline well has no single colour to show.
  host.states[0] = 0;
  bar->UpdateOutlineIcon();
  EXPECT_FALSE(IsWindowVisible(well));
  EXPECT_TRUE(IsWindowVisible(icon));
  // The icon takes over the well's place, so the neighbours need not move.
  EXPECT_EQ(ChildRect(icon).left, ChildRect(well).left);
  // A colour edited in a well becomes current in its mode.
  bar->Well(1).SetColor(ColorValue::From32(0xFF123456u), TRUE);
  EXPECT_EQ(host.colors.Mode(), CurrentColors::kFill);
}

TEST_F(CurColorsBarTest, OneRowInTheBottomStationAndOneColumnAtTheSide) {
  struct Case {
    uint32_t site;
    bool column;
  };
  // A fresh bar for each site: the size it asks for and the places of its wells have to follow the
  // same layout.
  for (const Case& c : {Case{kSiteBottom, false}, Case{kSiteLeft, true}}) {
    Make(c.site);
    RECT wanted{};
    bar->GetFloatRect(&wanted, c.site);
    const SIZE expected = c.column ? bar->ColumnSize() : bar->RowSize();
    EXPECT_EQ(wanted.right - wanted.left, expected.cx);
    EXPECT_EQ(wanted.bottom - wanted.top, expected.cy);
    if (!c.column) {
      // Only the row has a fixed height to check; the column is compared with its own computed
      // size.
      EXPECT_EQ(expected.cy, 26);
    }
    const RECT outline = ChildRect(bar->Well(0).GetHandle());
    const RECT fill = ChildRect(bar->Well(1).GetHandle());
    const RECT background = ChildRect(bar->Well(2).GetHandle());
    if (c.column) {
      EXPECT_EQ(outline.left, fill.left);
      // A window rectangle's bottom lies just past its last row, so greater, not equal, demands at
      // least one free pixel between two wells. The same holds for right edges in the row.
      EXPECT_GT(fill.top, outline.bottom);
      EXPECT_GT(background.top, fill.bottom);
    } else {
      EXPECT_EQ(outline.top, fill.top);
      EXPECT_GT(fill.left, outline.right);
      EXPECT_GT(background.left, fill.right);
    }
    // The old bar has to be gone before the next one is made, so that the two never share the
    // frame.
    bar.reset();
    PumpMessages();
  }
}

}  // namespace
