// The tool, brush and filter selection commands against the test servers'
// plug-ins, with a real toolbar for the Tool panel's buttons.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/preferences/FrameSettings.h"
#include "operations/commands/CmdCalls.h"
#include "operations/commands/ToolCommands.h"
#include "operations/tests/helpers/TestDocuments.h"
#include "platform/commctrl_bars.h"
#include "platform/window.h"
#include "pluginhost/tests/helpers/PluginCatalogFixture.h"
#include "pluginhost/tests/helpers/TestDrawPlugins.h"

namespace {

// Command ids given to the toolbar's buttons. The tests expect the second entry of the draw
// category at 9001 and of the select category at 10001; 9000 and 10000 must then stay up.
constexpr int kButtons[] = {9000, 9001, 10000, 10001, 11000};

// Hands the commands a reference to its own choice, so what they write is read back directly by
// the tests. Showing a tool or refreshing the outline and fill is merely counted, which lets a
// test tell a real change from a repeated one.
class FakeToolSlots : public ToolSlots {
 public:
  ToolChoice& Choice() override { return choice; }
  HWND Panel(Slot slot) override { return panels[slot]; }
  IHostUI* PanelSite(Slot) override { return nullptr; }
  HWND ToolBar() override { return toolbar; }
  void ShowTool() override { ++toolsShown; }
  void RefreshOutlineFill() override { ++refreshes; }

  ToolChoice choice;
  HWND panels[4] = {};
  HWND toolbar{};
  int toolsShown = 0;
  int refreshes = 0;
};

class ToolCommandsTest : public PluginCatalogTest {
 protected:
  // The order matters: the plug-ins are registered and listed before the catalog loads that list,
  // and the panels and toolbar exist before the commands are installed on them.
  void SetUp() override {
    PluginCatalogTest::SetUp();
    settings.Load("CorvTest");
    RegisterClasses();
    ListBoth();
    ServeAndList({{&CLSID_TestBrush, "PAVIX.TestBrushCF"},
                  {&CLSID_TestColorFilter, "PAVIX.TestColorFilterCF"},
                  {&CLSID_TestPolygonTool, "PAVIX.TestPolygonToolCF"}});
    ASSERT_EQ(catalog.Load(PluginCatalog::kPluginListKey), kStatusOk);
    InitCommonControls();
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "ToolPanel";
    RegisterClassA(&windowClass);
    // Control ids of the one child window made in each panel. Slots 2 and 3 can share 1043 because
    // each child has a different parent.
    const int pageParents[] = {1113, 1027, 1043, 1043};
    for (int slot = 0; slot < 4; ++slot) {
      slots.panels[slot] =
          CreateWindowExA(0, "ToolPanel", "", WS_POPUP, 0, 0, 200, 300, HWND(), HMENU(), HINSTANCE(), nullptr);
      CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 200, 300, slots.panels[slot],
                      HMENU(UINT(pageParents[slot])), HINSTANCE(), nullptr);
    }
    slots.toolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD, 0, 0, 200, 30, slots.panels[0], HMENU(),
                                    HINSTANCE(), nullptr);
    ASSERT_TRUE(slots.toolbar);
    // A toolbar made with CreateWindowEx must learn the size of TBBUTTON before any button is
    // added.
    SendMessageA(slots.toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    TBBUTTON buttons[std::size(kButtons)] = {};
    for (size_t i = 0; i < std::size(kButtons); ++i) {
      buttons[i].idCommand = kButtons[i];
      // Enabled but not pressed, so a button found down later was put down by a command or by the
      // test itself.
      buttons[i].fsState = TBSTATE_ENABLED;
    }
    SendMessageA(slots.toolbar, TB_ADDBUTTONSA, std::size(buttons), reinterpret_cast<LPARAM>(buttons));
    InstallToolCommands(processor, catalog, slots);
  }
  void TearDown() override {
    // The slots outlive TearDown as a member, so the plug-in instances are let go here, before the
    // catalog that supplied them shuts down.
    slots.choice.toolInstance.Reset();
    slots.choice.brushInstance.Reset();
    slots.choice.outlineInstance.Reset();
    slots.choice.fillInstance.Reset();
    // Destroying a panel takes its children along, including the toolbar in panel 0.
    for (HWND panel : slots.panels) DestroyWindow(panel);
    catalog.Shutdown();
    PluginCatalogTest::TearDown();
  }

  // Ask only for ids in kButtons: for an unknown id TB_GETSTATE answers -1, which has the pressed
  // bit set and would read as true.
  bool Pressed(int button) {
    return (SendMessageA(slots.toolbar, TB_GETSTATE, static_cast<WPARAM>(button), 0) & TBSTATE_PRESSED) != 0;
  }
  // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
  int32_t Index(const char* name, uint32_t category) {
    int32_t index = -1;
    EXPECT_EQ(catalog.FindByName(&index, name, category), kStatusOk);
    return index;
  }

  FrameSettings settings;
  TestFrame frame;
  // Built from the frame, so the frame has to be declared before it.
  DocCommandProcessor processor{frame};
  PluginCatalog catalog;
  FakeToolSlots slots;
};

TEST_F(ToolCommandsTest, ToolButtonsFollowTheChosenToolAcrossCategories) {
  // The polygon tool is the second entry of the draw and select categories.
  struct Step {
    // In these steps code 255 chooses a draw tool and 256 a select tool.
    int32_t code;
    const char* name;
    // Zero means that no button is expected down, and the pressed check is skipped.
    int pressed;
    std::initializer_list<int> released;
    bool chosen;
  } steps[] = {
      {255, "PAVIX.TestPolygonToolCF", 9001, {9000, 10001}, true},
      {256, "PAVIX.TestPolygonToolCF", 10001, {9001}, true},
      // A kept instance that is no tool leaves the slot empty and no button down.
      {255, "PAVIX.TestToolCF", 0, {9000, 9001, 10000, 10001, 11000}, false},
  };
  // The steps share one fixture, so each starts from the state the previous one left. The second
  // proves that 9001 comes up when 10001 goes down, the third that 10001 comes up with nothing
  // replacing it.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.code);
    SelectPlugin(processor, s.code, s.name);
    if (s.pressed) {
      EXPECT_TRUE(Pressed(s.pressed));
    }
    for (int button : s.released) EXPECT_FALSE(Pressed(button)) << button;
    EXPECT_EQ(slots.choice.tool != ToolChoice::kNone, s.chosen);
    EXPECT_EQ(static_cast<bool>(slots.choice.toolInstance), s.chosen);
  }
  // The last step emptied the slot but left the mode of the second step in place. The tool was
  // shown for the two successful choices and not for the failed one.
  EXPECT_EQ(slots.choice.toolMode, static_cast<uint32_t>(kCategorySelection));
  EXPECT_EQ(slots.toolsShown, 2);
}

TEST_F(ToolCommandsTest, TheCurrentToolIsOnlyPressedAgain) {
  SelectPlugin(processor, 255, "PAVIX.TestPolygonToolCF");
  ASSERT_TRUE(Pressed(9001));
  // Lifts the button by hand, so that finding it down again can only be the work of the second
  // selection. The count staying at 1 shows that the tool itself was not set up anew.
  SendMessageA(slots.toolbar, TB_PRESSBUTTON, 9001, MAKELPARAM(0, 0));
  SelectPlugin(processor, 255, "PAVIX.TestPolygonToolCF");
  EXPECT_TRUE(Pressed(9001));
  EXPECT_EQ(slots.toolsShown, 1);
}

TEST_F(ToolCommandsTest, AFilterChosenAgainGetsItsSettingsBack) {
  const int32_t outline = Index("PAVIX.TestColorFilterCF", kCategoryOutline);
  SelectPlugin(processor, 259, "PAVIX.TestColorFilterCF");
  EXPECT_EQ(slots.choice.outlineFilter, outline);
  ASSERT_TRUE(slots.choice.outlineInstance);
  ParameterSet changed;
  // A first value that is easy to recognise when it comes back at the end.
  SetInts(changed, {0x11223344, 1000, 0});
  ASSERT_TRUE(SUCCEEDED(slots.choice.outlineInstance->SetParams(changed.values(), changed.count(), FALSE)));
  // Leaving keeps the values in the entry; an empty name clears the slot.
  SelectPlugin(processor, 259, "");
  EXPECT_EQ(slots.choice.outlineFilter, ToolChoice::kNone);
  EXPECT_FALSE(slots.choice.outlineInstance);
  ParameterSet other;
  // Puts 5 over the value in the entry's kept instance. Without this the final check would also
  // pass if choosing the filter again merely reused whatever that instance still held.
  SetInts(other, {5, 1000, 0});
  IPluginSettings* kept = nullptr;
  ASSERT_EQ(catalog.entry(outline)->instance->QueryInterface(IID_IPluginSettings, reinterpret_cast<void**>(&kept)), S_OK);
  kept->SetParams(other.values(), other.count(), FALSE);
  // Gives back the reference that QueryInterface added.
  kept->Release();
  SelectPlugin(processor, 259, "PAVIX.TestColorFilterCF");
  int32_t count = 0;
  ParamValue* values = KeptValues(catalog, outline, &count);
  ASSERT_GE(count, 1);
  EXPECT_EQ(values[0].i.value, 0x11223344);
  // One refresh for each of the three selections: chosen, cleared and chosen again.
  EXPECT_EQ(slots.refreshes, 3);
}

TEST_F(ToolCommandsTest, AnUnknownNameChangesNothing) {
  SelectPlugin(processor, 258, "PAVIX.TestBrushCF");
  const int32_t brush = slots.choice.brush;
  ASSERT_NE(brush, ToolChoice::kNone);
  // The rows answer 0 to the processor; nothing may change.
  for (int32_t code : {255, 258, 259, 260}) SelectPlugin(processor, code, "PAVIX.NoSuchPlugin");
  EXPECT_EQ(slots.choice.brush, brush);
  EXPECT_EQ(slots.choice.tool, ToolChoice::kNone);
  EXPECT_EQ(slots.choice.outlineFilter, ToolChoice::kNone);
  // A brush of the wrong category is not found either.
  SelectPlugin(processor, 258, "PAVIX.TestToolCF");
  EXPECT_EQ(slots.choice.brush, brush);
}

TEST_F(ToolCommandsTest, AStoredChoiceReplaysOnlyWithItsQuotedName) {
  SelectPlugin(processor, 255, "PAVIX.TestPolygonToolCF");
  // The selection has to be recorded, as its record is the last one and serves as the template for
  // the replays below.
  ASSERT_GE(processor.GetRecordCount(), 1);
  const CmdRecord stored = processor.GetRecord(processor.GetRecordCount() - 1);
  EXPECT_STREQ(stored.args, "\"PAVIX.TestPolygonToolCF\"");
  struct Case {
    const char* text;
    bool chosen;
  } cases[] = {
      {"\"PAVIX.TestPolygonToolCF\"", true},
      // Without its quotes the text names nothing: the slot stays as it is.
      {"PAVIX.TestPolygonToolCF", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // A kept instance that is no tool empties the slot first.
    SelectPlugin(processor, 255, "PAVIX.TestToolCF");
    // Each case must start from an empty slot; otherwise a replay that does nothing would look
    // like one that chose the tool.
    ASSERT_EQ(slots.choice.tool, ToolChoice::kNone);
    // Copies the whole record and replaces just its text, so the quotes are the one thing that
    // differs between the first two cases.
    CmdRecord again = stored;
    std::snprintf(again.args, sizeof(again.args), "%s", c.text);
    processor.Execute(&again, 0);
    EXPECT_EQ(slots.choice.tool != ToolChoice::kNone, c.chosen);
  }
}

TEST_F(ToolCommandsTest, BrushSizeStepsGrowTheCurrentBrushAndStopAtOnePixel) {
  EXPECT_EQ(ChangeBrushSize(processor, 1, 1), kStatusOk) << "no brush: nothing to change";
  SelectPlugin(processor, 258, "PAVIX.TestBrushCF");
  ASSERT_TRUE(slots.choice.brushInstance);
  // The sizes build on each other, starting from a 1 by 1 brush: 1+1 gives 2 by 2, then one more
  // column gives 3 by 2. The last step starts at 1 by 2, where -1 and -5 would give 0 and -3, and
  // both sides are held at 1.
  const struct {
    int32_t dx;
    int32_t dy;
    SIZE after;
  } steps[] = {
      {1, 1, {2, 2}}, {1, 0, {3, 2}}, {0, 1, {3, 3}}, {-1, 0, {2, 3}}, {-1, -1, {1, 2}},
      // Never below one pixel.
      {-1, -5, {1, 1}},
  };
  for (const auto& step : steps) {
    ASSERT_EQ(ChangeBrushSize(processor, step.dx, step.dy), kStatusOk);
    SIZE size{};
    ASSERT_EQ(slots.choice.brushInstance->GetSize(&size), S_OK);
    EXPECT_EQ(size.cx, step.after.cx) << step.dx << " " << step.dy;
    EXPECT_EQ(size.cy, step.after.cy) << step.dx << " " << step.dy;
  }
}

}  // namespace
