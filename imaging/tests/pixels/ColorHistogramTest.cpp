/*
 * Tests both halves of palette reduction: ColorHistogram, which picks a small palette for an
 * image, and the inverse palette tree, which finds the palette index for a colour. The histogram
 * works in a fixed order, shown by Reduce: Init, Add for each pixel, Split into boxes, Accumulate
 * for each pixel again, then GetPalette. The tree is built in one call and searched from its root
 * by comparing one channel with a threshold at each inner node. Both group colours into cells made
 * of the top bits of the channels, so many expected values follow from the cell width.
 */
#include "imaging/pixels/ColorHistogram.h"
#include "imaging/pixels/InversePalette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

constexpr uint32_t Bgra(uint32_t b, uint32_t g, uint32_t r, uint32_t a) { return b | (g << 8) | (r << 16) | (a << 24); }

// Needs two passes over the image: Add marks the occupied cells that Split cuts into boxes, and
// Accumulate can sum pixels per box only once those boxes exist. The checks are EXPECT because
// ASSERT cannot be used in a function that returns a value.
std::vector<uint32_t> Reduce(const std::vector<uint32_t>& image, uint32_t colours) {
  ColorHistogram histogram;
  EXPECT_EQ(histogram.Init(6, 6, 6, 0), kStatusOk);
  for (uint32_t pixel : image) histogram.Add(pixel);
  EXPECT_EQ(histogram.Split(colours), kStatusOk);
  for (uint32_t pixel : image) histogram.Accumulate(pixel);
  std::vector<uint32_t> palette(256);
  uint32_t count = 0;
  EXPECT_EQ(histogram.GetPalette(palette.data(), 256, &count), kStatusOk);
  palette.resize(count);
  return palette;
}

// An FNV-1a style hash taken over whole words instead of bytes. It depends on order, so it pins
// the sequence of the palette entries as well as their values.
uint32_t Checksum(const std::vector<uint32_t>& values) {
  uint32_t hash = 2166136261u;
  for (uint32_t v : values) hash = (hash ^ v) * 16777619u;
  return hash;
}

// 64 x 64 pixels: red across, green down, blue from both, opaque.
std::vector<uint32_t> GradientImage() {
  std::vector<uint32_t> image;
  for (uint32_t y = 0; y < 64; ++y) {
    // Blue wraps: at x = 63, y = 63 it is 189 + 126 = 315, stored as 59. Green and red stop at
    // 252.
    for (uint32_t x = 0; x < 64; ++x) image.push_back(Bgra((x * 3 + y * 2) & 0xFF, y * 4, x * 4, 0xFF));
  }
  return image;
}

TEST(ColorHistogram, ReducesTwoClustersToTheirMeans) {
  std::vector<uint32_t> image;
  for (uint32_t i = 0; i < 8; ++i) {
    image.push_back(Bgra(10 + i, 20, 30, 0xFF));
    image.push_back(Bgra(200, 210 + i, 220, 0xFF));
  }
  const std::vector<uint32_t> palette = Reduce(image, 2);
  // Means are rounded to nearest with halves going up: blue 10 to 17 sums to 108, and 108 / 8 =
  // 13.5 gives 14; green 210 to 217 averages 213.5 and gives 214.
  EXPECT_EQ(palette, (std::vector<uint32_t>{Bgra(14, 20, 30, 0xFF), Bgra(200, 214, 220, 0xFF)}));
}

TEST(ColorHistogram, SixteenDistinctCellsGiveExactlyThoseColours) {
  std::vector<uint32_t> image;
  for (uint32_t i = 0; i < 16; ++i) {
    for (int copies = 0; copies < 3; ++copies) image.push_back(Bgra((i & 3) * 80, (i >> 2) * 80, 40, 0xFF));
  }
  const std::vector<uint32_t> palette = Reduce(image, 16);
  // Compared as sets, since the order of the entries is not what this test is about. Levels 80
  // apart never share a cell 4 levels wide, so each mean is the colour itself.
  EXPECT_EQ(std::set<uint32_t>(palette.begin(), palette.end()), std::set<uint32_t>(image.begin(), image.end()));
}

TEST(ColorHistogram, ReductionOfAGradientIsDeterministic) {
  const std::vector<uint32_t> image = GradientImage();
  struct Case {
    uint32_t colours;
    uint32_t checksum;
  };
  // The checksums pin the exact output, so a change in the choice of cuts, the rounding or the
  // entry order shows up here even if the palette is still a good one.
  const Case cases[] = {{2, 2755442101u}, {16, 1294471319u}, {256, 1705394635u}};
  for (const Case& c : cases) {
    const std::vector<uint32_t> palette = Reduce(image, c.colours);
    EXPECT_EQ(palette.size(), c.colours);
    EXPECT_EQ(Reduce(image, c.colours), palette);
    EXPECT_EQ(Checksum(palette), c.checksum) << c.colours;
    for (uint32_t entry : palette) EXPECT_EQ(entry >> 24, 0xFFu);
  }
}

TEST(ColorHistogram, TheCubeShrinksToTheSetBitsBeforeItIsCut) {
  ColorHistogram histogram;
  ASSERT_EQ(histogram.Init(6, 6, 6, 1), kStatusOk);
  histogram.Add(Bgra(0x40, 0x80, 0x10, 0xFF));
  histogram.Add(Bgra(0x40, 0x80, 0x20, 0xFF));
  // With 6 bits a cell spans 4 levels, so 0x43, 0x83 and 0x13 fall into the cells of 0x40, 0x80
  // and 0x10. The single alpha bit separates 0x80 from 0x7F.
  EXPECT_TRUE(histogram.IsSet(histogram.Cell(Bgra(0x43, 0x83, 0x13, 0x80))));
  EXPECT_FALSE(histogram.IsSet(histogram.Cell(Bgra(0x43, 0x83, 0x13, 0x7F))));
  ASSERT_EQ(histogram.Split(2), kStatusOk);
  // Red spans cells 4 to 8 once shrunk, so the cut is at cell 7, not at 32.
  EXPECT_EQ(histogram.Box(0).words[0], 2u);
  // The threshold is stored in channel levels: cell 7 times 4 levels per cell is 28.
  EXPECT_EQ(histogram.Box(0).words[1], 28u);
  EXPECT_EQ(histogram.NodeCount(), 3u);
}

TEST(ColorHistogram, SplittingStopsWhenNoBoxCanBeCut) {
  ColorHistogram histogram;
  ASSERT_EQ(histogram.Init(6, 6, 6, 0), kStatusOk);
  for (uint32_t pixel : {Bgra(0, 0, 0, 0xFF), Bgra(255, 0, 0, 0xFF), Bgra(0, 255, 255, 0xFF)}) histogram.Add(pixel);
  ASSERT_EQ(histogram.Split(200), kStatusOk);
  // Three occupied cells allow three boxes at most, however many are asked for. Three leaves need
  // two inner nodes, hence 5.
  EXPECT_EQ(histogram.NodeCount(), 5u);
}

TEST(ColorHistogram, RejectsMissingBitSetAndEmptyRequests) {
  ColorHistogram histogram;
  uint32_t entries[4];
  uint32_t count = 0;
  // Split and GetPalette fail until Init has succeeded.
  EXPECT_EQ(histogram.Split(4), kStatusFailed);
  EXPECT_EQ(histogram.GetPalette(entries, 4, &count), kStatusFailed);
  EXPECT_EQ(histogram.Init(9, 6, 6, 0), kStatusFailed);
  EXPECT_EQ(histogram.Init(6, 0, 6, 0), kStatusFailed);
  ASSERT_EQ(histogram.Init(5, 5, 5, 4), kStatusOk);
  // A refused request for 0 colours leaves the histogram usable, as the next Split shows.
  EXPECT_EQ(histogram.Split(0), kStatusFailed);
  ASSERT_EQ(histogram.Split(1), kStatusOk);
  EXPECT_EQ(histogram.GetPalette(entries, 0, &count), kStatusFailed);
  EXPECT_EQ(histogram.GetPalette(entries, 4, &count), kStatusOk);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(entries[0], 0u);  // nothing accumulated: a count of 0 is taken as 1
}

// Owns the node array for the length of a test: built in the constructor, released in the
// destructor.
struct Tree {
  InversePaletteNode* nodes = nullptr;
  explicit Tree(const std::vector<uint32_t>& palette) {
    EXPECT_EQ(BuildInversePalette(palette.data(), static_cast<uint32_t>(palette.size()), &nodes), kStatusOk);
  }
  ~Tree() { FreeInversePalette(nodes); }
  uint32_t Leaves() const {
    uint32_t leaves = 0;
    // Scans the whole fixed-size array, so the count is right only if unused nodes hold something
    // other than kNoChild.
    for (uint32_t i = 0; i < kInversePaletteNodes; ++i) leaves += nodes[i].firstChild == kNoChild ? 1 : 0;
    return leaves;
  }
  uint32_t IndexOf(uint32_t bgra) const {
    const uint32_t channels[4] = {bgra & 0xFF, (bgra >> 8) & 0xFF, (bgra >> 16) & 0xFF, bgra >> 24};
    return FindInversePaletteLeaf(nodes, channels).index;
  }
};

TEST(InversePalette, OneColourIsOneLeafOfIndexZero) {
  const Tree tree({0xFF336699});
  EXPECT_EQ(tree.nodes[0].firstChild, kNoChild);
  EXPECT_EQ(tree.nodes[0].index, 0u);
  EXPECT_EQ(tree.nodes[0].colours, 1u);
  EXPECT_EQ(tree.IndexOf(0x00000000), 0u);
}

TEST(InversePalette, ColoursDifferingOnlyInAlphaSplitOnAlpha) {
  const Tree tree({Bgra(10, 20, 30, 0x7F), Bgra(10, 20, 30, 0x80)});
  EXPECT_EQ(tree.nodes[0].channel, 3u);
  EXPECT_EQ(tree.nodes[0].threshold, 128u);
  // Blue, green and red are far from both entries but play no part: alpha 0x10 is below 128 and
  // 0xF0 is not.
  EXPECT_EQ(tree.IndexOf(Bgra(200, 200, 200, 0x10)), 0u);
  EXPECT_EQ(tree.IndexOf(Bgra(0, 0, 0, 0xF0)), 1u);
}

TEST(InversePalette, ColoursOfOneCellShareALeafAtTheirAverage) {
  // Both fall into one 6-6-6-1 cell; the mean 101 is equally near both.
  const Tree tree({Bgra(100, 0, 0, 0xFF), Bgra(102, 0, 0, 0xFF), Bgra(0, 0, 200, 0xFF)});
  // Blue 100 and 102 both give 25 when shifted right by 2, which is why they share a cell. The tie
  // at distance 1 goes to index 0.
  const uint32_t channels[4] = {101, 0, 0, 0xFF};
  const InversePaletteNode& leaf = FindInversePaletteLeaf(tree.nodes, channels);
  EXPECT_EQ(leaf.meanBlue, 101u);
  EXPECT_EQ(leaf.colours, 2u);
  EXPECT_EQ(leaf.index, 0u);
}

TEST(InversePalette, RepeatedEntriesUseTheLowerIndex) {
  const Tree tree({0xFF0000FF, 0xFFFF0000, 0xFF0000FF, 0xFFFF0000});
  EXPECT_EQ(tree.Leaves(), 2u);
  EXPECT_EQ(tree.IndexOf(0xFF0000FF), 0u);
  EXPECT_EQ(tree.IndexOf(0xFFFF0000), 1u);
}

TEST(InversePalette, EveryEntryOfAFullPaletteFindsItself) {
  std::vector<uint32_t> palette;
  // Neighbouring levels are 36 or 80 apart, much wider than a 4-level cell, so no two entries
  // share a leaf and each lookup must return its own index.
  for (uint32_t i = 0; i < 256; ++i) palette.push_back(Bgra((i & 7) * 36, ((i >> 3) & 7) * 36, (i >> 6) * 80, 0xFF));
  const Tree tree(palette);
  for (uint32_t i = 0; i < 256; ++i) EXPECT_EQ(tree.IndexOf(palette[i]), i);
}

TEST(InversePalette, RejectsAnEmptyPalette) {
  // A non-null start value shows that a failed build resets the pointer.
  InversePaletteNode* nodes = reinterpret_cast<InversePaletteNode*>(1);
  EXPECT_EQ(BuildInversePalette(nullptr, 4, &nodes), kStatusFailed);
  EXPECT_EQ(nodes, nullptr);
  const uint32_t one = 0;
  EXPECT_EQ(BuildInversePalette(&one, 0, &nodes), kStatusFailed);
}

}  // namespace
