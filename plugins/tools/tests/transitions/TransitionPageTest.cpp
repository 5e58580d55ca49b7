// The eight transitions through the real CorvMain: their rows and settings
// parts, and their pages on the headless desktop, which show, report and
// give back their values.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/tests/helpers/ControlTestParent.h"
#include "platform/window.h"
#include "pluginhost/contract/PluginCategory.h"
#include "plugins/server/module/ClassTable.h"
#include "plugins/server/tests/helpers/FakeHostUI.h"
#include "plugins/server/tests/helpers/DesktopShot.h"
#include "plugins/tools/tests/helpers/ServerObjects.h"
#include "plugins/tools/tests/helpers/TransitionObjects.h"
#include "plugins/tools/transitions/TransitionIds.h"

namespace {

// One expected class. The progId stands without its version suffix, and paramCount is the number
// of values SetParams must accept.
struct TransitionRow {
  const CLSID* clsid;
  const char* progId;
  const char16_t* name;
  const char* description;
  int32_t paramCount;
};

// The descriptions are compared letter for letter, including which of them say filter and which
// say plugin. Most tests walk this table, so a row added here is also opened as a page and sent
// its parameters.
const TransitionRow kRows[] = {
    {&CLSID_TRNFade, "PAVIX.TRNFade", u"Fade", "The fade transition filter for PAVIX Corvane V1.00", 0},
    {&CLSID_TRNDissolve, "PAVIX.TRNDissolve", u"Dissolve", "The dissolve transition plugin for PAVIX Corvane V1.00", 2},
    {&CLSID_TRNMosaic, "PAVIX.TRNMosaic", u"Mosaic", "The mosaic transition plugin for PAVIX Corvane V1.00", 2},
    {&CLSID_TRNClock, "PAVIX.TRNClock", u"Clock", "The clock transition plugin for PAVIX Corvane V1.00", 3},
    {&CLSID_TRNSlats, "PAVIX.TRNSlats", u"Slats", "The slats transition plugin for PAVIX Corvane V1.00", 3},
    {&CLSID_TRNSlide, "PAVIX.TRNSlide", u"Slide In/Out",
     "The slide in and out transition filter for PAVIX Corvane V1.00", 2},
    {&CLSID_TRNWave, "PAVIX.TRNWave", u"Wave", "The wave in transition filter for PAVIX Corvane V1.00", 4},
    {&CLSID_TRNWipe, "PAVIX.TRNWipe", u"Wipe", "The wipe transition plugin for PAVIX Corvane V1.00", 2},
};

// Whole-number parameters are widened to double, which holds each int32_t exactly, so one
// defaulted comparison serves both kinds and covers limits and flags as well as values.
struct Snapshot {
  uint32_t type;
  double value, minimum, maximum;
  uint16_t animatable, enabled;
  bool operator==(const Snapshot&) const = default;
};

class TransitionPageTest : public ControlTest {
 protected:
  // The page lives inside the base class's parent window, so it is closed before the base tears
  // down. Close returns at once when the test has already closed its page.
  void TearDown() override {
    Close();
    ControlTest::TearDown();
  }
  // The ASSERT macros return from the function they stand in, which is why Open and Load return
  // void.
  void Open(REFCLSID clsid) {
    transition_ = objects_.Make<ITransition>(clsid, IID_ITransition);
    ASSERT_NE(transition_, nullptr);
    ASSERT_EQ(transition_->CreatePage(&site_, parent), S_OK);
    Pump();
    // The page is found as the first child of the parent, so an earlier page has to be closed
    // before the next one is opened.
    page_ = GetWindow(parent, GW_CHILD);
    ASSERT_TRUE(page_);
  }
  // The page is destroyed while the object is still held, and the reference is released after
  // that. Clearing the pointer lets TearDown call this again without harm.
  void Close() {
    if (!transition_) return;
    transition_->DestroyPage();
    transition_->Release();
    transition_ = nullptr;
  }
  // The values are read while a page is open; EachClassAnswersItsCapsNamesAndCounts shows that
  // without one GetParams gives a null pointer and a count of 0. The type decides which member of
  // the value may be read.
  std::vector<Snapshot> Values() {
    ParamValue* values = nullptr;
    int32_t count = 0;
    EXPECT_EQ(transition_->GetParams(&values, &count), S_OK);
    std::vector<Snapshot> shots;
    for (int32_t n = 0; n < count; ++n) {
      const ParamValue& v = values[n];
      shots.push_back(v.type == kParamDouble ? Snapshot{v.type, v.d.value, v.d.minimum, v.d.maximum, v.animatable, v.enabled}
                                             : Snapshot{v.type, double(v.i.value), double(v.i.minimum),
                                                        double(v.i.maximum), v.animatable, v.enabled});
    }
    return shots;
  }
  // Gives the values back with one changed, as stored values arrive.
  void Load(int32_t index, double number, uint16_t enabled = 1) {
    ParamValue* values = nullptr;
    int32_t count = 0;
    ASSERT_EQ(transition_->GetParams(&values, &count), S_OK);
    std::vector<ParamValue> copy(static_cast<size_t>(count));
    // The change is made in a copy, so the array that GetParams handed out stays as it was.
    for (int32_t n = 0; n < count; ++n) copy[n].Assign(values[n]);
    if (copy[index].type == kParamDouble) {
      copy[index].d.value = number;
    } else {
      copy[index].i.value = static_cast<int32_t>(number);
    }
    copy[index].enabled = enabled;
    ASSERT_EQ(transition_->SetParams(copy.data(), count, TRUE), S_OK);
    Pump();
  }
  // The red samples of a control in a saved screenshot of the desktop.
  std::vector<uint8_t> Shot(int id) {
    Pump();
    const WindowShot shot = ShootWindow(GetDlgItem(page_, id), "transition-page.png");
    std::vector<uint8_t> reds;
    // The samples are four bytes a pixel and the first of each is kept. That is enough to tell
    // whether two shots differ, which is all the callers ask.
    for (size_t n = 0; n < shot.rgba.size(); n += 4) reds.push_back(shot.rgba[n]);
    return reds;
  }
  std::string Text(int id) {
    char text[64] = {};
    GetDlgItemTextA(page_, id, text, sizeof(text));
    return text;
  }

  ServerObjects objects_;
  FakeHostUI site_;
  ITransition* transition_ = nullptr;
  HWND page_{};
};

// This needs no page or window: it looks up the class table directly. The versioned name must be
// the plain one with 1.00 appended, as in PAVIX.TRNFade1.00.
TEST(TransitionRowsTest, TheRowsNameTheClasses) {
  for (const TransitionRow& row : kRows) {
    const PluginClassEntry* entry = ClassTable::Find(*row.clsid);
    ASSERT_NE(entry, nullptr) << row.progId;
    EXPECT_STREQ(entry->progId, row.progId);
    EXPECT_EQ(std::string(entry->versionedProgId), std::string(row.progId) + "1.00");
    EXPECT_STREQ(entry->description, row.description);
  }
}

TEST_F(TransitionPageTest, EachClassAnswersItsCapsNamesAndCounts) {
  for (const TransitionRow& row : kRows) {
    SCOPED_TRACE(row.progId);
    ITransition* transition = objects_.Make<ITransition>(*row.clsid, IID_ITransition);
    ASSERT_NE(transition, nullptr);
    uint32_t categories = 0;
    uint32_t kinds = 0;
    EXPECT_EQ(transition->GetCaps(&categories, &kinds), S_OK);
    EXPECT_EQ(categories, kCategoryTransition);
    EXPECT_EQ(kinds, 3u);
    PluginNames names{};
    EXPECT_EQ(transition->GetNames(&names), S_OK);
    EXPECT_EQ(std::u16string(names.names[0]), row.name);
    int32_t count = -1;
    EXPECT_EQ(transition->GetParamCount(&count), S_OK);
    EXPECT_EQ(count, row.paramCount);
    for (BOOL which : {0, 1, 2}) {
      // The handle starts from the bits of count, not from null, so for rows with parameters the
      // check below shows that GetBitmap itself cleared it.
      HBITMAP bitmap = reinterpret_cast<HBITMAP&>(count);
      EXPECT_EQ(transition->GetBitmap(kCategoryTransition, which, &bitmap), S_OK);
      EXPECT_FALSE(bitmap);
    }
    // Starting from a non-null pointer proves that GetParams writes the null.
    ParamValue* values = reinterpret_cast<ParamValue*>(&count);
    EXPECT_EQ(transition->GetParams(&values, &count), S_OK);
    EXPECT_EQ(values, nullptr);
    EXPECT_EQ(count, 0);
    // Five is the largest parameter count, Wave's 4, plus the one extra that must be refused. A
    // row with more parameters needs a larger array.
    ParamValue many[5];
    EXPECT_EQ(transition->SetParams(many, row.paramCount + 1, FALSE), E_FAIL);
    EXPECT_EQ(transition->SetParams(many, row.paramCount, FALSE), S_OK);
    EXPECT_EQ(transition->Begin(), S_OK);
    EXPECT_EQ(transition->End(), S_OK);
    transition->Release();
  }
}

TEST_F(TransitionPageTest, EveryPageNotifiesOnceAndGivesItsValuesBack) {
  for (const TransitionRow& row : kRows) {
    SCOPED_TRACE(row.progId);
    // The site is shared by all rows, so its counter is reset before each page. Opening must
    // report exactly one change.
    site_.changes = 0;
    Open(*row.clsid);
    EXPECT_EQ(site_.changes, 1);
    const std::vector<Snapshot> first = Values();
    EXPECT_EQ(first.size(), static_cast<size_t>(row.paramCount));
    ParamValue* values = nullptr;
    int32_t count = 0;
    ASSERT_EQ(transition_->GetParams(&values, &count), S_OK);
    // The array goes back just as it came, so the comparison below shows that a round trip through
    // the page loses no value, limit or flag.
    ASSERT_EQ(transition_->SetParams(values, count, TRUE), S_OK);
    EXPECT_EQ(Values(), first);
    // A count of 0 changes nothing and leaves the page alone.
    EXPECT_EQ(site_.changes, row.paramCount > 0 ? 2 : 1);
    Close();
  }
}

TEST_F(TransitionPageTest, TheDefaultsAreThoseThePagesShow) {
  struct Case {
    const CLSID* clsid;
    std::vector<double> values;
  };
  // Fade is left out because it has no parameters. The order within each list is the order of the
  // indices that Load and Values use.
  const Case cases[] = {{&CLSID_TRNDissolve, {1, 1}},      {&CLSID_TRNMosaic, {10, 10}},
                        {&CLSID_TRNClock, {0, 0, 0}},      {&CLSID_TRNSlats, {2, 0, 0}},
                        {&CLSID_TRNSlide, {0, 1}},         {&CLSID_TRNWave, {10, 0, 20, 15}},
                        {&CLSID_TRNWipe, {0, 0}}};
  for (const Case& c : cases) {
    Open(*c.clsid);
    const std::vector<Snapshot> shots = Values();
    ASSERT_EQ(shots.size(), c.values.size());
    for (size_t n = 0; n < shots.size(); ++n) EXPECT_DOUBLE_EQ(shots[n].value, c.values[n]) << n;
    Close();
  }
}

TEST_F(TransitionPageTest, ClocksButtonsSetItsDirectionAndItsTextReadsThePercentage) {
  Open(CLSID_TRNClock);
  EXPECT_EQ(Text(1197), "0 %");
  EXPECT_EQ(IsDlgButtonChecked(page_, 1209), BST_CHECKED);
  SendMessageA(GetDlgItem(page_, 1210), BM_CLICK, 0, 0);
  Pump();
  // One change came from opening the page and the second from the click.
  EXPECT_EQ(site_.changes, 2);
  EXPECT_EQ(Values()[2].value, 1);
  const std::vector<uint8_t> shown = Shot(1197);
  Load(1, 40);
  EXPECT_EQ(Text(1197), "40 %");
  // Comparing pixels as well as text shows that the new percentage was painted, not merely stored
  // in the control.
  EXPECT_NE(Shot(1197), shown);
  EXPECT_EQ(Values()[1].value, 40);
  Load(2, 0);
  EXPECT_EQ(IsDlgButtonChecked(page_, 1209), BST_CHECKED);
  // The two loads also reported changes, so the count is taken afresh and the message must add
  // exactly one.
  const int before = site_.changes;
  SendMessageA(page_, 2116, 1198, 40);
  EXPECT_EQ(site_.changes, before + 1);
}

TEST_F(TransitionPageTest, SlatsAndWipeShowTheirFadePercentage) {
  struct Case {
    const CLSID* clsid;
    int32_t fadeIndex;
    int textId;
  };
  for (const Case& c : {Case{&CLSID_TRNSlats, 2, 1191}, Case{&CLSID_TRNWipe, 1, 1186}}) {
    Open(*c.clsid);
    EXPECT_EQ(Text(c.textId), "0 %");
    Load(c.fadeIndex, 75);
    EXPECT_EQ(Text(c.textId), "75 %");
    // A value above the range is limited to 100 both in the text and in what the page gives back.
    Load(c.fadeIndex, 250);
    EXPECT_EQ(Text(c.textId), "100 %");
    EXPECT_EQ(Values()[c.fadeIndex].value, 100);
    Close();
  }
}

TEST_F(TransitionPageTest, SlideAndWaveWriteAndFollowTheirEnabledFlags) {
  Open(CLSID_TRNSlide);
  EXPECT_EQ(Values()[0].animatable, 1);
  EXPECT_EQ(Values()[1].animatable, 0);
  // A parameter that arrives disabled greys its control but keeps its number: 30 comes back with
  // enabled at 0.
  Load(0, 30, 0);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page_, 1159)));
  EXPECT_EQ(Values()[0].enabled, 0);
  EXPECT_EQ(Values()[0].value, 30);
  // The radio buttons follow the new value even while they are disabled.
  Load(1, 0, 0);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page_, 1054)));
  EXPECT_EQ(IsDlgButtonChecked(page_, 1055), BST_CHECKED);
  EXPECT_EQ(Values()[1].enabled, 0);
  Close();

  Open(CLSID_TRNWave);
  // The fraction has to survive, which shows that this parameter is not rounded to a whole number
  // on its way through the page.
  Load(2, 12.5, 0);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page_, 1203)));
  EXPECT_EQ(Values()[2].enabled, 0);
  EXPECT_DOUBLE_EQ(Values()[2].value, 12.5);
  EXPECT_DOUBLE_EQ(Values()[2].maximum, 10000);
  Load(3, -40, 1);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page_, 1208)));
  EXPECT_EQ(Values()[3].value, -40);
}

}  // namespace
