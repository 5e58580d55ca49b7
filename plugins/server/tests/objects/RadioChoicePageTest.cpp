// The export pages of two radio buttons on the headless desktop, BMP's and
// PNG's: a click on a button reaches the site and the stored values, and
// stored values set the buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/tests/helpers/ControlTestParent.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "platform/window.h"
#include "plugins/server/filters/BmpExport.h"
#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/filters/PngExport.h"
#include "plugins/server/tests/helpers/FakeHostUI.h"
#include "plugins/server/tests/helpers/FilterObjects.h"

namespace {

// One page under test: offButton stands for a stored 0, onButton for a nonzero value of the
// parameter at index param.
struct PageCase {
  const char* name;
  const CLSID* clsid;
  int offButton;
  int onButton;
  int32_t param;
  int32_t paramCount;
};

const PageCase kPages[] = {
    {"BMP", &CLSID_BMPExport, BMPExport::kRgbButton, BMPExport::kRleButton, BMPExport::kParamRle,
     BMPExport::kParamCount},
    {"PNG", &CLSID_PNGExport, PNGExport::kNonInterlacedButton, PNGExport::kInterlacedButton,
     PNGExport::kParamInterlace, PNGExport::kParamCount},
};

class RadioChoicePageTest : public ControlTest, public ::testing::WithParamInterface<PageCase> {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    writer_ = MakeExport(*GetParam().clsid);
    ASSERT_NE(writer_, nullptr);
    // The options page is shown before the settings page is created; TearDown undoes the two in
    // reverse order and then releases the writer.
    ASSERT_EQ(writer_->ShowOptionsPage(&host_, parent, 1), S_OK);
    ASSERT_EQ(writer_->CreatePage(&host_, parent), S_OK);
    Pump();
    page_ = GetWindow(parent, GW_CHILD);
    ASSERT_TRUE(page_);
  }
  void TearDown() override {
    // TearDown runs even when an assertion stopped SetUp, so the writer may still be null here.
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
  // Reads the value back through the writer. The checks are EXPECT because ASSERT needs a void
  // function, and -1 for a missing array matches neither 0 nor 1.
  int32_t Stored() {
    ParamValue* values = nullptr;
    int32_t count = 0;
    EXPECT_EQ(writer_->GetParams(&values, &count), S_OK);
    EXPECT_EQ(count, GetParam().paramCount);
    return values ? values[GetParam().param].i.value : -1;
  }
  bool Checked(int id) { return IsDlgButtonChecked(page_, id) == BST_CHECKED; }

  TemporaryRegistry registry_;
  // The writer is given this object's address, so it has to outlive the page; TearDown has
  // finished before the members are destroyed.
  FakeHostUI host_;
  HWND page_{};
  IExportWriter* writer_ = nullptr;
};

TEST_P(RadioChoicePageTest, AClickOnTheSecondButtonTellsTheSiteAndSetsTheValue) {
  const PageCase& page = GetParam();
  EXPECT_TRUE(Checked(page.offButton));
  // Creating the page already told the site once, so the two clicks below bring the count to 2 and
  // 3.
  EXPECT_EQ(host_.changes, 1);
  EXPECT_EQ(Stored(), 0);
  Click(page.onButton);
  EXPECT_TRUE(Checked(page.onButton));
  EXPECT_EQ(host_.changes, 2);
  EXPECT_EQ(Stored(), 1);
  Click(page.offButton);
  EXPECT_EQ(host_.changes, 3);
  EXPECT_EQ(Stored(), 0);
}

TEST_P(RadioChoicePageTest, StoredValuesSetTheButtonsAndTellTheSiteOnce) {
  const PageCase& page = GetParam();
  ParamValue* values = nullptr;
  int32_t count = 0;
  ASSERT_EQ(writer_->GetParams(&values, &count), S_OK);
  // The 5 shows that a nonzero value other than 1 selects the second button too.
  for (int32_t value : {1, 0, 5}) {
    SCOPED_TRACE(value);
    std::vector<ParamValue> copy(static_cast<size_t>(count));
    for (int32_t n = 0; n < count; ++n) copy[static_cast<size_t>(n)].Assign(values[n]);
    copy[static_cast<size_t>(page.param)].i.value = value;
    // Taken anew in each round because the count keeps growing; a call adds exactly one even when
    // both buttons change.
    const int before = host_.changes;
    ASSERT_EQ(writer_->SetExportParams(copy.data(), count, TRUE), S_OK);
    Pump();
    EXPECT_EQ(Checked(page.onButton), value != 0);
    EXPECT_EQ(Checked(page.offButton), value == 0);
    EXPECT_EQ(host_.changes, before + 1);
  }
}

// The lambda's result becomes part of the test's name, where GoogleTest accepts only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(ExportPages, RadioChoicePageTest, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
