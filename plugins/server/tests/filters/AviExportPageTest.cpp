// The AVI export page on the headless desktop: "Save video streams only"
// starts cleared, a click reaches the site and the stored value, and stored
// values set the box.
#include <gtest/gtest.h>

#include "plugins/server/filters/AviExport.h"
#include "plugins/server/filters/AviExportPage.h"
#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/tests/helpers/ExportPageFixture.h"

namespace {

// Drives the AVI writer's page both ways and compares three things: the check box, the stored
// parameter and the count of change notices at the site. SetUp shows the page before each test,
// and StoredVideoOnly reads the parameter back through the fixture, so a test sees what was stored
// and not just what is drawn.
class AviExportPageTest : public ExportPageFixture {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    ShowPage(CLSID_AVIExport, 2);
  }
  int32_t StoredVideoOnly() {
    int32_t count = 0;
    ParamValue* values = Values(&count);
    EXPECT_EQ(count, AVIExport::kParamCount);
    // -1 is neither state of the box, so missing values fail the comparison with 0 or 1 instead of
    // being read through a null pointer.
    return values ? values[AVIExport::kParamVideoOnly].i.value : -1;
  }
};

TEST_F(AviExportPageTest, AClickTellsTheSiteAndSetsTheValue) {
  EXPECT_FALSE(Checked(kAviVideoOnlyBox));
  EXPECT_EQ(StoredVideoOnly(), 0);
  const int before = host_.changes;
  Click(kAviVideoOnlyBox);
  EXPECT_TRUE(Checked(kAviVideoOnlyBox));
  EXPECT_EQ(host_.changes, before + 1);
  EXPECT_EQ(StoredVideoOnly(), 1);
  Click(kAviVideoOnlyBox);
  EXPECT_EQ(host_.changes, before + 2);
  EXPECT_EQ(StoredVideoOnly(), 0);
}

TEST_F(AviExportPageTest, StoredValuesSetTheBoxAndTellTheSite) {
  ParamValue* values = nullptr;
  int32_t count = 0;
  ASSERT_EQ(writer_->GetParams(&values, &count), S_OK);
  for (int32_t videoOnly : {1, 0}) {
    SCOPED_TRACE(videoOnly);
    ParamValue copy[AVIExport::kParamCount];
    // The change is made in a copy, so the test does not write to the array that GetParams
    // returned.
    for (int32_t n = 0; n < count; ++n) copy[n].Assign(values[n]);
    copy[AVIExport::kParamVideoOnly].i.value = videoOnly;
    // Counts from here, so each round expects one more notice, first for 1 and then for 0.
    const int before = host_.changes;
    ASSERT_EQ(writer_->SetExportParams(copy, count, TRUE), S_OK);
    Pump();
    EXPECT_EQ(Checked(kAviVideoOnlyBox), videoOnly != 0);
    EXPECT_TRUE(Enabled(kAviVideoOnlyBox));
    EXPECT_EQ(host_.changes, before + 1);
  }
}

}  // namespace
