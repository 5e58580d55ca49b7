// The page of the filters without values on the headless desktop: it tells
// the site once when it opens and when values are pushed, except Flip's and
// Mirror's, which tell nothing; its values are none.
#include <gtest/gtest.h>

#include "platform/dialogs.h"
#include "platform/tests/helpers/ControlTestParent.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "platform/window.h"
#include "pluginhost/contract/IColorFilter.h"
#include "plugins/colorfilters/ColorFilterIds.h"
#include "plugins/server/tests/helpers/FakeHostUI.h"
#include "plugins/server/tests/helpers/FilterObjects.h"

namespace {

class NoSettingsPageTest : public ControlTest {
 protected:
  TemporaryRegistry registry_;
};

TEST_F(NoSettingsPageTest, OpensWithItsTextAndReportsAsItsFilterDoes) {
  struct Case {
    const CLSID* clsid;
    int changesOnOpen;
  };
  const Case cases[] = {{&CLSID_BMPDrawCF, 1}, {&CLSID_BMPDilateCF, 1}, {&CLSID_BMPErodeCF, 1},
                        {&CLSID_BMPFlipCF, 0}, {&CLSID_BMPMirrorCF, 0}};
  for (const Case& c : cases) {
    FakeHostUI host;
    auto* filter = MakeFilter<IColorFilter>(*c.clsid, IID_IColorFilter);
    ASSERT_NE(filter, nullptr);
    ASSERT_EQ(filter->CreatePage(&host, parent), S_OK);
    Pump();
    const HWND page = GetWindow(parent, GW_CHILD);
    ASSERT_TRUE(page);
    EXPECT_TRUE(IsWindowVisible(page));
    char text[64] = {};
    GetWindowTextA(GetDlgItem(page, 1215), text, sizeof text);
    EXPECT_STREQ(text, "No settings to configure");
    EXPECT_EQ(host.changes, c.changesOnOpen);
    ParamValue* values = reinterpret_cast<ParamValue*>(1);
    int32_t count = -1;
    EXPECT_EQ(filter->GetParams(&values, &count), S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(filter->SetParams(nullptr, 0, TRUE), S_OK);
    EXPECT_EQ(filter->DestroyPage(), S_OK);
    EXPECT_FALSE(IsWindow(page));
    filter->Release();
  }
}

}  // namespace
