/*
 * Checks the slider field, which wraps a trackbar whose units are the field's value divided by a
 * divisor. Input goes in through real mouse and key events or direct scroll messages. FieldParent
 * records what comes out: values, notice codes with the released keys, and help requests. Other
 * tests read painted pixels, or put the field in the place of a dialog control. DragTo leaves the
 * mouse button pressed, so a test releases it itself or relies on TearDown.
 */
#include "framework/controls/fields/SliderField.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "framework/controls/fields/NumEdit.h"
#include "framework/controls/format/NumberFormatCode.h"
#include "framework/controls/tests/helpers/ScreenPixels.h"
#include "framework/controls/tests/helpers/TestApplication.h"
#include "platform/commctrl_bars.h"
#include "platform/dialogs.h"

namespace {

// The same id is given to the field and sought as the placeholder in the dialog.
constexpr UINT kFieldId = 55;

// A parent that records what its fields tell it.
class FieldParent : public Window {
 public:
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == MsgSliderValue && wParam == kFieldId) {
      values.push_back(static_cast<int32_t>(lParam));
      return 0;
    }
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->idFrom == kFieldId) {
      // The notice begins with an NMHDR, so the pointer can be read as the header first and as the
      // whole structure once the id matches.
      const auto* notice = reinterpret_cast<const SliderKeyNotify*>(lParam);
      codes.push_back(static_cast<int>(notice->header.code));
      if (notice->header.code == kSliderKeyUp) {
        // The key is kept for the key release notice alone, since the other codes are checked
        // without one.
        keys.push_back(notice->wParam);
      }
      return 0;
    }
    if (message == WM_HELP || message == MsgContextHelp) {
      // Copied, because the sender's structure need not live longer than the message.
      help = *reinterpret_cast<const HELPINFO*>(lParam);
      helpMessage = message;
      // A distinctive answer, so a test can tell that the parent's reply came back through the
      // field.
      return 0x55;
    }
    return Window::WindowProc(window, message, wParam, lParam);
  }
  std::vector<int32_t> values;
  std::vector<int> codes;
  std::vector<WPARAM> keys;
  HELPINFO help{};
  UINT helpMessage = 0;
};

class SliderFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(parent.Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, 0, 100, 100, 300, 100, HWND(), nullptr, 0),
              0u);
    ASSERT_EQ(field.Create(parent.GetHandle(), WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 200, 30, kFieldId), 0u);
    UpdateWindow(parent.GetHandle());
    // The window has to be painted and its queue empty before tests send mouse input or read
    // pixels.
    PumpMessages();
  }
  void TearDown() override {
    KeepDesktopOnFailure();
    // A test may end with the thumb still held, and the pressed button would carry over into the
    // next one.
    Button(MouseButton::Left, false);
    parent.Destroy();
  }
  HWND Trackbar() { return field.GetTrackbar(); }
  // In trackbar units, not in those of the field: 125 with a divisor of 10 reads as 12.
  int Position() { return static_cast<int>(SendMessageA(Trackbar(), TBM_GETPOS, 0, 0)); }
  RECT Thumb() {
    RECT thumb{};
    SendMessageA(Trackbar(), TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    return thumb;
  }
  // Presses the thumb and drags it right until the field reports the value.
  void DragTo(int32_t value) {
    const RECT thumb = Thumb();
    const int y = (thumb.top + thumb.bottom) / 2;
    int x = (thumb.left + thumb.right) / 2;
    MoveTo(Trackbar(), x, y);
    Button(MouseButton::Left, true);
    // Moves one pixel at a time so that no position is skipped. The limit of 200, the width of the
    // field, ends the loop if the value never comes. If the last recorded value is already the
    // wanted one, the thumb is pressed but not moved.
    while ((parent.values.empty() || parent.values.back() != value) && x < 200) {
      MoveTo(Trackbar(), ++x, y);
    }
  }

  TestApplication app;
  FieldParent parent;
  SliderField field{125, 0, 200, 50, 10, 10};
};

TEST_F(SliderFieldTest, TheTrackbarShowsTheValueOverTheDivisorAndADragReportsValueTimesDivisor) {
  EXPECT_EQ(Position(), 12);
  EXPECT_EQ(SendMessageA(Trackbar(), TBM_GETRANGEMAX, 0, 0), 20);
  EXPECT_EQ(SendMessageA(Trackbar(), TBM_GETPAGESIZE, 0, 0), 5);
  EXPECT_EQ(SendMessageA(Trackbar(), TBM_GETLINESIZE, 0, 0), 1);
  DragTo(130);
  // One step right is position 13, reported as 13 * 10 = 130 and not as 125 + 10. Pixel moves that
  // leave the position at 12 report nothing.
  EXPECT_EQ(parent.values, std::vector<int32_t>{130});
  EXPECT_EQ(field.GetValue(), 130);
  EXPECT_TRUE(parent.codes.empty());
  Button(MouseButton::Left, false);
  // The -1 arrives with the release of the button and marks a drag that ended normally.
  EXPECT_EQ(parent.codes, std::vector<int>{-1});
}

TEST_F(SliderFieldTest, EscapeAndAStolenCaptureEndTheDragWithMinusTwoAndAKeyReleaseWithMinusThree) {
  DragTo(130);
  Key(VK_ESCAPE, true);
  EXPECT_EQ(parent.codes, std::vector<int>{-2});
  Key(VK_ESCAPE, false);
  EXPECT_EQ(parent.codes, (std::vector<int>{-2, -3}));
  EXPECT_EQ(parent.keys, std::vector<WPARAM>{VK_ESCAPE});
  Button(MouseButton::Left, false);
  // The drag was already over, so letting go of the button adds no -1.
  EXPECT_EQ(parent.codes, (std::vector<int>{-2, -3}));

  parent.codes.clear();
  DragTo(140);
  // Setting the capture elsewhere takes it from the trackbar in the middle of the drag.
  SetCapture(parent.GetHandle());
  PumpMessages();
  EXPECT_EQ(parent.codes, std::vector<int>{-2});
  Button(MouseButton::Left, false);
  // The capture now belongs to the parent, so the button release did not free it.
  ReleaseCapture();
  EXPECT_EQ(parent.codes, std::vector<int>{-2});
}

TEST_F(SliderFieldTest, SetValueNotifiesOnlyWhenAskedAndTheDivisorReappliesEverything) {
  field.SetValue(57, TRUE, FALSE);
  // 57 / 10 = 5, while the field itself keeps the value undivided.
  EXPECT_EQ(Position(), 5);
  EXPECT_TRUE(parent.values.empty());
  field.SetValue(60, TRUE, TRUE);
  EXPECT_EQ(parent.values, std::vector<int32_t>{60});
  field.SetDivisor(5);
  // Position and range are worked out again: 60 / 5 = 12 and 200 / 5 = 40. The unchanged value 60
  // is also reported once more.
  EXPECT_EQ(Position(), 12);
  EXPECT_EQ(SendMessageA(Trackbar(), TBM_GETRANGEMAX, 0, 0), 40);
  EXPECT_EQ(parent.values, (std::vector<int32_t>{60, 60}));
  // A marked field reports the next scroll even when the value stays.
  field.SetMarked(TRUE, TRUE);
  SendMessageA(field.GetHandle(), WM_HSCROLL, TB_ENDTRACK, static_cast<LPARAM>(Trackbar().value));
  EXPECT_EQ(parent.values, (std::vector<int32_t>{60, 60, 60}));
  SendMessageA(field.GetHandle(), WM_HSCROLL, TB_ENDTRACK, static_cast<LPARAM>(Trackbar().value));
  // The first scroll used up the mark, so the second, with the value still 60, is silent.
  EXPECT_EQ(parent.values.size(), 3u);
}

TEST_F(SliderFieldTest, TheChannelIsTwoToneAndTheThumbFlat) {
  RECT channel{};
  SendMessageA(Trackbar(), TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  const RECT thumb = Thumb();
  // Close to the right end of the channel, clear of the thumb at position 12 of 20.
  const int x = channel.right - 3;
  EXPECT_EQ(ClientPixel(Trackbar(), x, channel.top + 1), GetSysColor(COLOR_BTNTEXT));
  EXPECT_EQ(ClientPixel(Trackbar(), x, channel.bottom - 2), GetSysColor(COLOR_3DFACE));
  const int middle = (thumb.left + thumb.right) / 2;
  EXPECT_EQ(ClientPixel(Trackbar(), thumb.left, (thumb.top + thumb.bottom) / 2), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(ClientPixel(Trackbar(), middle, (thumb.top + thumb.bottom) / 2), GetSysColor(COLOR_3DFACE));

  EnableWindow(field.GetHandle(), FALSE);
  // Paints the disabled look at once, since the pixels are read right afterwards.
  UpdateWindow(Trackbar());
  EXPECT_EQ(ClientPixel(Trackbar(), x, channel.top + 1), GetSysColor(COLOR_3DHILIGHT));
  EXPECT_EQ(ClientPixel(Trackbar(), x, channel.bottom - 2), GetSysColor(COLOR_3DSHADOW));
  EXPECT_EQ(ClientPixel(Trackbar(), thumb.left, (thumb.top + thumb.bottom) / 2), GetSysColor(COLOR_INACTIVEBORDER));
}

TEST_F(SliderFieldTest, ThePressedThumbIsHatched) {
  DragTo(130);
  UpdateWindow(Trackbar());
  const RECT thumb = Thumb();
  const int y = (thumb.top + thumb.bottom) / 2;
  const int x = (thumb.left + thumb.right) / 2;
  const COLORREF face = GetSysColor(COLOR_3DFACE);
  const COLORREF light = GetSysColor(COLOR_3DHILIGHT);
  const COLORREF here = ClientPixel(Trackbar(), x, y);
  const COLORREF next = ClientPixel(Trackbar(), x + 1, y);
  // The hatch alternates the two colors from pixel to pixel. Which one falls on the middle is not
  // fixed, so both orders pass.
  EXPECT_TRUE((here == face && next == light) || (here == light && next == face)) << std::hex << here << " " << next;
}

TEST_F(SliderFieldTest, MadeInPlaceItTakesThePlaceholdersRectangleIdAndPlace) {
  Dialog pane;
  ASSERT_EQ(pane.CreateModeless(900, parent.GetHandle(), 0), 0u);
  const HWND placeholder = GetDlgItem(pane.GetHandle(), kFieldId);
  ASSERT_TRUE(placeholder);
  RECT before{};
  GetWindowRect(placeholder, &before);
  SliderField inPlace{5, 0, 10, 2, 1, 1};
  ASSERT_EQ(inPlace.CreateInPlace(pane.GetHandle(), kFieldId, WS_CHILD | WS_VISIBLE | WS_TABSTOP), 0u);
  // The placeholder must be gone, or two children would share the id and GetDlgItem could find the
  // wrong one.
  EXPECT_FALSE(IsWindow(placeholder));
  EXPECT_EQ(GetDlgItem(pane.GetHandle(), kFieldId), inPlace.GetHandle());
  RECT after{};
  GetWindowRect(inPlace.GetHandle(), &after);
  EXPECT_EQ(std::make_pair(before.left, before.top), std::make_pair(after.left, after.top));
  EXPECT_EQ(std::make_pair(before.right, before.bottom), std::make_pair(after.right, after.bottom));
  // Following control 1001 directly keeps the place in the child order, which is also the tab
  // order.
  EXPECT_EQ(GetWindow(GetDlgItem(pane.GetHandle(), 1001), GW_HWNDNEXT), inPlace.GetHandle());
  EXPECT_TRUE(IsWindowVisible(inPlace.GetHandle()));
  // No control has this id, so there is nothing to take the place of.
  EXPECT_EQ(inPlace.CreateInPlace(pane.GetHandle(), 4242, WS_CHILD), kStatusFailed);
}

TEST_F(SliderFieldTest, ContextHelpAsksTheParentForTheFieldWindow) {
  NumEdit number{0, 10, 1, NF_PLAIN | NF_EDIT, 0, 1, 5, 0};
  ASSERT_EQ(number.Create(10, 50, 80, 22, parent.GetHandle(), 0, kFieldId + 1), 0u);
  struct Case {
    HWND window;
    UINT message;
    int id;
  } cases[] = {
      {field.GetHandle(), WM_HELP, kFieldId},
      {field.GetHandle(), MsgContextHelp, kFieldId},
      {number.GetHandle(), WM_HELP, kFieldId + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Cleared so that the structure left by the previous case cannot satisfy the checks.
    parent.help = HELPINFO{};
    // The control id 1000 and context id 7 are deliberately not the field's own. The parent must
    // see them replaced, by 55 or 56 and by 0.
    HELPINFO asked{sizeof(HELPINFO), HELPINFO_WINDOW, 1000, HANDLE(c.window), 7, POINT{}};
    EXPECT_EQ(SendMessageA(c.window, c.message, 0, reinterpret_cast<LPARAM>(&asked)), 0x55);
    EXPECT_EQ(parent.helpMessage, c.message);
    EXPECT_EQ(parent.help.iContextType, HELPINFO_WINDOW);
    EXPECT_EQ(parent.help.iCtrlId, c.id);
    EXPECT_EQ(HWND(parent.help.hItemHandle), c.window);
    EXPECT_EQ(parent.help.dwContextId, 0u);
  }
}

}  // namespace
