/*
 * Drives one settings page at a time, playing both host and user. Open closes an earlier page,
 * creates the filter and its page, and finds the page's window; Values and Push then exchange
 * value arrays with the filter. Push sends count_ values, so Values has to run first on each page.
 * The input helpers send messages straight to the inner controls and pump the queue before
 * returning.
 */
#include "plugins/colorfilters/tests/helpers/ServedPage.h"

#include "platform/dialogs.h"
#include "platform/window.h"
#include "pluginhost/contract/ContractIds.h"
#include "plugins/server/tests/helpers/FilterObjects.h"

void ServedPageTest::TearDown() {
  // The page is a child of the test's parent window, so it is closed before the base class tears
  // down.
  Close();
  ControlTest::TearDown();
}

IColorFilter* ServedPageTest::Open(REFCLSID clsid) {
  Close();
  filter_ = MakeFilter<IColorFilter>(clsid, IID_IColorFilter);
  EXPECT_NE(filter_, nullptr);
  if (filter_ == nullptr) return nullptr;
  EXPECT_EQ(filter_->CreatePage(&host_, parent), S_OK);
  Pump();
  // Takes the parent's topmost child, which is the page as long as the parent has no other child
  // above it.
  page_ = GetWindow(parent, GW_CHILD);
  return filter_;
}

void ServedPageTest::Close() {
  // Lets a test close the page itself, with TearDown calling again.
  if (filter_ == nullptr) return;
  filter_->DestroyPage();
  filter_->Release();
  filter_ = nullptr;
  page_ = {};
}

ParamValue* ServedPageTest::Values() {
  ParamValue* values = nullptr;
  EXPECT_EQ(filter_->GetParams(&values, &count_), S_OK);
  return values;
}

HRESULT ServedPageTest::Push(const ParamValue* values) { return filter_->SetParams(values, count_, TRUE); }

void ServedPageTest::Press(int sliderId, UINT key) {
  // The id names the slider field; the keys belong to the trackbar inside it.
  const HWND trackbar = GetWindow(GetDlgItem(page_, sliderId), GW_CHILD);
  ASSERT_TRUE(trackbar) << sliderId;
  SetFocus(trackbar);
  SendMessageA(trackbar, WM_KEYDOWN, key, 0);
  SendMessageA(trackbar, WM_KEYUP, key, 0);
  Pump();
}

void ServedPageTest::Type(int fieldId, const char* text) {
  const HWND edit = FindWindowExA(GetDlgItem(page_, fieldId), HWND{}, "EDIT", nullptr);
  ASSERT_TRUE(edit) << fieldId;
  SetFocus(edit);
  // Selects the old text so that the first character replaces it.
  SendMessageA(edit, EM_SETSEL, 0, -1);
  // Going through uint8_t keeps characters above 0x7F from being sign-extended.
  for (const char* c = text; *c; ++c) SendMessageA(edit, WM_CHAR, static_cast<WPARAM>(static_cast<uint8_t>(*c)), 0);
  SetFocus(parent);
  Pump();
}

std::string ServedPageTest::Text(int id) {
  char shown[64] = {};
  // Text beyond 63 characters is cut off.
  GetDlgItemTextA(page_, id, shown, sizeof shown);
  return shown;
}

void ExpectDefaults(const ParamValue* values, const std::vector<ParamDefault>& defaults) {
  // The loop runs over the defaults, so the caller must first check that there are at least as
  // many values.
  for (size_t n = 0; n < defaults.size(); ++n) {
    const ParamDefault& d = defaults[n];
    SCOPED_TRACE(n);
    EXPECT_EQ(values[n].type, d.type);
    EXPECT_EQ(values[n].animatable, d.animatable);
    EXPECT_EQ(values[n].enabled, 1);
    if (d.type == kParamInt) {
      EXPECT_EQ(values[n].i.value, int32_t(d.value));
      EXPECT_EQ(values[n].i.minimum, int32_t(d.minimum));
      EXPECT_EQ(values[n].i.maximum, int32_t(d.maximum));
    } else {
      // The value may carry rounding from the page's arithmetic; the bounds are compared exactly.
      EXPECT_DOUBLE_EQ(values[n].d.value, d.value);
      EXPECT_EQ(values[n].d.minimum, d.minimum);
      EXPECT_EQ(values[n].d.maximum, d.maximum);
    }
  }
}
