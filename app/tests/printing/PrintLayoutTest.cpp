/*
 * Checks the arithmetic that places pictures on a printed page, with no printer involved: the
 * pages are plain numbers for resolution, size and unprintable edge. Margins are first turned into
 * a printable area, and from that area come the size of a bitmap or the grid of an animation's
 * frames. A bitmap's rows are then split into bands, which are walked in order to show that they
 * join up. Only the caption test needs a document and loaded settings.
 */
#include "app/printing/PrintLayout.h"

#include <gtest/gtest.h>

#include "app/preferences/FrameSettings.h"
#include "app/printing/FrameCaption.h"
#include "imaging/buffers/BufferManager.h"
#include "imaging/tests/helpers/DocTestHelpers.h"
#include "platform/tests/helpers/TemporaryRegistry.h"

namespace {

// A page with the same resolution on both axes and no unprintable edge, so that margins and
// offsets don't enter into the results.
PrinterPage Page(int32_t dpi, int32_t width, int32_t height) { return PrinterPage{dpi, dpi, width, height, 0, 0}; }

// layoutValueB 1 asks for fit to page, and layoutFlagA decides whether the proportions are kept.
DocBitmapType Fit(bool keepAspect) {
  DocBitmapType type;
  type.layout.layoutValueB = 1;
  type.layout.layoutFlagA = keepAspect ? 1 : 0;
  return type;
}

TEST(PrintLayout, MarginsAtEachAxisResolutionLessTheTitleAndTheUnprintableEdge) {
  // Margins are thousandths of an inch, each scaled by its own axis: left 1000 at 300 dpi and top
  // 500 at 600 dpi both give 300 pixels, right 250 gives 75 and bottom 250 gives 150. The 40 is
  // the title's height.
  const PrinterPage page{300, 600, 2550, 6600, 75, 150};
  const PrintableArea area = MeasurePrintableArea(page, PageMargins{1000, 500, 250, 250}, 40);
  // The origin counts from the first printable pixel, not from the paper's corner, so the
  // unprintable edge comes off the margin.
  EXPECT_EQ(area.originX, 300 - 75);
  EXPECT_EQ(area.originY, 300 - 150);
  EXPECT_EQ(area.width, 2550 - 300 - 75);
  EXPECT_EQ(area.height, 6600 - 300 - 150 - 40);
}

TEST(PrintLayout, BitmapFitsTheAreaWithOrWithoutItsProportions) {
  const PrinterPage page = Page(300, 3000, 4000);
  const PrintableArea area{0, 0, 3000, 4000};
  struct Case {
    bool keepAspect;
    PixelSize image;
    PixelSize printed;
  };
  // The tighter axis sets the scale when proportions are kept: 100 x 50 could grow 30 times across
  // or 80 times down, so 30 gives 3000 x 1500; 50 x 100 is held to 40 by the height.
  for (const Case& c : {Case{true, {100, 50}, {3000, 1500}}, Case{false, {100, 50}, {3000, 4000}},
                        Case{true, {50, 100}, {2000, 4000}}}) {
    const PixelSize printed = BitmapOutputSize(Fit(c.keepAspect), area, page, c.image);
    EXPECT_EQ(printed.width, c.printed.width) << c.image.width << "x" << c.image.height;
    EXPECT_EQ(printed.height, c.printed.height) << c.image.width << "x" << c.image.height;
  }
}

TEST(PrintLayout, SpecifiedSizeInInchesAtThePrintersResolution) {
  DocBitmapType type;
  type.layout.layoutValueB = 0;
  type.layout.firstLength = 4 * kNanometresPerInch;
  type.layout.secondLength = kNanometresPerInch / 2;
  const PrinterPage page{600, 300, 5100, 3300, 0, 0};
  // Each length uses its own axis: 4 inches at 600 dpi are 2400 pixels, half an inch at 300 dpi is
  // 150. The area of 100 x 100 doesn't limit a specified size.
  const PixelSize printed = BitmapOutputSize(type, PrintableArea{0, 0, 100, 100}, page, PixelSize{10, 10});
  EXPECT_EQ(printed.width, 2400);
  EXPECT_EQ(printed.height, 150);
}

// An enlargement is rendered at the image's own 150 rows and stretched later; a reduction is
// rendered at the 50 rows that will be printed.
TEST(PrintLayout, RenderSizeIsTheImageUnlessTheOutputIsLower) {
  EXPECT_EQ(RenderSize({300, 150}, {1000, 500}).height, 150);
  EXPECT_EQ(RenderSize({3000, 1500}, {100, 50}).height, 50);
}

// Whatever the scale, the bands render every row once and fill the output
// from its top to its bottom without a gap or an overlap.
TEST(PrintLayout, BandsCoverTheImageAndJoinWithoutASeam) {
  struct Case {
    int32_t render;
    int32_t output;
    int32_t rowsPerBand;
    int32_t bands;
  };
  // A band takes the image rows that fill 210 output rows, rounded down but at least one. 1000 to
  // 500 gives 420 rows and bands of 420, 420 and 160; 10 to 5000 would give none, so it is raised
  // to 1.
  for (const Case& c : {Case{1000, 500, 420, 3}, Case{500, 1500, 70, 8}, Case{10, 5000, 1, 10},
                        Case{333, 1000, 69, 5}, Case{210, 210, 210, 1}}) {
    const BandPlan plan = PlanBands(c.render, c.output);
    EXPECT_EQ(plan.rowsPerBand, c.rowsPerBand) << c.render << " to " << c.output;
    EXPECT_EQ(plan.bandCount, c.bands) << c.render << " to " << c.output;
    int32_t row = 0;
    int32_t outputRow = 0;
    for (int32_t i = 0; i < plan.bandCount; ++i) {
      const Band band = BandAt(plan, i, c.render, c.output);
      EXPECT_EQ(band.firstRow, row);
      EXPECT_EQ(band.outputTop, outputRow) << "band " << i << " of " << c.render << " to " << c.output;
      EXPECT_GT(band.rows, 0);
      // A band may exceed the usual height by at most one image row's share of the output, rounded
      // up: for 10 to 5000 that share is 500.
      EXPECT_LE(band.outputHeight, kBandOutputRows + (c.output + c.render - 1) / c.render);
      row += band.rows;
      outputRow += band.outputHeight;
    }
    EXPECT_EQ(row, c.render);
    EXPECT_EQ(outputRow, c.output);
  }
  EXPECT_EQ(PlanBands(0, 100).bandCount, 0);
}

TEST(PrintLayout, TwelveFramesAtFivePerRowTakeThreeRows) {
  // With no spacing and no captions the cells are simply 1000 / 5 = 200 pixels wide, and square
  // like the frames.
  DocAnimationType type;
  type.layout.layoutValueB = 5;
  type.layout.firstLength = 0;
  type.layout.secondLength = 0;
  type.layout.layoutFlagA = 0;
  const PrinterPage page = Page(100, 1000, 1000);
  const FrameGrid roomy = LayOutFrames(type, PrintableArea{0, 0, 1000, 1000}, page, PixelSize{100, 100}, 12, 20);
  EXPECT_EQ(roomy.cellWidth, 200);
  EXPECT_EQ(roomy.cellHeight, 200);
  EXPECT_EQ(roomy.rowsUsed, 3);
  EXPECT_EQ(PageCount(roomy, 12), 1);

  // Only two rows fit: the third goes to a second page.
  const FrameGrid tight = LayOutFrames(type, PrintableArea{0, 0, 1000, 450}, page, PixelSize{100, 100}, 12, 20);
  // 450 / 200 leaves two whole rows, so ten frames go on the first page and two on the second.
  // rowsUsed is what one page shows, not the total of three.
  EXPECT_EQ(tight.rowsPerPage, 2);
  EXPECT_EQ(tight.rowsUsed, 2);
  EXPECT_EQ(PageCount(tight, 12), 2);
}

TEST(PrintLayout, FrameGridSpacingCaptionsAndCentring) {
  DocAnimationType type;  // five a row, a quarter inch apart, captions, centred
  const PrinterPage page = Page(400, 2000, 2000);
  const FrameGrid grid = LayOutFrames(type, PrintableArea{0, 0, 2000, 1000}, page, PixelSize{200, 100}, 7, 30);
  // A quarter inch at 400 dpi.
  EXPECT_EQ(grid.spacingX, 100);
  EXPECT_EQ(grid.spacingY, 100 + 30) << "the caption line joins the vertical spacing";
  EXPECT_EQ(grid.cellWidth, (2000 - 4 * 100) / 5);
  // The 320 pixel width at the frame's 2:1 proportions.
  EXPECT_EQ(grid.cellHeight, 160);
  EXPECT_EQ(grid.rowsUsed, 2);
  EXPECT_EQ(grid.offsetX, 0);
  // One gap of 130 lies between the two rows, so 450 of the 1000 pixels are used and half of the
  // rest, 275, goes above. Across, five cells and four gaps fill the width exactly, hence the
  // offset of 0.
  EXPECT_EQ(grid.offsetY, ((1000 - 130) - 2 * 160) / 2);

  // A cell higher than the area is narrowed to the area's height.
  DocAnimationType one;
  one.layout.layoutValueB = 1;
  one.layout.layoutFlagA = 0;
  // At the full width of 1000 the cell would be 2000 high; cut to 300, its width follows as 300 *
  // 100 / 200 = 150.
  const FrameGrid tall = LayOutFrames(one, PrintableArea{0, 0, 1000, 300}, page, PixelSize{100, 200}, 1, 30);
  EXPECT_EQ(tall.cellHeight, 300);
  EXPECT_EQ(tall.cellWidth, 150);
}

TEST(PrintLayout, CaptionsNameTheFrameOrSayItHasNone) {
  TemporaryRegistry registry;
  FrameSettings settings;
  settings.Load("CorvTest");
  BufferManager manager;
  RefPtr<DocData> content(new DocData(manager));
  ASSERT_EQ(content->Create(SmallImage(1, 4, 4, 4)), kStatusOk);
  content->SetFrameName(1, "Sunrise");
  String delay;
  // The expected delay is formatted with the loaded display setting, so the test doesn't depend on
  // which format that is.
  TimeSpan::Format(delay, static_cast<double>(content->Frame(2).delay.nanoseconds),
                   static_cast<int>(settings.Time_Delay_Display_Format));
  ASSERT_FALSE(delay.IsEmpty());

  String caption;
  FrameCaption(*content, 2, caption);
  // Frames are indexed from 0 but captioned from 1, so index 2 reads as 3.
  EXPECT_EQ(std::string(caption), "3:(Unnamed) (" + std::string(delay) + ")");
  FrameCaption(*content, 1, caption);
  EXPECT_EQ(std::string(caption), "2:Sunrise (" + std::string(delay) + ")");
}

}  // namespace
