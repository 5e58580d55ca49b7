// The preview pane in a holding dialog: its toolbars by flags, the states
// the preview switch and availability leave, and the notices it sends.
#include "pluginhost/ui/preview/PreviewPane.h"

#include <gtest/gtest.h>

#include "imaging/tests/helpers/DocTestHelpers.h"
#include "operations/playback/PlaybackMessages.h"
#include "operations/playback/TimerEngine.h"
#include "platform/commctrl_bars.h"
#include "views/documents/DocumentServices.h"
#include "views/tests/helpers/SilentTimer.h"
#include "pluginhost/ui/tests/helpers/PaneFixture.h"

namespace {

// Template of the holding dialog, which has a placeholder control with the id kPaneId for the pane
// to replace.
constexpr UINT kPaneHolder = 992;
constexpr UINT kPaneId = 1271;

class PreviewPaneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(holder.CreateModeless(kPaneHolder, HWND(), 0), 0u);
    // IsWindowVisible also looks at the parents, so with a hidden holder Shown would be false for
    // every window in the pane.
    ShowWindow(holder.GetHandle(), SW_SHOW);
    PumpMessages();
  }
  void TearDown() override {
    KeepDesktopOnFailure();
    holder.Destroy();
  }
  void Make(uint32_t flags) {
    ASSERT_EQ(pane.Create(holder.GetHandle(), kPaneId, flags), 0u);
    PumpMessages();
  }
  static bool Shown(HWND window) { return window && IsWindowVisible(window); }
  bool Checked(UINT command) { return SendMessageA(pane.ViewBar(), TB_ISBUTTONCHECKED, command, 0) != 0; }
  // TB_GETSTATE returns -1 for a command the bar lacks. That value has every bit set, so without
  // the test a missing button would pass as enabled.
  static bool Enabled(HWND bar, UINT command) {
    const LRESULT state = SendMessageA(bar, TB_GETSTATE, command, 0);
    return state != -1 && (state & TBSTATE_ENABLED) != 0;
  }
  // Looks for the command id rather than a position, as positions shift with the flags.
  static bool HasCommand(HWND bar, UINT command) {
    const auto count = static_cast<int>(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      TBBUTTON button{};
      SendMessageA(bar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
      if (button.idCommand == static_cast<int>(command)) return true;
    }
    return false;
  }
  std::string FrameText() {
    // Zeroed, so the result is an empty string if no text is copied.
    char text[32] = {};
    GetDlgItemTextA(pane.GetHandle(), PreviewPane::kFrameNumberId, text, sizeof text);
    return text;
  }

  UiTestApp app;
  HolderDialog holder;
  PreviewPane pane;
};

TEST_F(PreviewPaneTest, TheViewBarHoldsTheButtonsItsFlagsAsk) {
  struct Case {
    uint32_t flags;
    // Separators are included, as TB_BUTTONCOUNT counts them. Flags 0x59 give two views, a
    // separator, show preview and composite, which makes 5.
    int buttons;
    UINT present;
    UINT absent;
  };
  // Views, separator, then zoom (4 and a separator), show preview, composite.
  const Case cases[] = {
      {0x59, 5, 14989, 14987},
      {0x5A, 6, 14994, 14987},
      {0x6D, 9, 14991, 14989},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    PreviewPane made;
    ASSERT_EQ(made.Create(holder.GetHandle(), kPaneId, c.flags), 0u);
    EXPECT_EQ(SendMessageA(made.ViewBar(), TB_BUTTONCOUNT, 0, 0), c.buttons);
    EXPECT_TRUE(HasCommand(made.ViewBar(), c.present));
    EXPECT_FALSE(HasCommand(made.ViewBar(), c.absent));
    // The pane took the placeholder's place and id.
    EXPECT_EQ(GetDlgItem(holder.GetHandle(), kPaneId), made.GetHandle());
    // The old pane has to go first, since it holds the id that the new placeholder takes.
    made.Destroy();
    // A fresh placeholder for the next row.
    CreateWindowExA(0, "static", "", WS_CHILD, 5, 5, 300, 250, holder.GetHandle(), HMENU(kPaneId), HINSTANCE(),
                    nullptr);
  }
}

TEST_F(PreviewPaneTest, SwitchingThePreviewOffUnchecksAndDisablesTheViewAndFrameButtons) {
  Make(0x59);
  // View 2 belongs to button 14985, and the check moves there from 14984.
  pane.SetView(2);
  EXPECT_TRUE(Checked(14985));
  EXPECT_FALSE(Checked(14984));
  EXPECT_TRUE(Enabled(pane.TransportBar(), 14165));

  // The user's click on "Show preview" turns it off and tells the dialog.
  SendMessageA(pane.ViewBar(), TB_CHECKBUTTON, 14988, 0);
  SendMessageA(pane.GetHandle(), WM_COMMAND, 14988, 0);
  EXPECT_EQ(pane.showPreview, 0u);
  // The list was not cleared in this test, so a single notice also shows that creating the pane
  // and calling SetView sent none. The assertion guards the index below.
  ASSERT_EQ(holder.notices.size(), 1u);
  EXPECT_EQ(holder.notices[0].id, kPaneId);
  EXPECT_EQ(holder.notices[0].code, kPreviewShowChanged);
  for (UINT view : {14984u, 14985u}) {
    // Both views lose their check, but the pane still remembers view 2: button 14985 is checked
    // again once the preview is back on.
    EXPECT_FALSE(Checked(view));
    EXPECT_FALSE(Enabled(pane.ViewBar(), view));
  }
  EXPECT_FALSE(Enabled(pane.ViewBar(), 14989));
  for (UINT frame : {14163u, 14164u, 14165u, 14166u, 14168u}) EXPECT_FALSE(Enabled(pane.TransportBar(), frame));
  EXPECT_EQ(FrameText(), "");

  // Back on: a window without a picture shows "-".
  SendMessageA(pane.ViewBar(), TB_CHECKBUTTON, 14988, 1);
  SendMessageA(pane.GetHandle(), WM_COMMAND, 14988, 0);
  EXPECT_TRUE(Checked(14985));
  EXPECT_EQ(FrameText(), "-");
}

TEST_F(PreviewPaneTest, WithNothingToPreviewOnlyTheTextShows) {
  Make(0x59);
  // The progress bar is shown beforehand so that the loop below also proves that SetAvailable(0)
  // hides it.
  pane.ShowProgress(1);
  EXPECT_TRUE(Shown(pane.Progress().GetHandle()));
  EXPECT_FALSE(Shown(GetDlgItem(pane.GetHandle(), PreviewPane::kUnavailableTextId)));
  pane.SetAvailable(0);
  // Visits the direct children only, and each except the text must be hidden.
  for (HWND child = GetWindow(pane.GetHandle(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const bool text = GetDlgCtrlID(child) == PreviewPane::kUnavailableTextId;
    EXPECT_EQ(Shown(child), text) << GetDlgCtrlID(child);
  }
  pane.SetAvailable(1);
  EXPECT_TRUE(Shown(pane.Window(0).GetHandle()));
  // Only the window of the current view, 0, returns, not each window the pane owns.
  EXPECT_FALSE(Shown(pane.Window(2).GetHandle()));
}

TEST_F(PreviewPaneTest, EnterAndEscapeInThePaneDoNotEndIt) {
  Make(0x59);
  SendMessageA(pane.GetHandle(), WM_COMMAND, IDCANCEL, 0);
  // Neither command may destroy the pane, and the holder must not receive a cancel from it.
  SendMessageA(pane.GetHandle(), WM_COMMAND, IDOK, 0);
  EXPECT_TRUE(IsWindow(pane.GetHandle()));
  EXPECT_EQ(holder.cancels, 0);
}

TEST_F(PreviewPaneTest, PlayRunsTheOriginalOverItsListAndTheNewImageFollows) {
  SilentTimer timer;
  TimerEngine timers{HWND(), timer};
  ASSERT_EQ(timers.Start(), kStatusOk);
  // The engine has to be running and registered before the pane plays.
  SetDocumentServices({&timers, nullptr});
  BufferManager manager;
  RefPtr<DocData> data(new DocData(manager));
  ASSERT_EQ(data->Create(SmallImage(1, 4, 20, 20)), kStatusOk);
  {
    // Gone before the engine, which its windows play on.
    PreviewPane played;
    ASSERT_EQ(played.Create(holder.GetHandle(), kPaneId, 0x59), 0u);
    played.SetDocument(0, data.Get());
    played.SetDocument(2, data.Get());
    FrameLayerSelection list;
    // The list holds frames 1, 2 and 3, so a position in it is the frame number less 1.
    list.AddFrameRange(1, 3);
    played.SetPlayList(0, list);
    played.SetView(2);
    // Drops earlier notices, so the one counted below comes from the play command.
    holder.notices.clear();
    SendMessageA(played.GetHandle(), WM_COMMAND, 14168, 0);
    EXPECT_TRUE(played.IsPlaying());
    EXPECT_NE(SendMessageA(played.TransportBar(), TB_ISBUTTONCHECKED, 14168, 0), 0);
    ASSERT_EQ(holder.notices.size(), 1u);
    EXPECT_EQ(holder.notices[0].code, kPreviewPlayChanged);
    // Playing starts at the list's first frame; the new image shows its position.
    EXPECT_EQ(played.ShownFrame(0), 1u);
    EXPECT_EQ(played.ShownFrame(2), 0u);
    uint16_t sequence = 0;
    // A tick is matched to its client by the sequence number, so the current one is fetched from
    // the engine.
    ASSERT_NE(timers.FindClient(played.Window(0).Transport()->GetView().Get(), &sequence), 0u);
    // Simulates the timer's message: the frame goes in WPARAM and the sequence in the high word of
    // LPARAM. Widening to uint32_t first keeps the shift out of signed int, which a sequence of
    // 0x8000 or more would overflow.
    SendMessageA(played.Window(0).GetHandle(), MsgTransportTick, 3, static_cast<LPARAM>(uint32_t{sequence} << 16));
    EXPECT_EQ(played.ShownFrame(0), 3u);
    // Frame 3 is the third entry of the list, so the new image shows its frame 2.
    EXPECT_EQ(played.ShownFrame(2), 2u);
    SendMessageA(played.GetHandle(), WM_COMMAND, 14168, 0);
    EXPECT_FALSE(played.IsPlaying());
    EXPECT_EQ(SendMessageA(played.TransportBar(), TB_ISBUTTONCHECKED, 14168, 0), 0);
    // The same command stops playing, and the client must be taken off the engine as well.
    EXPECT_EQ(timers.ClientCount(), 0u);
  }
  // The services point at the local engine, so they are cleared before it stops and goes out of
  // scope.
  SetDocumentServices({});
  timers.Stop();
}

}  // namespace
