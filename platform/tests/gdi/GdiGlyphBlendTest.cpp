// The vectorised row painter of grey glyphs against the per-pixel painting it
// replaced, over every coverage and channel value, odd widths and starts.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "gdi/GlyphBlend.h"

namespace {

// The per-pixel painting as GDI text did it before the row painter.
void PlainRow(uint32_t* row, const uint8_t* coverageRow, int32_t count, uint32_t color) {
  for (int32_t x = 0; x < count; ++x) {
    uint32_t coverage = coverageRow[x];
    if (coverage == 0) continue;
    if (coverage == 255) {
      row[x] = color;
      continue;
    }
    uint32_t d = row[x], out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      uint32_t dc = (d >> shift) & 0xFF, sc = (color >> shift) & 0xFF;
      out |= ((dc * (255 - coverage) + sc * coverage + 127) / 255) << shift;
    }
    row[x] = out;
  }
}

// Every coverage over every destination channel value, each colour channel
// value in turn, with top bytes set on both sides.
TEST(GdiGlyphBlend, EveryCoverageAndChannelValueMatchesThePlainPainting) {
  std::vector<uint8_t> coverage(256 * 256);
  std::vector<uint32_t> start(coverage.size());
  for (uint32_t i = 0; i < coverage.size(); ++i) {
    coverage[i] = static_cast<uint8_t>(i & 0xFF);
    const uint32_t d = i >> 8;
    start[i] = 0xA5000000u | d | ((255 - d) << 8) | (((d * 7) & 0xFF) << 16);
  }
  for (uint32_t s = 0; s < 256; ++s) {
    const uint32_t color = 0x5A000000u | ((255 - s) << 16) | (s << 8) | ((s * 13) & 0xFF);
    std::vector<uint32_t> fast = start, plain = start;
    platform::BlendGlyphRow(fast.data(), coverage.data(), static_cast<int32_t>(coverage.size()), color);
    PlainRow(plain.data(), coverage.data(), static_cast<int32_t>(coverage.size()), color);
    ASSERT_EQ(fast, plain) << "colour " << std::hex << color;
  }
}

// Rows as glyphs have them: short, odd widths and starts, on random pixels.
TEST(GdiGlyphBlend, OddWidthsAndStartsMatchThePlainPainting) {
  std::mt19937 random(20261223);
  for (int32_t width : {1, 3, 7, 8, 9, 15, 17, 31, 33, 4095}) {
    for (int32_t start = 0; start < 4; ++start) {
      std::vector<uint8_t> coverage(static_cast<size_t>(width + start));
      for (auto& c : coverage) c = random() % 3 == 0 ? 0 : random() % 3 == 0 ? 255 : static_cast<uint8_t>(random());
      std::vector<uint32_t> fast(static_cast<size_t>(width + start + 2));
      for (auto& p : fast) p = random();
      std::vector<uint32_t> plain = fast;
      const uint32_t color = random();
      platform::BlendGlyphRow(fast.data() + 1 + start, coverage.data() + start, width, color);
      PlainRow(plain.data() + 1 + start, coverage.data() + start, width, color);
      ASSERT_EQ(fast, plain) << "width " << width << " start " << start;
    }
  }
}

}  // namespace
