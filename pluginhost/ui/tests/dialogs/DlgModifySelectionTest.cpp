// The modify-selection sheet with the test server's selection modifiers,
// driven by typing into the plug-in's page on the "Modify" page.
#include "pluginhost/ui/dialogs/DlgModifySelection.h"

#include <gtest/gtest.h>

#include "pluginhost/tests/helpers/TestDrawPlugins.h"
#include "pluginhost/ui/tests/helpers/FilterDialogFixture.h"

namespace {

// Runs the sheet against a catalog that lists the level and the invert selection modifiers. The
// tests hand RunSheet a list of steps, and look at the registry and the catalog after the sheet
// has ended.
class DlgModifySelectionTest : public FilterDialogFixture {
 protected:
  void SetUp() override {
    FilterDialogFixture::SetUp();
    // The catalog is shut down before the registry changes and loaded again at the end, so that
    // the two classes listed in between take part.
    catalog_.Shutdown();
    for (const auto& [clsid, name] : {std::pair{&CLSID_TestLevelSelection, "PAVIX.TestLevelSelectionCF"},
                                      std::pair{&CLSID_TestInvertSelection, "PAVIX.TestInvertSelectionCF"}}) {
      // COM finds an in-process server through InprocServer32, while the catalog goes by the
      // plug-in list, so a class needs both entries.
      SetText(HKEY_CLASSES_ROOT, "CLSID\\" + GuidText(*clsid) + "\\InprocServer32", "", ServerPath());
      ListPlugin(name, GuidText(*clsid));
    }
    ASSERT_EQ(catalog_.Load(PluginCatalog::kPluginListKey), kStatusOk);
  }
  // AddPages returns when the sheet has ended, so the script has to be started first. A step that
  // returns false is asked again, which is how the steps wait for a window.
  INT_PTR RunSheet(DlgModifySelection& sheet, std::deque<StepScript::Step> steps) {
    StepScript script(std::move(steps), [&sheet] {
      if (sheet.GetHandle()) PostMessageA(sheet.GetHandle(), WM_COMMAND, IDCANCEL, 0);
    });
    script.Start();
    sheet.SetDocument(document_.Get());
    const INT_PTR result = sheet.AddPages(HWND());
    // A sheet that ended before its last step would otherwise pass unnoticed.
    EXPECT_TRUE(script.Finished());
    return result;
  }
  // For a combo box the item text is that of the current choice. The zeroed buffer makes a missing
  // control give an empty name.
  std::string SelectedName(DlgModifySelection& sheet) {
    char text[128] = {};
    GetDlgItemTextA(sheet.GetHandle(), DlgModifySelection::kComboId, text, sizeof text);
    return text;
  }
};

// Cancel runs before OK because the OK run leaves parameters and preferences behind, and the
// Cancel checks need both to be absent.
TEST_F(DlgModifySelectionTest, TheTypedValueAndTheChoiceAreStoredOnOkOnly) {
  const int32_t level = IndexOf(CLSID_TestLevelSelection, DlgModifySelection::kCategory);
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    DlgModifySelection sheet(catalog_, 2, &CLSID_TestLevelSelection);
    const INT_PTR result = RunSheet(sheet, {
        [&] { return LevelEdit() && IsWindowVisible(LevelEdit()); },
        [&] {
          // The plug-in's page lives in the "Modify" page's container.
          EXPECT_EQ(GetParent(Log().page), sheet.Page().Container());
          TypeLevel("33");
          ClickCentre(GetDlgItem(sheet.GetHandle(), ok ? IDOK : IDCANCEL));
          return true;
        },
    });
    EXPECT_EQ(result, ok ? IDOK : IDCANCEL);
    const PluginEntry* entry = catalog_.entry(level);
    uint8_t page = 1;
    // The "Modify" page keeps a byte under its own name, apart from the sheet's record. The test
    // asks whether it was written, not what it holds.
    PreferenceKey pageKey(ModuleContext::Get()->GetShortName().c_str(), "Dialogs", "PPModifySelection",
                          PreferenceKey::Mode::kLoad, false);
    ModifySelectionRecord stored;
    PreferenceKey key(ModuleContext::Get()->GetShortName().c_str(), "Dialogs", "DlgModifySelection",
                      PreferenceKey::Mode::kLoad, false);
    if (!ok) {
      EXPECT_TRUE(entry->StartParams.empty());
      EXPECT_FALSE(key.ReadBinary("Data", &stored, sizeof stored));
      EXPECT_FALSE(pageKey.ReadBinary("Data", &page, 1));
      continue;
    }
    // This must stop the test on failure, because the next line reads the first value.
    ASSERT_EQ(entry->StartParams.count(), kTestLevelParamCount);
    EXPECT_EQ(entry->StartParams.values()[0].i.value, 33);
    ASSERT_TRUE(key.ReadBinary("Data", &stored, sizeof stored));
    EXPECT_EQ(stored.index, static_cast<uint32_t>(level));
    EXPECT_STREQ(stored.progId, "PAVIX.TestLevelSelectionCF");
    EXPECT_EQ(sheet.GetRecord().index, static_cast<uint32_t>(level));
    EXPECT_TRUE(pageKey.ReadBinary("Data", &page, 1));
  }
}

TEST_F(DlgModifySelectionTest, APreselectedClassWinsOverTheStoredOneAndTheStoredIndexIsNotUsed) {
  // Stored: the inverter's class, and a record naming another index.
  PreferenceKey key(ModuleContext::Get()->GetShortName().c_str(), "Dialogs", "DlgModifySelection",
                    PreferenceKey::Mode::kSave, true);
  String invert(GuidText(CLSID_TestInvertSelection).c_str());
  key.Value("Clsid", invert, "", PreferenceKey::Saved::kYes);
  ModifySelectionRecord record;
  // The record points at the level class while "Clsid" names the inverter. A sheet that went by
  // the index would show "Test Feather" in the first case.
  record.index = static_cast<uint32_t>(IndexOf(CLSID_TestLevelSelection, DlgModifySelection::kCategory));
  key.WriteBinary("Data", &record, sizeof record);
  struct Case {
    const CLSID* preset;
    const char* shown;
  };
  const Case cases[] = {{nullptr, "Test Invert"}, {&CLSID_TestLevelSelection, "Test Feather"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    DlgModifySelection sheet(catalog_, 2, c.preset);
    std::string shown;
    RunSheet(sheet, {[&] {
      // The name is copied while the sheet is up, as the combo box is gone once RunSheet returns.
      shown = SelectedName(sheet);
      PostMessageA(sheet.GetHandle(), WM_CLOSE, 0, 0);
      return true;
    }});
    EXPECT_EQ(shown, c.shown);
  }
}

}  // namespace
