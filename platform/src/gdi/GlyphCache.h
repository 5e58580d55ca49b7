// Rendered glyphs kept between draws in FreeType's cache subsystem, keyed by
// face, pixel size and load flags (the rendering mode) and bounded in bytes.
// The cache opens its own copies of the faces in a FreeType library of its
// own, whose allocations it counts. Used with FontLibrary::Mutex() held.
#pragma once

#include <cstddef>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H
#include FT_GLYPH_H

namespace platform {

struct FontFace;

class GlyphCache {
 public:
  // Bytes of rendered glyphs the cache keeps at most.
  static constexpr FT_ULong kMaxGlyphBytes = 4u << 20;

  GlyphCache();
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;

  // The glyph of `glyphIndex` rendered at ppem pixels per em with FT_LOAD_RENDER
  // and `loadFlags`; null when it cannot be had. It stays valid until the
  // cache's next lookup.
  const FT_BitmapGlyphRec* Rendered(FontFace& face, int ppem, FT_Int32 loadFlags, FT_UInt glyphIndex);
  // Everything the cache's library holds now: faces, sizes and glyphs.
  size_t LiveBytes() const { return liveBytes_; }
  // Drawing goes through the cache unless it is switched off (the drawing
  // it stands in for stays as the reference the cache is tested against).
  bool Enabled() const { return enabled_ && manager_ != nullptr; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

 private:
  static FT_Error RequestFace(FTC_FaceID id, FT_Library library, FT_Pointer data, FT_Face* face);
  static void* Allocate(FT_Memory memory, long size);
  static void Free(FT_Memory memory, void* block);
  static void* Reallocate(FT_Memory memory, long oldSize, long newSize, void* block);

  FT_MemoryRec_ memory_{};
  size_t liveBytes_ = 0;
  FT_Library library_ = nullptr;
  FTC_Manager manager_ = nullptr;
  FTC_ImageCache images_ = nullptr;
  bool enabled_ = true;
};

}  // namespace platform
