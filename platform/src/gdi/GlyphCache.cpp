#include "gdi/GlyphCache.h"

#include <mutex>

#include <cstdlib>
#include <cstring>

#include FT_MODULE_H

#include "gdi/FontLibrary.h"
#include "gdi/GlyphCacheControl.h"

namespace platform {

namespace {

// Faces and sizes kept open at once; the glyph bytes bound the rest.
constexpr FT_UInt kMaxFaces = 16;
constexpr FT_UInt kMaxSizes = 32;

// Every block carries its size in front, so freeing can count it.
constexpr size_t kHeader = alignof(std::max_align_t);

}  // namespace

void* GlyphCache::Allocate(FT_Memory memory, long size) {
  // Zeroed: the cache manager reads its weight counter before it writes it.
  auto* block = static_cast<unsigned char*>(std::calloc(1, kHeader + static_cast<size_t>(size)));
  if (block == nullptr) return nullptr;
  std::memcpy(block, &size, sizeof size);
  static_cast<GlyphCache*>(memory->user)->liveBytes_ += static_cast<size_t>(size);
  return block + kHeader;
}

void GlyphCache::Free(FT_Memory memory, void* block) {
  if (block == nullptr) return;
  auto* start = static_cast<unsigned char*>(block) - kHeader;
  long size = 0;
  std::memcpy(&size, start, sizeof size);
  static_cast<GlyphCache*>(memory->user)->liveBytes_ -= static_cast<size_t>(size);
  std::free(start);
}

void* GlyphCache::Reallocate(FT_Memory memory, long oldSize, long newSize, void* block) {
  void* moved = Allocate(memory, newSize);
  if (moved == nullptr) return nullptr;
  if (block != nullptr) std::memcpy(moved, block, static_cast<size_t>(oldSize < newSize ? oldSize : newSize));
  Free(memory, block);
  return moved;
}

// The face IDs are the font library's faces, which live as long as it does.
FT_Error GlyphCache::RequestFace(FTC_FaceID id, FT_Library library, FT_Pointer, FT_Face* face) {
  const auto& source = *static_cast<const FontFace*>(id);
  FT_Error error = FT_New_Face(library, source.path.c_str(), source.index, face);
  if (error == 0) FT_Select_Charmap(*face, FT_ENCODING_UNICODE);
  return error;
}

GlyphCache::GlyphCache() {
  memory_.user = this;
  memory_.alloc = Allocate;
  memory_.free = Free;
  memory_.realloc = Reallocate;
  // Set up as FT_Init_FreeType sets up the drawing library, so glyphs render alike.
  if (FT_New_Library(&memory_, &library_) != 0) return;
  FT_Add_Default_Modules(library_);
  FT_Set_Default_Properties(library_);
  if (FTC_Manager_New(library_, kMaxFaces, kMaxSizes, kMaxGlyphBytes, RequestFace, nullptr, &manager_) != 0) {
    manager_ = nullptr;
    return;
  }
  if (FTC_ImageCache_New(manager_, &images_) != 0) {
    FTC_Manager_Done(manager_);
    manager_ = nullptr;
  }
}

GlyphCache::~GlyphCache() {
  if (manager_ != nullptr) FTC_Manager_Done(manager_);
  if (library_ != nullptr) FT_Done_Library(library_);
}

const FT_BitmapGlyphRec* GlyphCache::Rendered(FontFace& face, int ppem, FT_Int32 loadFlags, FT_UInt glyphIndex) {
  if (manager_ == nullptr) return nullptr;
  FTC_ImageTypeRec type{&face, static_cast<FT_UInt>(ppem), static_cast<FT_UInt>(ppem),
                        static_cast<FT_Int32>(FT_LOAD_RENDER | loadFlags)};
  FT_Glyph glyph = nullptr;
  if (FTC_ImageCache_Lookup(images_, &type, glyphIndex, &glyph, nullptr) != 0 || glyph == nullptr) return nullptr;
  if (glyph->format != FT_GLYPH_FORMAT_BITMAP) return nullptr;
  return reinterpret_cast<const FT_BitmapGlyphRec*>(glyph);
}


void SetGlyphCacheEnabled(bool enabled) {
  std::lock_guard lock(FontLibrary::Instance().Mutex());
  FontLibrary::Instance().Glyphs().SetEnabled(enabled);
}

size_t GlyphCacheLiveBytes() {
  std::lock_guard lock(FontLibrary::Instance().Mutex());
  return FontLibrary::Instance().Glyphs().LiveBytes();
}

size_t GlyphCacheGlyphBound() { return GlyphCache::kMaxGlyphBytes; }

}  // namespace platform
