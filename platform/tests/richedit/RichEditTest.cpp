// The Rich Edit 2.0 control: RTF in and out, formats over selections,
// notifications, editing by keys and mouse, and how it draws.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/tests/helpers/ControlTestParent.h"
#include "platform/dialogs.h"
#include "platform/kernel.h"
#include "platform/richedit.h"

namespace {

// The sizes are in half-points, so \fs32 is 16-point text and \fs16 makes the closing paragraph
// mark 8-point. The first round-trip case expects the mark to keep that size of its own.
constexpr char kDefaultDocument[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\n"
    "\\viewkind4\\uc1\\pard\\f0\\fs32 Enter text on \"Tool Page\"\\fs16\\par\n}";

// The cookie behind ReadPortion: the whole input and how far it has been handed out. The offset
// never passes the end of the bytes, so the subtraction in ReadPortion cannot wrap.
struct Source {
  std::string bytes;
  size_t at = 0;
};

// Hands the control the next piece, at most count bytes. Once the source is used up it reports
// zero bytes with a zero result, which is how a stream callback says the end was reached without
// an error.
DWORD ReadPortion(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
  auto* source = reinterpret_cast<Source*>(cookie);
  size_t n = std::min(static_cast<size_t>(count), source->bytes.size() - source->at);
  std::memcpy(buffer, source->bytes.data() + source->at, n);
  source->at += n;
  *done = static_cast<LONG>(n);
  return 0;
}

// Here the cookie is the output string itself. Reporting the full count as done tells the control
// that nothing is left over to be written again.
DWORD WritePortion(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
  reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(count));
  *done = count;
  return 0;
}

// The source may live on the stack because SendMessageA returns only after the callback's last
// call. The result is the count of characters read, which the damaged-input test relies on.
LRESULT StreamIn(HWND edit, const std::string& rtf) {
  Source source{rtf};
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&source), 0, ReadPortion};
  return SendMessageA(edit, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
}

// Pass SF_TEXT to get plain text instead of RTF. Without SFF_SELECTION the whole document is
// written, whatever is selected.
std::string StreamOut(HWND edit, WPARAM format = SF_RTFNOOBJS) {
  std::string out;
  EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&out), 0, WritePortion};
  SendMessageA(edit, EM_STREAMOUT, format, reinterpret_cast<LPARAM>(&stream));
  return out;
}

// In the answer, dwMask has a bit set only for a property that is the same over the whole
// selection; the value of a property whose bit is clear means nothing.
CHARFORMAT2W SelectionFormat(HWND edit) {
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  SendMessageA(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  return format;
}

// An end of -1 stands for the end of the text, so 0 and -1 select everything.
void Select(HWND edit, int start, int end) { SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(start), end); }

// The mask names the effects to change and the second argument gives their new state: CFM_BOLD
// with CFE_BOLD turns bold on, CFM_BOLD with 0 would turn it off. Effects outside the mask stay as
// they are.
void SetEffect(HWND edit, DWORD mask, DWORD effects) {
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  format.dwMask = mask;
  format.dwEffects = effects;
  SendMessageA(edit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

void Align(HWND edit, WORD alignment) {
  PARAFORMAT2 format{};
  format.cbSize = sizeof format;
  format.dwMask = PFM_ALIGNMENT;
  format.wAlignment = alignment;
  SendMessageA(edit, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
}

// Kept outside the fixture because a window procedure is a plain function with no access to it.
// SetUp empties it, so each test counts from zero.
inline std::vector<SELCHANGE> selectionChanges;

// Stores a copy of each SELCHANGE, as the structure behind lParam is only good during the message.
// The code is checked through NMHDR first, since other notifications carry other structures.
// Everything is then passed on, so the usual recording goes on as well.
LRESULT CALLBACK NotifiedParent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == EN_SELCHANGE)
    selectionChanges.push_back(*reinterpret_cast<SELCHANGE*>(lParam));
  return RecordingParent(window, message, wParam, lParam);
}

class RichEdit : public ControlTest {
 protected:
  static void SetUpTestSuite() {
    ControlTest::SetUpTestSuite();
    // Loading the library is what registers the RichEdit20W class; without it no editor can be
    // created.
    module = LoadLibraryA("RichEd20.dll");
    ASSERT_TRUE(module);
    // Other modules' dialog templates name the editor too.
    WNDCLASSA info{};
    EXPECT_TRUE(GetClassInfoA(GetModuleHandleA(nullptr), "RichEdit20W", &info));
  }
  static void TearDownTestSuite() {
    FreeLibrary(module);
    WNDCLASSA info{};
    // Freeing the library must take the class away again, so this also fails if some other
    // reference still holds the module.
    EXPECT_FALSE(GetClassInfoA(nullptr, "RichEdit20W", &info));
  }
  void SetUp() override {
    ControlTest::SetUp();
    // The base SetUp has to run first, because it provides the parent whose procedure is replaced
    // here.
    SetWindowLongPtrA(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NotifiedParent));
    selectionChanges.clear();
  }
  // Makes a focused editor with control id 7, the id that the notification tests look for in the
  // recorded commands.
  HWND MakeEditor(DWORD style = ES_MULTILINE | ES_AUTOHSCROLL | ES_WANTRETURN | WS_VSCROLL) {
    HWND edit = Make("RichEdit20W", "", style | WS_BORDER, 7, {10, 10, 310, 110});
    EXPECT_TRUE(edit);
    SetFocus(edit);
    Pump();
    // Taking the focus sends a notification whatever the event mask says. It is dropped here so
    // that tests start with an empty list.
    commands.clear();
    return edit;
  }
  // Shift goes down before the key and up after it, so that the key is seen as shifted. Pumping at
  // the end lets the caller check the result at once.
  static void Press(UINT key, bool shift = false) {
    if (shift) InjectKey(VK_SHIFT, true);
    InjectKey(key, true);
    InjectKey(key, false);
    if (shift) InjectKey(VK_SHIFT, false);
    Pump();
  }
  static std::pair<DWORD, DWORD> Selection(HWND edit) {
    // The odd starting value shows up a call that fills in nothing; zero could pass for a real
    // caret position.
    DWORD start = 99, end = 99;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
  static HMODULE module;
};

HMODULE RichEdit::module;

// Each case loads a document, looks for the expected pieces in the written RTF, then loads that
// output and expects the very same bytes from a second writing.
TEST_F(RichEdit, RtfComesBackInTheFormThatFewWordReadersTake) {
  struct Case {
    const char* what;
    std::string in;
    std::vector<std::string> out;  // in this order
  };
  const Case kCases[] = {
      {"the default document", kDefaultDocument,
       {"{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}",
        "\\plain\\f0\\fs32\\b0\\i0\\ul0 Enter text on \"Tool Page\"", "\\plain\\f0\\fs16\\b0\\i0\\ul0 \\par"}},
      {"a bold group, then plain text", "{\\rtf1{\\b bold} plain}",
       {"\\plain\\f0\\fs24\\b\\i0\\ul0 bold", "\\plain\\f0\\fs24\\b0\\i0\\ul0  plain}"}},
      {"Western bytes", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\\f0 caf\\'e9 \\'80}",
       {"caf\\'e9 \\'80"}},
      {"Shift-JIS lead and trail bytes", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset128 Gothic;}}\\f0 \\'82\\'a0}",
       {"\\fcharset128 Gothic;", "\\'82\\'a0"}},
      {"Unicode with its fallback", "{\\rtf1\\ansi\\uc1 a\\u8364?b\\u12354\\'3f}", {"a\\'80b\\u12354?"}},
      {"alignment per paragraph", "{\\rtf1\\pard\\qc one\\par\\pard two\\par\\qr three}",
       {"\\qc ", "one", "\\par", "\\ql ", "two", "\\qr ", "three"}},
      {"underline off by ulnone, italic", "{\\rtf1\\ul\\i u\\ulnone n}", {"\\i\\ul u", "\\i\\ul0 n"}},
      {"a tab and escaped braces", "{\\rtf1 a\\tab b\\{\\}\\\\}", {"a\\tab b\\{\\}\\\\"}},
      {"skipped destinations", "{\\rtf1{\\colortbl;\\red255;}{\\*\\unknown hidden}shown}", {"shown"}},
  };
  HWND edit = MakeEditor();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    StreamIn(edit, c.in);
    std::string out = StreamOut(edit);
    size_t at = 0;
    for (const std::string& piece : c.out) {
      // Searching on from the end of the last match checks the order as well as the presence.
      // After a miss the position stays put, so later pieces are still looked for.
      size_t found = out.find(piece, at);
      EXPECT_NE(found, std::string::npos) << piece << "\nin " << out;
      if (found != std::string::npos) at = found + piece.size();
    }
    EXPECT_EQ(out.find("hidden"), std::string::npos);
    EXPECT_EQ(out.find("\\ulnone"), std::string::npos);
    // What it wrote reads back to the same document.
    StreamIn(edit, out);
    EXPECT_EQ(StreamOut(edit), out);
  }
}

TEST_F(RichEdit, DamagedRtfKeepsWhatWasReadWithinBoundedMemory) {
  // In turn: surplus closing braces, a font number far too large to size a table by, a hundred
  // thousand groups never closed, a binary length past the end, a hex escape cut short, one with
  // bad digits, and a number that overflows followed by a lone backslash.
  const std::string kCases[] = {
      "{\\rtf1 abc}}}}{",
      "{\\rtf1\\f2000000000 abc",
      "{\\rtf1 abc" + std::string(100000, '{'),
      "{\\rtf1 abc\\bin999999 x",
      "{\\rtf1 abc\\'",
      "{\\rtf1 abc\\'zz\\u",
      "{\\rtf1 abc\\fs99999999999999999999 d\\",
  };
  HWND edit = MakeEditor();
  for (const std::string& rtf : kCases) {
    // The label is cut to 40 characters because one case is over 100,000 long.
    SCOPED_TRACE(rtf.substr(0, 40));
    EXPECT_GE(StreamIn(edit, rtf), 3);
    Select(edit, 0, 3);
    std::string out = StreamOut(edit, SF_TEXT);
    // Only the first three characters are compared, as some cases have more text after the damage.
    EXPECT_EQ(out.substr(0, 3), "abc");
  }
}

TEST_F(RichEdit, MixedPropertiesClearTheirMaskBits) {
  HWND edit = MakeEditor();
  // A paragraph mark counts as one character, so "one" is 0 to 3, its mark is at 3, "two" is 4 to
  // 7, the next mark is at 7 and "three" starts at 8. The ranges below are built on this.
  StreamIn(edit, "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Courier;}}\\f0\\fs20 one\\par two\\par\\f1\\fs40 three}");
  Select(edit, 0, 3);
  SetEffect(edit, CFM_BOLD, CFE_BOLD);
  struct Case {
    int start, end;
    DWORD setBits, clearedBits;
    DWORD effects;
  };
  // Once "one" is bold, 0 to 7 mixes bold and plain but has one size and face, while 4 to 12 is
  // plain throughout and mixes two sizes and faces.
  const Case kCases[] = {
      {0, 3, CFM_BOLD | CFM_SIZE | CFM_FACE | CFM_ITALIC, 0, CFE_BOLD},
      {0, 7, CFM_SIZE | CFM_FACE | CFM_ITALIC, CFM_BOLD, 0},
      {4, 12, CFM_BOLD | CFM_ITALIC, CFM_SIZE | CFM_FACE, 0},
      {2, 2, CFM_BOLD | CFM_SIZE, 0, CFE_BOLD},  // the format at the caret
  };
  for (const Case& c : kCases) {
    // Packs the range into one number for the trace: 4 to 12 shows as 412.
    SCOPED_TRACE(c.start * 100 + c.end);
    Select(edit, c.start, c.end);
    CHARFORMAT2W format = SelectionFormat(edit);
    EXPECT_EQ(format.dwMask & c.setBits, c.setBits);
    EXPECT_EQ(format.dwMask & c.clearedBits, 0u);
    // CFM_BOLD and CFE_BOLD are the same bit, as are the italic pair, so setBits can filter the
    // effects too. This leaves out bold where it is mixed and its value is meaningless.
    EXPECT_EQ(format.dwEffects & c.setBits & (CFE_BOLD | CFE_ITALIC), c.effects);
  }
  Select(edit, 0, 3);
  // Heights are in twips, twenty to the point: \fs20 is 10 points, hence 200.
  EXPECT_EQ(SelectionFormat(edit).yHeight, 200);
  EXPECT_EQ(std::u16string(SelectionFormat(edit).szFaceName), u"Arial");

  // Alignment: one paragraph centred makes a selection over two mixed.
  Select(edit, 0, 0);
  Align(edit, PFA_CENTER);
  PARAFORMAT2 para{};
  para.cbSize = sizeof para;
  Select(edit, 0, 5);
  // EM_GETPARAFORMAT returns the mask. The range 0 to 5 reaches into the second paragraph, which
  // is not centred, so the alignment bit must be clear.
  EXPECT_EQ(SendMessageA(edit, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&para)) & PFM_ALIGNMENT, 0);
  Select(edit, 1, 2);
  EXPECT_EQ(SendMessageA(edit, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&para)) & PFM_ALIGNMENT, PFM_ALIGNMENT);
  EXPECT_EQ(para.wAlignment, PFA_CENTER);
  Select(edit, 0, -1);
  Align(edit, PFA_RIGHT);
  EXPECT_EQ(SendMessageA(edit, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&para)) & PFM_ALIGNMENT, PFM_ALIGNMENT);
  EXPECT_EQ(para.wAlignment, PFA_RIGHT);
}

TEST_F(RichEdit, NotificationsFollowTheEventMask) {
  HWND edit = MakeEditor();
  InjectText("ab");
  Pump();
  EXPECT_TRUE(commands.empty());
  EXPECT_TRUE(selectionChanges.empty());
  // The return value is the previous mask; zero confirms that a new control reports neither
  // changes nor selection moves, as the silence above suggests.
  EXPECT_EQ(SendMessageA(edit, EM_SETEVENTMASK, 0, ENM_CHANGE | ENM_SELCHANGE), 0);
  InjectText("c");
  Pump();
  EXPECT_EQ(commands, (std::vector<Command>{{7, EN_CHANGE, edit}}));
  ASSERT_EQ(selectionChanges.size(), 1u);
  EXPECT_EQ(selectionChanges[0].chrg.cpMin, 3);
  EXPECT_EQ(selectionChanges[0].seltyp, SEL_EMPTY);
  commands.clear();
  Press(VK_LEFT, true);
  Press(VK_LEFT, true);
  EXPECT_TRUE(commands.empty());
  // One change came from typing "c" and one from each Shift+Left, which moved the range from 3 to
  // 2..3 and then to 1..3.
  ASSERT_EQ(selectionChanges.size(), 3u);
  EXPECT_EQ(selectionChanges[2].chrg.cpMin, 1);
  EXPECT_EQ(selectionChanges[2].chrg.cpMax, 3);
  EXPECT_EQ(selectionChanges[2].seltyp, SEL_TEXT | SEL_MULTICHAR);
  // Formatting is no change of the text.
  SetEffect(edit, CFM_BOLD, CFE_BOLD);
  EXPECT_TRUE(commands.empty());
  SendMessageA(edit, EM_SETEVENTMASK, 0, ENM_SELCHANGE);
  // This replaces the two selected characters, so the text does change, but ENM_CHANGE is no
  // longer in the mask.
  InjectText("x");
  Pump();
  EXPECT_TRUE(commands.empty());
  // Focus is told always.
  SetFocus(parent);
  EXPECT_EQ(commands, (std::vector<Command>{{7, EN_KILLFOCUS, edit}}));
  SetFocus(edit);
  EXPECT_EQ(commands.back(), (Command{7, EN_SETFOCUS, edit}));
}

TEST_F(RichEdit, KeysMouseClipboardAndUndoEdit) {
  HWND edit = MakeEditor();
  InjectText("h\xC3\xA9llo");  // one UTF-8 character among them
  Pump();
  // The two UTF-8 bytes became a single character, which plain text output writes as the one byte
  // E9.
  EXPECT_EQ(StreamOut(edit, SF_TEXT), "h\xE9llo");
  Press(VK_HOME);
  Press(VK_RIGHT, true);
  Press(VK_RIGHT, true);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{2}));
  SendMessageA(edit, WM_CUT, 0, 0);
  Press(VK_END);
  SendMessageA(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(StreamOut(edit, SF_TEXT), "llo" "h\xE9");
  Press(VK_BACK);
  Press(VK_HOME);
  Press(VK_DELETE);
  // From "llohé", Backspace takes the last letter and Delete, after Home, the first. Each is an
  // undo step of its own, so the two undos below bring both back.
  EXPECT_EQ(StreamOut(edit, SF_TEXT), "loh");
  EXPECT_TRUE(SendMessageA(edit, EM_CANUNDO, 0, 0));
  SendMessageA(edit, EM_UNDO, 0, 0);
  SendMessageA(edit, EM_UNDO, 0, 0);
  EXPECT_EQ(StreamOut(edit, SF_TEXT), "llo" "h\xE9");
  // Return makes a paragraph; a click on the second line puts the caret there.
  Press(VK_END);
  Press(VK_RETURN);
  InjectText("xyz");
  Pump();
  EXPECT_EQ(StreamOut(edit, SF_TEXT), "llo" "h\xE9\r\nxyz");
  // The editor sits at 10 and its border is one pixel wide, so 11 is where its client area begins.
  // Forty pixels further down falls on the second line.
  ClickAt(11 + 1, 11 + 40);  // left of the second line's first character
  // The first line has five characters and its mark counts as one, though it is streamed out as
  // two bytes, so "x" is at 6. Adding "xyz" gives the 9 expected below.
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{6}, DWORD{6}));
  Select(edit, 0, -1);
  EXPECT_EQ(Selection(edit), std::make_pair(DWORD{0}, DWORD{9}));
}

TEST_F(RichEdit, EnterInADialogBreaksTheParagraphOnlyWithWantReturn) {
  for (DWORD wantReturn : {DWORD{0}, ES_WANTRETURN}) {
    SCOPED_TRACE(wantReturn);
    HWND edit = MakeEditor(ES_MULTILINE | ES_AUTOHSCROLL | wantReturn);
    InjectText("a");
    InjectKey(VK_RETURN, true);
    InjectKey(VK_RETURN, false);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // IsDialogMessageA must see each message first, which is why this loop stands in for Pump.
      // What it handles must not be dispatched a second time.
      if (IsDialogMessageA(parent, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    EXPECT_EQ(StreamOut(edit, SF_TEXT), wantReturn ? "a\r\n" : "a");
    DestroyWindow(edit);
  }
}

TEST_F(RichEdit, DrawsBoldRunsAndCentredLines) {
  HWND edit = MakeEditor();
  StreamIn(edit, "{\\rtf1{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0\\fs40 II{\\b II}\\par\\qc I\\par}");
  // With the focus elsewhere and nothing selected, neither a caret nor a highlight can be mistaken
  // for ink.
  SetFocus(parent);
  Select(edit, 0, 0);
  RedrawWindow(edit, nullptr, nullptr, RDW_UPDATENOW | RDW_INVALIDATE);
  // The picture is there for a person to look at; no check reads it.
  std::filesystem::path picture = std::filesystem::current_path() / "rich-edit.png";
  SaveDesktopPng(picture.string().c_str());
  RECT box{};
  GetWindowRect(edit, &box);
  // Ink per column of the first line: the bold strokes are wider.
  auto strokeWidths = [&](int y) {
    std::vector<int> widths;
    int run = 0;
    for (int x = box.left + 2; x < box.right - 2; ++x) {
      bool ink = ScreenPixel(x, y) == GetSysColor(COLOR_WINDOWTEXT);
      if (ink) ++run;
      if (!ink && run > 0) {
        widths.push_back(run);
        run = 0;
      }
    }
    return widths;
  };
  std::vector<int> first = strokeWidths(box.top + 16);
  // One row across "IIII" meets four upright strokes, two plain and then two bold, so each bold
  // one is compared with a plain one.
  ASSERT_EQ(first.size(), 4u);
  EXPECT_GT(first[2], first[0]);
  EXPECT_GT(first[3], first[1]);
  // The centred line's one stroke lies about the middle.
  int y = box.top + 16 + 25;
  // If no ink is found this stays at -1, which is too far from the middle to pass.
  int left = -1;
  for (int x = box.left + 2; x < box.right - 2 && left < 0; ++x)
    if (ScreenPixel(x, y) == GetSysColor(COLOR_WINDOWTEXT)) left = x;
  int middle = (box.left + box.right) / 2;
  // The position found is the stroke's left edge and not its centre, so some slack is needed.
  EXPECT_NEAR(left, middle, 8);
}

}  // namespace
