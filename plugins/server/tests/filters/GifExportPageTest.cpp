// The GIF export page on the headless desktop: clicks enable the controls as
// the document kind allows, reach the site and land in the values.
#include <gtest/gtest.h>

#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/filters/GifExport.h"
#include "plugins/server/filters/GifExportPage.h"
#include "plugins/server/tests/helpers/ExportPageFixture.h"

namespace {

// Works the export page through its controls and checks which of them are enabled and what ends up
// in the stored values. Each test starts with Show, which opens the page and tells the writer the
// document kind, 1 for a still image and 2 for an animation. Clicks, field edits or a new set of
// values follow, and Stored reads a value back. The page, the writer and the host come from the
// fixture, and host_.changes counts the changes that reach the host.
class GifExportPageTest : public ExportPageFixture {
 protected:
  void Show(uint32_t kind) {
    ShowPage(CLSID_GIFExport, 3);
    ASSERT_EQ(writer_->SetPageDocKind(kind), S_OK);
    Pump();
  }
  // Gives -1 when there are no values, so that a comparison with 0, 1 or a play count fails
  // instead of reading through null.
  int32_t Stored(int32_t index) {
    ParamValue* values = Values();
    return values ? values[index].i.value : -1;
  }
};

TEST_F(GifExportPageTest, AnAnimationIsAlways89aAndCountsPlaysOnlyWhenNotLoopingForEver) {
  Show(2);
  EXPECT_TRUE(Checked(kGif89aButton));
  EXPECT_FALSE(Enabled(kGif87aButton));
  EXPECT_TRUE(Checked(kGifLoopForeverButton));
  EXPECT_TRUE(Checked(kGifNetscapeBox));
  EXPECT_TRUE(Checked(kGifPlainButton));
  for (int id : {kGifLoopingGroup, kGifLoopForeverButton, kGifPlayButton, kGifNetscapeBox}) EXPECT_TRUE(Enabled(id)) << id;
  EXPECT_FALSE(Enabled(kGifPlaysField));
  EXPECT_FALSE(Enabled(kGifTimesLabel));
  const int before = host_.changes;
  Click(kGifPlayButton);
  EXPECT_TRUE(Enabled(kGifPlaysField));
  EXPECT_TRUE(Enabled(kGifTimesLabel));
  EXPECT_EQ(host_.changes, before + 1);
  SetDlgItemInt(page_, kGifPlaysField, 3, FALSE);
  Pump();
  EXPECT_EQ(Stored(GIFExport::kParamLoopForever), 0);
  EXPECT_EQ(Stored(GIFExport::kParamPlays), 3);
  Click(kGifLoopForeverButton);
  EXPECT_FALSE(Enabled(kGifPlaysField));
  EXPECT_EQ(Stored(GIFExport::kParamLoopForever), 1);
  Click(kGifInterlacedButton);
  EXPECT_EQ(Stored(GIFExport::kParamInterlaced), 1);
  // The box was checked at the start, so one click clears it.
  Click(kGifNetscapeBox);
  EXPECT_EQ(Stored(GIFExport::kParamNetscape), 0);
}

TEST_F(GifExportPageTest, AStillImageHasNoLoopingAndMayBe87a) {
  Show(1);
  EXPECT_TRUE(Enabled(kGif87aButton));
  for (int id : {kGifLoopingGroup, kGifLoopForeverButton, kGifPlayButton, kGifPlaysField, kGifTimesLabel,
                 kGifNetscapeBox}) {
    EXPECT_FALSE(Enabled(id)) << id;
  }
  Click(kGif87aButton);
  EXPECT_TRUE(Checked(kGif87aButton));
  EXPECT_EQ(Stored(GIFExport::kParamGif89a), 0);
  // 87a is chosen at this point; turning the document into an animation must move the choice to
  // 89a.
  writer_->SetPageDocKind(2);
  EXPECT_TRUE(Checked(kGif89aButton));
  EXPECT_FALSE(Enabled(kGif87aButton));
  EXPECT_TRUE(Enabled(kGifLoopForeverButton));
}

TEST_F(GifExportPageTest, StoredValuesSetTheControls) {
  Show(2);
  int32_t count = 0;
  ParamValue* values = Values(&count);
  ParamValue copy[GIFExport::kParamCount];
  // The changes go into a copy, which leaves the array from Values alone until SetExportParams is
  // called with all of them.
  for (int32_t n = 0; n < count; ++n) copy[n].Assign(values[n]);
  copy[GIFExport::kParamInterlaced].i.value = 1;
  copy[GIFExport::kParamLoopForever].i.value = 0;
  // More than 16 bits hold; the field is expected to show 65535.
  copy[GIFExport::kParamPlays].i.value = 70000;
  copy[GIFExport::kParamNetscape].i.value = 0;
  const int before = host_.changes;
  ASSERT_EQ(writer_->SetExportParams(copy, count, TRUE), S_OK);
  Pump();
  EXPECT_TRUE(Checked(kGifInterlacedButton));
  EXPECT_TRUE(Checked(kGifPlayButton));
  EXPECT_FALSE(Checked(kGifNetscapeBox));
  EXPECT_TRUE(Enabled(kGifPlaysField));
  BOOL translated = FALSE;
  EXPECT_EQ(GetDlgItemInt(page_, kGifPlaysField, &translated, FALSE), 65535u);
  // Four changed values handed over in one call count as one change.
  EXPECT_EQ(host_.changes, before + 1);
}

}  // namespace
