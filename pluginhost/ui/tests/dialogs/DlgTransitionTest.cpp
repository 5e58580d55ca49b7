// The transition dialog run modally on the headless desktop with the test
// server's flash transition, driven by real input: the transition frames
// preview, the layers mode decides the length, OK stores the set and the
// record, Cancel stores nothing, damaged records keep their defaults, and a
// slow or failing transition never freezes it or shows a stale picture.
#include "pluginhost/ui/dialogs/DlgTransition.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "framework/controls/fields/NumEdit.h"
#include "platform/commctrl_views.h"
#include "pluginhost/ui/tests/helpers/FilterDialogFixture.h"

namespace {

// An opaque blue with the alpha in the top byte. Windows keeps red in the lowest byte of a
// COLORREF, so pixels read from the screen are compared with RGB(0, 0, 255) instead.
constexpr uint32_t kBlue = 0xff0000ff;
// The layer choices have consecutive control ids, so adding the mode to this one gives the button
// to click.
constexpr int kFirstLayerChoice = 1136;
// Spans are kept in nanoseconds, so 100 * kMs is a tenth of a second.
constexpr int64_t kMs = 1000000;

// Runs the dialog modally over a three-frame document. The steps wait for a preview, read the
// transition window's centre pixel and use the controls as a user would. The results are then read
// from the dialog, the catalog entry and the registry.
class DlgTransitionTest : public FilterDialogFixture {
 protected:
  void SetUp() override {
    FilterDialogFixture::SetUp();
    // Green, green, blue, with delays of 200, 300 and 400 ms.
    RefPtr<TiledBitmap> cell;
    // Layer 0, frame 2 is the last frame. Its colour differs from the first one's so that the two
    // end images can be told apart.
    ASSERT_EQ(document_->LockCell(cell, 0, 2), kStatusOk);
    const uint32_t colors[2] = {kBlue, kBlue};
    cell->Fill(colors, 0);
    document_->MarkCellModified(0, 2);
    // The delays add up to 900 ms, unlike the default length of 1000 ms, so a test can see which
    // of the two is in use.
    for (int64_t frame = 0; frame < 3; ++frame) document_->SetFrameDelay(frame, TimeSpan((200 + 100 * frame) * kMs));
  }

  // The dialog is given the catalog, the document and the caller's selection here, so a test that
  // needs other preferences or another selection must set them first.
  std::unique_ptr<DlgTransition> MakeTransition() {
    return std::make_unique<DlgTransition>(catalog_, *document_, caller_);
  }
  // The transition window's centre as the screen shows it.
  static COLORREF TransitionPixel(DlgTransition& dialog) {
    const HWND window = dialog.Pane().Window(1).GetHandle();
    // Without this the window could still show the picture from before the latest change.
    UpdateWindow(window);
    RECT client{};
    GetClientRect(window, &client);
    return ClientPixel(window, client.right / 2, client.bottom / 2);
  }
  // Being idle is not enough, because a failed transition also returns to idle and leaves no
  // content.
  static bool Previewed(DlgTransition& dialog) { return dialog.IsIdle() && dialog.PreviewContent(); }
  // Meant to be asked again and again by a step. While another frame is shown it clicks a
  // transport button and answers false, and the next call sees the effect. Frames count from zero,
  // so the second one is 1.
  static bool ShowsSecondFrame(DlgTransition& dialog, COLORREF color) {
    if (!Previewed(dialog)) return false;
    if (dialog.Pane().ShownFrame(1) != 1) {
      ClickToolbarButton(dialog.Pane().TransportBar(), 2);
      return false;
    }
    // A wrong colour gives false as well, so the step keeps waiting and a preview that never gets
    // there shows up as an unfinished script.
    return TransitionPixel(dialog) == color;
  }
  static void ChooseLayers(DlgTransition& dialog, uint32_t mode) {
    ClickCentre(GetDlgItem(dialog.LayersPane().GetHandle(), kFirstLayerChoice + static_cast<int>(mode)));
  }
  static std::string ItemText(DlgTransition& dialog, int id) {
    char text[64] = {};
    GetDlgItemTextA(dialog.GetHandle(), id, text, sizeof text);
    return text;
  }
  // A span is stored as eight raw bytes. The result is false when there is no such value to read.
  static bool StoredSpan(const char* name, int64_t& value) {
    PreferenceKey key(ModuleContext::Get()->GetShortName().c_str(), "Dialogs", "DlgTransition",
                      PreferenceKey::Mode::kLoad, false);
    return key.ReadBinary(name, &value, sizeof(value));
  }
  // The full registry path, for the test that deletes the record and writes bad values past
  // PreferenceKey.
  static std::string RecordKey() {
    return std::string("Software\\Harrowmere\\") + ModuleContext::Get()->GetShortName().c_str() +
           "\\Dialogs\\DlgTransition";
  }
};

// First waits for the preview at the default level, then for the one at level 200, so the colour
// shows that the typed value reached the plug-in. After OK the same 200 must be in the catalog
// entry's parameters.
TEST_F(DlgTransitionTest, ATypedLevelPreviewsTheNewFramesAndOkStoresItsSetAndTheRecord) {
  auto dialog = MakeTransition();
  DlgTransition& d = *dialog;
  const int32_t flash = IndexOf(CLSID_TestLevelFlash, DlgTransition::kCategory);
  const INT_PTR result = Run(d, {
      [&] { return ShowsSecondFrame(d, LevelColor(kTestLevelDefault)); },
      [&] {
        // All layers by default: one second at 0.1 s makes ten new frames.
        EXPECT_EQ(ItemText(d, DlgTransition::kFrameCountId), "10");
        EXPECT_EQ(d.PreviewContent()->FrameCount(), 10);
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(d.GetHandle(), DlgTransition::kExistingDelaysId)));
        // The typed value alone has to start the new preview, as nothing else is pressed before
        // the next step waits for its colour.
        TypeLevel("200");
        return true;
      },
      [&] { return ShowsSecondFrame(d, LevelColor(200)); },
      [&] {
        const auto picture = std::filesystem::temp_directory_path() / "transition-dialog.png";
        EXPECT_TRUE(SaveDesktopPng(picture.c_str()));
        // The first and last images are the selection's end frames.
        for (uint32_t view : {0u, 2u}) {
          // The view is switched first so that its window is the one on screen when the pixel is
          // read.
          d.Pane().SetView(view);
          const HWND window = d.Pane().Window(view).GetHandle();
          UpdateWindow(window);
          RECT client{};
          GetClientRect(window, &client);
          EXPECT_EQ(ClientPixel(window, client.right / 2, client.bottom / 2),
                    view == 0 ? RGB(0, 255, 0) : RGB(0, 0, 255));
        }
        // Goes back to the transition view, so the dialog ends in the view it had before the loop.
        d.Pane().SetView(1);
        ClickCentre(GetDlgItem(d.GetHandle(), IDOK));
        return true;
      },
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(d.Current(), flash);
  EXPECT_EQ(d.AllLayers(), 1u);
  // The length of 1000 ms divided by the delay of 100 ms gives ten frames.
  EXPECT_EQ(d.FrameCount(), 10u);
  EXPECT_EQ(d.FrameDelay().nanoseconds, 100 * kMs);
  // The selection still names the document's three frames and one layer, not the ten new frames.
  EXPECT_EQ(d.GetSelection().Frames().Count(), 3);
  EXPECT_EQ(d.GetSelection().Layers().Count(), 1);
  const PluginEntry* entry = catalog_.entry(flash);
  // The test has to stop here if the set is missing, since its first value is read next.
  ASSERT_EQ(entry->StartParams.count(), kTestLevelParamCount);
  EXPECT_EQ(entry->StartParams.values()[0].i.value, 200);
  String clsid;
  PreferenceKey key(ModuleContext::Get()->GetShortName().c_str(), "Dialogs", "DlgTransition",
                    PreferenceKey::Mode::kLoad, false);
  key.Value("Clsid", clsid, "", PreferenceKey::Saved::kNo);
  EXPECT_EQ(std::string(clsid.c_str()), GuidText(CLSID_TestLevelFlash));
  int64_t delay = 0, length = 0;
  EXPECT_TRUE(StoredSpan("Delay", delay));
  EXPECT_TRUE(StoredSpan("Length", length));
  EXPECT_EQ(delay, 100 * kMs);
  EXPECT_EQ(length, 1000 * kMs);
  const std::pair<const char*, uint32_t> dwords[] = {
      {"AllLayers", 1}, {"DelayFormat", 1}, {"LengthFormat", 0x30007}, {"Composite", 1}, {"Preview", 1}};
  for (const auto& [name, expected] : dwords) {
    // None of the expected values is 99, so a read that left the variable alone would be noticed.
    uint32_t value = 99;
    EXPECT_TRUE(StoredDword("DlgTransition", name, value)) << name;
    EXPECT_EQ(value, expected) << name;
  }
}

// Goes from new frames to existing ones, back and forth again. With existing frames the length
// follows from the document's delays, while the user's own length has to survive to be shown again
// and stored.
TEST_F(DlgTransitionTest, TheCurrentLayerKeepsTheExistingFramesAndTheirSummedDelays) {
  auto dialog = MakeTransition();
  DlgTransition& d = *dialog;
  // The handle is fetched on each call, because the dialog has no windows yet when the test sets
  // up its steps.
  const auto lengthField = [&] { return GetDlgItem(d.LengthPane().GetHandle(), LengthDelayPane::kLengthId); };
  const INT_PTR result = Run(d, {
      [&] { return Previewed(d); },
      [&] {
        ChooseLayers(d, DlgTransition::kCurrentLayer);
        return true;
      },
      [&] { return ShowsSecondFrame(d, LevelColor(kTestLevelDefault)); },
      [&] {
        EXPECT_EQ(d.PreviewContent()->FrameCount(), 3);
        EXPECT_EQ(ItemText(d, DlgTransition::kFrameCountId), "3");
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(d.GetHandle(), DlgTransition::kExistingDelaysId)));
        EXPECT_FALSE(IsWindowVisible(lengthField()));
        EXPECT_FALSE(IsWindowEnabled(d.LengthPane().GetHandle()));
        TimeSpan length;
        d.LengthPane().GetLength(length);
        // 200, 300 and 400 ms make 900, which replaces the default second for as long as the
        // existing frames are used.
        EXPECT_EQ(length.nanoseconds, 900 * kMs);
        // The composite button may be used for existing frames only.
        EXPECT_NE(SendMessageA(d.Pane().ViewBar(), TB_GETSTATE, 14989, 0) & TBSTATE_ENABLED, 0);
        // The click has not taken effect when this step returns, and the old preview still counts
        // as done. So the next step waits for ten frames and not just for the dialog to be idle.
        ChooseLayers(d, DlgTransition::kAllLayers);
        return true;
      },
      [&] { return Previewed(d) && d.PreviewContent()->FrameCount() == 10; },
      [&] {
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(d.GetHandle(), DlgTransition::kExistingDelaysId)));
        EXPECT_TRUE(IsWindowVisible(lengthField()));
        TimeSpan length;
        d.LengthPane().GetLength(length);
        // The length is back at one second, so the 900 ms were shown without overwriting it.
        EXPECT_EQ(length.nanoseconds, 1000 * kMs);
        EXPECT_EQ(SendMessageA(d.Pane().ViewBar(), TB_GETSTATE, 14989, 0) & TBSTATE_ENABLED, 0);
        ChooseLayers(d, DlgTransition::kCurrentLayer);
        return true;
      },
      [&] { return Previewed(d) && d.PreviewContent()->FrameCount() == 3; },
      [&] {
        ClickCentre(GetDlgItem(d.GetHandle(), IDOK));
        return true;
      },
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(d.AllLayers(), 0u);
  EXPECT_EQ(d.FrameCount(), 3u);
  // The length the user entered is the one kept.
  int64_t length = 0;
  EXPECT_TRUE(StoredSpan("Length", length));
  // The dialog was accepted with 900 ms in effect, yet the second is what gets stored.
  EXPECT_EQ(length, 1000 * kMs);
}

// One second at 250 ms gives four frames. The new delay has to reach the frame count, the delay of
// the previewed frames and the stored value.
TEST_F(DlgTransitionTest, ATypedDelayRecountsTheNewFramesAndDelaysThePreview) {
  auto dialog = MakeTransition();
  DlgTransition& d = *dialog;
  const INT_PTR result = Run(d, {
      [&] { return Previewed(d); },
      [&] {
        // The edit field lies two panes deep, in the delay pane within the length pane, so the ids
        // are looked up one level at a time.
        const HWND delayPane = GetDlgItem(d.LengthPane().GetHandle(), LengthDelayPane::kDelayId);
        auto* field = static_cast<NumEdit*>(Window::FromHandle(GetDlgItem(delayPane, FrameDelayPane::kFieldId)));
        EXPECT_NE(field, nullptr);
        if (!field) return true;
        ClickCentre(field->GetEditWindow());
        // Lets the click be handled before the focus is set, so that it cannot move the caret or
        // the focus afterwards.
        PumpMessages();
        SetFocus(field->GetEditWindow());
        // Selects the whole text, so the typed 250 replaces the old delay instead of being added
        // to it.
        SendMessageA(field->GetEditWindow(), EM_SETSEL, 0, -1);
        InjectText("250");
        // Leaving the field commits it.
        PressKey(VK_TAB);
        return true;
      },
      [&] { return Previewed(d) && d.PreviewContent()->FrameCount() == 4; },
      [&] {
        EXPECT_EQ(ItemText(d, DlgTransition::kFrameCountId), "4");
        for (int64_t frame = 0; frame < 4; ++frame) {
          EXPECT_EQ(d.PreviewContent()->Frame(frame).delay.nanoseconds, 250 * kMs) << frame;
        }
        ClickCentre(GetDlgItem(d.GetHandle(), IDOK));
        return true;
      },
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(d.FrameCount(), 4u);
  EXPECT_EQ(d.FrameDelay().nanoseconds, 250 * kMs);
  int64_t delay = 0;
  EXPECT_TRUE(StoredSpan("Delay", delay));
  EXPECT_EQ(delay, 250 * kMs);
}

// With one frame selected only the last of the three choices stays enabled. The stored preference
// asks for another mode and must give way.
TEST_F(DlgTransitionTest, ASingleSelectedFrameForcesAllLayers) {
  PreferenceKey key(ModuleContext::Get()->GetShortName().c_str(), "Dialogs", "DlgTransition",
                    PreferenceKey::Mode::kSave, true);
  key.WriteDword("AllLayers", 0);
  // The selection is replaced before the dialog is made, because the dialog gets it in its
  // constructor.
  caller_ = FrameLayerSelection();
  caller_.AddFrame(1);
  caller_.AddLayer(0);
  auto dialog = MakeTransition();
  DlgTransition& d = *dialog;
  Run(d, {
      [&] { return Previewed(d); },
      [&] {
        EXPECT_EQ(d.LayersPane().GetValue(), DlgTransition::kAllLayers);
        const HWND pane = d.LayersPane().GetHandle();
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(pane, kFirstLayerChoice)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(pane, kFirstLayerChoice + 1)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(pane, kFirstLayerChoice + 2)));
        ClickCentre(GetDlgItem(d.GetHandle(), IDCANCEL));
        return true;
      },
  });
  // The stored value is still 0 and the dialog was cancelled, so this 1 is the dialog's own
  // decision.
  EXPECT_EQ(d.AllLayers(), 1u);
}

// Neither run stores anything, so the order of the two does not matter here.
TEST_F(DlgTransitionTest, CancelAndClosingStoreNothing) {
  for (bool close : {false, true}) {
    SCOPED_TRACE(close);
    auto dialog = MakeTransition();
    DlgTransition& d = *dialog;
    const INT_PTR result = Run(d, {
        [&] { return Previewed(d); },
        [&] {
          // Changes a value first, so there is something that could be stored by mistake.
          TypeLevel("9");
          return true;
        },
        [&] {
          if (close) {
            PostMessageA(d.GetHandle(), WM_CLOSE, 0, 0);
          } else {
            ClickCentre(GetDlgItem(d.GetHandle(), IDCANCEL));
          }
          return true;
        },
    });
    EXPECT_EQ(result, close ? 0 : IDCANCEL);
    EXPECT_TRUE(catalog_.entry(IndexOf(CLSID_TestLevelFlash, DlgTransition::kCategory))->StartParams.empty());
    uint32_t value = 0;
    EXPECT_FALSE(StoredDword("DlgTransition", "AllLayers", value));
  }
}

TEST_F(DlgTransitionTest, WithoutTransitionsTheBoxShowsAndTheAnswerIsCancel) {
  // This catalog is never loaded and so has no transition to offer. The fixture's own catalog is
  // left out of it.
  PluginCatalog none;
  DlgTransition dialog(none, *document_, caller_);
  ModalScript script({[] { PressKey(VK_RETURN); }});
  script.Start();
  EXPECT_EQ(dialog.Run(HWND()), IDCANCEL);
  // The key was used, so the box did come up before Run answered.
  EXPECT_EQ(script.Remaining(), 0u);
}

// Puts one bad value at a time into an otherwise empty record and expects the full set of
// defaults: "Test Flash", 100 ms, one second, and the units milliseconds and seconds.
TEST_F(DlgTransitionTest, StoredValuesThatDoNotFitKeepTheirDefaults) {
  struct Case {
    const char* what;
    const char* name;
    DWORD type;
    std::vector<uint8_t> data;
  };
  const auto span = [](int64_t value) {
    std::vector<uint8_t> bytes(8);
    // Writes the lowest byte first, as the registry value is read on this platform. The change to
    // unsigned makes shifting a negative number well defined: -5 becomes fb followed by seven ff
    // bytes.
    for (int i = 0; i < 8; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
    return bytes;
  };
  // INT64_MAX nanoseconds at 100 ms a frame would be about 92 billion frames, far more than a
  // 32-bit count can hold. The bytes 45 23 01 00 make the unit 0x12345.
  const Case cases[] = {
      {"delay of four bytes", "Delay", REG_BINARY, {0x00, 0xe1, 0xf5, 0x05}},
      {"delay as a number", "Delay", REG_DWORD, {0x00, 0xe1, 0xf5, 0x05}},
      {"delay of nothing", "Delay", REG_BINARY, span(0)},
      {"delay below nothing", "Delay", REG_BINARY, span(-5)},
      {"length of nothing", "Length", REG_BINARY, span(0)},
      {"length below nothing", "Length", REG_BINARY, span(-1000)},
      {"length of more frames than counted", "Length", REG_BINARY, span(INT64_MAX)},
      {"length of nine bytes", "Length", REG_BINARY, std::vector<uint8_t>(9, 1)},
      {"delay unit not offered", "DelayFormat", REG_DWORD, {99, 0, 0, 0}},
      {"length unit not offered", "LengthFormat", REG_DWORD, {0x45, 0x23, 0x01, 0}},
      {"class unknown", "Clsid", REG_SZ, {'{', 'x', '}', 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes what the case before wrote, so a default seen below is not owed to another bad
    // value. On the first pass there may be nothing to delete, which is why the result is not
    // looked at.
    RegDeleteKeyA(HKEY_CURRENT_USER, RecordKey().c_str());
    SetValue(HKEY_CURRENT_USER, RecordKey(), c.name, c.type, c.data.data(), static_cast<DWORD>(c.data.size()));
    auto dialog = MakeTransition();
    DlgTransition& d = *dialog;
    Run(d, {[&] {
      if (!d.IsIdle()) return false;
      EXPECT_EQ(ItemText(d, DlgTransition::kPluginComboId), "Test Flash");
      EXPECT_EQ(d.LengthPane().GetDelay().nanoseconds, 100 * kMs);
      TimeSpan length;
      d.LengthPane().GetLength(length);
      EXPECT_EQ(length.nanoseconds, 1000 * kMs);
      EXPECT_EQ(d.LengthPane().GetDelayUnitKind(), FrameDelayPane::kMilliseconds);
      EXPECT_EQ(d.LengthPane().GetLengthUnit(), TimeValuePane::kSeconds);
      PostMessageA(d.GetHandle(), WM_COMMAND, IDCANCEL, 0);
      return true;
    }});
  }
}

// The level changes while the worker is held in a frame. The dialog must take the typing
// meanwhile, and the frame under way must not appear later in the old colour.
TEST_F(DlgTransitionTest, AChangeDuringASlowFrameRestartsAndTheOldLevelNeverShows) {
  setMode_(kTestLevelSlow);
  auto dialog = MakeTransition();
  DlgTransition& d = *dialog;
  bool staleSeen = false;
  const INT_PTR result = Run(d, {
      [&] { return Log().waiting > 0; },
      [&] {
        TypeLevel("120");
        return true;
      },
      [&] {
        char text[16] = {};
        GetWindowTextA(LevelEdit(), text, sizeof text);
        EXPECT_STREQ(text, "120");
        // The text has arrived although the preview is still being made, so the dialog's thread
        // was not waiting for the worker.
        EXPECT_FALSE(d.IsIdle());
        // No release call follows in this test. The change of mode is what ends the slow
        // rendering.
        setMode_(kTestLevelWorks);
        return true;
      },
      [&] {
        // Looked at on each round while the step waits, since a stale picture might show for a
        // moment and be painted over before the right one comes.
        if (d.PreviewContent() && d.Pane().ShownFrame(1) == 1 &&
            TransitionPixel(d) == LevelColor(kTestLevelDefault)) {
          staleSeen = true;
        }
        return ShowsSecondFrame(d, LevelColor(120));
      },
      [&] {
        ClickCentre(GetDlgItem(d.GetHandle(), IDCANCEL));
        return true;
      },
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_FALSE(staleSeen);
}

// After a failure the dialog has to be idle, with no content and no progress bar, and must still
// react to the next change.
TEST_F(DlgTransitionTest, AFailingTransitionReturnsToIdleAndTheNextChangePreviewsAgain) {
  setMode_(kTestLevelApplyFails);
  const int before = Log().applies;
  auto dialog = MakeTransition();
  DlgTransition& d = *dialog;
  const INT_PTR result = Run(d, {
      [&] { return Log().applies > before && d.IsIdle(); },
      [&] {
        EXPECT_EQ(d.PreviewContent(), nullptr);
        EXPECT_FALSE(IsWindowVisible(d.Pane().Progress().GetHandle()));
        // The mode is changed before typing, because typing starts the next preview and that one
        // has to succeed.
        setMode_(kTestLevelWorks);
        TypeLevel("30");
        return true;
      },
      [&] { return ShowsSecondFrame(d, LevelColor(30)); },
      [&] {
        ClickCentre(GetDlgItem(d.GetHandle(), IDOK));
        return true;
      },
  });
  EXPECT_EQ(result, IDOK);
}

TEST_F(DlgTransitionTest, ClosingWhileTheWorkerIsBusyStopsItAndLetsEverythingGo) {
  setMode_(kTestLevelSlow);
  // Counted before the dialog exists, so the comparison at the end covers all plug-in instances
  // made on its behalf.
  const int before = Log().liveInstances;
  {
    // The inner block destroys the dialog before the instances are counted again.
    auto dialog = MakeTransition();
    DlgTransition& d = *dialog;
    // The worker can only stop once Render returns: let it go when the dialog closes.
    std::thread opener([&] {
      while (!d.IsClosing()) std::this_thread::yield();
      release_();
    });
    const INT_PTR result = Run(d, {
        [&] { return Log().waiting > 0; },
        [&] {
          PostMessageA(d.GetHandle(), WM_CLOSE, 0, 0);
          return true;
        },
    });
    // The thread reads the dialog through a reference, so it has to finish before the block ends
    // and the dialog is destroyed.
    opener.join();
    EXPECT_EQ(result, 0);
  }
  EXPECT_EQ(Log().liveInstances, before);
}

}  // namespace
