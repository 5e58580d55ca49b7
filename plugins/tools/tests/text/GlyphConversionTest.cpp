// Glyph outlines from hand-made GGO_NATIVE buffers, glyph bitmaps as
// coverage blocks, and both from a real TrueType face.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gdi.h"
#include "platform/window.h"
#include "plugins/tools/tests/helpers/ToolTestHost.h"
#include "plugins/tools/text/GlyphConversion.h"

namespace {

// GGO_NATIVE records built field by field.
class OutlineBuffer {
 public:
  // Opens a polygon with its 16 byte header: the size, the type 24 and the start point. Its offset
  // is kept in start_ so that End can fill in the size. Each polygon needs its End before the next
  // one begins.
  void Polygon(int32_t x, int32_t y) {
    start_ = bytes_.size();
    // Holds the place of the size, which is not known until the curves have been added.
    Put32(0);
    Put32(24);
    Put32(x);
    Put32(y);
  }
  // Adds one curve record behind the open polygon. A non-zero claimed is stored as the point count
  // in place of the real one, so a record can promise more points than follow it.
  void Curve(uint16_t type, std::vector<POINT> points, uint16_t claimed = 0) {
    Put16(type);
    Put16(claimed ? claimed : static_cast<uint16_t>(points.size()));
    for (const POINT& p : points) {
      Put32(p.x);
      Put32(p.y);
    }
  }
  // Writes the byte count from the header to the current end into the header. extra makes the
  // polygon claim bytes that the buffer does not have.
  void End(uint32_t extra = 0) {
    const uint32_t cb = static_cast<uint32_t>(bytes_.size() - start_) + extra;
    std::memcpy(&bytes_[start_], &cb, 4);
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  void Put32(int32_t v) {
    const auto* b = reinterpret_cast<const uint8_t*>(&v);
    bytes_.insert(bytes_.end(), b, b + 4);
  }
  void Put16(uint16_t v) {
    const auto* b = reinterpret_cast<const uint8_t*>(&v);
    bytes_.insert(bytes_.end(), b, b + 2);
  }
  std::vector<uint8_t> bytes_;
  size_t start_ = 0;
};

// At an em of 512 pixels a 16.16 unit is one 18.14 unit.
std::vector<RecordedSegment> Convert(const OutlineBuffer& buffer, const int32_t pen[2] = nullptr) {
  ToolTestSurface surface;
  PathHandle path = nullptr;
  surface.CreatePath(&path);
  const int32_t origin[2] = {0, 0};
  EXPECT_EQ(OutlineToPath(&surface, &path, buffer.bytes().data(), buffer.bytes().size(), pen ? pen : origin, 512),
            S_OK);
  // The segments are copied out before the path is deleted, so the caller's result does not depend
  // on the path or the surface.
  auto segments = ToolTestSurface::PathOf(path).segments;
  surface.DeletePath(&path);
  return segments;
}

TEST(GlyphOutlineTest, AThreePointSplineSplitsAtTheMidpointOfItsControls) {
  OutlineBuffer buffer;
  buffer.Polygon(0, 0);
  // The curve is cut at (200, 300), halfway between the two controls, and each quadratic half
  // becomes a cubic. The cubic controls lie two thirds of the way from an end to the quadratic
  // control: 100 * 2 / 3 = 66 and 200 - 100 * 2 / 3 = 133, without fractions. The last expected
  // line closes the polygon.
  buffer.Curve(2, {{100, 300}, {300, 300}, {400, 0}});
  buffer.End();
  const std::vector<RecordedSegment> expected = {
      CurveSegment({0, 0}, {66, 200}, {133, 300}, {200, 300}),
      CurveSegment({200, 300}, {266, 300}, {333, 200}, {400, 0}),
      LineSegment({400, 0}, {0, 0}),
  };
  EXPECT_EQ(Convert(buffer), expected) << Describe(Convert(buffer));
}

TEST(GlyphOutlineTest, LinesMoveWithThePenAndEveryPolygonCloses) {
  OutlineBuffer buffer;
  buffer.Polygon(0, 0);
  buffer.Curve(1, {{512, 0}, {512, 512}});
  buffer.End();
  buffer.Polygon(10, 10);
  // Record type 9 is not a known curve, so its point is skipped. What remains of this polygon is
  // the closing line from its start to itself, at 1000 + 10 and 2000 + 10.
  buffer.Curve(9, {{1, 1}});
  buffer.End();
  const int32_t pen[2] = {1000, 2000};
  const std::vector<RecordedSegment> expected = {
      LineSegment({1000, 2000}, {1512, 2000}), LineSegment({1512, 2000}, {1512, 2512}),
      LineSegment({1512, 2512}, {1000, 2000}), LineSegment({1010, 2010}, {1010, 2010})};
  EXPECT_EQ(Convert(buffer, pen), expected) << Describe(Convert(buffer, pen));
}

TEST(GlyphOutlineTest, MalformedRecordsEndTheWalkInsideTheBuffer) {
  OutlineBuffer pastEnd;
  pastEnd.Polygon(0, 0);
  pastEnd.Curve(1, {{5, 5}});
  // The polygon claims 1000 bytes more than there are, so it is dropped whole, without even a
  // closing line.
  pastEnd.End(1000);
  EXPECT_TRUE(Convert(pastEnd).empty());
  OutlineBuffer tooMany;
  tooMany.Polygon(0, 0);
  // Here the polygon size is right, but the record claims 60000 points and holds one. The record
  // is dropped and the polygon still closes on its start point.
  tooMany.Curve(1, {{5, 5}}, 60000);
  tooMany.End();
  EXPECT_EQ(Convert(tooMany), std::vector<RecordedSegment>{LineSegment({0, 0}, {0, 0})});
  OutlineBuffer tiny;
  tiny.Polygon(0, 0);
  tiny.End();
  std::vector<uint8_t> bytes = tiny.bytes();
  // A size of 3 is smaller than the header itself. The walk must stop there with an empty path and
  // still report success.
  const uint32_t cb = 3;
  std::memcpy(bytes.data(), &cb, 4);
  ToolTestSurface surface;
  PathHandle path = nullptr;
  surface.CreatePath(&path);
  const int32_t pen[2] = {0, 0};
  EXPECT_EQ(OutlineToPath(&surface, &path, bytes.data(), bytes.size(), pen, 512), S_OK);
  EXPECT_TRUE(ToolTestSurface::PathOf(path).segments.empty());
  surface.DeletePath(&path);
}

TEST(GlyphBitmapTest, StridesAndCoverage) {
  // Rows are padded to four bytes. Five mono pixels need one byte and take 4, five gray ones need
  // five bytes and take 8, and 33 mono pixels need five bytes and also take 8.
  EXPECT_EQ(GlyphRowStride(5, false), 4u);
  EXPECT_EQ(GlyphRowStride(5, true), 8u);
  EXPECT_EQ(GlyphRowStride(33, false), 8u);
  ToolTestSurface surface;
  GLYPHMETRICS metrics{};
  metrics.gmBlackBoxX = 2;
  metrics.gmBlackBoxY = 2;
  metrics.gmptGlyphOrigin = {1, 5};
  const int32_t pen[2] = {10, 20};
  // Gray rows top first: levels 64, 32 / 0, 16.
  const uint8_t gray[8] = {64, 32, 0, 0, 0, 16, 0, 0};
  EXPECT_EQ(BitmapToBlock(&surface, gray, sizeof gray, metrics, pen, true), S_OK);
  // Mono: a short buffer of one row leaves the second row clear.
  const uint8_t mono[4] = {0x80, 0, 0, 0};
  EXPECT_EQ(BitmapToBlock(&surface, mono, sizeof mono, metrics, pen, false), S_OK);
  ASSERT_EQ(surface.fillBlocks.size(), 2u);
  const RecordedBlock& g = surface.fillBlocks[0];
  // y grows upwards here. The left edge is the pen plus the glyph origin, 10 + 1 = 11, and the
  // upper edge is 20 + 5 = 25. That value is in bottom, while top holds the lower one, 25 - 2 =
  // 23.
  EXPECT_EQ(g.area.left, 11);
  EXPECT_EQ(g.area.right, 13);
  EXPECT_EQ(g.area.top, 23);
  EXPECT_EQ(g.area.bottom, 25);
  // Block row 0 is the bitmap's bottom row.
  EXPECT_EQ(g.coverage, (std::vector<uint32_t>{0, 16320, 65280, 32640}));
  // Only the leftmost bit of the first bitmap row is set, and that row comes last in the block. A
  // mono pixel is either 0 or 65535, while gray level 64 above gives 64 * 1020 = 65280.
  EXPECT_EQ(surface.fillBlocks[1].coverage, (std::vector<uint32_t>{0, 0, 65535, 0}));
}

class RealFontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dc_ = GetDC(HWND());
    LOGFONTA font{};
    // A negative height asks for the em size itself and not the cell height, so the em is 2048
    // units.
    font.lfHeight = -2048;
    font.lfWeight = 400;
    font.lfOutPrecision = 4;
    std::strcpy(font.lfFaceName, "DejaVu Sans");
    font_ = CreateFontIndirectA(&font);
    ASSERT_TRUE(font_);
    // The previous font is kept because the new one has to be taken out of the device context
    // before it can be deleted; TearDown keeps to that order.
    old_ = SelectObject(dc_, font_);
  }
  void TearDown() override {
    SelectObject(dc_, old_);
    DeleteObject(font_);
    ReleaseDC(HWND(), dc_);
  }
  HDC dc_{};
  HFONT font_{};
  HGDIOBJ old_{};
};

TEST_F(RealFontTest, ALetterHasAnOutlineAndASpaceOnlyAnAdvance) {
  ToolTestSurface surface;
  PathHandle path = nullptr;
  surface.CreatePath(&path);
  int32_t pen[2] = {0, 0};
  // The pen is passed in and moved on by the advance of the glyph, so the second call continues
  // where the first one stopped.
  EXPECT_EQ(GlyphToPath(&surface, path, pen, dc_, 'A', 12), S_OK);
  EXPECT_FALSE(ToolTestSurface::PathOf(path).segments.empty());
  EXPECT_GT(pen[0], 0);
  EXPECT_EQ(pen[0] % 12, 0) << "the advance is divided before it is scaled";
  const int32_t afterA = pen[0];
  // Empties the path of the letter, so that the check after the space speaks for the space alone.
  surface.ClearPath(&path);
  EXPECT_EQ(GlyphToPath(&surface, path, pen, dc_, ' ', 12), S_OK);
  EXPECT_TRUE(ToolTestSurface::PathOf(path).segments.empty());
  EXPECT_GT(pen[0], afterA);
  surface.DeletePath(&path);
}

}  // namespace
