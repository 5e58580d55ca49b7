// The selection handles' glyphs: eight small masked bitmaps of the program's
// resources in one image list, drawn by glyph number.
#pragma once

#include <array>
#include <cstdint>

#include "framework/core/base/FrameworkStatus.h"
#include "platform/controls.h"

class GlyphImageList {
 public:
  static constexpr uint32_t kGlyphCount = 8;

  GlyphImageList() = default;
  ~GlyphImageList() { Destroy(); }
  GlyphImageList(const GlyphImageList&) = delete;
  GlyphImageList& operator=(const GlyphImageList&) = delete;

  // A bitmap that cannot be loaded leaves its glyph out.
  Status Create();
  void Destroy();
  // Fills the record's size, list and image fields and draws; 0x40002 for a
  // glyph that is missing or when drawing fails.
  Status Draw(IMAGELISTDRAWPARAMS& params, uint32_t glyph) const;

 private:
  HIMAGELIST m_list{};
  std::array<int, kGlyphCount> m_index{};
};
