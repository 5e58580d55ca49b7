// The text tool's page on the headless desktop: the default document in the
// panel, typing and formatting read back as RTF runs, mixed selections, a
// refused size and the values' round trip.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/controls/tests/helpers/TestApplication.h"
#include "framework/core/windows/ModuleContext.h"
#include "platform/commctrl_bars.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/listcontrols.h"
#include "platform/richedit.h"
#include "platform/tests/helpers/ControlTestParent.h"
#include "platform/window.h"
#include "plugins/server/tests/helpers/FakeHostUI.h"
#include "plugins/tools/ToolIds.h"
#include "plugins/server/tests/helpers/DesktopShot.h"
#include "plugins/tools/tests/helpers/ToolObjects.h"
#include "plugins/tools/text/RtfReader.h"
#include "plugins/tools/text/TextParam.h"

namespace {

// Drives the text tool's property page through window messages and reads the results back from the
// tool's five parameter values. The fixture loads the rich edit library, creates the page under a
// parent window and finds the panel inside it; the helpers then imitate selections, clicks and
// combo box choices. RunsOf parses the RTF held in value 2 into runs, so tests compare text, face,
// size and weight instead of raw markup. FakeHostUI counts the change reports, and the tests
// compare that count before and after an action. Messages are pumped after an action, before its
// outcome is read.
constexpr int kPanel = 1010;
constexpr int kVector = 1079;
constexpr int kEditor = 28296;
constexpr int kFontList = 28297;
constexpr int kSizeBox = 28298;
constexpr int kToolbar = 28299;
constexpr int kBold = 57873;
constexpr int kCentre = 57877;

// Turns an RTF string into its formatted runs. The single TextRun is refilled by the reader and
// copied into the vector on each pass; the first nonzero return ends the loop without adding a
// run, so a document that yields no run gives an empty vector.
std::vector<TextRun> RunsOf(const std::string& rtf) {
  RtfSource source(rtf.data(), rtf.size());
  RtfReader reader;
  reader.Parse(&source);
  std::vector<TextRun> runs;
  TextRun run;
  int first = 1;
  while (reader.NextRun(&run, &first) == 0) runs.push_back(run);
  return runs;
}

// Owns one tool and its page for each test. The vector check box is a child of page_, while the
// editor, combo boxes and toolbar are looked up in panel_, so Item() cannot be used for kVector.
class TextToolPageTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // Loading RichEd20.dll registers the rich edit window class, so it has to come before
    // CreatePage, which builds the panel with the editor in it.
    richEdit_ = LoadLibraryA("RichEd20.dll");
    ASSERT_NE(richEdit_, nullptr);
    tool_ = MakeTool(CLSID_BMPDrawFont);
    ASSERT_NE(tool_, nullptr);
    ASSERT_EQ(tool_->CreatePage(&host_, parent), S_OK);
    Pump();
    // The page is taken as the parent's first child, which relies on nothing else sitting ahead of
    // it in the parent's window order.
    page_ = GetWindow(parent, GW_CHILD);
    panel_ = GetDlgItem(page_, kPanel);
    ASSERT_NE(panel_, nullptr);
  }
  // gtest runs this even after a failed ASSERT in SetUp, hence the checks for a null tool or
  // library. The page is destroyed before FreeLibrary because the editor's window procedure lives
  // in that library.
  void TearDown() override {
    if (tool_) {
      tool_->DestroyPage();
      tool_->Release();
    }
    if (richEdit_) FreeLibrary(richEdit_);
    ControlTest::TearDown();
  }
  // Fetches the tool's current values: 0 and 1 are the drop point, 2 the RTF, 3 the alignment and
  // 4 the vector flag. The EXPECTs report a failure but still return the pointer, which is null if
  // GetParams did not set it.
  ParamValue* Values() {
    ParamValue* values = nullptr;
    int32_t count = 0;
    EXPECT_EQ(tool_->GetParams(&values, &count), S_OK);
    EXPECT_EQ(count, 5);
    return values;
  }
  HWND Item(int id) { return GetDlgItem(panel_, id); }
  // The toolbar control inside the panel's embedded bar.
  HWND Toolbar() { return GetDlgItem(Item(kToolbar), 1000); }
  // Sends what a control's parent receives: the id in the low word, the notification code in the
  // high word and the control's handle in lParam. Tests need it because messages such as
  // CB_SETCURSEL and TB_CHECKBUTTON change a control without notifying its parent.
  void Command(int id, int code = 0) {
    SendMessageA(panel_, WM_COMMAND, MAKEWPARAM(id, code), static_cast<LPARAM>(Item(id).raw()));
    Pump();
  }
  // A click on a check button: its state turns, then its command.
  void Toggle(int command) {
    const LRESULT checked = SendMessageA(Toolbar(), TB_ISBUTTONCHECKED, command, 0);
    SendMessageA(Toolbar(), TB_CHECKBUTTON, command, checked ? 0 : 1);
    Command(command);
  }
  // Takes character positions with the end exclusive, so (1, 2) is the second character. (0, -1)
  // selects the whole text and equal ends only place the caret.
  void Select(int from, int to) {
    SendMessageA(Item(kEditor), EM_SETSEL, from, to);
    Pump();
  }
  // The index is a position in the size list, not a size: index 10 gives 24 points and index 4
  // gives 12.
  void ChooseSize(int index) {
    SendMessageA(Item(kSizeBox), CB_SETCURSEL, index, 0);
    Command(kSizeBox, CBN_SELCHANGE);
  }
  // Reads the text shown in the size box rather than its list selection. It is empty when the
  // selected text mixes sizes.
  std::string SizeText() {
    char text[32] = {};
    GetWindowTextA(Item(kSizeBox), text, sizeof text);
    return text;
  }

  TestApplication application_;
  FakeHostUI host_;
  HMODULE richEdit_ = nullptr;
  ITool* tool_ = nullptr;
  HWND page_{}, panel_{};
};

TEST_F(TextToolPageTest, ThePageOpensOnTheDefaultDocumentAsOutlines) {
  // Creating the page reports exactly one change to the host.
  EXPECT_EQ(host_.changes, 1);
  ParamValue* values = Values();
  EXPECT_EQ(values[0].type, kParamInt);
  EXPECT_EQ(values[0].i.maximum, 4000);
  ASSERT_EQ(values[2].type, kParamWideString);
  const std::vector<TextRun> runs = RunsOf(NarrowTextParam(values[2]));
  ASSERT_FALSE(runs.empty());
  EXPECT_STREQ(runs[0].text.c_str(), "Enter text on \"Tool Page\"");
  EXPECT_STREQ(runs[0].face, "Arial");
  EXPECT_EQ(runs[0].size, 16);
  EXPECT_EQ(values[3].i.value, 0);
  EXPECT_EQ(values[4].i.value, 1);
  // The expected flags leave the RTF and the alignment disabled and the two coordinates and the
  // vector flag enabled; none of the five is animatable.
  const uint16_t enabled[] = {1, 1, 0, 0, 1};
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(values[n].enabled, enabled[n]) << n;
    EXPECT_EQ(values[n].animatable, 0) << n;
  }
}

TEST_F(TextToolPageTest, TypedTextMadeBoldAt24PointsAndCentredComesBackAsRtf) {
  // Injected keys go to the window with the focus, so the editor must have it. With everything
  // selected, the first letter replaces the default text; without Shift the keys give "ab".
  SetFocus(Item(kEditor));
  Select(0, -1);
  for (UINT key : {UINT{'A'}, UINT{'B'}}) {
    InjectKey(key, true);
    InjectKey(key, false);
  }
  Pump();
  Select(0, -1);
  // Taken after the typing, so the difference of 3 below counts only the bold, size and centre
  // commands.
  const int before = host_.changes;
  Toggle(kBold);
  ChooseSize(10);
  Command(kCentre);
  EXPECT_EQ(host_.changes - before, 3);
  EXPECT_EQ(SendMessageA(Toolbar(), TB_GETSTATE, kCentre, 0), TBSTATE_CHECKED | TBSTATE_ENABLED);
  ParamValue* values = Values();
  const std::string rtf = NarrowTextParam(values[2]);
  const std::vector<TextRun> runs = RunsOf(rtf);
  ASSERT_FALSE(runs.empty());
  EXPECT_STREQ(runs[0].text.c_str(), "ab");
  EXPECT_EQ(runs[0].bold, 1);
  EXPECT_EQ(runs[0].size, 24);
  EXPECT_STREQ(runs[0].face, "Arial");
  // \qc is RTF's centred paragraph. The same choice must also appear as alignment 1 in value 3.
  EXPECT_NE(rtf.find("\\qc"), std::string::npos);
  EXPECT_EQ(values[3].i.value, 1);

  // The second letter plain and at 12 points: the whole is mixed.
  Select(1, 2);
  // The selected letter is bold at this point, so the toggle reads a checked button and turns it
  // off.
  Toggle(kBold);
  ChooseSize(4);
  Select(0, 2);
  // 0x14 is TBSTATE_ENABLED (4) plus TBSTATE_INDETERMINATE (0x10): the button stays usable but
  // shows neither on nor off for one bold and one plain letter.
  EXPECT_EQ(SendMessageA(Toolbar(), TB_GETSTATE, kBold, 0), 0x14);
  EXPECT_EQ(SizeText(), "");
  // Typing 0 puts back the text the box had when it got the focus.
  Select(0, 1);
  EXPECT_EQ(SizeText(), "24");
  // The focus notification must come while the box still reads "24", since that is the text to be
  // put back. The edit notification follows the new text, so the panel finds "0" when it handles
  // it.
  Command(kSizeBox, CBN_SETFOCUS);
  SetWindowTextA(Item(kSizeBox), "0");
  Command(kSizeBox, CBN_EDITCHANGE);
  EXPECT_EQ(SizeText(), "24");
  // The refused 0 must not reach the document either: the first run keeps its 24 points.
  EXPECT_EQ(RunsOf(NarrowTextParam(Values()[2]))[0].size, 24);
}

TEST_F(TextToolPageTest, StoredValuesShowAndComeBackUnchanged) {
  ParamValue copy[5];
  ParamValue* values = Values();
  // The changes are made on the test's own array, not through the pointer GetParams gave.
  for (int n = 0; n < 5; ++n) copy[n].Assign(values[n]);
  // \fs counts half points, so \fs40 is the size 20 expected below. \b and \b0 enclose only "one",
  // which makes "two" a run of its own and gives at least two runs.
  StoreTextParam(copy[2], "{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\\f0\\fs40\\b one\\b0\\par two}");
  copy[3].i.value = 2;
  copy[4].i.value = 0;
  const int before = host_.changes;
  ASSERT_EQ(tool_->SetParams(copy, 5, TRUE), S_OK);
  Pump();
  EXPECT_EQ(host_.changes - before, 1);
  values = Values();
  const std::string first = NarrowTextParam(values[2]);
  EXPECT_EQ(values[3].i.value, 2);
  EXPECT_EQ(values[4].i.value, 0);
  EXPECT_EQ(IsDlgButtonChecked(page_, kVector), BST_UNCHECKED);
  const std::vector<TextRun> runs = RunsOf(first);
  ASSERT_GE(runs.size(), 2u);
  EXPECT_STREQ(runs[0].text.c_str(), "one");
  EXPECT_EQ(runs[0].bold, 1);
  EXPECT_EQ(runs[0].size, 20);
  // The panel's own RTF reads back as itself.
  for (int n = 0; n < 5; ++n) copy[n].Assign(values[n]);
  ASSERT_EQ(tool_->SetParams(copy, 5, TRUE), S_OK);
  EXPECT_EQ(NarrowTextParam(Values()[2]), first);
}

TEST_F(TextToolPageTest, TheFontListShowsTheSelectedFaceOrNoneWhenItIsNotInstalled) {
  HWND fonts = Item(kFontList);
  // The test uses the list entry at index 1, so the list needs at least two faces.
  ASSERT_GT(SendMessageA(fonts, CB_GETCOUNT, 0, 0), 1);
  char listed[LF_FACESIZE * 2] = {};
  // CB_GETLBTEXT takes no buffer length, so the array has to be large enough for any listed face.
  SendMessageA(fonts, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(listed));
  // A face whose name only begins an installed one's is not that one.
  std::string prefix(listed);
  prefix.pop_back();
  // Makes sure the shortened name is not itself installed, or the third case below would prove
  // nothing. Starting at -1 searches the list from its beginning.
  ASSERT_EQ(SendMessageA(fonts, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(prefix.c_str())),
            CB_ERR);
  ParamValue copy[5];
  ParamValue* values = Values();
  for (int n = 0; n < 5; ++n) copy[n].Assign(values[n]);
  // The space after \f0, \f1 and \f2 ends the control word and is not text. The document is thus
  // "abcdef", with the listed face at positions 0 and 1, the unknown one at 2 and 3 and the
  // shortened one at 4 and 5.
  StoreTextParam(copy[2], std::string("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil\\fcharset0 ") + listed +
                              ";}{\\f1\\fnil\\fcharset0 No Such Face;}{\\f2\\fnil\\fcharset0 " + prefix +
                              ";}}\\f0 ab\\f1 cd\\f2 ef}");
  ASSERT_EQ(tool_->SetParams(copy, 5, TRUE), S_OK);
  Pump();
  Select(0, 1);
  EXPECT_EQ(SendMessageA(fonts, CB_GETCURSEL, 0, 0), 1);
  Select(2, 3);
  // Index 1 was selected just before, so CB_ERR shows that the list was cleared and not merely
  // left alone.
  EXPECT_EQ(SendMessageA(fonts, CB_GETCURSEL, 0, 0), CB_ERR);
  Select(4, 5);
  EXPECT_EQ(SendMessageA(fonts, CB_GETCURSEL, 0, 0), CB_ERR);
}

// Gives a window's rectangle in another window's client coordinates. The RECT is passed as two
// POINTs, its top left and bottom right corners, and the null source window stands for the screen.
RECT RectIn(HWND window, HWND within) {
  RECT rect{};
  GetWindowRect(window, &rect);
  MapWindowPoints(HWND{}, within, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

TEST_F(TextToolPageTest, ThePageAndThePanelStretchWithThePage) {
  // Measures the layout afresh on each call as 14 numbers that must survive a resize. The widths
  // of the editor and the font list are not among them, because those two take up the extra room.
  const auto edges = [&] {
    RECT page{};
    GetClientRect(page_, &page);
    RECT panel{};
    GetClientRect(panel_, &panel);
    const RECT inPage = RectIn(panel_, page_);
    const RECT vector = RectIn(GetDlgItem(page_, kVector), page_);
    const RECT editor = RectIn(Item(kEditor), panel_);
    const RECT sizes = RectIn(Item(kSizeBox), panel_);
    const RECT fonts = RectIn(Item(kFontList), panel_);
    const RECT toolbar = RectIn(Item(kToolbar), panel_);
    // Distances kept from the edges, and the sizes kept.
    return std::vector<long>{page.right - inPage.right, vector.top - inPage.bottom, page.bottom - vector.bottom,
                             vector.bottom - vector.top, page.right - vector.right, panel.right - editor.right,
                             panel.bottom - editor.bottom, editor.top - toolbar.bottom, panel.right - sizes.right,
                             sizes.right - sizes.left, sizes.left - fonts.right, toolbar.right - toolbar.left,
                             toolbar.bottom - toolbar.top, fonts.bottom - fonts.top};
  };
  const std::vector<long> before = edges();
  RECT page{};
  GetWindowRect(page_, &page);
  // SWP_NOMOVE and SWP_NOZORDER make the zero position and the null window count for nothing, so
  // only the size changes: 120 wider and 80 higher.
  SetWindowPos(page_, HWND{}, 0, 0, page.right - page.left + 120, page.bottom - page.top + 80,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Pump();
  EXPECT_EQ(edges(), before);
  RECT panel{};
  GetWindowRect(panel_, &panel);
  RECT grown{};
  GetWindowRect(page_, &grown);
  // Unchanged distances would also be found if the page had not grown at all, so its new width is
  // checked separately.
  EXPECT_EQ(grown.right - grown.left, page.right - page.left + 120);
  EXPECT_GT(RectIn(Item(kEditor), panel_).right, 120);
}

TEST_F(TextToolPageTest, AScreenshotShowsTheCheckedButtonAndTheTypedText) {
  const HWND toolbar = Toolbar();
  ASSERT_TRUE(toolbar);
  RECT button{};
  // Bold is the first button.
  SendMessageA(toolbar, TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&button));
  // Taken before the click, as the picture the checked button is compared with.
  const WindowShot plain = ShootWindow(toolbar, "text-panel-plain.png");
  // A real click on the button, then the editor's text drawn bold.
  Select(0, -1);
  const POINT centre{(button.left + button.right) / 2, (button.top + button.bottom) / 2};
  // The toolbar itself handles these messages in its client coordinates, checks the button and
  // sends the command, so neither Toggle nor Command is involved here.
  SendMessageA(toolbar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
  SendMessageA(toolbar, WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
  Pump();
  EXPECT_EQ(SendMessageA(toolbar, TB_GETSTATE, kBold, 0), TBSTATE_CHECKED | TBSTATE_ENABLED);
  EXPECT_EQ(RunsOf(NarrowTextParam(Values()[2]))[0].bold, 1);
  const WindowShot checked = ShootWindow(toolbar, "text-panel-checked.png", true);
  int changed = 0;
  // The shot's own size also bounds the loops, so a button reaching past the picture is not read
  // outside it. Three of the four bytes are compared, which leaves alpha out.
  for (int y = button.top; y < button.bottom && y < checked.height; ++y) {
    for (int x = button.left; x < button.right && x < checked.width; ++x) {
      if (std::memcmp(plain.At(x, y), checked.At(x, y), 3) != 0) ++changed;
    }
  }
  EXPECT_GT(changed, 10);
  // The default document is drawn in the editor: dark pixels on its white,
  // with the selection's highlight gone.
  Select(0, 0);
  const WindowShot editor = ShootWindow(Item(kEditor), "text-panel-editor.png");
  int dark = 0;
  // Steps through four bytes a pixel and tests the first two channels only. A deep blue such as
  // (0, 0, 128) would count as dark, which is why the selection has to be dropped first.
  for (size_t n = 0; n < editor.rgba.size(); n += 4) dark += editor.rgba[n] < 96 && editor.rgba[n + 1] < 96 ? 1 : 0;
  EXPECT_GT(dark, 20);
}

}  // namespace
