// The save-options sheet with the test server's export filters, driven by
// clicks and keys on the headless desktop: one whose format offers no
// read-back preview, and the level writer whose file its reader reads back.
#include "pluginhost/ui/dialogs/DlgSaveOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/controls/format/FormatNumber.h"
#include "operations/tests/helpers/ProgressHost.h"
#include "pluginhost/tests/helpers/TestPluginServer.h"
#include "pluginhost/ui/tests/helpers/FilterDialogFixture.h"

namespace {

// The preview pane's "Show preview" button.
constexpr UINT kShowPreviewCommand = 14988;

// Runs the sheet with a plain exporter or, after ListWriter, with a writer whose file is read back
// for the preview. What happened is judged by the plug-in server's counters, the stored record and
// the files left in the temporary folder.
class DlgSaveOptionsTest : public FilterDialogFixture {
 protected:
  void SetUp() override {
    FilterDialogFixture::SetUp();
    catalog_.Shutdown();
    SetText(HKEY_CLASSES_ROOT, "CLSID\\" + GuidText(CLSID_TestExport) + "\\InprocServer32", "", ServerPath());
    ListPlugin("PAVIX.TestExportCF", GuidText(CLSID_TestExport));
    ASSERT_EQ(catalog_.Load(PluginCatalog::kPluginListKey), kStatusOk);
    // State calls this pointer without a test of its own, so set-up stops here if the server does
    // not export the function.
    getState_ = reinterpret_cast<TestPluginStateProc>(GetProcAddress(server_, kTestPluginStateExport));
    ASSERT_TRUE(getState_);
    MakeDocument(1, 1);
  }
  // The counters run on from one sheet to the next, so a test takes a copy before the sheet and
  // compares differences, such as optionsShown going up by one.
  TestPluginState State() const {
    TestPluginState state{};
    getState_(&state);
    return state;
  }
  // The level writer and its reader listed, and a new temporary folder.
  std::filesystem::path ListWriter() {
    // SetUp has loaded the catalog already. It is shut down and loaded a second time so that it
    // also knows the writer and the reader.
    catalog_.Shutdown();
    SetText(HKEY_CLASSES_ROOT, "CLSID\\" + GuidText(CLSID_TestLevelWriter) + "\\InprocServer32", "", ServerPath());
    ListPlugin("PAVIX.TestLevelWriterCF", GuidText(CLSID_TestLevelWriter));
    SetText(HKEY_CLASSES_ROOT, "CLSID\\" + GuidText(CLSID_TestLevelReader) + "\\InprocServer32", "", ServerPath());
    ListPlugin("PAVIX.TestLevelReaderCF", GuidText(CLSID_TestLevelReader));
    // A default record replaces whatever is stored, so the sheet starts with the preview on and
    // with view 2, the one whose pixels are read later.
    const SaveOptionsRecord defaults;
    StoreBytes(&defaults, sizeof defaults, REG_BINARY);
    // An empty path reports failure to the caller, which must test for it. GoogleTest's ASSERT
    // macros cannot be used in a function that returns a value.
    if (catalog_.Load(PluginCatalog::kPluginListKey) != kStatusOk) return {};
    return UseTemporaryFolder();
  }
  // A new folder as the preferences' temporary folder.
  std::filesystem::path UseTemporaryFolder() {
    // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
    // array and not a pointer to a literal.
    char pattern[] = "/tmp/corv-pso-XXXXXX";
    if (!mkdtemp(pattern)) return {};
    // The setting gets a trailing slash and the returned path has none. The caller owns the folder
    // and removes it at the end of the test.
    app_.settings().TemporaryFolder = (std::string(pattern) + "/").c_str();
    return pattern;
  }
  static std::string SizeText(DlgSaveOptions& sheet) {
    char text[64] = {};
    GetDlgItemTextA(sheet.GetHandle(), DlgSaveOptions::kSizeId, text, sizeof text);
    return text;
  }
  // The request is set before AddPages, which returns when the sheet has ended. The script's
  // second callable posts WM_CLOSE and does nothing while there is no window. The exporter is
  // looked up by class, because its index depends on what the catalog has loaded.
  INT_PTR RunSheet(DlgSaveOptions& sheet, std::deque<StepScript::Step> steps, REFCLSID exporter = CLSID_TestExport) {
    StepScript script(std::move(steps), [&sheet] {
      if (sheet.GetHandle()) PostMessageA(sheet.GetHandle(), WM_CLOSE, 0, 0);
    });
    script.Start();
    sheet.SetRequest(IndexOf(exporter, DlgSaveOptions::kCategory), caller_, document_.Get());
    const INT_PTR result = sheet.AddPages(HWND());
    EXPECT_TRUE(script.Finished());
    return result;
  }
  // A false result means that no record could be read, which is what the Cancel and Close runs
  // expect.
  static bool StoredRecord(SaveOptionsRecord& record) {
    PreferenceKey key(ModuleContext::Get()->GetShortName().c_str(), "Dialogs", "DlgSaveOptions",
                      PreferenceKey::Mode::kLoad, false);
    return key.ReadBinary("Data", &record, sizeof record);
  }
  // Writes the value straight to the registry instead of through PreferenceKey, so that a test can
  // store a wrong size or a wrong type.
  static void StoreBytes(const void* bytes, DWORD size, DWORD type) {
    HKEY key;
    const std::string name = std::string("Software\\Harrowmere\\") + ModuleContext::Get()->GetShortName().c_str() +
                             "\\Dialogs\\DlgSaveOptions";
    // A failure here leaves this helper but not the test that called it, though the test is still
    // marked as failed.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "Data", 0, type, static_cast<const BYTE*>(bytes), size);
    RegCloseKey(key);
  }

  TestStatusBar statusBar_;
  TestQuestions questions_;
  ProgressHost host_;
  // Members are built in the order they are declared, so the status bar, the questions and the
  // host window must stay above the manager that is given them.
  ProgressManager progress_{statusBar_, questions_, host_.window};
  TestPluginStateProc getState_ = nullptr;
};

// The run with OK comes last. Its record and parameters would stay behind and spoil the checks
// that Cancel and Close stored nothing.
TEST_F(DlgSaveOptionsTest, OkStoresTheRecordAndTheSetsAndCancelAndCloseStoreNothing) {
  enum class End { kOk, kCancel, kClose };
  for (End end : {End::kCancel, End::kClose, End::kOk}) {
    SCOPED_TRACE(static_cast<int>(end));
    // Taken anew for each way of ending, since the runs before have already moved the counters.
    const TestPluginState before = State();
    DlgSaveOptions sheet(catalog_, progress_, 1);
    const INT_PTR result = RunSheet(sheet, {
        [&] { return sheet.GetHandle() && sheet.OptionsPage().Container() && IsWindowVisible(sheet.GetHandle()); },
        [&] {
          const HWND window = sheet.GetHandle();
          const TestPluginState state = State();
          // The settings page lives in "File Options"' container, the colour page was shown for a bitmap.
          EXPECT_EQ(state.pageParent, sheet.OptionsPage().Container());
          EXPECT_EQ(GetDlgCtrlID(sheet.OptionsPage().Container()), 1251);
          EXPECT_EQ(state.optionsShown, before.optionsShown + 1);
          EXPECT_EQ(state.optionsKinds, 1u);
          // A format without read-back shows the pane's text and no size.
          EXPECT_TRUE(IsWindowVisible(GetDlgItem(sheet.Pane().GetHandle(), PreviewPane::kUnavailableTextId)));
          EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, DlgSaveOptions::kSizeId)));
          EXPECT_FALSE(sheet.IsRunning());
          // Only animations choose frames.
          EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, DlgSaveOptions::kFramesGroupId)));
          EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, DlgSaveOptions::kFramesTextId)));
          // The box is ticked so that the stored record has one field that this run has changed.
          // The next step waits for the tick to appear.
          ClickCentre(GetDlgItem(window, DlgSaveOptions::kDefaultCheckId));
          return true;
        },
        [&] {
          const HWND window = sheet.GetHandle();
          // The click may not have been handled yet. Returning false has the step asked again, so
          // the sheet is not ended before the tick counts.
          if (IsDlgButtonChecked(window, DlgSaveOptions::kDefaultCheckId) != BST_CHECKED) return false;
          if (end == End::kClose) {
            PostMessageA(window, WM_CLOSE, 0, 0);
          } else {
            ClickCentre(GetDlgItem(window, end == End::kOk ? IDOK : IDCANCEL));
          }
          return true;
        },
    });
    const PluginEntry* entry = catalog_.entry(IndexOf(CLSID_TestExport, DlgSaveOptions::kCategory));
    SaveOptionsRecord stored;
    // Leaving hides the colour page and destroys the settings page.
    EXPECT_EQ(State().optionsHidden, before.optionsHidden + 1);
    EXPECT_EQ(State().pagesDestroyed, before.pagesDestroyed + 1);
    if (end != End::kOk) {
      // Closing by WM_CLOSE ends the sheet with 0 and the Cancel button with IDCANCEL, so the two
      // can be told apart although neither stores anything.
      EXPECT_EQ(result, end == End::kClose ? 0 : IDCANCEL);
      EXPECT_FALSE(StoredRecord(stored));
      EXPECT_TRUE(entry->StartParams.empty());
      continue;
    }
    EXPECT_EQ(result, IDOK);
    ASSERT_TRUE(StoredRecord(stored));
    EXPECT_EQ(stored.frames, 2u);
    EXPECT_EQ(stored.layers, 2u);
    EXPECT_STREQ(stored.progId, "PAVIX.TestExportCF");
    EXPECT_EQ(stored.view, 2u);
    EXPECT_EQ(stored.rateKind, 1u);
    EXPECT_EQ(stored.showPreview, 1u);
    // This comes from the click on the check box in the second step.
    EXPECT_EQ(stored.setAsDefault, 1u);
    // The comparison covers all bytes of the record, including those behind the end of progId, so
    // the stored copy and the one in memory must agree there too.
    EXPECT_EQ(std::memcmp(&stored, &sheet.GetRecord(), sizeof stored), 0);
    EXPECT_EQ(entry->StartParams.count(), 1);
  }
}

// A record of the wrong size or type is dropped as a whole, while a single value out of range
// falls back alone. With view 1 the sheet shows view 2, yet rate 3 and the hidden preview are
// kept.
TEST_F(DlgSaveOptionsTest, DamagedStoredRecordsShowTheirDefaults) {
  SaveOptionsRecord good;
  // All three values differ from the defaults 2, 1 and 1, so a field that was kept cannot be
  // mistaken for one that fell back.
  good.view = 0;
  good.rateKind = 3;
  good.showPreview = 0;
  SaveOptionsRecord badView = good;
  badView.view = 1;
  SaveOptionsRecord badRate = good;
  badRate.rateKind = 4;
  // With all characters set there is no terminating zero, so code that took the name for a C
  // string would read past the field.
  std::memset(badRate.progId, 'x', sizeof badRate.progId);
  struct Case {
    const char* name;
    SaveOptionsRecord record;
    DWORD size;
    DWORD type;
    uint32_t view;
    uint32_t rateKind;
    uint32_t showPreview;
  };
  const Case cases[] = {
      {"kept", good, sizeof good, REG_BINARY, 0, 3, 0},
      {"short", good, sizeof good - 1, REG_BINARY, 2, 1, 1},
      {"not binary", good, sizeof good, REG_DWORD, 2, 1, 1},
      {"view 1", badView, sizeof badView, REG_BINARY, 2, 3, 0},
      {"rate 4, unterminated name", badRate, sizeof badRate, REG_BINARY, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // This overwrites the record that OK stored in the case before, so the cases do not depend on
    // one another.
    StoreBytes(&c.record, c.size, c.type);
    DlgSaveOptions sheet(catalog_, progress_, 1);
    RunSheet(sheet, {[&] {
      if (!sheet.GetHandle() || !IsWindowVisible(sheet.GetHandle())) return false;
      EXPECT_EQ(sheet.Pane().View(), c.view);
      EXPECT_EQ(sheet.Pane().showPreview, c.showPreview);
      // OK makes the sheet write its record again, which lets the checks below see the repaired
      // values. The rate is checked there and not in the pane.
      ClickCentre(GetDlgItem(sheet.GetHandle(), IDOK));
      return true;
    }});
    SaveOptionsRecord stored;
    ASSERT_TRUE(StoredRecord(stored));
    EXPECT_EQ(stored.view, c.view);
    EXPECT_EQ(stored.rateKind, c.rateKind);
    EXPECT_EQ(stored.showPreview, c.showPreview);
  }
}

// The document kind is 2 here, where the tests that do get a sheet from this exporter pass 1.
// AddPages then answers IDCANCEL once the box is closed.
TEST_F(DlgSaveOptionsTest, WithoutAWriterForTheDocumentKindTheBoxShowsAndTheSheetEnds) {
  // The test's export filter writes bitmaps only.
  DlgSaveOptions sheet(catalog_, progress_, 2);
  // Enter answers the message box. It is queued up before AddPages, which does not return while
  // the box is open.
  ModalScript script({[] { PressKey(VK_RETURN); }});
  script.Start();
  // No exporter is asked for by index. RunSheet is not used because it looks one up and expects
  // its steps to run in a sheet.
  sheet.SetRequest(-1, caller_, document_.Get());
  EXPECT_EQ(sheet.AddPages(HWND()), IDCANCEL);
  // No step left over means that the box did appear and took the key.
  EXPECT_EQ(script.Remaining(), 0u);
}

TEST_F(DlgSaveOptionsTest, AFailedSavePreviewShowsErrorAndLeavesNoTemporaryFile) {
  const std::filesystem::path folder = ListWriter();
  ASSERT_FALSE(folder.empty());
  // The mode is set before the sheet exists, because the first save preview starts without any
  // input.
  setMode_(kTestLevelApplyFails);
  DlgSaveOptions sheet(catalog_, progress_, 1);
  // Declared outside the steps because one step finds the box and a later one waits for it to go.
  HWND box{};
  const INT_PTR result = RunSheet(
      sheet,
      {
          [&] { return sheet.GetHandle() && SizeText(sheet) == "Error"; },
          [&] {
            // The suppressible box is up with the focus; Enter answers it.
            box = GetActiveWindow();
            EXPECT_NE(box, sheet.GetHandle());
            PressKey(VK_RETURN);
            return true;
          },
          [&] {
            // The key press may still be on its way, so the step waits until the box's window is
            // gone before it looks at the sheet.
            if (IsWindow(box)) return false;
            EXPECT_FALSE(sheet.IsRunning());
            // Nothing was read back, but the size field stays visible to show "Error", unlike with
            // a format that has no preview at all.
            EXPECT_EQ(sheet.Loaded(), nullptr);
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(sheet.GetHandle(), DlgSaveOptions::kSizeId)));
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(sheet.Pane().GetHandle(), PreviewPane::kUnavailableTextId)));
            EXPECT_TRUE(std::filesystem::is_empty(folder));
            // A failed preview must not keep the sheet from being accepted, so the run ends with
            // OK.
            ClickCentre(GetDlgItem(sheet.GetHandle(), IDOK));
            return true;
          },
      },
      CLSID_TestLevelWriter);
  EXPECT_EQ(result, IDOK);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  std::filesystem::remove_all(folder);
}

// A slow save is held inside the plug-in while the level changes. The sheet has to drop that
// save's result and save once more, and the colour 99 in the preview proves that the second file
// is the one shown.
TEST_F(DlgSaveOptionsTest, AChangeDuringASavePreviewCancelsItAndTheNextShowsTheReadBackFile) {
  const std::filesystem::path folder = ListWriter();
  ASSERT_FALSE(folder.empty());
  setMode_(kTestLevelSlow);
  // The count of saves runs on between tests, so the checks below are made relative to this start.
  const int before = Log().applies;
  DlgSaveOptions sheet(catalog_, progress_, 1);
  String oneByte;
  // The expected size text is made by the same formatter for the number 1, so the test does not
  // spell out digits and unit itself.
  FormatNumber(oneByte, 1, 0x50013, 0);
  RunSheet(
      sheet,
      {
          [&] { return sheet.GetHandle() && sheet.IsRunning() && Log().waiting == 1 && LevelEdit(); },
          [&] {
            TypeLevel("99");
            // The held save goes on; the new one waits for its end.
            EXPECT_TRUE(sheet.IsRunning());
            // One save has started and no second one yet, although the level has changed.
            EXPECT_EQ(Log().applies, before + 1);
            // The held save may go on now. Its result belongs to the old level and must not be
            // shown.
            release_();
            return true;
          },
          // The cancelled save ends without a word; the restarted one is shown.
          [&] { return !sheet.IsRunning() && sheet.Loaded(); },
          [&] {
            // The cancelled save and the restarted one make two. A third would mean that the one
            // change had started more than one save.
            EXPECT_EQ(Log().applies, before + 2);
            EXPECT_EQ(SizeText(sheet), oneByte.c_str());
            const HWND window = sheet.Pane().Window(2).GetHandle();
            // Pending painting is carried out at once, since the pixel is read from the window
            // just below.
            UpdateWindow(window);
            RECT client{};
            GetClientRect(window, &client);
            EXPECT_EQ(ClientPixel(window, client.right / 2, client.bottom / 2), LevelColor(99));
            // The read-back content holds its pixels, so its file is gone already.
            EXPECT_TRUE(std::filesystem::is_empty(folder));
            PostMessageA(sheet.GetHandle(), WM_CLOSE, 0, 0);
            return true;
          },
      },
      CLSID_TestLevelWriter);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  std::filesystem::remove_all(folder);
}

// The same held save, ended this time by switching the preview off. No save may follow until it is
// switched on again, so the count stays at one more than before and then goes to two more.
TEST_F(DlgSaveOptionsTest, SwitchingThePreviewOffCancelsTheSaveAndSwitchingItOnStartsANewOne) {
  const std::filesystem::path folder = ListWriter();
  ASSERT_FALSE(folder.empty());
  setMode_(kTestLevelSlow);
  const int before = Log().applies;
  DlgSaveOptions sheet(catalog_, progress_, 1);
  // The toolbar is clicked by position while the button is known by its command, so the positions
  // are searched for the command. This does not rely on the order of the buttons.
  auto clickShowPreview = [&] {
    const HWND bar = sheet.Pane().ViewBar();
    const auto count = static_cast<int>(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0));
    for (int index = 0; index < count; ++index) {
      TBBUTTON button{};
      SendMessageA(bar, TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button));
      if (button.idCommand == static_cast<int>(kShowPreviewCommand)) ClickToolbarButton(bar, index);
    }
  };
  RunSheet(
      sheet,
      {
          [&] { return sheet.GetHandle() && sheet.IsRunning() && Log().waiting == 1; },
          [&] {
            clickShowPreview();
            return true;
          },
          [&] {
            // The save is let go after the switch has taken effect. Released earlier, it could
            // finish as a valid preview and the test would show nothing.
            if (sheet.Pane().showPreview) return false;
            release_();
            return true;
          },
          // The cancelled save ends, and nothing new starts while the preview is off.
          [&] { return !sheet.IsRunning(); },
          [&] {
            EXPECT_EQ(Log().applies, before + 1);
            // The cancelled save must leave neither a picture nor a file behind.
            EXPECT_EQ(sheet.Loaded(), nullptr);
            EXPECT_TRUE(std::filesystem::is_empty(folder));
            clickShowPreview();
            return true;
          },
          [&] { return !sheet.IsRunning() && sheet.Loaded(); },
          [&] {
            EXPECT_EQ(Log().applies, before + 2);
            PostMessageA(sheet.GetHandle(), WM_CLOSE, 0, 0);
            return true;
          },
      },
      CLSID_TestLevelWriter);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  std::filesystem::remove_all(folder);
}

// Runs the same writer for a single picture (kind 1, one frame) and for an animation (kind 2,
// three frames), and compares the controls that depend on the kind.
TEST_F(DlgSaveOptionsTest, OnlyAnAnimationEnablesTheFramesToSaveAndShowsTheFrameButtons) {
  const std::filesystem::path folder = ListWriter();
  ASSERT_FALSE(folder.empty());
  for (const uint32_t kind : {1u, 2u}) {
    SCOPED_TRACE(kind);
    MakeDocument(1, kind == 2 ? 3 : 1);
    DlgSaveOptions sheet(catalog_, progress_, kind);
    RunSheet(sheet,
             {[&] {
               // The check waits for the read-back content, because the folder is looked at below
               // and a running save would still have its file there.
               if (!sheet.GetHandle() || sheet.IsRunning() || !sheet.Loaded()) return false;
               // Windows answers with a BOOL, where any value but zero means yes. The comparison
               // with zero turns it into a bool that can be compared with the kind.
               EXPECT_EQ(IsWindowEnabled(GetDlgItem(sheet.GetHandle(), DlgSaveOptions::kFramesGroupId)) != 0, kind == 2);
               EXPECT_EQ(IsWindowEnabled(GetDlgItem(sheet.GetHandle(), DlgSaveOptions::kFramesTextId)) != 0, kind == 2);
               EXPECT_EQ(IsWindowVisible(sheet.Pane().TransportBar()) != 0, kind == 2);
               // An animation reads its frames from the file as they are shown.
               EXPECT_EQ(std::filesystem::is_empty(folder), kind == 1);
               PostMessageA(sheet.GetHandle(), WM_CLOSE, 0, 0);
               return true;
             }},
             CLSID_TestLevelWriter);
  }
  // The animation's file, still there while the sheet was open, has to go with the sheet.
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  std::filesystem::remove_all(folder);
}

}  // namespace
