// The Tool, Brush, Outline and Fill panels floating in a views frame with the
// docking system, over the test server's drawing plug-ins and over the real
// plug-in server. The selection commands are the real ones: a choice makes
// the plug-in current in the frame's slots and puts its page in the panel's
// container.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/preferences/FrameSettings.h"
#include "framework/controls/docking/DockingFactory.h"
#include "framework/controls/docking/PageHld.h"
#include "framework/core/base/Memory.h"
#include "operations/commands/ToolCommands.h"
#include "panels/dock/PluginPanels.h"
#include "panels/tests/helpers/PanelFixture.h"
#include "panels/tests/helpers/RecordingColorsHost.h"
#include "platform/com.h"
#include "platform/listcontrols.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/PluginCategory.h"
#include "pluginhost/tests/helpers/PluginCatalogFixture.h"
#include "pluginhost/tests/helpers/TestDrawPlugins.h"

namespace {

// The frame's four plug-in slots over the panels under test.
class PanelSlots : public ToolSetHost, public ToolSlots {
 public:
  PanelSlots(PluginCatalog& catalog, CurrentColors& colors) : catalog_(catalog), colors_(colors) {}

  PluginCatalog& Catalog() override { return catalog_; }
  const ToolChoice& CurrentChoice() override { return choice; }
  CurrentColors& Colors() override { return colors_; }
  IHostUI* HostUI() override { return nullptr; }
  bool ActiveWindowPrefs(WindowDrawPrefs&) override { return false; }

  ToolChoice& Choice() override { return choice; }
  HWND Panel(Slot slot) override { return panels[slot] ? panels[slot]->GetHandle() : HWND(); }
  IHostUI* PanelSite(Slot slot) override { return panels[slot]; }
  HWND ToolBar() override { return HWND(); }
  void ShowTool() override {
    if (tool) tool->ShowTool(choice.tool, choice.toolMode);
  }
  void RefreshOutlineFill() override {}

  ToolChoice choice;
  std::array<PluginPanel*, 4> panels{};
  ToolPanel* tool = nullptr;

 private:
  PluginCatalog& catalog_;
  CurrentColors& colors_;
};

class PluginPanelsTest : public PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    LoadCatalog();
    frame.SetDockingFactory(&factory);
    ASSERT_EQ(frame.CreateDocking(&factory), 0u);
    frame.RecalcLayout();
    frame.colors = &colors;
    frame.toolSetHost = &slots;
    InstallToolCommands(processor, catalog, slots);
    PageHld::CreatePageImageList(16, 16);
  }
  void TearDown() override {
    Close();
    slots.choice.toolInstance.Reset();
    slots.choice.brushInstance.Reset();
    slots.choice.outlineInstance.Reset();
    slots.choice.fillInstance.Reset();
    PageHld::DestroyPageImageList();
    catalog.Shutdown();
    CoUninitialize();
    PanelFixture::TearDown();
  }

  virtual void LoadCatalog() = 0;

  // The four panels, floating side by side, as the panel set makes them.
  void Open() {
    tool = std::make_unique<ToolPanel>();
    brush = std::make_unique<BrushPanel>();
    outline = std::make_unique<OutlineFillPanel>(OutlineFillPanel::kOutline);
    fill = std::make_unique<OutlineFillPanel>(OutlineFillPanel::kFill);
    slots.panels = {tool.get(), brush.get(), outline.get(), fill.get()};
    slots.tool = tool.get();
    colors.AddListener(outline.get());
    colors.AddListener(fill.get());
    int x = 0;
    for (PluginPanel* panel : slots.panels) {
      ASSERT_EQ(panel->Create(1, x, 300, panel->Kind().templateId, kSiteFloating, 31, String("Panel"), nullptr, 0,
                              nullptr),
                0u);
      x += 250;
    }
    PumpMessages();
  }
  // The slots keep their plug-ins; the pages go with the panels' windows.
  void Close() {
    for (PluginPanel* panel : slots.panels) {
      if (panel) panel->StoreChoice();
    }
    colors.RemoveListener(outline.get());
    colors.RemoveListener(fill.get());
    slots.panels = {};
    slots.tool = nullptr;
    tool.reset();
    brush.reset();
    outline.reset();
    fill.reset();
    PumpMessages();
  }

  // The user picks the item from the list.
  static void Choose(PluginPanel& panel, int item) {
    SendMessageA(panel.List(), CB_SETCURSEL, static_cast<WPARAM>(item), 0);
    SendMessageA(panel.GetHandle(), WM_COMMAND, MAKEWPARAM(panel.Kind().listId, CBN_SELCHANGE),
                 static_cast<LPARAM>(panel.List().value));
    PumpMessages();
  }
  int ItemOfClsid(PluginPanel& panel, REFCLSID clsid) {
    for (int item = 0; item < panel.ItemCount(); ++item) {
      const PluginEntry* entry = catalog.entry(static_cast<int32_t>(panel.ItemData(item) & 0xFFFF));
      if (panel.ItemData(item) != PluginPanel::kNoneItem && entry && IsEqualGUID(entry->clsid, clsid)) return item;
    }
    return -1;
  }
  std::vector<int32_t> Codes(int from) {
    std::vector<int32_t> codes;
    for (int n = from; n < processor.GetRecordCount(); ++n) codes.push_back(processor.GetRecord(n).code);
    return codes;
  }
  std::string LastArgs() { return processor.GetRecord(processor.GetRecordCount() - 1).args; }
  // The page a plug-in made in the panel's container, beside the container's own hidden window.
  static bool HasPage(PluginPanel& panel) {
    for (HWND child = GetWindow(panel.Container().GetHandle(), GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
      if (GetDlgCtrlID(child) != StaticFrame::kHiddenWindowId) return true;
    }
    return false;
  }
  static COLORREF PreviewCentre(PluginPanel& panel) {
    const HWND preview = panel.Preview().GetHandle();
    // The floating panels lie on top of each other.
    BringWindowToTop(GetAncestor(preview, GA_ROOT));
    PumpMessages();
    RedrawWindow(preview, nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW);
    RECT client{};
    GetClientRect(preview, &client);
    HDC dc = GetDC(preview);
    const COLORREF pixel = GetPixel(dc, client.right / 2, client.bottom / 2);
    ReleaseDC(preview, dc);
    return pixel;
  }
  std::string ScaleText() {
    char text[16] = {};
    GetDlgItemTextA(brush->GetHandle(), static_cast<int>(BrushPanel::kKind.scaleId), text, sizeof(text));
    return text;
  }

  PluginCatalog catalog;
  DockingFactory factory;
  RecordingColorsHost colorsHost;
  CurrentColors colors{colorsHost, ColorValue::From32(0xFF000000u), ColorValue::From32(0xFFFFFFFFu),
                       CurrentColors::kOutline};
  PanelSlots slots{catalog, colors};
  std::unique_ptr<ToolPanel> tool;
  std::unique_ptr<BrushPanel> brush;
  std::unique_ptr<OutlineFillPanel> outline;
  std::unique_ptr<OutlineFillPanel> fill;
};

// The test server: a polygon tool listed as a drawing and a selection tool,
// a tool that answers no ITool, a brush and a colour filter listed for
// outlines and fills.
class TestServerPanelsTest : public PluginPanelsTest {
 protected:
  void LoadCatalog() override {
    ServeAndList({{&CLSID_TestTool, "PAVIX.TestToolCF"},
                  {&CLSID_TestPolygonTool, "PAVIX.TestPolygonToolCF"},
                  {&CLSID_TestBrush, "PAVIX.TestBrushCF"},
                  {&CLSID_TestColorFilter, "PAVIX.TestColorFilterCF"}});
    ASSERT_EQ(catalog.Load(PluginCatalog::kPluginListKey), kStatusOk);
  }
};

class CorvMainPanelsTest : public PluginPanelsTest {
 protected:
  void LoadCatalog() override {
    ASSERT_EQ(catalog.LoadRegistering(PluginCatalog::kPluginListKey, PluginCatalog::kServerModule), kStatusOk);
  }
};

TEST_F(TestServerPanelsTest, AFirstStartChoosesTheFirstOfEachKindThroughItsCommand) {
  Open();
  struct Case {
    PluginPanel* panel;
    int item;
    int32_t chosen;
    bool hasInstance;
  } cases[] = {
      {tool.get(), 0, slots.choice.tool, static_cast<bool>(slots.choice.toolInstance)},
      {brush.get(), 0, slots.choice.brush, static_cast<bool>(slots.choice.brushInstance)},
      // Item 0 of the filter panels is "None".
      {outline.get(), 1, slots.choice.outlineFilter, static_cast<bool>(slots.choice.outlineInstance)},
      {fill.get(), 1, slots.choice.fillFilter, static_cast<bool>(slots.choice.fillInstance)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel->Kind().presetGroup);
    ASSERT_GT(c.panel->ItemCount(), c.item);
    EXPECT_EQ(c.panel->CurrentItem(), c.item);
    EXPECT_EQ(c.chosen, static_cast<int32_t>(c.panel->ItemData(c.item) & 0xFFFF));
    EXPECT_TRUE(c.hasInstance);
  }
  // The tool that answers no ITool is not listed, nor is any path tool.
  EXPECT_EQ(tool->ItemCount(), 2);
  EXPECT_EQ(outline->ItemCount(), 2);
  const std::vector<int32_t> codes = Codes(0);
  for (int32_t code : {255, 258, 259, 260}) {
    EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
  }
}

TEST_F(TestServerPanelsTest, TheToolPanelListsDrawAndSelectionToolsAndSendsTheCategorysCommand) {
  Open();
  std::set<uint32_t> categories;
  int selection = -1;
  for (int item = 0; item < tool->ItemCount(); ++item) {
    const uint32_t category = static_cast<uint32_t>(tool->ItemData(item) >> 16);
    categories.insert(category);
    if (category == kCategorySelection && selection < 0) selection = item;
  }
  EXPECT_EQ(categories, (std::set<uint32_t>{kCategoryTool, kCategorySelection}));
  ASSERT_GE(selection, 0);
  const int before = processor.GetRecordCount();
  Choose(*tool, selection);
  EXPECT_EQ(Codes(before), (std::vector<int32_t>{256}));
  EXPECT_EQ(slots.choice.toolMode, static_cast<uint32_t>(kCategorySelection));
  EXPECT_EQ(slots.choice.tool, static_cast<int32_t>(tool->ItemData(selection) & 0xFFFF));
  // The frame's own change of tool shows in the list without a command.
  const int first = processor.GetRecordCount();
  tool->ShowTool(static_cast<int32_t>(tool->ItemData(0) & 0xFFFF), kCategoryTool);
  EXPECT_EQ(tool->CurrentItem(), 0);
  EXPECT_EQ(processor.GetRecordCount(), first);
}

TEST_F(TestServerPanelsTest, NoneInTheFillPanelSendsTwoQuotesAndClearsThePreview) {
  Open();
  ASSERT_EQ(fill->Preview().GetState(), ToolPreview::kTip);
  const int before = processor.GetRecordCount();
  Choose(*fill, 0);
  EXPECT_EQ(Codes(before), (std::vector<int32_t>{260}));
  EXPECT_EQ(LastArgs(), "\"\"");
  EXPECT_EQ(slots.choice.fillFilter, ToolChoice::kNone);
  EXPECT_EQ(fill->Preview().GetState(), ToolPreview::kEmpty);
  // "None" is an empty record; a record of no bytes chooses "None" again.
  void* block = reinterpret_cast<void*>(1);
  uint32_t size = 1;
  EXPECT_EQ(fill->GetData(&block, &size), kStatusOk);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(size, 0u);
  Choose(*fill, 1);
  ASSERT_NE(slots.choice.fillFilter, ToolChoice::kNone);
  EXPECT_EQ(fill->SetData(nullptr, 0), kStatusOk);
  EXPECT_EQ(fill->CurrentItem(), 0);
  EXPECT_EQ(slots.choice.fillFilter, ToolChoice::kNone);
}

TEST_F(TestServerPanelsTest, ChoicesComeBackAtTheNextStart) {
  Open();
  ASSERT_EQ(tool->ItemCount(), 2);
  Choose(*tool, 1);
  Choose(*outline, 0);
  Choose(*fill, 1);
  const int32_t chosenTool = slots.choice.tool;
  const int32_t chosenFill = slots.choice.fillFilter;
  Close();
  EXPECT_EQ(Preferences().OutlineFilterNone, 1u);
  EXPECT_EQ(Preferences().FillFilterNone, 0u);
  EXPECT_GT(Preferences().DrawToolSize, 0u);
  // A stored outline record loses against "None".
  Preferences().OutlineFilter = Preferences().FillFilter;
  Preferences().OutlineFilterSize = Preferences().FillFilterSize;
  Open();
  EXPECT_EQ(tool->CurrentItem(), 1);
  EXPECT_EQ(slots.choice.tool, chosenTool);
  EXPECT_EQ(outline->CurrentItem(), 0);
  EXPECT_EQ(slots.choice.outlineFilter, ToolChoice::kNone);
  EXPECT_EQ(fill->CurrentItem(), 1);
  EXPECT_EQ(slots.choice.fillFilter, chosenFill);
}

TEST_F(TestServerPanelsTest, AStoredPluginThatIsGoneLeavesTheListAsItIs) {
  Open();
  Choose(*brush, 0);
  Close();
  // The stored ProgID no longer names a registered plug-in.
  std::vector<uint8_t>& record = Preferences().PixelFilter;
  const PluginEntry* entry = catalog.entry(slots.choice.brush);
  ASSERT_NE(entry, nullptr);
  const std::string name = entry->name;
  auto found = std::search(record.begin(), record.end(), name.begin(), name.end());
  ASSERT_NE(found, record.end());
  *found = 'Q';
  const int before = processor.GetRecordCount();
  Open();
  EXPECT_EQ(brush->CurrentItem(), CB_ERR);
  EXPECT_EQ(Codes(before).size(), 3u);
  void* block = nullptr;
  uint32_t size = 0;
  EXPECT_EQ(brush->GetData(&block, &size), kStatusFailed);
  EXPECT_EQ(brush->OnChange(), E_FAIL);
  // The next choice selects as always.
  Choose(*brush, 0);
  EXPECT_EQ(brush->CurrentItem(), 0);
  EXPECT_EQ(LastArgs(), "\"" + name + "\"");
  // A record of another kind is refused by the Brush panel.
  Choose(*tool, 0);
  ASSERT_EQ(tool->GetData(&block, &size), kStatusOk);
  EXPECT_EQ(brush->SetData(block, size), kStatusFailed);
  EXPECT_EQ(brush->CurrentItem(), 0);
  MemFree(block);
}

TEST_F(CorvMainPanelsTest, PagesAndPreviewsComeFromTheKeptInstances) {
  Open();
  // The solid colour filter, first of the filters, has no page.
  EXPECT_TRUE(HasPage(*tool));
  EXPECT_TRUE(HasPage(*brush));
  // The tools draw their sample shapes through a real surface's services.
  int strokes = 0;
  for (int item = 0; item < tool->ItemCount(); ++item) {
    Choose(*tool, item);
    const uint32_t state = tool->Preview().GetState();
    EXPECT_NE(state, static_cast<uint32_t>(ToolPreview::kTip)) << item;
    strokes += state == ToolPreview::kStroke ? 1 : 0;
  }
  EXPECT_GT(strokes, 0);

  // A new outline colour redraws the solid filter's previews in it.
  const int solid = ItemOfClsid(*outline, CLSID_BMPDrawCF);
  ASSERT_GT(solid, 0);
  Choose(*outline, solid);
  for (const COLORREF shown : {RGB(255, 0, 0), RGB(0, 0, 255)}) {
    colors.StoreOutline(ColorValue::From32(0xFF000000u | (GetRValue(shown) << 16) | GetBValue(shown)));
    colors.Notify();
    PumpMessages();
    EXPECT_EQ(PreviewCentre(*outline), shown);
  }
  // The frame's own choice of the solid filter or none shows without a command.
  const int before = processor.GetRecordCount();
  outline->ShowNoneChoice();
  EXPECT_EQ(outline->CurrentItem(), 0);
  outline->ShowSolidChoice();
  EXPECT_EQ(outline->CurrentItem(), solid);
  EXPECT_EQ(processor.GetRecordCount(), before);
}

// A tool is listed by its name in the role of its item; the others by their
// plug-in names.
TEST_F(CorvMainPanelsTest, EveryItemShowsTheNameOfItsRole) {
  Open();
  const auto texts = [](PluginPanel& panel) {
    std::set<std::string> shown;
    for (int item = 0; item < panel.ItemCount(); ++item) {
      char text[256] = {};
      SendMessageA(panel.List(), CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
      shown.insert(text);
    }
    return shown;
  };
  const std::set<std::string> tools = texts(*tool);
  for (const char* name : {"Line", "Line Selection", "Eye Dropper", "Zoom", "Magic Wand Selection"}) {
    EXPECT_TRUE(tools.count(name)) << name;
  }
  for (PluginPanel* panel : slots.panels) {
    EXPECT_FALSE(texts(*panel).count("")) << panel->Kind().presetGroup;
  }
}

TEST_F(CorvMainPanelsTest, ABrushTipLargerThanThePreviewIsShownShrunk) {
  Open();
  ASSERT_TRUE(slots.choice.brushInstance);
  struct Case {
    int32_t side;
    bool shrunk;
  } cases[] = {{100, true}, {4, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    ParamValue* values = nullptr;
    int32_t count = 0;
    ASSERT_EQ(slots.choice.brushInstance->GetParams(&values, &count), S_OK);
    ASSERT_GE(count, 2);
    std::vector<ParamValue> changed(static_cast<size_t>(count));
    for (int32_t n = 0; n < count; ++n) changed[static_cast<size_t>(n)].Assign(values[n]);
    changed[0].i.value = c.side;
    changed[1].i.value = c.side;
    ASSERT_EQ(slots.choice.brushInstance->SetParams(changed.data(), count, TRUE), S_OK);
    EXPECT_EQ(brush->OnChange(), S_OK);
    EXPECT_EQ(brush->Preview().GetState(), static_cast<uint32_t>(ToolPreview::kTip));
    EXPECT_EQ(brush->Preview().GetScale() >= 2, c.shrunk);
    EXPECT_EQ(ScaleText(), "1:" + std::to_string(brush->Preview().GetScale()));
  }
}

}  // namespace
