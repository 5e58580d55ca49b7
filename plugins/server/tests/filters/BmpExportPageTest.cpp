// The BMP export page on the headless desktop: a click on a button reaches
// the site and the stored values, and stored values set the buttons.
#include <gtest/gtest.h>

#include "platform/dialogs.h"
#include "platform/tests/helpers/ControlTestParent.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "platform/window.h"
#include "plugins/server/filters/BmpExport.h"
#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/tests/helpers/FakeHostUI.h"
#include "plugins/server/tests/helpers/FilterObjects.h"

namespace {

class BmpExportPageTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    writer_ = MakeExport(CLSID_BMPExport);
    ASSERT_NE(writer_, nullptr);
    ASSERT_EQ(writer_->ShowOptionsPage(&host_, parent, 1), S_OK);
    ASSERT_EQ(writer_->CreatePage(&host_, parent), S_OK);
    Pump();
    page_ = GetWindow(parent, GW_CHILD);
    ASSERT_TRUE(page_);
  }
  void TearDown() override {
    if (writer_) {
      writer_->DestroyPage();
      writer_->HideOptionsPage();
      writer_->Release();
    }
    ControlTest::TearDown();
  }
  // The group box over the buttons takes the desktop's mouse clicks (the
  // platform's hit test has no HTTRANSPARENT yet), so the button clicks itself.
  void Click(int id) {
    SendMessageA(GetDlgItem(page_, id), BM_CLICK, 0, 0);
    Pump();
  }
  int32_t StoredRle() {
    ParamValue* values = nullptr;
    int32_t count = 0;
    EXPECT_EQ(writer_->GetParams(&values, &count), S_OK);
    EXPECT_EQ(count, BMPExport::kParamCount);
    return values ? values[BMPExport::kParamRle].i.value : -1;
  }
  bool Checked(int id) { return IsDlgButtonChecked(page_, id) == BST_CHECKED; }

  TemporaryRegistry registry_;
  FakeHostUI host_;
  HWND page_{};
  IExportWriter* writer_ = nullptr;
};

TEST_F(BmpExportPageTest, AClickOnRleTellsTheSiteAndSetsTheValue) {
  EXPECT_TRUE(Checked(BMPExport::kRgbButton));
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
