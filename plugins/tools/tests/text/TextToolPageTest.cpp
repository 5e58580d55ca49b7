// The text tool's page on the headless desktop: the default document in the
// panel, typing and formatting read back as RTF runs, mixed selections, a
// refused size and the values' round trip.
#include <gtest/gtest.h>

#include <string>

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
#include "plugins/tools/tests/helpers/ToolObjects.h"
#include "plugins/tools/text/RtfReader.h"
#include "plugins/tools/text/TextParam.h"

namespace {

constexpr int kPanel = 1010;
constexpr int kVector = 1079;
constexpr int kEditor = 28296;
constexpr int kSizeBox = 28298;
constexpr int kToolbar = 28299;
constexpr int kBold = 57873;
constexpr int kCentre = 57877;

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

class TextToolPageTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    richEdit_ = LoadLibraryA("RichEd20.dll");
    ASSERT_NE(richEdit_, nullptr);
    tool_ = MakeTool(CLSID_BMPDrawFont);
    ASSERT_NE(tool_, nullptr);
    ASSERT_EQ(tool_->CreatePage(&host_, parent), S_OK);
    Pump();
    page_ = GetWindow(parent, GW_CHILD);
    panel_ = GetDlgItem(page_, kPanel);
    ASSERT_NE(panel_, nullptr);
  }
  void TearDown() override {
    if (tool_) {
      tool_->DestroyPage();
      tool_->Release();
    }
    if (richEdit_) FreeLibrary(richEdit_);
    ControlTest::TearDown();
  }
  ParamValue* Values() {
    ParamValue* values = nullptr;
    int32_t count = 0;
    EXPECT_EQ(tool_->GetParams(&values, &count), S_OK);
    EXPECT_EQ(count, 5);
    return values;
  }
  HWND Item(int id) { return GetDlgItem(panel_, id); }
  void Command(int id, int code = 0) {
    SendMessageA(panel_, WM_COMMAND, MAKEWPARAM(id, code), static_cast<LPARAM>(Item(id).raw()));
    Pump();
  }
  // A click on a check button: its state turns, then its command.
  void Toggle(int command) {
    const LRESULT checked = SendMessageA(Item(kToolbar), TB_ISBUTTONCHECKED, command, 0);
    SendMessageA(Item(kToolbar), TB_CHECKBUTTON, command, checked ? 0 : 1);
    Command(command);
  }
  void Select(int from, int to) {
    SendMessageA(Item(kEditor), EM_SETSEL, from, to);
    Pump();
  }
  void ChooseSize(int index) {
    SendMessageA(Item(kSizeBox), CB_SETCURSEL, index, 0);
    Command(kSizeBox, CBN_SELCHANGE);
  }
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
  const uint16_t enabled[] = {1, 1, 0, 0, 1};
  for (int n = 0; n < 5; ++n) {
    EXPECT_EQ(values[n].enabled, enabled[n]) << n;
    EXPECT_EQ(values[n].animatable, 0) << n;
  }
}

TEST_F(TextToolPageTest, TypedTextMadeBoldAt24PointsAndCentredComesBackAsRtf) {
  SetFocus(Item(kEditor));
  Select(0, -1);
  for (UINT key : {UINT{'A'}, UINT{'B'}}) {
    InjectKey(key, true);
    InjectKey(key, false);
  }
  Pump();
  Select(0, -1);
  const int before = host_.changes;
  Toggle(kBold);
  ChooseSize(10);
  Command(kCentre);
  EXPECT_EQ(host_.changes - before, 3);
  EXPECT_EQ(SendMessageA(Item(kToolbar), TB_GETSTATE, kCentre, 0), TBSTATE_CHECKED | TBSTATE_ENABLED);
  ParamValue* values = Values();
  const std::string rtf = NarrowTextParam(values[2]);
  const std::vector<TextRun> runs = RunsOf(rtf);
  ASSERT_FALSE(runs.empty());
  EXPECT_STREQ(runs[0].text.c_str(), "ab");
  EXPECT_EQ(runs[0].bold, 1);
  EXPECT_EQ(runs[0].size, 24);
  EXPECT_STREQ(runs[0].face, "Arial");
  EXPECT_NE(rtf.find("\\qc"), std::string::npos);
  EXPECT_EQ(values[3].i.value, 1);

  // The second letter plain and at 12 points: the whole is mixed.
  Select(1, 2);
  Toggle(kBold);
  ChooseSize(4);
  Select(0, 2);
  EXPECT_EQ(SendMessageA(Item(kToolbar), TB_GETSTATE, kBold, 0), 0x14);
  EXPECT_EQ(SizeText(), "");
  // Typing 0 puts back the text the box had when it got the focus.
  Select(0, 1);
  EXPECT_EQ(SizeText(), "24");
  Command(kSizeBox, CBN_SETFOCUS);
  SetWindowTextA(Item(kSizeBox), "0");
  Command(kSizeBox, CBN_EDITCHANGE);
  EXPECT_EQ(SizeText(), "24");
  EXPECT_EQ(RunsOf(NarrowTextParam(Values()[2]))[0].size, 24);
}

TEST_F(TextToolPageTest, StoredValuesShowAndComeBackUnchanged) {
  ParamValue copy[5];
  ParamValue* values = Values();
  for (int n = 0; n < 5; ++n) copy[n].Assign(values[n]);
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

}  // namespace
