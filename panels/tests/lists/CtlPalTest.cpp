// The palette list on real windows: growing, sorting, blending, drops from a
// swatch and from another palette, the clipboard, the colour dialog and the
// notices its parent gets.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "imaging/document/CurrentColors.h"
#include "panels/lists/CtlPal.h"
#include "panels/tests/helpers/PanelFixture.h"
#include "panels/tests/helpers/RecordingColorsHost.h"
#include "platform/notify.h"
#include "platform/tests/helpers/MenuTestInput.h"

namespace {

// Fills palette lists with known colours, works on them through commands, drops, clicks and the
// clipboard, and compares the entries as packed 0xAARRGGBB numbers. Two palettes share one parent
// window, which keeps the code of each WM_NOTIFY it gets, so a test can tell whether a change was
// announced. The fixture also puts its own CurrentColors into the frame, with a host that writes
// colour commands down instead of running them. Lists and notices carry over from step to step
// within a test, so tests empty them where an earlier step would disturb a check.
class NoticeHost : public Window {
 public:
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    // Only the code is copied, since the NMHDR belongs to the sender and need not outlive the
    // message.
    if (message == WM_NOTIFY) notices.push_back(reinterpret_cast<NMHDR*>(lParam)->code);
    return Window::WindowProc(window, message, wParam, lParam);
  }
  std::vector<UINT> notices;
};

// Opaque only by default: a fourth argument sets the alpha, so Opaque(1, 2, 3, 4) is 0x04010203.
// The channels are widened before the shift, as 0xFF << 24 would not fit an int.
ColorValue Opaque(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha = 0xFF) {
  return ColorValue::From32((uint32_t(alpha) << 24) | (uint32_t(red) << 16) | (uint32_t(green) << 8) | blue);
}

// Red, green, blue and alpha at 8 bits.
std::vector<uint32_t> Bytes(CtlPal& palette) {
  std::vector<uint32_t> out;
  for (int i = 0; i < palette.Items().Count(); ++i) {
    ColorValue color;
    palette.GetEntry(i, &color);
    ColorValue bytes;
    color.To32(bytes, ColorType::Rgba8);
    out.push_back(bytes.Channels32());
  }
  return out;
}

class CtlPalTest : public PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    // Set before the palettes are created, so the frame has its current colours from their first
    // call on.
    frame.colors = &colors;
    ASSERT_EQ(parent.Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, 0, 400, 40, 400, 400, HWND(), nullptr, 0),
              0u);
    ASSERT_EQ(palette.Create(&parent, WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 180, 200, 11), 0u);
    ASSERT_EQ(other.Create(&parent, WS_CHILD | WS_VISIBLE | WS_VSCROLL, 200, 0, 180, 200, 12), 0u);
  }
  void TearDown() override {
    // Both palettes are children of parent and go before it.
    palette.Destroy();
    other.Destroy();
    parent.Destroy();
    PanelFixture::TearDown();
  }
  void Fill(CtlPal& list, const std::vector<ColorValue>& colors) {
    // Appends to what the list already holds, so a case that reuses a list has to call RemoveAll
    // first.
    for (const ColorValue& color : colors) list.AppendColor(color, false);
    list.Relayout();
  }
  void Select(CtlPal& list, std::initializer_list<int> indices) {
    // The selection is kept twice, in the list of selected items and in each item's flag, so both
    // are cleared before the new items are selected.
    list.Items().ClearSelectedList();
    for (int i = 0; i < list.Items().Count(); ++i) list.Items().At(i)->flags &= ~PUISelItem::kSelected;
    for (int index : indices) list.Items().Select(list.Items().At(index));
  }
  POINT CellCentre(CtlPal& list, int index) {
    RECT cell{};
    list.GetCellRect(index, &cell);
    return POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
  }

  // Has to stand before colors, whose constructor takes a reference to it: members are initialised
  // in the order they are declared.
  RecordingColorsHost colorsHost;
  CurrentColors colors{colorsHost, Opaque(0, 0, 0), Opaque(255, 255, 255), CurrentColors::kOutline};
  NoticeHost parent;
  CtlPal palette;
  CtlPal other;
};

TEST_F(CtlPalTest, SetEntryReplacesGrowsOnlyWhenAskedAndStopsAtTheLimit) {
  struct Case {
    int index;
    bool grow;
    Status status;
    size_t count;
  };
  // The cases build on each other in one palette. Index 4 with two entries fills 2, 3 and 4, which
  // makes five, and the refused calls after it must leave those five.
  const Case cases[] = {
      {1, false, 0, 2},
      {4, false, 0x40002, 2},
      // count + 2 appends three copies.
      {4, true, 0, 5},
      {CtlPal::kMaxEntries, true, 0x40002, 5},
      {-1, true, 0x40002, 5},
  };
  Fill(palette, {Opaque(1, 1, 1), Opaque(2, 2, 2)});
  for (const Case& c : cases) {
    parent.notices.clear();
    EXPECT_EQ(palette.SetEntry(c.index, Opaque(9, 9, 9), c.grow), c.status) << c.index;
    EXPECT_EQ(Bytes(palette).size(), c.count) << c.index;
    if (c.status == 0) {
      EXPECT_EQ(parent.notices.back(), CtlPal::kNotifyContents);
    } else {
      // A refused call must not announce a change; the notices were emptied just before it.
      EXPECT_TRUE(parent.notices.empty());
    }
  }
  EXPECT_EQ(Bytes(palette), (std::vector<uint32_t>{0xFF010101, 0xFF090909, 0xFF090909, 0xFF090909, 0xFF090909}));
}

TEST_F(CtlPalTest, SortsTakeTheLastOfEqualKeysFirst) {
  const uint32_t a = 0xFF300000, b = 0xFF002000, c = 0xFF000010;
  // An empty selected means that no selection is asked for, and the test then selects entry 1,
  // because the list does not stay without one.
  struct Case {
    UINT command;
    uint32_t direction;
    std::vector<int> selected;
    std::vector<uint32_t> expected;
  };
  // With equal keys the direction makes no difference: a, b, c gives c first, then b, then a. In
  // the last case entries 1 and 2 trade places while a stays in front.
  const Case cases[] = {
      // All alphas equal: each pass takes the last unused colour.
      {15025, 1, {}, {c, b, a}},
      {15025, 0, {0}, {c, b, a}},
      {15023, 1, {}, {c, b, a}},
      {15023, 0, {}, {a, b, c}},
      // With a selection only it is sorted, in its place.
      {15023, 1, {1, 2}, {a, c, b}},
  };
  for (const Case& t : cases) {
    palette.RemoveAll(true);
    Fill(palette, {ColorValue::From32(a), ColorValue::From32(b), ColorValue::From32(c)});
    Select(palette, {});
    for (int index : t.selected) palette.Items().Select(palette.Items().At(index));
    if (t.selected.empty()) palette.Items().Select(palette.Items().At(1));
    settings.CtlPal_SortDirection = t.direction;
    // One item always stays selected in this list.
    ASSERT_EQ(palette.Items().Selected().size(), std::max<size_t>(t.selected.size(), 1));
    ASSERT_TRUE(palette.RunCommand(t.command));
    EXPECT_EQ(Bytes(palette), t.expected) << t.command << " " << t.direction;
    // A single selected entry counts as none: the whole list is sorted and all three end up
    // selected. Two or more stay the selection.
    EXPECT_EQ(palette.Items().Selected().size(), t.selected.size() > 1 ? t.selected.size() : 3u);
  }
}

TEST_F(CtlPalTest, BlendsGreyscaleAndSetColorsChangeTheSelection) {
  struct Case {
    UINT command;
    std::vector<int> selected;
    std::vector<uint32_t> expected;
  };
  // In a blend the ends keep their colours and those between are computed anew: halfway from 0 to
  // 255 is 127.5, cut to 0x7F, so the old 0x80 is replaced.
  const Case cases[] = {
      // Two colours blended stay as they are.
      {15014, {0, 2}, {0xFF000000, 0xFF808080, 0xFFFFFFFF}},
      {15014, {0, 1, 2}, {0xFF000000, 0xFF7F7F7F, 0xFFFFFFFF}},
      {15016, {1}, {0xFF000000, 0xFF808080, 0xFFFFFFFF}},
      {15939, {0}, {0xFFFFFFFF, 0xFF808080, 0xFFFFFFFF}},
      {15940, {0, 2}, {0x00000000, 0xFF808080, 0x00000000}},
  };
  for (const Case& c : cases) {
    palette.RemoveAll(true);
    Fill(palette, {Opaque(0, 0, 0), Opaque(0x80, 0x80, 0x80), Opaque(0xFF, 0xFF, 0xFF)});
    Select(palette, {});
    for (int index : c.selected) palette.Items().Select(palette.Items().At(index));
    ASSERT_TRUE(palette.RunCommand(c.command)) << c.command;
    EXPECT_EQ(Bytes(palette), c.expected) << c.command;
  }
  // A single grey of red 0x30 only.
  palette.RemoveAll(true);
  Fill(palette, {Opaque(0x30, 0, 0)});
  Select(palette, {0});
  ASSERT_TRUE(palette.RunCommand(15016));
  // Grey is the plain average of the channels: (0x30 + 0 + 0) / 3 = 0x10.
  EXPECT_EQ(Bytes(palette), std::vector<uint32_t>{0xFF101010});
  EXPECT_FALSE(palette.RunCommand(15014)) << "a blend needs two";
  EXPECT_EQ(palette.CommandState(17014), 1);
  ASSERT_TRUE(palette.RunCommand(17014));
  EXPECT_EQ(frame.preferencesSheetStarts, std::vector<uint32_t>{0x80}) << "the palette's page of the sheet";
}

TEST_F(CtlPalTest, SwatchDropsReplaceACellOrAddOnEmptySpace) {
  Fill(palette, {Opaque(1, 1, 1), Opaque(2, 2, 2)});
  RefPtr<ColorDragPayload> payload(new ColorDragPayload);
  payload->color = Opaque(0xAA, 0xBB, 0xCC);
  const DragPayloads payloads{payload.Get()};
  const UINT swatch = static_cast<UINT>(DragWord(1, kDragSourceSwatch));
  const POINT onSecond = CellCentre(palette, 1);
  // The source pointer is null: the drag word tells the kind of source and the payload carries the
  // colour.
  palette.Drop(nullptr, onSecond.x, onSecond.y, swatch, DragSource::kModeDrop, payloads);
  EXPECT_EQ(Bytes(palette), (std::vector<uint32_t>{0xFF010101, 0xFFAABBCC}));
  // This point lies clear of the two cells, so the colour is appended.
  palette.Drop(nullptr, 150, 150, swatch, DragSource::kModeDrop, payloads);
  EXPECT_EQ(Bytes(palette), (std::vector<uint32_t>{0xFF010101, 0xFFAABBCC, 0xFFAABBCC}));
  // Another kind of source is refused.
  palette.Drop(nullptr, 150, 150, static_cast<UINT>(DragWord(1, kDragSourceReel)), DragSource::kModeDrop, payloads);
  EXPECT_EQ(Bytes(palette).size(), 3u);
}

TEST_F(CtlPalTest, AMoveBetweenPalettesLeavesTheColoursOnlyInTheTarget) {
  Fill(palette, {Opaque(1, 1, 1), Opaque(2, 2, 2), Opaque(3, 3, 3)});
  Fill(other, {Opaque(9, 9, 9)});
  // The drag starts on entry 0, which is part of the selection, so entry 2 has to travel with it
  // and keep its place behind it.
  Select(palette, {0, 2});
  // Emptied after filling, so that the count at the end covers the drag alone.
  parent.notices.clear();
  // Dragged for real from the first palette into the second one's free space.
  const POINT from = CellCentre(palette, 0);
  PointAt(palette.GetHandle(), from.x, from.y);
  Press(MouseButton::Left, true);
  // The pointer is first pulled 40 pixels away with the button down, then moved twice over the
  // target before the release.
  PointAt(palette.GetHandle(), from.x + 40, from.y + 40);
  PointAt(other.GetHandle(), 150, 150);
  PointAt(other.GetHandle(), 151, 150);
  Press(MouseButton::Left, false);
  EXPECT_EQ(Bytes(palette), std::vector<uint32_t>{0xFF020202});
  EXPECT_EQ(Bytes(other), (std::vector<uint32_t>{0xFF090909, 0xFF010101, 0xFF030303}));
  EXPECT_NE(std::count(parent.notices.begin(), parent.notices.end(), CtlPal::kNotifyContents), 0);
}

TEST_F(CtlPalTest, TheClipboardCarriesThePaletteWithItsAlpha) {
  Fill(palette, {Opaque(1, 2, 3, 4), Opaque(5, 6, 7, 8), Opaque(9, 10, 11, 12)});
  Select(palette, {0, 2});
  ASSERT_EQ(palette.Copy(), 0u);
  EXPECT_EQ(palette.GetItemCommandState(28330) & 1, 1);
  ASSERT_EQ(other.PasteAt(0), 0u);
  // Only the selected entries 0 and 2 arrive, in their order, each with its own alpha: (9, 10, 11,
  // 12) reads 0x0C090A0B.
  EXPECT_EQ(Bytes(other), (std::vector<uint32_t>{0x04010203, 0x0C090A0B}));
  EXPECT_EQ(other.Items().Selected().size(), 2u);
  // Copy left the selection alone, so Cut takes out the same two entries and the middle one
  // remains.
  ASSERT_EQ(palette.Cut(), 0u);
  EXPECT_EQ(Bytes(palette), std::vector<uint32_t>{0x08050607});
}

TEST_F(CtlPalTest, CancellingTheColourDialogOfInsertChangesNothing) {
  Fill(palette, {Opaque(1, 1, 1)});
  whileOpen = [] {
    InjectKey(VK_ESCAPE, true);
    InjectKey(VK_ESCAPE, false);
  };
  // The Escape key is arranged before InsertNew, because the palette is checked as soon as that
  // call returns.
  StartWhileOpen();
  palette.InsertNew(palette.GetHandle(), nullptr);
  EXPECT_EQ(Bytes(palette), std::vector<uint32_t>{0xFF010101});
  // Shift takes the outline colour without asking.
  InjectKey(VK_SHIFT, true);
  // The held Shift has to be processed before InsertNew looks at it. The colour added is the black
  // outline colour that the fixture gave to colors.
  PumpMessages();
  palette.InsertNew(palette.GetHandle(), nullptr);
  InjectKey(VK_SHIFT, false);
  PumpMessages();
  EXPECT_EQ(Bytes(palette), (std::vector<uint32_t>{0xFF010101, 0xFF000000}));
}

TEST_F(CtlPalTest, ALeftClickMakesTheCellsColourCurrentAndThePictureShowsIt) {
  Fill(palette, {Opaque(0xFF, 0, 0), Opaque(0, 0xFF, 0), Opaque(0, 0, 0xFF, 0x80)});
  UpdateWindow(palette.GetHandle());
  const POINT second = CellCentre(palette, 1);
  ClickAt(palette.GetHandle(), second.x, second.y);
  // The current colour is the outline: its command carries the cell's colour.
  ASSERT_EQ(colorsHost.commands, std::vector<uint32_t>{CurrentColors::kCmdOutline});
  ColorValue bytes;
  colorsHost.last.To32(bytes, ColorType::Rgba8);
  EXPECT_EQ(bytes.Channels32(), 0xFF00FF00u);
  UpdateWindow(palette.GetHandle());
  // Painting has to be finished before the pixel of the red cell is read from the window.
  PumpMessages();
  const POINT first = CellCentre(palette, 0);
  EXPECT_EQ(ClientPixel(palette.GetHandle(), first.x, first.y), RGB(0xFF, 0, 0));
  SaveDesktopPng((std::filesystem::temp_directory_path() / "panels-palette.png").c_str());
}

}  // namespace
