// The installed fonts: FreeType faces found through fontconfig, the mapping
// of the usual Windows face names to installed faces of the same kind, and
// the family list for enumeration. FreeType faces are not thread-safe, so
// every use of one holds Mutex().
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "gdi/GlyphCache.h"
#include "platform/gdi.h"

namespace platform {

struct FontFace {
  ~FontFace();
  FT_Face face = nullptr;
  std::string path;
  int index = 0;
  std::string family;
  std::string style;
  bool trueType = false;
};

struct FontFamilyStyle {
  std::string family;
  std::string style;
  int weight;
  bool italic;
  bool trueType;
  bool fixedPitch;
  BYTE genericFamily;
};

class FontLibrary {
 public:
  static FontLibrary& Instance();
  std::recursive_mutex& Mutex() { return mutex_; }

  // The installed face that best fits a logical font; null when no font at
  // all can be loaded.
  std::shared_ptr<FontFace> Match(const LOGFONTA& logFont);
  // One entry per installed scalable family and style, sorted by family.
  std::vector<FontFamilyStyle> Styles();
  GlyphCache& Glyphs() { return glyphs_; }

 private:
  FontLibrary();
  std::shared_ptr<FontFace> Load(const std::string& path, int index);

  std::recursive_mutex mutex_;
  FT_Library library_ = nullptr;
  FcConfig* config_ = nullptr;
  std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>> faces_;
  std::map<std::string, std::shared_ptr<FontFace>> matches_;
  // Holds the faces above as its face IDs, so it goes first.
  GlyphCache glyphs_;
};

// FF_ROMAN, FF_SWISS or FF_MODERN for a face's look.
BYTE GenericFamilyOf(FT_Face face);

}  // namespace platform
