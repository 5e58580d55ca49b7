// The catalogue fixture with the test server's drawing plug-ins registered
// and listed, and a tool-set host over it whose choice the tests set.
#pragma once

#include "imaging/document/CurrentColors.h"
#include "pluginhost/tests/helpers/PluginCatalogFixture.h"
#include "pluginhost/tests/helpers/TestDrawPlugins.h"
#include "pluginhost/tools/ToolSetHost.h"

// Doubles and a fixture that give tests a loaded catalogue of drawing plug-ins. The colour host
// keeps the last colour command it was given, and the tool-set host hands out a catalogue, colours
// and a choice that the test edits directly. The fixture's SetUp writes the registry entries and
// loads the catalogue from them; IndexOf then finds entries by class and category, and
// ChooseDrawing fills a choice with instances taken from those entries. It therefore works only
// after the load.
class FakeColorsHost : public CurrentColorsHost {
 public:
  void ExecuteColorCommand(uint32_t command, const ColorValue& color) override {
    lastCommand = command;
    lastColor = color;
  }
  void SelectSolidFilter(uint32_t) override {}
  DocData* ActiveContent() override { return content; }
  void UpdateColorWells() override {}
  void SaveColors(const ColorValue&, const ColorValue&, uint32_t) override {}

  DocData* content = nullptr;
  uint32_t lastCommand = 0;
  ColorValue lastColor;
};

class FakeToolSetHost : public ToolSetHost {
 public:
  FakeToolSetHost(PluginCatalog& catalog, CurrentColors& colors) : catalog_(catalog), colors_(colors) {}
  PluginCatalog& Catalog() override { return catalog_; }
  const ToolChoice& CurrentChoice() override { return choice; }
  CurrentColors& Colors() override { return colors_; }
  IHostUI* HostUI() override { return nullptr; }
  // Leaves prefs untouched and answers false until a test sets hasWindow; window is then copied
  // out.
  bool ActiveWindowPrefs(WindowDrawPrefs& prefs) override {
    if (!hasWindow) return false;
    prefs = window;
    return true;
  }

  ToolChoice choice;
  bool hasWindow = false;
  WindowDrawPrefs window;

 private:
  PluginCatalog& catalog_;
  CurrentColors& colors_;
};

class DrawPluginTest : public PluginCatalogTest {
 protected:
  void SetUp() override {
    PluginCatalogTest::SetUp();
    getLog_ = reinterpret_cast<TestDrawLogProc>(GetProcAddress(server_, kTestDrawLogExport));
    ASSERT_NE(getLog_, nullptr);
    const std::pair<const CLSID*, const char*> classes[] = {{&CLSID_TestBrush, "PAVIX.TestBrushCF"},
                                                          {&CLSID_TestColorFilter, "PAVIX.TestColorFilterCF"},
                                                          {&CLSID_TestPolygonTool, "PAVIX.TestPolygonToolCF"},
                                                          {&CLSID_TestCrossFade, "PAVIX.TestCrossFadeCF"},
                                                          {&CLSID_TestRogueFilter, "PAVIX.TestRogueFilterCF"},
                                                          {&CLSID_TestRogueFade, "PAVIX.TestRogueFadeCF"},
                                                          {&CLSID_TestInvertSelection, "PAVIX.TestInvertSelectionCF"}};
    for (const auto& [clsid, name] : classes) {
      // Each class needs both entries: the CLSID key leads COM to the server's library, and the
      // list entry makes the class known to the catalogue.
      SetText(HKEY_CLASSES_ROOT, "CLSID\\" + GuidText(*clsid) + "\\InprocServer32", "", ServerPath());
      ListPlugin(name, GuidText(*clsid));
    }
    // Loading waits for the whole loop, so every class is registered and listed by the time the
    // list is read.
    ASSERT_EQ(catalog_.Load(PluginCatalog::kPluginListKey), kStatusOk);
  }
  void TearDown() override {
    // The catalogue is a member and outlives this method, so it is shut down here, while the
    // server library and COM are still up; the base teardown ends both.
    catalog_.Shutdown();
    PluginCatalogTest::TearDown();
  }

  TestDrawLog Log() const {
    TestDrawLog log;
    getLog_(&log);
    return log;
  }
  int32_t IndexOf(REFCLSID clsid, uint32_t category) const {
    // A failed lookup is recorded without ending the test, so -1 comes back if the lookup writes
    // nothing.
    int32_t index = -1;
    EXPECT_EQ(catalog_.FindByClsid(&index, clsid, category), kStatusOk);
    return index;
  }
  // The kept instance of the entry as the interface, with a reference for the holder.
  template <class Interface>
  void Choose(PluginRef<Interface>& holder, int32_t index, REFIID iid) {
    Interface* p = nullptr;
    ASSERT_EQ(catalog_.entry(index)->instance->QueryInterface(iid, reinterpret_cast<void**>(&p)), S_OK);
    // QueryInterface has already counted this reference, so it is handed over and not released
    // here.
    holder.Adopt(p);
  }
  // The main frame's choice of the polygon tool drawing, the brush and the
  // colour filter as outline and fill.
  void ChooseDrawing(ToolChoice& choice, uint32_t role = 0x100) {
    choice.tool = IndexOf(CLSID_TestPolygonTool, role);
    choice.brush = IndexOf(CLSID_TestBrush, 0x10);
    // One filter class is looked up twice; the category, 0x1000 or 0x2000, picks the outline or
    // the fill entry.
    choice.outlineFilter = IndexOf(CLSID_TestColorFilter, 0x1000);
    choice.fillFilter = IndexOf(CLSID_TestColorFilter, 0x2000);
    // The role is both the category the tool was found under and the mode recorded, so the two
    // agree.
    choice.toolMode = role;
    // A fatal failure inside Choose returns from Choose alone, so the remaining holders are still
    // tried.
    Choose(choice.toolInstance, choice.tool, IID_ITool);
    Choose(choice.brushInstance, choice.brush, IID_IPixelFilter);
    Choose(choice.outlineInstance, choice.outlineFilter, IID_IColorFilter);
    Choose(choice.fillInstance, choice.fillFilter, IID_IColorFilter);
  }

  PluginCatalog catalog_;
  TestDrawLogProc getLog_ = nullptr;
};
