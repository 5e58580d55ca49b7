// The BMP export page on the headless desktop: a click on a button reaches
// the site and the stored values, and stored values set the buttons.
#include <gtest/gtest.h>

#include "plugins/server/filters/BmpExport.h"
#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/tests/helpers/ExportPageFixture.h"

namespace {

// Shows the page of the BMP writer and checks that its two buttons, the stored parameter and the
// count of change notices move together, first by clicks and then by parameters set from outside.
// SetUp shows the page, and StoredRle reads the parameter back through the fixture, with -1 when
// no values came.
class BmpExportPageTest : public ExportPageFixture {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    ShowPage(CLSID_BMPExport, 1);
  }
  int32_t StoredRle() {
    int32_t count = 0;
    ParamValue* values = Values(&count);
    EXPECT_EQ(count, BMPExport::kParamCount);
    return values ? values[BMPExport::kParamRle].i.value : -1;
  }
};

TEST_F(BmpExportPageTest, AClickOnRleTellsTheSiteAndSetsTheValue) {
  EXPECT_TRUE(Checked(BMPExport::kRgbButton));
  // Showing the page has already counted as one change, so the two clicks lead to 2 and 3.
  EXPECT_EQ(host_.changes, 1);
  EXPECT_EQ(StoredRle(), 0);
  Click(BMPExport::kRleButton);
  EXPECT_TRUE(Checked(BMPExport::kRleButton));
  EXPECT_EQ(host_.changes, 2);
  EXPECT_EQ(StoredRle(), 1);
  Click(BMPExport::kRgbButton);
  EXPECT_EQ(host_.changes, 3);
  EXPECT_EQ(StoredRle(), 0);
}

TEST_F(BmpExportPageTest, StoredValuesSetTheButtonsAndTellTheSiteOnce) {
  ParamValue* values = nullptr;
  int32_t count = 0;
  ASSERT_EQ(writer_->GetParams(&values, &count), S_OK);
  // 5 shows that a nonzero value other than 1 selects the RLE button as well; just 0 selects the
  // other one.
  for (int32_t rle : {1, 0, 5}) {
    SCOPED_TRACE(rle);
    ParamValue copy[BMPExport::kParamCount];
    for (int32_t n = 0; n < count; ++n) copy[n].Assign(values[n]);
    copy[BMPExport::kParamRle].i.value = rle;
    const int before = host_.changes;
    ASSERT_EQ(writer_->SetExportParams(copy, count, TRUE), S_OK);
    Pump();
    EXPECT_EQ(Checked(BMPExport::kRleButton), rle != 0);
    EXPECT_EQ(Checked(BMPExport::kRgbButton), rle == 0);
    EXPECT_EQ(host_.changes, before + 1);
  }
}

}  // namespace
