/*
 * Exercises the edit control from outside, through injected keys, text and mouse input and through
 * window messages, then checks its text, selection, parent notifications, clipboard effects and
 * screen pixels. MakeEdit gives a test a focused control with an empty command log, and Check runs
 * tables of key cases, each on a fresh control. Injected input takes effect when messages are
 * pumped, which Press does itself, while InjectText must be followed by a Pump or a Press before
 * results are read. Keyboard focus and the clipboard are shared state, so tests set both up
 * themselves.
 */
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/tests/helpers/ControlTestParent.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/kernel.h"

namespace {

class Edit : public ControlTest {
 protected:
  // Control id 5 is the one the tests expect in the recorded commands. The log is cleared after
  // the focus change has been pumped, so that it starts without the notifications of the setup.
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
    // 99 lies beyond the short texts used here, so an answer that was never written shows up as a
    // mismatch.
    DWORD start = 99, end = 99;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
  struct KeyCase {
    const char* name;
    const char* initial;
    std::function<void(HWND)> act;
    const char* text;
    DWORD start;
    DWORD end;
  };
  // Each case on a control of its own, with these styles.
  void Check(const std::vector<KeyCase>& cases, DWORD style) {
    // The trace names the failing case. Pumping after the action delivers text it injected last,
    // and pumping after the destruction keeps leftover messages away from the next case.
    for (const KeyCase& c : cases) {
      SCOPED_TRACE(c.name);
      HWND edit = MakeEdit(c.initial, style);
      c.act(edit);
      Pump();
      EXPECT_EQ(Text(edit), c.text);
      EXPECT_EQ(Selection(edit), std::make_pair(c.start, c.end));
      DestroyWindow(edit);
      Pump();
    }
  }
  static void Press(UINT key, bool shift = false, bool control = false) {
    // Modifiers go down before the key and come up after it, so the key press falls inside the
    // time they are held.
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
  ASSERT_TRUE(OpenClipboard(owner));
  // Emptying makes the owner window the clipboard's owner, which has to happen before data is set.
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
  memcpy(GlobalLock(block), text, strlen(text) + 1);
  GlobalUnlock(block);
  // On success the system owns the block, so it is not freed here. CF_TEXT ends at a zero byte,
  // hence the extra byte allocated and copied.
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
}

std::string ClipboardText() {
  // The marker keeps a clipboard that could not be opened apart from one without text, which gives
  // an empty string.
  if (!OpenClipboard(nullptr)) return "<busy>";
  std::string text;
  HANDLE block = GetClipboardData(CF_TEXT);
  if (block != nullptr) {
    // The block stays the clipboard's property: its text is copied before closing, and it is never
    // freed here.
    text = static_cast<const char*>(GlobalLock(block));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

// A new control has its caret at 0, so typing "xy" into "abc" gives "xyabc" with the caret at 2.
// Undo holds one step and is itself undoable, so a second Ctrl+Z brings the typed "x" back.
// Undoing a deletion selects the restored character, hence 0 to 1.
TEST_F(Edit, KeysEditTheLine) {
  Check({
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
  }, 0);
}

TEST_F(Edit, SetSelEdges) {
  HWND edit = MakeEdit("hello");
  struct Case {
    WPARAM start;
    LPARAM end;
    DWORD gotStart;
    DWORD gotEnd;
  };
  // With five characters, a reversed range is put in order (4, 2 becomes 2, 4), an end of -1 means
  // the end of the text, and 99 is cut to 5. A start of -1 drops the selection; the case before it
  // left 2 to 5, and the caret stays at 5. The order of these cases therefore matters.
  const Case cases[] = {{1, 3, 1, 3}, {4, 2, 2, 4}, {0, -1, 0, 5}, {2, 99, 2, 5}, {static_cast<WPARAM>(-1), 0, 5, 5}};
  for (const Case& c : cases) {
    SendMessageA(edit, EM_SETSEL, c.start, c.end);
    EXPECT_EQ(Selection(edit), std::make_pair(c.gotStart, c.gotEnd));
  }
  // Without pointers the answer comes packed in the result, start in the low word and end in the
  // high word.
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
  // The first backspace removed the "a"; this one finds nothing to delete and must send nothing,
  // so just one update and change pair is expected.
  Press(VK_BACK);
  EXPECT_EQ(commands, (std::vector<Command>{{5, EN_SETFOCUS, edit}, {5, EN_UPDATE, edit}, {5, EN_CHANGE, edit}}));
  commands.clear();
  // Setting the text from the program notifies the parent as typing does, but also puts the caret
  // back at 0 and discards the undo step.
  SetWindowTextA(edit, "new");
  EXPECT_EQ(commands, (std::vector<Command>{{5, EN_UPDATE, edit}, {5, EN_CHANGE, edit}}));
  EXPECT_EQ(Text(edit), "new");
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{0}));
  EXPECT_FALSE(SendMessageA(edit, EM_CANUNDO, 0, 0));
}

TEST_F(Edit, LimitCutsTyping) {
  HWND edit = MakeEdit("ab");
  EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 30000);
  SendMessageA(edit, EM_LIMITTEXT, 4, 0);
  // Two characters fit under the limit of 4: "x" and "y" go in before "ab", then "z" is dropped
  // and reported with EN_MAXTEXT.
  InjectText("xyz");
  Pump();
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
  // Gives Ctrl+V something to insert, so a paste that got through would change the text.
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
  // The selection of "fix" survives the switch back to writable, so "x" replaces it and leaves
  // "xed".
  InjectText("x");
  Pump();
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
  // Undo takes back the last paste alone; the "one " pasted before it stays.
  EXPECT_TRUE(SendMessageA(edit, EM_UNDO, 0, 0));
  EXPECT_EQ(Text(edit), "twoone ");
}

TEST_F(Edit, PasswordShowsStarsAndKeepsTheClipboard) {
  HWND edit = MakeEdit("", ES_PASSWORD);
  PutOnClipboard(parent, "before");
  InjectText("secret");
  Pump();
  EXPECT_EQ(Text(edit), "secret");
  // Everything is selected, so a copy or cut that was allowed would replace "before" on the
  // clipboard, and a cut would also empty the text.
  SendMessageA(edit, EM_SETSEL, 0, -1);
  Press('C', false, true);
  Press('X', false, true);
  EXPECT_EQ(ClipboardText(), "before");
  EXPECT_EQ(Text(edit), "secret");
  // Unfocused, nothing is highlighted: it looks as six stars would.
  SetFocus(parent);
  Pump();
  // Reads 80 x 20 pixels from the client corner, at 11 because the control sits at 10 and has a
  // one-pixel border.
  auto shot = [] {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 80; ++x) pixels.push_back(ScreenPixel(kOrigin + 11 + x, kOrigin + 11 + y));
    }
    return pixels;
  };
  std::vector<COLORREF> hidden = shot();
  DestroyWindow(edit);
  // Uses Make and not MakeEdit because the latter would give this control the focus, and with it a
  // caret that the first picture lacks.
  Make("Edit", "******", WS_BORDER, 6, {10, 10, 210, 34});
  EXPECT_EQ(hidden, shot());
  // Two blank pictures would also be equal, so some text-coloured pixels must be present.
  EXPECT_NE(std::count(hidden.begin(), hidden.end(), GetSysColor(COLOR_WINDOWTEXT)), 0);
}

TEST_F(Edit, SeveralLinesBreakAtReturn) {
  // Positions count a line break as two characters. In "abc\r\nxyz" the second line starts at 5,
  // so going down from column 2 lands on 7. In "abcdef\r\nxy" it starts at 8 and holds two
  // characters, so column 5 is cut to its end at 10.
  auto at = [](HWND e, DWORD position) { SendMessageA(e, EM_SETSEL, position, position); };
  Check({
      {"return breaks the line", "ab", [](HWND) { Press(VK_END); Press(VK_RETURN); InjectText("c"); }, "ab\r\nc", 5,
       5},
      {"backspace joins the lines", "ab\r\ncd", [&](HWND e) { at(e, 4); Press(VK_BACK); }, "abcd", 2, 2},
      {"delete joins the lines", "ab\r\ncd", [&](HWND e) { at(e, 2); Press(VK_DELETE); }, "abcd", 2, 2},
      {"right steps over the break", "ab\r\ncd", [&](HWND e) { at(e, 2); Press(VK_RIGHT); }, "ab\r\ncd", 4, 4},
      {"left steps back over it", "ab\r\ncd", [&](HWND e) { at(e, 4); Press(VK_LEFT); }, "ab\r\ncd", 2, 2},
      {"down keeps the column", "abc\r\nxyz", [&](HWND e) { at(e, 2); Press(VK_DOWN); }, "abc\r\nxyz", 7, 7},
      {"down to a shorter line stops at its end", "abcdef\r\nxy", [&](HWND e) { at(e, 5); Press(VK_DOWN); },
       "abcdef\r\nxy", 10, 10},
      {"up from the first line stays in it", "abc\r\nxyz", [&](HWND e) { at(e, 1); Press(VK_UP); }, "abc\r\nxyz", 1,
       1},
      {"home stays in the line", "ab\r\ncdef", [&](HWND e) { at(e, 6); Press(VK_HOME); }, "ab\r\ncdef", 4, 4},
      {"end stays in the line", "ab\r\ncdef", [&](HWND e) { at(e, 1); Press(VK_END); }, "ab\r\ncdef", 2, 2},
      {"control+end goes to the end of the text", "ab\r\ncd", [](HWND) { Press(VK_END, false, true); },
       "ab\r\ncd", 6, 6},
      {"shift+down selects to the next line", "ab\r\ncd", [](HWND) { Press(VK_DOWN, true); }, "ab\r\ncd", 0, 4},
      {"pasting keeps the breaks", "",
       [this](HWND) { PutOnClipboard(parent, "A\r\nB"); Press('V', false, true); }, "A\r\nB", 4, 4},
  }, ES_MULTILINE | ES_AUTOVSCROLL);
}

TEST_F(Edit, AnswersAboutItsLines) {
  HWND edit = MakeEdit("one\r\ntwo words\r\n\r\nlast", ES_MULTILINE);
  EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 4);
  struct Case {
    UINT message;
    WPARAM wParam;
    LRESULT answer;
  };
  const Case cases[] = {
      {EM_LINEINDEX, 0, 0},       {EM_LINEINDEX, 1, 5},       {EM_LINEINDEX, 2, 16},     {EM_LINEINDEX, 3, 18},
      {EM_LINEINDEX, 4, -1},      {EM_LINELENGTH, 7, 9},      {EM_LINELENGTH, 16, 0},    {EM_LINELENGTH, 99, 4},
      {EM_LINEFROMCHAR, 4, 0},    {EM_LINEFROMCHAR, 5, 1},    {EM_LINEFROMCHAR, 18, 3},  {EM_LINEFROMCHAR, 99, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.message << " " << c.wParam);
    EXPECT_EQ(SendMessageA(edit, c.message, c.wParam, 0), c.answer);
  }
  // -1 asks about the caret's line.
  SendMessageA(edit, EM_SETSEL, 7, 7);
  EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, static_cast<WPARAM>(-1), 0), 5);
  EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, static_cast<WPARAM>(-1), 0), 9);
  EXPECT_EQ(SendMessageA(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 1);
  // A line is copied as far as the buffer says it has room, unterminated.
  char line[8] = "\x04\0xxxxx";
  // The first word of the buffer holds its size, here 4, and is overwritten by the text. Four
  // characters, "two ", are copied and the x's after them stay. A line that does not exist copies
  // nothing and returns 0.
  EXPECT_EQ(SendMessageA(edit, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line)), 4);
  EXPECT_EQ(std::string(line, 6), std::string("two xx"));
  EXPECT_EQ(SendMessageA(edit, EM_GETLINE, 9, reinterpret_cast<LPARAM>(line)), 0);
  // One line: the line breaks are text.
  HWND single = MakeEdit("a\r\nb");
  EXPECT_EQ(SendMessageA(single, EM_GETLINECOUNT, 0, 0), 1);
  EXPECT_EQ(SendMessageA(single, EM_LINELENGTH, 0, 0), 4);
}

TEST_F(Edit, ScrollsItsLinesToKeepTheCaretInView) {
  std::string text = "0";
  for (char line = '1'; line <= '9'; ++line) text += std::string("\r\n") + line;
  HWND edit = Make("Edit", text.c_str(), ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER, 5, {10, 10, 210, 60});
  SetFocus(edit);
  Pump();
  auto first = [&] { return static_cast<int>(SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0)); };
  RECT client;
  GetClientRect(edit, &client);
  auto caretInside = [&] {
    POINT caret{};
    GetCaretPos(&caret);
    return caret.y >= 0 && caret.y < client.bottom;
  };
  EXPECT_EQ(first(), 0);
  Press(VK_END, false, true);
  // With the caret on the tenth line, the top line is the furthest the view can scroll. It must
  // lie strictly between 0 and 9, as the control shows several lines but not all ten.
  int last = first();
  EXPECT_GT(last, 0);
  EXPECT_LT(last, 9);
  EXPECT_TRUE(caretInside());
  EXPECT_EQ(GetScrollPos(edit, SB_VERT), last);
  // The bar and the wheel scroll without moving the caret, never past the last page.
  SendMessageA(edit, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(first(), last);
  SendMessageA(edit, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(first(), 0);
  SendMessageA(edit, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(first(), 1);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD(text.size()), DWORD(text.size())));
  // The pointer is put over the control before the wheel turns. One notch down moves three lines,
  // from 1 to 4, unless the last page comes sooner.
  InjectMouseMove(kOrigin + 50, kOrigin + 30);
  InjectMouseWheel(-WHEEL_DELTA);
  Pump();
  EXPECT_EQ(first(), std::min(4, last));
  SendMessageA(edit, EM_SCROLLCARET, 0, 0);
  EXPECT_EQ(first(), last);
  Press(VK_HOME, false, true);
  EXPECT_EQ(first(), 0);
  EXPECT_TRUE(caretInside());
  // A click on a scrolled view lands on the line shown there.
  SendMessageA(edit, WM_VSCROLL, SB_LINEDOWN, 0);
  ClickAt(11 + 1, 11 + 1);
  EXPECT_EQ(SendMessageA(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 1);
}

TEST_F(Edit, OnlyAControlThatWantsReturnTakesEnterFromADialog) {
  struct Case {
    DWORD style;
    bool wants;
  };
  const Case cases[] = {{0, false}, {ES_WANTRETURN, false}, {ES_MULTILINE, false}, {ES_MULTILINE | ES_WANTRETURN, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    HWND edit = MakeEdit("", c.style);
    MSG enter{edit, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    MSG tab{edit, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    // The dialog code is a set of flags, so just the wanted bit is compared. Enter is claimed when
    // both styles are present, Tab in none of the cases.
    EXPECT_EQ((SendMessageA(edit, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTMESSAGE) != 0,
              c.wants);
    EXPECT_EQ(SendMessageA(edit, WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(&tab)) & DLGC_WANTMESSAGE, 0);
    DestroyWindow(edit);
  }
}

TEST_F(Edit, ClickPlacesTheCaret) {
  HWND edit = MakeEdit("abcdefgh");
  // Far right of the eight letters, the click puts the caret after the last one. The click at 11
  // hits the first client pixel and gives position 0, whose caret is drawn one pixel in.
  ClickAt(200, 20);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{8}, DWORD{8}));
  ClickAt(11, 20);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{0}));
  POINT caret{};
  GetCaretPos(&caret);
  EXPECT_EQ(caret.x, 1);
}

TEST_F(Edit, TheFocusedControlShowsItsCaret) {
  HWND edit = MakeEdit("abc");
  POINT caret{};
  GetCaretPos(&caret);
  ClientToScreen(edit, &caret);
  // The text's height down from the caret's top, one pixel wide.
  const auto column = [&] {
    std::vector<COLORREF> pixels;
    for (int y = 0; y < 8; ++y) pixels.push_back(ScreenPixel(caret.x, caret.y + y));
    return pixels;
  };
  // Hides nest, so this one is matched by exactly one ShowCaret below. The picture taken between
  // them is what lies under the caret.
  HideCaret(edit);
  const std::vector<COLORREF> hidden = column();
  ShowCaret(edit);
  std::vector<COLORREF> inverted = hidden;
  // A caret inverts what it covers, so each colour's 24 bits are flipped: white becomes black.
  for (COLORREF& pixel : inverted) pixel ^= 0xFFFFFF;
  EXPECT_EQ(column(), inverted);
  // Without the focus the caret goes.
  SetFocus(nullptr);
  Pump();
  EXPECT_EQ(column(), hidden);
}

}  // namespace
