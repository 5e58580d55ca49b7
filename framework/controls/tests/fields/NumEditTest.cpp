/*
 * Checks the number field: which characters it lets in, how arrows and typing change its value,
 * and when it notifies its parent. The first test calls the character filter directly. The others
 * use a real field under a FieldParent, which counts change notices, with a second edit window
 * beside it to take the focus away. Typed text is settled when the field loses the focus, so those
 * tests type, pump messages, move the focus and pump again before reading the value.
 */
#include "framework/controls/fields/NumEdit.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/controls/format/NumberFormatCode.h"
#include "framework/controls/tests/helpers/TestApplication.h"
#include "platform/controls.h"
#include "platform/notify.h"

namespace {

TEST(EditCtlTest, TheKeyFilterFollowsTheInputKind) {
  struct Case {
    uint32_t code;
    const char* accepted;
    const char* refused;
  } cases[] = {
      {NF_PLAIN, "0123456789-,\b", ".:\"aFx "},
      {NF_PLAIN | NF_INPUT_HEX, "09afAF-", ".:\"gG"},
      {NF_FIXED | NF_INPUT_DECIMAL, "7.", ":\"a"},
      {NF_TIMECODE | NF_INPUT_TIME, ":.cD", "\""},
      {NF_INCHES | NF_INPUT_INCHES, ".\"", ":b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The cast keeps a plain char from being sign-extended on its way to the unsigned parameter.
    for (const char* p = c.accepted; *p; ++p) EXPECT_TRUE(EditAcceptsChar(c.code, static_cast<unsigned char>(*p))) << *p;
    for (const char* p = c.refused; *p; ++p) EXPECT_FALSE(EditAcceptsChar(c.code, static_cast<unsigned char>(*p))) << *p;
  }
  // Copy, paste, cut and undo get through every filter; other control characters do not.
  for (unsigned control : {3u, 22u, 24u, 26u}) EXPECT_TRUE(EditAcceptsChar(NF_PLAIN, control)) << control;
  for (unsigned control : {1u, 7u, 13u, 27u}) EXPECT_FALSE(EditAcceptsChar(NF_PLAIN, control)) << control;
}

// A parent that counts the field's change notices.
class FieldParent : public Window {
 public:
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    // The notice code is unsigned, so -1 needs the cast to compare equal.
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == static_cast<UINT>(-1)) {
      ++changes;
      lastId = reinterpret_cast<const NMHDR*>(lParam)->idFrom;
    }
    return Window::WindowProc(window, message, wParam, lParam);
  }
  int changes = 0;
  UINT_PTR lastId = 0;
};

class NumEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(parent.Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, 0, 0, 0, 300, 100, HWND(), nullptr, 0), 0u);
    other = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 150, 10, 80, 20, parent.GetHandle(), HMENU(),
                            GetModuleHandleA(nullptr), nullptr);
    ASSERT_EQ(field.Create(10, 10, 100, 22, parent.GetHandle(), 0, 77), 0u);
  }
  // Destroying the parent also destroys the field and the second edit window, which are its
  // children.
  void TearDown() override { parent.Destroy(); }
  std::string Text() {
    char text[64] = {};
    GetWindowTextA(field.GetEditWindow(), text, sizeof text);
    return text;
  }
  void FocusField() {
    // The focus is given to the field's outer window, and the pump lets it settle before a test
    // sends keys.
    SetFocus(field.GetHandle());
    PumpMessages();
  }

  TestApplication app;
  FieldParent parent;
  HWND other{};
  // Starts at its maximum of 10, so an up step has nowhere to go.
  NumEdit field{0, 10, 10, NF_PLAIN | NF_EDIT, 0, 1, 5, 0};
};

TEST_F(NumEditTest, TheUpArrowAtTheMaximumStaysThereAndStillNotifies) {
  EXPECT_EQ(Text(), "10");
  FocusField();
  Key(VK_UP, true);
  Key(VK_UP, false);
  EXPECT_EQ(field.GetValue(), 10);
  // The step is reported although the value stays 10, and releasing the key adds no second notice.
  EXPECT_EQ(parent.changes, 1);
  EXPECT_EQ(parent.lastId, 77u);
  Key(VK_DOWN, true);
  Key(VK_DOWN, false);
  EXPECT_EQ(field.GetValue(), 9);
  EXPECT_EQ(Text(), "9");
}

TEST_F(NumEditTest, TypingAboveTheMaximumClampsOnFocusLossAndLeavingUntouchedChangesNothing) {
  field.SetValue(4, 0);
  FocusField();
  SetFocus(other);
  PumpMessages();
  // Passing the focus through without typing sends nothing, and neither did SetValue with 0 as its
  // second argument.
  EXPECT_EQ(parent.changes, 0);
  EXPECT_EQ(field.GetValue(), 4);
  FocusField();
  InjectText("99");
  PumpMessages();
  SetFocus(other);
  PumpMessages();
  EXPECT_EQ(field.GetValue(), 10);
  EXPECT_EQ(Text(), "10");
  // One notice covers the two typed digits and the clamping to 10 together.
  EXPECT_EQ(parent.changes, 1);
}

TEST_F(NumEditTest, CutAndPasteWorkThroughTheFilter) {
  field.SetValue(5, 0);
  FocusField();
  const HWND edit = field.GetEditWindow();
  // Selects the whole text, so the cut empties the field. Pasting the 5 twice then gives "55",
  // which is above the maximum but stays as text while the focus remains.
  SendMessageA(edit, EM_SETSEL, 0, -1);
  SendMessageA(edit, WM_CHAR, 24, 0);
  EXPECT_EQ(Text(), "");
  SendMessageA(edit, WM_CHAR, 22, 0);
  SendMessageA(edit, WM_CHAR, 22, 0);
  EXPECT_EQ(Text(), "55");
  SendMessageA(edit, WM_CHAR, 'x', 0);
  EXPECT_EQ(Text(), "55");
}

TEST_F(NumEditTest, AnIndeterminateFieldShowsNothingUntilTyping) {
  field.SetIndeterminate(1, 1);
  // The empty text stands for "no single value", and the typed 3 ends that state once the focus
  // leaves.
  EXPECT_EQ(Text(), "");
  FocusField();
  InjectText("3");
  PumpMessages();
  SetFocus(other);
  PumpMessages();
  EXPECT_EQ(field.GetValue(), 3);
  EXPECT_EQ(Text(), "3");
}

TEST_F(NumEditTest, AReadOnlyFieldIgnoresTypingAndSteps) {
  field.SetValue(4, 0);
  field.SetReadOnly(TRUE, TRUE);
  // Read-only does not disable the edit window, so it can still take the focus.
  EXPECT_TRUE(IsWindowEnabled(field.GetEditWindow()));
  FocusField();
  InjectText("7");
  Key(VK_UP, true);
  Key(VK_UP, false);
  SetFocus(other);
  PumpMessages();
  EXPECT_EQ(Text(), "4");
  EXPECT_EQ(field.GetValue(), 4);
  EXPECT_EQ(parent.changes, 0);
  // A field enabled again while read-only keeps its steps off.
  EnableWindow(field.GetHandle(), FALSE);
  EnableWindow(field.GetHandle(), TRUE);
  FocusField();
  Key(VK_UP, true);
  Key(VK_UP, false);
  EXPECT_EQ(field.GetValue(), 4);
  field.SetReadOnly(FALSE, TRUE);
  FocusField();
  Key(VK_UP, true);
  Key(VK_UP, false);
  // With read-only lifted the same key works again: 4 becomes 5, and the first notice of the test
  // arrives.
  EXPECT_EQ(field.GetValue(), 5);
  EXPECT_EQ(parent.changes, 1);
}

}  // namespace
