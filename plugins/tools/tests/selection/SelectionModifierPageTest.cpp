// The five modifiers through the real CorvMain: their rows, what their
// settings parts answer, and their pages on the headless desktop with the
// limits the settings give.
#include <gtest/gtest.h>

#include <string>

#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/tests/helpers/ControlTestParent.h"
#include "platform/window.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/ISelectionFilter.h"
#include "pluginhost/contract/PluginCategory.h"
#include "plugins/server/module/ClassTable.h"
#include "plugins/server/tests/helpers/FakeHostUI.h"
#include "plugins/tools/selection/SelectionModifierIds.h"
#include "plugins/tools/tests/helpers/ServerObjects.h"

namespace {

// Holds what one modifier class is expected to answer. An editId of 0 marks the class whose page
// has no amount field, and the amount test passes over that row. limit is the maximum the filter
// must report and clamp to.
struct ModifierRow {
  const CLSID* clsid;
  const char* progId;
  const char16_t* name;
  const char* description;
  int editId;
  int32_t defaultValue;
  int32_t limit;
};

const ModifierRow kRows[] = {
    {&CLSID_SELContract, "PAVIX.SELContract", u"Contract",
     "The contract selection modification plugin for PAVIX Corvane V1.00", 1148, 15, 100},
    {&CLSID_SELExpand, "PAVIX.SELExpand", u"Expand", "The expand selection modification plugin for PAVIX Corvane V1.00",
     1145, 15, 100},
    {&CLSID_SELFeather, "PAVIX.SELFeather", u"Feather",
     "The feather selection modification plugin for PAVIX Corvane V1.00", 1142, 15, 100},
    {&CLSID_SELMap, "PAVIX.SELMap", u"Adapt To Image", "The remap selection modification plugin for PAVIX Corvane V1.00",
     0, 0, 1},
    {&CLSID_SELOpacity, "PAVIX.SELOpacity", u"Change Opacity",
     "The change opacity selection modification plugin for PAVIX Corvane V1.00", 1208, 100, 1000},
};

// Keeps at most one filter open at a time: Open fills filter_ and page_, Stored and Load work on
// them, and site_ counts the changes the page reports.
class SelectionModifierPageTest : public ControlTest {
 protected:
  // Cleans up after a test that stops at a failed assertion as well as one that runs through. The
  // page goes before the last reference to its filter, and both go before the base class takes its
  // own parts down. filter_ is null when the test made no page or has already closed it.
  void TearDown() override {
    if (filter_) {
      filter_->DestroyPage();
      filter_->Release();
    }
    ControlTest::TearDown();
  }
  // Makes the filter, puts its page into the parent and pumps messages before looking at it. The
  // page is found as the first child of the parent, so an earlier page has to be destroyed before
  // Open is called again.
  void Open(REFCLSID clsid) {
    filter_ = objects_.Make<ISelectionFilter>(clsid, IID_ISelectionFilter);
    ASSERT_NE(filter_, nullptr);
    ASSERT_EQ(filter_->CreatePage(&site_, parent), S_OK);
    Pump();
    page_ = GetWindow(parent, GW_CHILD);
    ASSERT_TRUE(page_);
  }
  // Returns a reference into the array GetParams hands out, so a test that needs a value after a
  // later Load copies it first. When no array comes back, an empty static value stands in and the
  // reference stays valid.
  const ParamValue& Stored() {
    ParamValue* values = nullptr;
    int32_t count = 0;
    EXPECT_EQ(filter_->GetParams(&values, &count), S_OK);
    EXPECT_EQ(count, 1);
    static ParamValue none;
    return values ? values[0] : none;
  }
  // Sends a value with a range of 0 to 100000, far wider than the limits of the filters. A smaller
  // value or maximum read back afterwards therefore comes from the filter and not from the caller.
  void Load(int32_t value, uint16_t enabled) {
    ParamValue param;
    param.SetType(kParamInt);
    param.i = {value, 0, 100000};
    param.enabled = enabled;
    ASSERT_EQ(filter_->SetParams(&param, 1, TRUE), S_OK);
    Pump();
  }

  ServerObjects objects_;
  FakeHostUI site_;
  ISelectionFilter* filter_ = nullptr;
  HWND page_{};
};

TEST(SelectionModifierRowsTest, TheRowsNameTheClasses) {
  for (const ModifierRow& row : kRows) {
    const PluginClassEntry* entry = ClassTable::Find(*row.clsid);
    ASSERT_NE(entry, nullptr) << row.progId;
    EXPECT_STREQ(entry->progId, row.progId);
    // The versioned id is the plain one with 1.00 put straight after it, as in PAVIX.SELMap1.00.
    EXPECT_EQ(std::string(entry->versionedProgId), std::string(row.progId) + "1.00");
    EXPECT_STREQ(entry->description, row.description);
  }
}

TEST_F(SelectionModifierPageTest, EachClassAnswersItsCapsNamesAndCounts) {
  for (const ModifierRow& row : kRows) {
    SCOPED_TRACE(row.progId);
    // A local pointer is used and released at the end of each pass, so filter_ stays null and
    // TearDown has nothing to do.
    ISelectionFilter* filter = objects_.Make<ISelectionFilter>(*row.clsid, IID_ISelectionFilter);
    ASSERT_NE(filter, nullptr);
    uint32_t categories = 0;
    uint32_t kinds = 0;
    EXPECT_EQ(filter->GetCaps(&categories, &kinds), S_OK);
    EXPECT_EQ(categories, kCategorySelectionFilter);
    EXPECT_EQ(kinds, 3u);
    PluginNames names{};
    EXPECT_EQ(filter->GetNames(&names), S_OK);
    EXPECT_EQ(std::u16string(names.names[0]), row.name);
    EXPECT_EQ(names.words[0], 1u);
    int32_t count = 0;
    EXPECT_EQ(filter->GetParamCount(&count), S_OK);
    EXPECT_EQ(count, 1);
    for (BOOL which : {0, 1, 2}) {
      HBITMAP bitmap = reinterpret_cast<HBITMAP&>(count);
      EXPECT_EQ(filter->GetBitmap(kCategorySelectionFilter, which, &bitmap), S_OK);
      EXPECT_FALSE(bitmap);
    }
    // Starts as a non-null pointer, so the null expected below has to be written by the call.
    // Without a page or a SetParams there are no values to hand out, although GetParamCount
    // already answers 1.
    ParamValue* values = reinterpret_cast<ParamValue*>(&count);
    EXPECT_EQ(filter->GetParams(&values, &count), S_OK);
    EXPECT_EQ(values, nullptr);
    EXPECT_EQ(count, 0);
    ParamValue two[2];
    // Only a count of exactly one is accepted; two and zero both fail. The accepted call shows
    // that a filter takes its value without a page.
    EXPECT_EQ(filter->SetParams(two, 2, FALSE), E_FAIL);
    EXPECT_EQ(filter->SetParams(two, 0, FALSE), E_FAIL);
    EXPECT_EQ(filter->SetParams(two, 1, FALSE), S_OK);
    filter->Release();
  }
}

TEST_F(SelectionModifierPageTest, AmountPagesShowTheirDefaultsAndLimitsAndRoundTrip) {
  for (const ModifierRow& row : kRows) {
    if (row.editId == 0) continue;
    SCOPED_TRACE(row.progId);
    // site_ is shared by all passes of the loop, so its count starts again for each class.
    site_.changes = 0;
    Open(*row.clsid);
    // Creating the page reports one change by itself, and the later counts build on that.
    EXPECT_EQ(site_.changes, 1);
    ParamValue first;
    // A real copy is needed here, because the loads below change what Stored refers to and this
    // value is sent back at the end.
    first.Assign(Stored());
    EXPECT_EQ(first.type, kParamInt);
    EXPECT_EQ(first.i.value, row.defaultValue);
    EXPECT_EQ(first.i.minimum, 0);
    EXPECT_EQ(first.i.maximum, row.limit);
    EXPECT_EQ(first.animatable, 1);
    EXPECT_EQ(first.enabled, 1);
    // Opacity gets 1050 and must store 1000, the other amount pages get 150 and must store 100.
    // The load counts as a single change even though the value is clamped.
    Load(row.limit + 50, 1);
    EXPECT_EQ(site_.changes, 2);
    EXPECT_EQ(Stored().i.value, row.limit);
    // A disabled parameter still stores its value; only the edit field is switched off.
    Load(7, 0);
    EXPECT_EQ(Stored().i.value, 7);
    EXPECT_EQ(Stored().enabled, 0);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page_, row.editId)));
    ASSERT_EQ(filter_->SetParams(&first, 1, TRUE), S_OK);
    EXPECT_EQ(Stored().i.value, first.i.value);
    EXPECT_EQ(Stored().enabled, 1);
    // The page has to be gone before the next Open searches the parent for its first child.
    // Clearing the pointer keeps TearDown from releasing the filter a second time.
    filter_->DestroyPage();
    filter_->Release();
    filter_ = nullptr;
  }
}

TEST_F(SelectionModifierPageTest, TheContractLimitFollowsTheSettings) {
  // The setting is in place before Open creates the filter and its page, which then report 40
  // instead of the usual 100.
  objects_.SetToolsSetting("SelectionAdjustments", "Contract.MaxAmount", 40);
  Open(CLSID_SELContract);
  EXPECT_EQ(Stored().i.maximum, 40);
  // 90 is cut to 40, and the maximum of 100000 that comes with it does not replace the limit from
  // the settings.
  Load(90, 1);
  EXPECT_EQ(Stored().i.value, 40);
  EXPECT_EQ(Stored().i.maximum, 40);
}

TEST_F(SelectionModifierPageTest, AWiderPageWidensTheFieldAndKeepsTheUnitAtTheRight) {
  Open(CLSID_SELFeather);
  // Turns a control's screen rectangle into page coordinates by mapping its two corners as two
  // points. The results can be compared before and after the move, wherever the page lies on the
  // screen.
  auto rectOf = [&](int id) {
    RECT rect{};
    GetWindowRect(GetDlgItem(page_, id), &rect);
    MapWindowPoints(HWND(), page_, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  };
  RECT client{};
  GetClientRect(page_, &client);
  const RECT caption = rectOf(1141);
  const RECT field = rectOf(1142);
  const RECT unit = rectOf(1143);
  ASSERT_EQ(filter_->MovePage(parent), S_OK);
  Pump();
  RECT wider{};
  GetClientRect(page_, &wider);
  // With no growth the position checks below would pass without any layout work, so the test stops
  // here unless the page really became wider.
  ASSERT_GT(wider.right, client.right);
  const LONG grown = wider.right - client.right;
  EXPECT_EQ(rectOf(1141).left, caption.left);
  EXPECT_EQ(rectOf(1142).left, field.left);
  // The field takes up the whole growth at its right edge while its left edge stays, and the unit
  // label moves by the same distance.
  EXPECT_EQ(rectOf(1142).right, field.right + grown);
  EXPECT_EQ(rectOf(1143).left, unit.left + grown);
  EXPECT_EQ(rectOf(1143).top, unit.top);
}

TEST_F(SelectionModifierPageTest, TheMapPageReportsEachClickOnce) {
  Open(CLSID_SELMap);
  EXPECT_EQ(site_.changes, 1);
  EXPECT_EQ(IsDlgButtonChecked(page_, 1206), BST_CHECKED);
  EXPECT_EQ(Stored().i.value, 0);
  EXPECT_EQ(Stored().animatable, 0);
  // The click goes through the button's own handling. Choosing the second button moves the value
  // from 0 to 1 and must add one change, not one for each button whose check mark flips.
  SendMessageA(GetDlgItem(page_, 1207), BM_CLICK, 0, 0);
  Pump();
  EXPECT_EQ(site_.changes, 2);
  EXPECT_EQ(Stored().i.value, 1);
  EXPECT_EQ(Stored().i.maximum, 1);
  // Loading also counts once, and it moves the check mark back to the first button although the
  // parameter arrives disabled.
  Load(0, 0);
  EXPECT_EQ(site_.changes, 3);
  EXPECT_EQ(IsDlgButtonChecked(page_, 1206), BST_CHECKED);
  EXPECT_EQ(Stored().i.value, 0);
  EXPECT_EQ(Stored().enabled, 0);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page_, 1297)));
  Load(1, 1);
  EXPECT_EQ(Stored().i.value, 1);
  EXPECT_EQ(Stored().enabled, 1);
}

}  // namespace
