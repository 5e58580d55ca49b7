/*
 * Drives the Edit control as a user would, with injected keys, text and clicks as well as EM_
 * messages, and checks its text, selection, clipboard use and the notifications its parent
 * receives. A test makes a focused control with MakeEdit, acts on it and reads it back through
 * Text and Selection. Injected input waits in the queue, so text from InjectText needs a Pump
 * before the result is read, while Press pumps by itself. The parent window and the recorded
 * commands come from the ControlTest base.
 */
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "ControlTestParent.h"
#include "platform/clipboard.h"
#include "platform/kernel.h"

namespace {

class Edit : public ControlTest {
 protected:
  // The 5 is the control id that the expected commands carry. Focus is set and the queue served
  // before commands is cleared, so the notifications of the setup do not mix with those under
  // test.
  HWND MakeEdit(LPCSTR text, DWORD style = 0) {
    HWND edit = Make("Edit", text, style | WS_BORDER, 5, {10, 10, 210, 34});
    SetFocus(edit);
    Pump();
    commands.clear();
    return edit;
  }
  static std::string Text(HWND edit) {
    char text[256] = {};
    GetWindowTextA(edit, text, sizeof(text));
    return text;
  }
  static std::pair<DWORD, DWORD> Selection(HWND edit) {
    // No test text reaches 99 characters, so a position the control failed to write shows up as a
    // mismatch.
    DWORD start = 99, end = 99;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
  // Modifiers go down before the key and come up after it, so that the key is seen with them held.
  static void Press(UINT key, bool shift = false, bool control = false) {
    if (shift) InjectKey(VK_SHIFT, true);
    if (control) InjectKey(VK_CONTROL, true);
    InjectKey(key, true);
    InjectKey(key, false);
    if (control) InjectKey(VK_CONTROL, false);
    if (shift) InjectKey(VK_SHIFT, false);
    Pump();
  }
};

// Setting data needs an owner window.
void PutOnClipboard(HWND owner, const char* text) {
  // A failed assertion returns from this helper only; the calling test goes on.
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  // One byte more than the text, for the terminating zero that CF_TEXT requires.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
  memcpy(GlobalLock(block), text, strlen(text) + 1);
  GlobalUnlock(block);
  // From here the block belongs to the clipboard, so it is not freed here.
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
}

std::string ClipboardText() {
  // Keeps a clipboard that could not be opened apart from one that holds no text.
  if (!OpenClipboard(nullptr)) return "<busy>";
  std::string text;
  HANDLE block = GetClipboardData(CF_TEXT);
  if (block != nullptr) {
    text = static_cast<const char*>(GlobalLock(block));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

TEST_F(Edit, KeysEditTheLine) {
  struct Case {
    const char* name;
    const char* initial;
    std::function<void(HWND)> act;
    const char* text;
    DWORD start;
    DWORD end;
  };
  // A new control has its caret at 0, so typing "xy" into "abc" gives "xyabc" with the caret at 2.
  // Undo is itself undoable: the first Ctrl+Z takes the typed "x" out and the second puts it back.
  // Undoing a delete restores the character and selects it, hence 0 to 1.
  const Case cases[] = {
      {"typing at the start", "abc", [](HWND) { InjectText("xy"); }, "xyabc", 2, 2},
      {"end then type", "abc", [](HWND) { Press(VK_END); InjectText("!"); }, "abc!", 4, 4},
      {"backspace at the start", "abc", [](HWND) { Press(VK_BACK); }, "abc", 0, 0},
      {"backspace after right", "abc", [](HWND) { Press(VK_RIGHT); Press(VK_BACK); }, "bc", 0, 0},
      {"delete", "abc", [](HWND) { Press(VK_DELETE); }, "bc", 0, 0},
      {"delete at the end", "abc", [](HWND) { Press(VK_END); Press(VK_DELETE); }, "abc", 3, 3},
      {"shift+right selects", "abcd", [](HWND) { Press(VK_RIGHT); Press(VK_RIGHT, true); Press(VK_RIGHT, true); },
       "abcd", 1, 3},
      {"typing replaces the selection", "abcd",
       [](HWND e) { SendMessageA(e, EM_SETSEL, 1, 3); InjectText("Z"); }, "aZd", 2, 2},
      {"left collapses to the start", "abcd",
       [](HWND e) { SendMessageA(e, EM_SETSEL, 1, 3); Press(VK_LEFT); }, "abcd", 1, 1},
      {"shift+home from the end", "abcd", [](HWND) { Press(VK_END); Press(VK_HOME, true); }, "abcd", 0, 4},
      {"backspace removes the selection", "abcd",
       [](HWND e) { SendMessageA(e, EM_SETSEL, 0, -1); Press(VK_BACK); }, "", 0, 0},
      {"undo twice redoes", "abc", [](HWND) { InjectText("x"); Press('Z', false, true); Press('Z', false, true); },
       "xabc", 1, 1},
      {"undo", "abc", [](HWND) { Press(VK_DELETE); Press('Z', false, true); }, "abc", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new control for each case, so neither selection nor undo state carries over.
    HWND edit = MakeEdit(c.initial);
    c.act(edit);
    Pump();
    EXPECT_EQ(Text(edit), c.text);
    EXPECT_EQ(Selection(edit), std::make_pair(c.start, c.end));
    DestroyWindow(edit);
    Pump();
  }
}

TEST_F(Edit, SetSelEdges) {
  HWND edit = MakeEdit("hello");
  struct Case {
    WPARAM start;
    LPARAM end;
    DWORD gotStart;
    DWORD gotEnd;
  };
  // Reversed ends are swapped, an end of -1 means the end of the text, and 99 is cut to the length
  // 5. A start of -1 leaves no selection: after 2 to 5 was selected, the caret stands at 5.
  const Case cases[] = {{1, 3, 1, 3}, {4, 2, 2, 4}, {0, -1, 0, 5}, {2, 99, 2, 5}, {static_cast<WPARAM>(-1), 0, 5, 5}};
  for (const Case& c : cases) {
    SendMessageA(edit, EM_SETSEL, c.start, c.end);
    EXPECT_EQ(Selection(edit), std::make_pair(c.gotStart, c.gotEnd));
  }
  // Without pointers the positions come back packed in the result, start in the low word and end
  // in the high word.
  EXPECT_EQ(SendMessageA(edit, EM_GETSEL, 0, 0), static_cast<LRESULT>(MAKELONG(5, 5)));
}

TEST_F(Edit, NotifiesThroughItsParent) {
  HWND edit = MakeEdit("");
  InjectText("a");
  Pump();
  SetFocus(parent);
  Pump();
  EXPECT_EQ(commands, (std::vector<Command>{{5, EN_UPDATE, edit}, {5, EN_CHANGE, edit}, {5, EN_KILLFOCUS, edit}}));
  commands.clear();
  SetFocus(edit);
  Press(VK_BACK);
  Press(VK_BACK);
  // The second backspace finds the text already empty and notifies nothing, so just one update and
  // change pair follows the focus.
  EXPECT_EQ(commands, (std::vector<Command>{{5, EN_SETFOCUS, edit}, {5, EN_UPDATE, edit}, {5, EN_CHANGE, edit}}));
  commands.clear();
  SetWindowTextA(edit, "new");
  // No Pump is needed: the notifications arrive within the SetWindowTextA call.
  EXPECT_EQ(commands, (std::vector<Command>{{5, EN_UPDATE, edit}, {5, EN_CHANGE, edit}}));
  EXPECT_EQ(Text(edit), "new");
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{0}));
  // Replacing the whole text from the program leaves nothing to undo.
  EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0));
}

TEST_F(Edit, LimitCutsTyping) {
  HWND edit = MakeEdit("ab");
  EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 30000);
  SendMessageA(edit, EM_LIMITTEXT, 4, 0);
  InjectText("xyz");
  Pump();
  // Two characters are present and the limit is 4, so only "xy" of "xyz" fits, and EN_MAXTEXT
  // reports the cut.
  EXPECT_EQ(Text(edit), "xyab");
  EXPECT_EQ(commands.back(), (Command{5, EN_MAXTEXT, edit}));
  // A limit of 0 asks for the largest one, not for an empty control.
  SendMessageA(edit, EM_LIMITTEXT, 0, 0);
  EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST_F(Edit, ReadOnlyRefusesChangesButCopies) {
  HWND edit = MakeEdit("fixed");
  EXPECT_TRUE(SendMessageA(edit, EM_SETREADONLY, TRUE, 0));
  EXPECT_TRUE(GetWindowLongA(edit, GWL_STYLE) & ES_READONLY);
  // Gives Ctrl+V something to paste, so that unchanged text proves a refusal and not an empty
  // clipboard.
  PutOnClipboard(parent, "pasted");
  InjectText("x");
  Press(VK_DELETE);
  Press('V', false, true);
  EXPECT_EQ(Text(edit), "fixed");
  EXPECT_TRUE(commands.empty());
  SendMessageA(edit, EM_SETSEL, 0, 3);
  Press('C', false, true);
  EXPECT_EQ(ClipboardText(), "fix");
  SendMessageA(edit, EM_SETREADONLY, FALSE, 0);
  InjectText("x");
  Pump();
  // The selection 0 to 3 outlived the copy and the style change, so "x" replaces "fix".
  EXPECT_EQ(Text(edit), "xed");
}

TEST_F(Edit, ClipboardKeys) {
  HWND edit = MakeEdit("one two");
  SendMessageA(edit, EM_SETSEL, 0, 4);
  Press('X', false, true);
  EXPECT_EQ(Text(edit), "two");
  EXPECT_EQ(ClipboardText(), "one ");
  Press(VK_END);
  Press('V', false, true);
  EXPECT_EQ(Text(edit), "twoone ");
  // A pasted line break ends what goes into a one-line control.
  PutOnClipboard(parent, "A\r\nB");
  Press('V', false, true);
  EXPECT_EQ(Text(edit), "twoone A");
  // Takes back the last paste alone; the earlier one stays.
  EXPECT_TRUE(SendMessageA(edit, EM_UNDO, 0, 0));
  EXPECT_EQ(Text(edit), "twoone ");
}

TEST_F(Edit, PasswordShowsStarsAndKeepsTheClipboard) {
  HWND edit = MakeEdit("", ES_PASSWORD);
  PutOnClipboard(parent, "before");
  InjectText("secret");
  Pump();
  EXPECT_EQ(Text(edit), "secret");
  SendMessageA(edit, EM_SETSEL, 0, -1);
  Press('C', false, true);
  Press('X', false, true);
  // Neither copy nor cut may hand out the hidden text, and the cut must not delete it either.
  EXPECT_EQ(ClipboardText(), "before");
  EXPECT_EQ(Text(edit), "secret");
  // Unfocused, nothing is highlighted: it looks as six stars would.
  SetFocus(parent);
  Pump();
  // Reads 80 by 20 pixels from one pixel inside the control's corner at 10, 10, which leaves out
  // the border.
  auto shot = [] {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 80; ++x) pixels.push_back(ScreenPixel(kOrigin + 11 + x, kOrigin + 11 + y));
    }
    return pixels;
  };
  std::vector<COLORREF> hidden = shot();
  DestroyWindow(edit);
  Make("Edit", "******", WS_BORDER, 6, {10, 10, 210, 34});
  EXPECT_EQ(hidden, shot());
  // Two blank controls would match as well, so some pixels must have the text colour.
  EXPECT_NE(std::count(hidden.begin(), hidden.end(), GetSysColor(COLOR_WINDOWTEXT)), 0);
}

TEST_F(Edit, ClickPlacesTheCaret) {
  HWND edit = MakeEdit("abcdefgh");
  ClickAt(200, 20);
  // A click to the right of the text puts the caret behind the last of the 8 characters.
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{8}, DWORD{8}));
  ClickAt(11, 20);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{0}));
  POINT caret{};
  GetCaretPos(&caret);
  EXPECT_EQ(caret.x, 1);
}

}  // namespace
