// The filter dialog run modally on the headless desktop with the test
// server's level filter, driven by real input: the preview fills in, OK
// stores the sets and the record, Cancel stores nothing, and a slow or
// failing filter never freezes it or shows a stale picture.
#include "pluginhost/ui/dialogs/DlgFilter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "framework/core/base/Memory.h"
#include "platform/commctrl_views.h"
#include "pluginhost/ui/tests/helpers/FilterDialogFixture.h"

namespace {

// Adds nothing to the shared fixture, but gives these tests a suite name of their own.
class DlgFilterTest : public FilterDialogFixture {};

// Follows one complete run, from the preview at the default level through a typed level to OK.
// Steps that return a condition wait until it holds, so no input is sent before the preview it
// depends on has appeared.
TEST_F(DlgFilterTest, ATypedLevelPreviewsAndOkStoresItsSetAndTheRecord) {
  auto dialog = MakeDialog(0, 2);
  DlgFilter& d = *dialog;
  const int32_t level = IndexOf(CLSID_TestLevelFilter, 0x8000);
  const INT_PTR result = Run(d, {
      [&] { return PreviewShows(d, LevelColor(kTestLevelDefault)); },
      [&] {
        TypeLevel("200");
        return true;
      },
      [&] { return PreviewShows(d, LevelColor(200)); },
      [&] {
        const auto picture = std::filesystem::temp_directory_path() / "filter-dialog.png";
        // The picture is written for a person to look at; the test only checks that saving works.
        EXPECT_TRUE(SaveDesktopPng(picture.c_str()));
        // The original stays green beside it.
        d.Pane().SetView(0);
        // The window just switched to must paint before its pixel is read.
        UpdateWindow(d.Pane().Window(0).GetHandle());
        RECT client{};
        GetClientRect(d.Pane().Window(0).GetHandle(), &client);
        EXPECT_EQ(ClientPixel(d.Pane().Window(0).GetHandle(), client.right / 2, client.bottom / 2), RGB(0, 255, 0));
        d.Pane().SetView(2);
        ClickCentre(GetDlgItem(d.GetHandle(), IDOK));
        return true;
      },
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(d.Current(), level);
  const PluginEntry* entry = catalog_.entry(level);
  ASSERT_EQ(entry->StartParams.count(), kTestLevelParamCount);
  // The typed level went into the first value alone, and the second keeps its default.
  EXPECT_EQ(entry->StartParams.values()[0].i.value, 200);
  EXPECT_EQ(entry->StartParams.values()[1].i.value, kTestSecondDefault);
  // Both start at 9, so the zeros checked below must have been read from the stored record.
  uint32_t vary = 9, layers = 9;
  EXPECT_TRUE(StoredDword("DlgEffect", "Vary", vary));
  EXPECT_TRUE(StoredDword("DlgEffect", "Layers", layers));
  EXPECT_EQ(vary, 0u);
  EXPECT_EQ(layers, 0u);
  PreferenceKey key(ModuleContext::Get()->GetShortName().c_str(), "Dialogs", "DlgEffect",
                    PreferenceKey::Mode::kLoad, false);
  String clsid;
  key.Value("Clsid", clsid, "", PreferenceKey::Saved::kNo);
  EXPECT_EQ(std::string(clsid.c_str()), GuidText(CLSID_TestLevelFilter));
  // Three frames of one layer were filtered on fresh instances, and none is left.
  EXPECT_GE(Log().applies, 3);
  // The 2 given to MakeDialog results in a selection of three frames.
  EXPECT_EQ(d.GetSelection().Frames().Count(), 3);
}

// Switching Vary on adds a second tab with its own parameter set. The level typed there must reach
// only the end set, while the start set keeps the default.
TEST_F(DlgFilterTest, VaryWithCtrlTabEditsTheEndSetAndOkStoresBoth) {
  auto dialog = MakeDialog(0, 2);
  DlgFilter& d = *dialog;
  const int32_t level = IndexOf(CLSID_TestLevelFilter, 0x8000);
  const INT_PTR result = Run(d, {
      [&] { return PreviewShows(d, LevelColor(kTestLevelDefault)); },
      [&] {
        ClickToolbarButton(GetDlgItem(GetDlgItem(d.GetHandle(), DlgFilter::kVaryId), kToolbarControlId), 0);
        return true;
      },
      [&] {
        // The second tab must exist before Ctrl+Tab has anywhere to go.
        return SendMessageA(GetDlgItem(d.GetHandle(), DlgFilter::kTabsId), TCM_GETITEMCOUNT, 0, 0) == 2;
      },
      [&] {
        // The focus is put in the filter's own level field, so the dialog has to act on Ctrl+Tab
        // even when the keys are typed inside the page.
        ClickCentre(LevelEdit());
        PumpMessages();
        InjectKey(VK_CONTROL, true);
        PressKey(VK_TAB);
        // Ctrl is let go before the next step, or it would alter the digits typed there.
        InjectKey(VK_CONTROL, false);
        return true;
      },
      [&] { return SendMessageA(GetDlgItem(d.GetHandle(), DlgFilter::kTabsId), TCM_GETCURSEL, 0, 0) == 1; },
      [&] {
        TypeLevel("250");
        return true;
      },
      [&] { return d.IsIdle() && d.PreviewContent(); },
      [&] {
        ClickCentre(GetDlgItem(d.GetHandle(), IDOK));
        return true;
      },
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(d.Vary(), 1u);
  const PluginEntry* entry = catalog_.entry(level);
  ASSERT_EQ(entry->StartParams.count(), kTestLevelParamCount);
  ASSERT_EQ(entry->EndParams.count(), kTestLevelParamCount);
  EXPECT_EQ(entry->StartParams.values()[0].i.value, kTestLevelDefault);
  EXPECT_EQ(entry->EndParams.values()[0].i.value, 250);
  // The value that cannot vary is the start's, shown disabled on the End tab.
  EXPECT_EQ(entry->EndParams.values()[1].i.value, kTestSecondDefault);
  EXPECT_EQ(entry->EndParams.values()[1].enabled, 0u);
  uint32_t vary = 0;
  EXPECT_TRUE(StoredDword("DlgEffect", "Vary", vary));
  EXPECT_EQ(vary, 1u);
}

// Both ways out are tried after an edit. They differ in their result, 0 for closing and IDCANCEL
// for the button, but neither may leave parameters or a record behind.
TEST_F(DlgFilterTest, CancelAndClosingStoreNothing) {
  for (bool close : {false, true}) {
    SCOPED_TRACE(close);
    auto dialog = MakeDialog(0, 0);
    DlgFilter& d = *dialog;
    // The kept instance keeps what its page showed last, so the second run starts at 9.
    const INT_PTR result = Run(d, {
        [&] { return PreviewShows(d, LevelColor(close ? 9 : kTestLevelDefault)); },
        [&] {
          TypeLevel("9");
          return true;
        },
        [&] {
          if (close) {
            // Posting lets the step return before the dialog handles the close.
            PostMessageA(d.GetHandle(), WM_CLOSE, 0, 0);
          } else {
            ClickCentre(GetDlgItem(d.GetHandle(), IDCANCEL));
          }
          return true;
        },
    });
    EXPECT_EQ(result, close ? 0 : IDCANCEL);
    EXPECT_TRUE(catalog_.entry(IndexOf(CLSID_TestLevelFilter, 0x8000))->StartParams.empty());
    uint32_t vary = 0;
    EXPECT_FALSE(StoredDword("DlgEffect", "Vary", vary));
  }
}

// With nothing to offer, a message box takes the dialog's place. Enter answers it, and the used-up
// script proves that it appeared.
TEST_F(DlgFilterTest, WithoutPluginsOfTheKindTheBoxShowsAndTheAnswerIsCancel) {
  auto dialog = MakeDialog(1, 0);
  ModalScript script({[] { PressKey(VK_RETURN); }});
  script.Start();
  EXPECT_EQ(dialog->Run(HWND()), IDCANCEL);
  EXPECT_EQ(script.Remaining(), 0u);
}

TEST_F(DlgFilterTest, ABitmapHasNoVaryNoTabsAndNoFramesPane) {
  // One frame and one layer leave nothing to vary between and no frames to choose.
  MakeDocument(1, 1);
  auto dialog = MakeDialog(0, 2, DlgFilter::kBitmapDocument);
  DlgFilter& d = *dialog;
  Run(d, {
      [&] { return PreviewShows(d, LevelColor(kTestLevelDefault)); },
      [&] {
        const HWND bar = GetDlgItem(GetDlgItem(d.GetHandle(), DlgFilter::kVaryId), kToolbarControlId);
        // The button is looked up by its command. If it were absent the state would be -1, which
        // has the enabled bit set, so the check would fail.
        EXPECT_EQ(SendMessageA(bar, TB_GETSTATE, DlgFilter::kVaryCommand, 0) & TBSTATE_ENABLED, 0);
        EXPECT_EQ(SendMessageA(GetDlgItem(d.GetHandle(), DlgFilter::kTabsId), TCM_GETITEMCOUNT, 0, 0), 1);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d.GetHandle(), DlgFilter::kFramesId)));
        ClickCentre(GetDlgItem(d.GetHandle(), IDCANCEL));
        return true;
      },
  });
}

// The filter is held inside its first step while the level changes. The answer for the old level
// must then be dropped, and the first picture seen must be the one for 120.
TEST_F(DlgFilterTest, AChangeDuringASlowStepRestartsAndTheOldLevelNeverShows) {
  // Set before the dialog opens, because its first preview starts without any input.
  setMode_(kTestLevelSlow);
  auto dialog = MakeDialog(0, 2);
  DlgFilter& d = *dialog;
  bool staleSeen = false;
  const auto watch = [&] {
    // Looks for the old level's colour each time the last wait polls, so a brief stale picture can
    // be noticed before the new one arrives.
    if (d.PreviewContent() && PreviewPixel(d) == LevelColor(kTestLevelDefault)) staleSeen = true;
  };
  const INT_PTR result = Run(d, {
      [&] { return Log().waiting > 0; },
      [&] {
        // The worker is held inside Apply; the dialog still takes input.
        TypeLevel("120");
        return true;
      },
      [&] {
        char text[16] = {};
        GetWindowTextA(LevelEdit(), text, sizeof text);
        // The worker is still held at this point, so the typed text proves that the dialog's own
        // thread is not waiting for it.
        EXPECT_STREQ(text, "120");
        EXPECT_FALSE(d.IsIdle());
        // One release is enough for the restarted preview too, since nothing releases the filter
        // again.
        release_();
        return true;
      },
      [&] {
        watch();
        return PreviewShows(d, LevelColor(120));
      },
      [&] {
        ClickCentre(GetDlgItem(d.GetHandle(), IDCANCEL));
        return true;
      },
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_FALSE(staleSeen);
}

// Counts the filter's calls to tell resuming from restarting. One call is finished while the
// preview is off and three at the end, where a restart would make it four.
TEST_F(DlgFilterTest, HidingThePreviewHoldsTheNextStepAndShowingItResumesThere) {
  setMode_(kTestLevelSlow);
  // The server's count runs over the whole program.
  const int before = Log().applies;
  auto dialog = MakeDialog(0, 2);
  DlgFilter& d = *dialog;
  const auto toggle = [&](bool on) {
    const HWND bar = d.Pane().ViewBar();
    // TB_CHECKBUTTON changes only the button's look and sends no command, so the command is sent
    // separately, as a click would do.
    SendMessageA(bar, TB_CHECKBUTTON, 14988, on);
    SendMessageA(d.Pane().GetHandle(), WM_COMMAND, 14988, static_cast<LPARAM>(bar.raw()));
  };
  const INT_PTR result = Run(d, {
      [&] { return Log().waiting > 0; },
      [&] {
        // The first frame is being filtered; switch the preview off meanwhile.
        toggle(false);
        release_();
        return true;
      },
      // The answer came: the next step is held and the bar hidden.
      [&] { return d.HasPendingStep(); },
      [&] {
        EXPECT_EQ(Log().applies - before, 1);
        EXPECT_FALSE(d.IsIdle());
        EXPECT_FALSE(IsWindowVisible(d.Pane().Progress().GetHandle()));
        toggle(true);
        return true;
      },
      [&] { return PreviewShows(d, LevelColor(kTestLevelDefault)); },
      [&] {
        // Three frames, each filtered once: resumed, not started again.
        EXPECT_EQ(Log().applies - before, 3);
        ClickCentre(GetDlgItem(d.GetHandle(), IDCANCEL));
        return true;
      },
  });
  EXPECT_EQ(result, IDCANCEL);
}

TEST_F(DlgFilterTest, AFailingFilterReturnsToIdleAndTheNextChangePreviewsAgain) {
  setMode_(kTestLevelApplyFails);
  const int before = Log().applies;
  auto dialog = MakeDialog(0, 0);
  DlgFilter& d = *dialog;
  const INT_PTR result = Run(d, {
      [&] { return Log().applies > before && d.IsIdle(); },
      [&] {
        EXPECT_EQ(d.PreviewContent(), nullptr);
        // The filter must work again before the edit, since the edit is what starts the next
        // preview.
        setMode_(kTestLevelWorks);
        TypeLevel("30");
        return true;
      },
      [&] { return PreviewShows(d, LevelColor(30)); },
      [&] {
        ClickCentre(GetDlgItem(d.GetHandle(), IDOK));
        return true;
      },
  });
  EXPECT_EQ(result, IDOK);
}

// Closes the dialog while a filter call is still running, then checks that every filter instance
// created on the way has been released.
TEST_F(DlgFilterTest, ClosingWhileTheWorkerIsBusyStopsItAndLetsEverythingGo) {
  setMode_(kTestLevelSlow);
  const int before = Log().liveInstances;
  {
    auto dialog = MakeDialog(0, 2);
    DlgFilter& d = *dialog;
    // The worker can only stop once Apply returns: let it go when the dialog closes.
    std::thread opener([&] {
      while (!d.IsClosing()) std::this_thread::yield();
      // The release comes from a second thread, because the thread in Run may by then be waiting
      // for the worker.
      release_();
    });
    const INT_PTR result = Run(d, {
        [&] { return Log().waiting > 0; },
        [&] {
          PostMessageA(d.GetHandle(), WM_CLOSE, 0, 0);
          return true;
        },
    });
    // The thread must be joined before it is destroyed, or the program would be terminated. It
    // also uses the dialog, which dies at the end of this block.
    opener.join();
    EXPECT_EQ(result, 0);
  }
  EXPECT_EQ(Log().liveInstances, before);
}

TEST_F(DlgFilterTest, StoredValuesThatDoNotFitKeepTheirDefaults) {
  // One stored value and what the dialog should show for it. The last three fields are the
  // expected layers choice, preview switch and plug-in; 0, 1 and "Test Level" are the defaults.
  struct Case {
    const char* what;
    const char* name;
    DWORD type;
    std::vector<uint8_t> data;
    uint32_t layers;
    uint32_t showPreview;
    const char* plugin;
  };
  const std::string other = GuidText(CLSID_TestOtherFilter);
  // The extra byte takes in the terminator. A later case leaves it off and must still find the
  // plug-in, whereas the same text stored as binary is ignored.
  const std::vector<uint8_t> otherText(other.c_str(), other.c_str() + other.size() + 1);
  const Case cases[] = {
      {"layers beyond 2", "Layers", REG_DWORD, {5, 0, 0, 0}, 0, 1, "Test Level"},
      {"layers as text", "Layers", REG_SZ, {'2', 0}, 0, 1, "Test Level"},
      {"layers all", "Layers", REG_DWORD, {2, 0, 0, 0}, 2, 1, "Test Level"},
      {"preview of two bytes", "ShowPreview", REG_BINARY, {0, 0}, 0, 1, "Test Level"},
      {"preview off", "ShowPreview", REG_DWORD, {0, 0, 0, 0}, 0, 0, "Test Level"},
      {"class as bytes", "Clsid", REG_BINARY, otherText, 0, 1, "Test Level"},
      {"class unknown", "Clsid", REG_SZ, {'{', 'x', '}', 0}, 0, 1, "Test Level"},
      {"class without terminator", "Clsid", REG_SZ, std::vector<uint8_t>(otherText.begin(), otherText.end() - 1), 0,
       1, "Test Other"},
      {"class of the other", "Clsid", REG_SZ, otherText, 0, 1, "Test Other"},
  };
  const std::string key =
      std::string("Software\\Harrowmere\\") + ModuleContext::Get()->GetShortName().c_str() + "\\Dialogs\\DlgEffect";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole key is deleted first, so a value from the case before cannot pass for a default in
    // this one.
    RegDeleteKeyA(HKEY_CURRENT_USER, key.c_str());
    SetValue(HKEY_CURRENT_USER, key, c.name, c.type, c.data.data(), static_cast<DWORD>(c.data.size()));
    auto dialog = MakeDialog(0, 0);
    DlgFilter& d = *dialog;
    Run(d, {[&] {
      if (!d.IsIdle()) return false;
      char shown[64] = {};
      GetDlgItemTextA(d.GetHandle(), DlgFilter::kPluginComboId, shown, sizeof shown);
      EXPECT_STREQ(shown, c.plugin);
      EXPECT_EQ(d.Pane().showPreview, c.showPreview);
      const HWND layers = GetDlgItem(d.GetHandle(), DlgFilter::kLayersId);
      // The layers choice is a row of radio buttons with ids counting up from 1136, so choice 2 is
      // button 1138.
      EXPECT_EQ(IsDlgButtonChecked(layers, 1136 + static_cast<int>(c.layers)), BST_CHECKED);
      PostMessageA(d.GetHandle(), WM_COMMAND, IDCANCEL, 0);
      return true;
    }});
  }
}

// Uses 20 frames of 4000 x 4000 to show that the preview works on reduced copies, by checking both
// its size and the memory taken while it is shown.
TEST_F(DlgFilterTest, ALargeAnimationPreviewsAtMostAtTheWindowsSize) {
  document_.Set(new DocData(manager_));
  ASSERT_EQ(document_->Create(SmallImage(1, 20, 4000, 4000)), kStatusOk);
  document_->Layer(0).Reset();
  caller_ = FrameLayerSelection();
  caller_.AddFrameRange(0, 19);
  caller_.AddLayer(0);
  // Measured once the document exists, so its own pixels are left out of the difference.
  const int64_t before = GetAllocatedBytes();
  int64_t during = 0;
  auto dialog = MakeDialog(0, 0);
  DlgFilter& d = *dialog;
  Run(d, {[&] {
    if (!d.IsIdle() || !d.PreviewContent()) return false;
    RECT client{};
    GetClientRect(d.Pane().Window(2).GetHandle(), &client);
    EXPECT_LE(static_cast<LONG>(d.PreviewContent()->Info().width), client.right);
    EXPECT_LE(static_cast<LONG>(d.PreviewContent()->Info().height), client.bottom);
    // Only the frame to modify is in the preview.
    EXPECT_EQ(d.PreviewContent()->FrameCount(), 1);
    // Taken while the preview is still held, since closing the dialog would free it.
    during = GetAllocatedBytes() - before;
    PostMessageA(d.GetHandle(), WM_COMMAND, IDCANCEL, 0);
    return true;
  }});
  // The source's own frames at 4000 x 4000 would be 64 MB each; the dialog
  // holds scaled copies only.
  EXPECT_LT(during, 64 << 20);
}

}  // namespace
