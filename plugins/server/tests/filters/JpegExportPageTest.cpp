// The JPEG export page on the headless desktop: slider keys change the
// quality and its percentage, the radio buttons the encoding, and stored
// values set both.
#include <gtest/gtest.h>

#include <string>

#include "platform/commctrl_bars.h"
#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/filters/JpegExportPage.h"
#include "plugins/server/filters/JpgExport.h"
#include "plugins/server/tests/helpers/ExportPageFixture.h"

namespace {

// Drives the JPEG export page through its real controls and checks that the text, the buttons and
// the stored parameters agree. One test goes from the controls to the values with keys and clicks,
// the other from the values to the controls through SetExportParams. Both also watch
// host_.changes, the count of changes reported to the host.
class JpegExportPageTest : public ExportPageFixture {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    ShowPage(CLSID_JPGExport, 1);
  }
  void Key(WPARAM key) {
    HWND slider = GetDlgItem(page_, kJpegQualitySlider);
    SetFocus(slider);
    SendMessageA(slider, WM_KEYDOWN, key, 0);
    SendMessageA(slider, WM_KEYUP, key, 0);
    Pump();
  }
  std::string Text() {
    char text[16] = {};
    GetDlgItemTextA(page_, kJpegQualityText, text, sizeof(text));
    return text;
  }
  int32_t Stored(int32_t index) {
    ParamValue* values = Values();
    // -1 is neither a quality nor a button state, so missing values fail the comparison.
    return values ? values[index].i.value : -1;
  }
};

TEST_F(JpegExportPageTest, SliderKeysChangeTheQualityAndItsText) {
  EXPECT_TRUE(Checked(kJpegSequentialButton));
  EXPECT_EQ(Text(), "75%");
  struct Case {
    WPARAM key;
    int32_t quality;
  };
  // The order matters, as each key starts from the position the last one left: 75 to 76, back to
  // 75, then to either end.
  for (const Case& c : {Case{VK_RIGHT, 76}, Case{VK_LEFT, 75}, Case{VK_END, 100}, Case{VK_HOME, 1}}) {
    SCOPED_TRACE(c.quality);
    const int before = host_.changes;
    Key(c.key);
    EXPECT_EQ(Text(), std::to_string(c.quality) + "%");
    EXPECT_GT(host_.changes, before);
    EXPECT_EQ(Stored(JPGExport::kParamJpegQuality), c.quality);
  }
  Click(kJpegProgressiveButton);
  EXPECT_EQ(Stored(JPGExport::kParamProgressive), 1);
  Click(kJpegSequentialButton);
  EXPECT_EQ(Stored(JPGExport::kParamProgressive), 0);
}

TEST_F(JpegExportPageTest, StoredValuesSetTheSliderAndButtons) {
  int32_t count = 0;
  ParamValue* values = Values(&count);
  ParamValue copy[JPGExport::kParamCount];
  for (int32_t n = 0; n < count; ++n) copy[n].Assign(values[n]);
  copy[JPGExport::kParamJpegQuality].i.value = 42;
  copy[JPGExport::kParamProgressive].i.value = 1;
  const int before = host_.changes;
  ASSERT_EQ(writer_->SetExportParams(copy, count, TRUE), S_OK);
  Pump();
  EXPECT_EQ(Text(), "42%");
  EXPECT_TRUE(Checked(kJpegProgressiveButton));
  // Two values changed, yet the host hears of one change.
  EXPECT_EQ(host_.changes, before + 1);
  // The position comes from the control itself, since the text alone would not show that the
  // slider moved.
  EXPECT_EQ(SendMessageA(GetDlgItem(page_, kJpegQualitySlider), TBM_GETPOS, 0, 0), 42);
}

}  // namespace
