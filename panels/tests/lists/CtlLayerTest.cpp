// The layer list on a real window over documents of the views' test frame:
// rows and layers, icon clicks, rename, delete, drops and what it paints.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/preferences/FrameSettings.h"
#include "framework/controls/editing/InPlaceEdit.h"
#include "operations/base/CmdCode.h"
#include "panels/lists/CtlLayer.h"
#include "panels/tests/helpers/PanelFixture.h"
#include "platform/tests/helpers/MenuTestInput.h"
#include "views/documents/Document.h"
#include "views/render/ImageView.h"

namespace {

// Drives a CtlLayer with injected clicks and keys and with direct calls, then checks its rows, the
// commands it submits and the pixels it paints. The fixture puts the list in the host window and
// gives it an Owner that writes down which layer it was told to show. Tests that touch rows first
// open a document and fill the list from its window. Commands named to Record arrive in submitted,
// and a document follows them only where a test's handler changes it. Layers count from the bottom
// and rows from the top: with n layers, row r shows layer n-1-r.
class Owner : public LayerListOwner {
 public:
  void UpdateControls() override { ++updates; }
  void ShowLayer(uint32_t layer) override { shown = static_cast<int>(layer); }
  HWND PanelWindow() override { return window; }
  int updates = 0;
  // Starts at -1 because 0 is a real layer number.
  int shown = -1;
  HWND window{};
};

class CtlLayerTest : public PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    // Set before Create, so that PanelWindow has a real window to answer from the list's first
    // call on.
    owner.window = host.GetHandle();
    ASSERT_EQ(list.Create(&host, &owner, WS_CHILD | WS_VISIBLE | WS_VSCROLL, 0, 0, 280, 300, 7), 0u);
  }
  void TearDown() override {
    // The list is a child of host, so it goes before the base fixture takes its own windows down.
    list.Destroy();
    PanelFixture::TearDown();
  }
  // A bitmap of n layers named "Layer 0" to "Layer n-1", shown in the list.
  RefPtr<Document> OpenLayers(int n, RECT rect = RECT{0, 0, 300, 200}) {
    RefPtr<DocData> data = Content(static_cast<uint32_t>(n), 1, 40, 20, [](int32_t, int64_t, int32_t, int32_t) {
      return 0xFF808080u;
    });
    for (int layer = 0; layer < n; ++layer) {
      std::snprintf(data->Layer(layer).name, kLayerNameSize, "Layer %d", layer);
    }
    RefPtr<Document> document = Open<DocBitmap>(data.Get(), rect);
    // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and so cannot
    // stand in a function that returns one. The layer names are already written by now, as the
    // rows are to show them.
    EXPECT_EQ(list.Fill(&WindowOf(*document), true), 0u);
    UpdateWindow(list.GetHandle());
    return document;
  }
  // The client centre of a row's name, or of its icon (1 visible, 2 exclusive).
  POINT RowPoint(int row, int icon = 0) {
    // The point is in the list's client coordinates and comes from the row's present rectangle, so
    // it has to be taken again after rows move or change size.
    RECT cell{};
    list.GetCellRect(row, &cell);
    const int y = (cell.top + cell.bottom) / 2;
    if (icon == 1) return POINT{cell.left + 12, y};
    if (icon == 2) return POINT{cell.left + 30, y};
    return POINT{cell.left + CtlLayer::kIconAreaWidth + 20, y};
  }
  void ClickRow(int row, int icon = 0) {
    const POINT at = RowPoint(row, icon);
    ClickAt(list.GetHandle(), at.x, at.y);
  }
  std::vector<int> SelectedLayers() {
    // Answers layer numbers, not rows, copied out because the selection object ends with this
    // call.
    FrameLayerSelection selection;
    list.GetLayerSelection(selection);
    return std::vector<int>(selection.Layers().Items().begin(), selection.Layers().Items().end());
  }
  static constexpr size_t kLayerNameSize = LayerRecord::kNameSize;

  // Declared before the list, which is given its address: members are destroyed in reverse order,
  // so the owner outlives the list.
  Owner owner;
  CtlLayer list;
};

// Checks rows to layers with a click and layers to rows with SetLayerSelection. With three layers,
// a click on row 0 must report layer 2 both in the selection and to the owner.
TEST_F(CtlLayerTest, RowsShowTheTopLayerFirstAndMapBothWays) {
  RefPtr<Document> document = OpenLayers(3);
  ASSERT_EQ(list.Items().Count(), 3);
  EXPECT_EQ(std::string(list.Row(0)->name.c_str()), "Layer 2");
  EXPECT_EQ(list.Row(0)->layer, 2u);
  EXPECT_EQ(list.Row(2)->layer, 0u);

  ClickRow(0);
  EXPECT_EQ(SelectedLayers(), std::vector<int>{2});
  EXPECT_EQ(owner.shown, 2);

  // layers and current are layer numbers, while the two expected fields are rows. Layers 0 and 1
  // with current layer 0 therefore mean rows 2 and 1 selected and the focus on row 2.
  struct Case {
    std::vector<uint32_t> layers;
    int32_t current;
    std::vector<int> selectedRows;
    int focusRow;
  };
  const Case cases[] = {
      {{2}, 2, {0}, 0},
      {{0, 1}, 0, {1, 2}, 2},
      // A current layer beyond the count is the top layer, and it is selected.
      {{0}, 7, {0, 2}, 0},
  };
  // All cases run on one list, so they also show that a new selection replaces the old one: the
  // first leaves row 0 marked, the second expects only rows 1 and 2.
  for (const Case& c : cases) {
    FrameLayerSelection selection;
    for (uint32_t layer : c.layers) selection.AddLayer(layer);
    selection.SetCurrentLayer(c.current);
    ASSERT_EQ(list.SetLayerSelection(selection), 0u);
    std::vector<int> rows;
    for (int row = 0; row < 3; ++row) {
      // Reads the flag of the row itself. Rows are visited from the top, so the expected lists
      // have to be in ascending order.
      if (list.Row(row)->flags & PUISelItem::kSelected) rows.push_back(row);
    }
    EXPECT_EQ(rows, c.selectedRows) << c.current;
    EXPECT_EQ(list.Items().IndexOf(list.Items().Focus()), c.focusRow) << c.current;
  }
  // The last case asked for layer 7; the view stands on layer 2, the highest of the three.
  EXPECT_EQ(WindowOf(*document).GetImageView()->CurrentLayer(), 2u);
}

// The highlight lives in row flags and the selection in layer numbers, so each case checks both,
// and the view's current layer as well. With two layers, row 0 is layer 1 and row 1 is layer 0.
TEST_F(CtlLayerTest, ClicksAndArrowsMoveTheHighlightWithTheSelection) {
  struct Case {
    const char* name;
    std::function<void()> act;
    std::vector<int> highlightedRows;
    std::vector<int> selectedLayers;
    uint32_t current;
  };
  // The modifier is held around the whole key stroke; 0 means none. Pumping afterwards lets the
  // list handle the injected input before anything is checked.
  const auto tap = [](UINT key, UINT modifier) {
    if (modifier) InjectKey(modifier, true);
    InjectKey(key, true);
    InjectKey(key, false);
    if (modifier) InjectKey(modifier, false);
    PumpMessages();
  };
  // The modifier goes down before the button and comes up after it, so both the press and the
  // release happen while it is held.
  const auto clickWith = [this](int row, UINT modifier) {
    const POINT at = RowPoint(row);
    PointAt(list.GetHandle(), at.x, at.y);
    InjectKey(modifier, true);
    Press(MouseButton::Left, true);
    Press(MouseButton::Left, false);
    InjectKey(modifier, false);
    PumpMessages();
  };
  const Case cases[] = {
      {"a click on the top row, then Down", [&] {
         ClickRow(0);
         tap(VK_DOWN, 0);
       },
       {1}, {0}, 0},
      {"a click on the top row while the window holds both layers", [&] {
         // Both layers are selected first, so the plain click has something to drop: only layer 1
         // may stay, in the highlight as well as in the selection.
         FrameLayerSelection both;
         both.AddLayer(0);
         both.AddLayer(1);
         both.SetCurrentLayer(0);
         list.SetLayerSelection(both);
         ClickRow(0);
       },
       {0}, {1}, 1},
      {"Shift+Down adds the next row", [&] {
         ClickRow(0);
         // The current layer follows the arrow: the click makes layer 1 current, and Shift+Down
         // goes on to row 1, so layer 0 is current at the end while both stay selected.
         tap(VK_DOWN, VK_SHIFT);
       },
       {0, 1}, {0, 1}, 0},
      {"Ctrl-click adds a row", [&] {
         ClickRow(1);
         clickWith(0, VK_CONTROL);
       },
       {0, 1}, {0, 1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new document and a refilled list for each case, so that its result does not rest on what
    // the case before selected.
    RefPtr<Document> document = OpenLayers(2);
    c.act();
    std::vector<int> highlighted;
    for (int row = 0; row < 2; ++row) {
      if (list.Row(row)->flags & PUISelItem::kSelected) highlighted.push_back(row);
    }
    EXPECT_EQ(highlighted, c.highlightedRows);
    EXPECT_EQ(SelectedLayers(), c.selectedLayers);
    EXPECT_EQ(WindowOf(*document).GetImageView()->CurrentLayer(), c.current);
  }
}

// A click only submits a command; the handler below plays the part of the program that carries it
// out. The icons are then checked against the changed document.
TEST_F(CtlLayerTest, IconClicksSubmitLayerStateCommandsAndTheRowsFollow) {
  RefPtr<Document> document = OpenLayers(3);
  DocData& data = *document->Data();
  Record({CmdCode::ShowLayer, CmdCode::HideLayer, CmdCode::SetLayerExclusive, CmdCode::ClearLayerExclusive},
         [&](const SubmittedCommand& command) {
           // The command's first integer is the layer number.
           const int32_t layer = static_cast<int32_t>(command.integers.at(0));
           if (command.code == CmdCode::ShowLayer) data.Layer(layer).flags |= kLayerVisible;
           if (command.code == CmdCode::HideLayer) data.Layer(layer).flags &= ~kLayerVisible;
           if (command.code == CmdCode::SetLayerExclusive) data.SetExclusive(layer, true);
           if (command.code == CmdCode::ClearLayerExclusive) data.SetExclusive(layer, false);
           // The rows take the new flags over here; this has to come after the document was
           // changed, or the icons would show the old state.
           list.RefreshItems();
         });
  struct Case {
    int row;
    int icon;
    int32_t code;
    int visibleRow0;
    int visibleRow1;
    int exclusiveRow1;
  };
  // The order matters, as the cases share one document: the second click shows what the first one
  // hid, and the fourth clears what the third set. Row 1 of three is also layer 1, so the expected
  // layer number is 1 throughout.
  const Case cases[] = {
      {1, 1, CmdCode::HideLayer, ImageButton::kOn, ImageButton::kOff, ImageButton::kOff},
      {1, 1, CmdCode::ShowLayer, ImageButton::kOn, ImageButton::kOn, ImageButton::kOff},
      // Another layer's exclusivity switches the top layer's visible icon off.
      {1, 2, CmdCode::SetLayerExclusive, ImageButton::kOff, ImageButton::kOn, ImageButton::kOn},
      {1, 2, CmdCode::ClearLayerExclusive, ImageButton::kOn, ImageButton::kOn, ImageButton::kOff},
  };
  for (const Case& c : cases) {
    // Emptied before each click, so that a size of 1 means one command for this click.
    submitted.clear();
    ClickRow(c.row, c.icon);
    ASSERT_EQ(submitted.size(), 1u) << c.code;
    EXPECT_EQ(submitted[0].code, c.code);
    EXPECT_EQ(submitted[0].integers.at(0), 1);
    EXPECT_EQ(list.Row(0)->visible.GetState(), c.visibleRow0) << c.code;
    EXPECT_EQ(list.Row(1)->visible.GetState(), c.visibleRow1) << c.code;
    EXPECT_EQ(list.Row(1)->exclusive.GetState(), c.exclusiveRow1) << c.code;
  }
  // A press on the icon released elsewhere changes nothing.
  submitted.clear();
  const POINT icon = RowPoint(1, 1);
  PointAt(list.GetHandle(), icon.x, icon.y);
  Press(MouseButton::Left, true);
  // The pointer leaves the icon with the button still down, and the release comes 120 pixels to
  // the right at the same height.
  PointAt(list.GetHandle(), icon.x + 120, icon.y);
  Press(MouseButton::Left, false);
  EXPECT_TRUE(submitted.empty());
  EXPECT_EQ(list.Row(1)->visible.GetState(), ImageButton::kOn);
}

TEST_F(CtlLayerTest, RenameSubmitsTheNewNameAndNothingWhenEmptyOrCancelled) {
  RefPtr<Document> document = OpenLayers(2);
  Record({CmdCode::ChangeLayerName});
  struct Case {
    std::vector<UINT> keys;
    const char* expected;  // null: nothing submitted
  };
  // A letter's virtual key code is its capital ASCII code, and without Shift it types the small
  // letter. So 45 'A' codes type 45 times 'a', of which 39 are kept.
  const std::string long45(45, 'A');
  std::vector<UINT> typeLong;
  for (char c : long45) typeLong.push_back(static_cast<UINT>(c));
  typeLong.push_back(VK_RETURN);
  const std::string limited(39, 'a');
  // The row starts as "Layer 1" in every case, because Record has no handler here that would store
  // a new name. The last case expects nothing but 'a', so typing has to replace the old name,
  // while VK_END in the first case keeps it and appends.
  const Case cases[] = {
      {{VK_END, 'X', VK_RETURN}, "Layer 1x"},
      {{VK_HOME, VK_SHIFT, VK_END, VK_DELETE, VK_RETURN}, nullptr},
      {{'Y', VK_ESCAPE}, nullptr},
      // The edit keeps what a layer name keeps: 39 characters.
      {typeLong, limited.c_str()},
  };
  for (const Case& c : cases) {
    submitted.clear();
    whileOpen = [&c] {
      for (size_t i = 0; i < c.keys.size(); ++i) {
        // VK_SHIFT in a key list is not tapped but held around the next key, which is consumed
        // here too. It must therefore never be the last key of a list.
        if (c.keys[i] == VK_SHIFT) {
          InjectKey(VK_SHIFT, true);
          InjectKey(c.keys[++i], true);
          InjectKey(c.keys[i], false);
          InjectKey(VK_SHIFT, false);
          continue;
        }
        InjectKey(c.keys[i], true);
        InjectKey(c.keys[i], false);
      }
    };
    // The keys are handed over before BeginRename, since the outcome is checked as soon as that
    // call returns.
    StartWhileOpen();
    list.BeginRename(list.Row(0));
    if (!c.expected) {
      EXPECT_TRUE(submitted.empty());
      continue;
    }
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0].document, static_cast<int32_t>(document->GetId()));
    // Row 0 of two layers is layer 1.
    EXPECT_EQ(submitted[0].integers.at(0), 1);
    EXPECT_EQ(submitted[0].text, c.expected);
  }
}

TEST_F(CtlLayerTest, DeleteAsksOnceAndSubmitsOnYes) {
  RefPtr<Document> document = OpenLayers(2);
  Record({227});
  // IDYES has to come last: submitted is emptied on each pass, and the check after the loop reads
  // the command that this answer leaves behind.
  for (const int answer : {IDNO, IDCANCEL, IDYES}) {
    submitted.clear();
    boxes.boxes.clear();
    boxes.answer = answer;
    list.DeleteSelected();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].text, "Delete selected layer(s)?");
    EXPECT_EQ(boxes.boxes[0].boxId, 0x4002u);
    EXPECT_EQ(boxes.boxes[0].type, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(submitted.size(), answer == IDYES ? 1u : 0u);
  }
  EXPECT_EQ(submitted.at(0).document, static_cast<int32_t>(document->GetId()));
}

// Two lists over two documents: list shows the target, source the other one. A drop is judged by
// the list it comes from, the mode and the menu command, and the submitted integers tell where the
// layers go and whether they are copied.
TEST_F(CtlLayerTest, DropsMoveWithinADocumentAndOnlyCopyFromAnother) {
  RefPtr<Document> target = OpenLayers(3);
  RefPtr<Document> other = Open<DocBitmap>(
      Content(2, 1, 40, 20, [](int32_t, int64_t, int32_t, int32_t) { return 0xFF0000FFu; }).Get(),
      RECT{310, 0, 610, 200});
  Owner otherOwner;
  CtlLayer source;
  // Placed at y 310, below the first list, which is 300 high, so the two do not overlap.
  ASSERT_EQ(source.Create(&host, &otherOwner, WS_CHILD | WS_VISIBLE, 0, 310, 280, 150, 8), 0u);
  ASSERT_EQ(source.Fill(&WindowOf(*other), true), 0u);
  Record({254}, {}, 3);

  RefPtr<LayerDragPayload> payload(new LayerDragPayload);
  payload->selection.AddLayer(0);
  payload->selection.AddFrame(0);
  // Later changes to payload->selection are seen through payloads, so the same object serves every
  // drop below.
  DragPayloads payloads{payload.Get()};
  const POINT onRow1 = RowPoint(1);
  const UINT left = static_cast<UINT>(DragWord(1, kDragSourceLayerList));

  // Left button from the other document's list: nothing.
  EXPECT_EQ(list.Drop(&source, onRow1.x, onRow1.y, left, DragSource::kModeDrop, payloads), 0);
  EXPECT_TRUE(submitted.empty());
  // Through the menu, Copy Here copies into this document.
  RECT below{};
  list.GetCellRect(2, &below);
  // The point lies 30 pixels under the last row, which means below the bottom layer. The command
  // must name the target document, not the one the layer comes from.
  list.DropMenuCommand(&source, 20, below.bottom + 30, left, DragSource::kModeMenu, payloads, HMENU(),
                       GridCtl::kCmdDropCopyHere);
  ASSERT_EQ(submitted.size(), 1u);
  EXPECT_EQ(submitted[0].document, static_cast<int32_t>(target->GetId()));
  EXPECT_EQ(submitted[0].integers.at(0), 0);  // at the bottom
  EXPECT_EQ(submitted[0].integers.at(2), 1);  // a copy
  // Moving, from the other document through the menu: nothing.
  submitted.clear();
  list.DropMenuCommand(&source, onRow1.x, onRow1.y, left, DragSource::kModeMenu, payloads, HMENU(),
                       GridCtl::kCmdDropMoveBefore);
  EXPECT_TRUE(submitted.empty());
  // Its own layer dropped onto row 0 moves before the top layer.
  payload->selection.Clear();
  payload->selection.AddLayer(0);
  list.Row(2)->flags = 0;
  list.Items().Select(list.Row(2));
  const POINT onRow0 = RowPoint(0);
  list.Drop(static_cast<DragSource*>(&list), onRow0.x, onRow0.y, left, DragSource::kModeDrop, payloads);
  ASSERT_EQ(submitted.size(), 1u);
  // Insert positions count from the bottom, as layers do: 0 is below layer 0, and 3 is above layer
  // 2, the top one of three.
  EXPECT_EQ(submitted[0].integers.at(0), 3);
  EXPECT_EQ(submitted[0].integers.at(2), 0);

  // Replace is offered only for one dragged layer.
  EXPECT_EQ(list.GetDropCommandState(GridCtl::kCmdDropReplace, &source, onRow1.x, onRow1.y, left, 0, payloads), 1);
  payload->selection.AddLayer(1);
  EXPECT_EQ(list.GetDropCommandState(GridCtl::kCmdDropReplace, &source, onRow1.x, onRow1.y, left, 0, payloads), 0);
  // Destroyed here because TearDown only destroys list, and this window is a child of host too.
  source.Destroy();
}

TEST_F(CtlLayerTest, RowsAreAtLeastTwentyHighAndPaintTheCurrentLayer) {
  OpenLayers(3);
  SendMessageA(list.GetHandle(), WM_SETFONT, static_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT).value), 1);
  // One pixel wider than the 280 of SetUp, so that a real size change reaches the list after the
  // new font; the position arguments are ignored through SWP_NOMOVE.
  SetWindowPos(list.GetHandle(), HWND(), 0, 0, 281, 300, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_GE(list.Geometry().CellHeight(), 20 + 10);
  ClickRow(1);
  // The click's repaint has to be finished before pixels are read back.
  UpdateWindow(list.GetHandle());
  PumpMessages();
  RECT cell{};
  list.GetCellRect(1, &cell);
  // Centres a 16 pixel icon in the row: in a cell 30 high it starts 7 pixels below the top.
  const int iconY = cell.top + (cell.bottom - cell.top - 16) / 2;
  // The marker of the focus row is drawn left of the name; row 0 has none there.
  const int markerX = CtlLayer::kIconAreaWidth - 16 + 8;
  EXPECT_EQ(ClientPixel(list.GetHandle(), markerX, iconY + 8), RGB(0, 0x50, 0xC0));
  RECT top{};
  list.GetCellRect(0, &top);
  EXPECT_EQ(ClientPixel(list.GetHandle(), markerX, top.top + (top.bottom - top.top) / 2),
            GetSysColor(COLOR_BTNFACE));
  // Kept for looking at; no check depends on the picture.
  SaveDesktopPng((std::filesystem::temp_directory_path() / "panels-layer-list.png").c_str());
}

// The width is the picture's, limited by the bound, which itself is held between 1 and 512. The
// height follows in whole numbers, and the text strip of 9 is added: 250 by 100 at bound 125 gives
// 125 wide and 100 * 125 / 250 + 9 = 59 high.
TEST(CtlLayerTip, ThePreviewIsNeverWiderThanThePictureNorThanItsBound) {
  FrameSettings settings;
  struct Case {
    int32_t bound;
    int32_t imageWidth, imageHeight;
    SIZE size;
  } cases[] = {
      {125, 40, 20, {40, 20 + 9}},      {125, 250, 100, {125, 50 + 9}},   {125, 3, 7, {3, 7 + 9}},
      // Hostile bounds: none at all, negative, and one of gigabytes a tip.
      {0, 40, 20, {1, 0 + 9}},          {-5, 40, 20, {1, 0 + 9}},         {100000, 2000, 1000, {512, 256 + 9}},
      {125, 0, 20, {0, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bound);
    settings.CtlLayer_TTPreview = SIZE{c.bound, 125};
    const SIZE size = CtlLayer::TipPreviewSize(c.imageWidth, c.imageHeight, 9);
    EXPECT_EQ(size.cx, c.size.cx);
    EXPECT_EQ(size.cy, c.size.cy);
  }
}

// GetTipText has to come first: its point decides between picture and plain text, and MeasureTip
// and DrawTip, which get no point, follow that choice.
TEST_F(CtlLayerTest, ARowsTipShowsItsLayerAloneAboveTheName) {
  // Each layer has one solid colour, so a red pixel proves that the bottom layer was drawn without
  // the blue one that covers it.
  RefPtr<DocData> data = Content(2, 1, 40, 20, [](int32_t layer, int64_t, int32_t, int32_t) {
    return layer == 0 ? 0xFFFF0000u : 0xFF0000FFu;
  });
  RefPtr<Document> document = Open<DocBitmap>(data.Get(), RECT{0, 0, 300, 200});
  ASSERT_EQ(list.Fill(&WindowOf(*document), true), 0u);
  // Row 1 is the bottom layer, red under the blue top layer.
  String text;
  const POINT at = RowPoint(1);
  ASSERT_TRUE(list.GetTipText(list.Row(1), &text, at.x, at.y));
  RECT rect{0, 0, 0, 0};
  ASSERT_TRUE(list.MeasureTip(list.Row(1), &rect));
  EXPECT_EQ(rect.right, 40);
  // What is left under the 20 pixel high picture is the strip for the name.
  const int strip = rect.bottom - 20;
  EXPECT_GT(strip, 2);
  HDC screen = GetDC(HWND());
  HDC dc = CreateCompatibleDC(screen);
  // Made from the screen's DC, because a new memory DC holds a monochrome bitmap and would give
  // another monochrome one.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, rect.right, rect.bottom);
  ReleaseDC(HWND(), screen);
  const HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_EQ(list.DrawTip(list.Row(1), dc, rect, text), 1);
  EXPECT_EQ(GetPixel(dc, 20, 10), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, rect.bottom - 1), GetSysColor(COLOR_INFOBK));
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  // Over an icon the tip is plain text.
  const POINT icon = RowPoint(1, 1);
  ASSERT_TRUE(list.GetTipText(list.Row(1), &text, icon.x, icon.y));
  EXPECT_FALSE(list.MeasureTip(list.Row(1), &rect));
  // Nothing may be drawn for a plain text tip, so a null DC is enough here.
  EXPECT_EQ(list.DrawTip(list.Row(1), HDC(), rect, text), 0);
}

}  // namespace
