/*
 * Finds installed fonts through fontconfig and opens them with FreeType. Match turns a logical
 * font into a search pattern and remembers the answer, while Styles walks the scalable fonts for
 * enumeration; both open files through Load, which keeps one shared face per file and index. The
 * two public lookups take the mutex themselves, and since it is recursive, a caller may already
 * hold it.
 */
#include "gdi/FontLibrary.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <strings.h>

#include FT_TRUETYPE_TABLES_H

namespace platform {

namespace {

// Names are compared without regard to case, and the second one replaces the request before
// fontconfig sees it.
struct FaceAlias {
  const char* windowsName;
  const char* installed;
};

// The Windows faces the program names, mapped to installed faces of the same
// kind: proportional sans, serif and fixed pitch.
constexpr FaceAlias kAliases[] = {
    {"MS Sans Serif", "DejaVu Sans"},   {"MS Shell Dlg", "DejaVu Sans"},   {"MS Shell Dlg 2", "DejaVu Sans"},
    {"Microsoft Sans Serif", "DejaVu Sans"}, {"Small Fonts", "DejaVu Sans"}, {"Arial", "DejaVu Sans"},
    {"System", "DejaVu Sans"},          {"Times New Roman", "DejaVu Serif"}, {"MS Serif", "DejaVu Serif"},
    {"Courier New", "DejaVu Sans Mono"}, {"Courier", "DejaVu Sans Mono"}, {"Fixedsys", "DejaVu Sans Mono"},
    {"Terminal", "DejaVu Sans Mono"},
};

const char* FallbackFamily(BYTE pitchAndFamily) {
  // The low four bits hold the pitch and the high four the family. Fixed pitch is tested first, so
  // a fixed-pitch roman request gets the monospaced face.
  if ((pitchAndFamily & 0x0F) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN) return "DejaVu Sans Mono";
  if ((pitchAndFamily & 0xF0) == FF_ROMAN) return "DejaVu Serif";
  return "DejaVu Sans";
}

// Recognises the exact strings FallbackFamily returns; a family renamed there must be renamed
// here, or it ends up as sans-serif.
const char* GenericName(const char* fallback) {
  if (std::strcmp(fallback, "DejaVu Sans Mono") == 0) return "monospace";
  if (std::strcmp(fallback, "DejaVu Serif") == 0) return "serif";
  return "sans-serif";
}

std::string FaceNameOf(const LOGFONTA& lf) {
  // One byte longer than the field and zeroed, so a name that fills all of lfFaceName still ends
  // in a terminator.
  char name[LF_FACESIZE + 1] = {};
  std::memcpy(name, lf.lfFaceName, LF_FACESIZE);
  return name;
}

}  // namespace

FontFace::~FontFace() {
  if (face != nullptr) FT_Done_Face(face);
}

BYTE GenericFamilyOf(FT_Face face) {
  // Fixed pitch decides before any serif test, so a monospaced face with serifs is still
  // FF_MODERN.
  if (FT_IS_FIXED_WIDTH(face)) return FF_MODERN;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  // PANOSE serif styles 11 to 13 are the sans ones.
  if (os2 != nullptr && os2->panose[0] == 2) return os2->panose[1] >= 11 && os2->panose[1] <= 13 ? FF_SWISS : FF_ROMAN;
  // Without usable PANOSE data the name decides: "DejaVu Serif" is roman, but a name with both
  // "Sans" and "Serif" is not.
  std::string family = face->family_name ? face->family_name : "";
  return family.find("Serif") != std::string::npos && family.find("Sans") == std::string::npos ? FF_ROMAN : FF_SWISS;
}

FontLibrary& FontLibrary::Instance() {
  // Never destroyed: fonts in the handle tables may outlive any static order.
  static FontLibrary* library = new FontLibrary();
  return *library;
}

FontLibrary::FontLibrary() {
  // If this fails, library_ stays null and Load returns no face.
  FT_Init_FreeType(&library_);
  // A configuration of our own over the usual font folders and the system's
  // font caches: the face names are mapped above, and the system's
  // configuration files (which leak when parsed) are not needed.
  static constexpr char kConfig[] =
      "<?xml version=\"1.0\"?><fontconfig>"
      "<dir>/usr/share/fonts</dir><dir>/usr/local/share/fonts</dir>"
      "<dir prefix=\"xdg\">fonts</dir><dir>~/.fonts</dir>"
      "<cachedir>/var/cache/fontconfig</cachedir><cachedir prefix=\"xdg\">fontconfig</cachedir>"
      "</fontconfig>";
  config_ = FcConfigCreate();
  FcConfigParseAndLoadFromMemory(config_, reinterpret_cast<const FcChar8*>(kConfig), FcFalse);
  FcConfigBuildFonts(config_);
}

// The caller must hold the mutex, as Match and Styles do. Failures aren't remembered here, so a
// bad file is tried again at the next request.
std::shared_ptr<FontFace> FontLibrary::Load(const std::string& path, int index) {
  auto key = std::make_pair(path, index);
  auto found = faces_.find(key);
  if (found != faces_.end()) return found->second;
  if (library_ == nullptr) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(library_, path.c_str(), index, &face) != 0) return nullptr;
  // Bitmap-only fonts come in fixed sizes, while Font asks for whatever pixel size the height
  // works out to.
  if (!FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    return nullptr;
  }
  // Advance passes Unicode code points to FT_Load_Char, which looks them up in the selected
  // character map.
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  auto result = std::make_shared<FontFace>();
  result->face = face;
  result->path = path;
  result->index = index;
  result->family = face->family_name ? face->family_name : "";
  result->style = face->style_name ? face->style_name : "";
  FT_ULong glyfLength = 0;
  // With no buffer and a length of 0 FreeType just reports the table's length, so success means
  // the font has TrueType outlines and not, say, CFF ones.
  result->trueType = FT_IS_SFNT(face) && FT_Load_Sfnt_Table(face, FT_MAKE_TAG('g', 'l', 'y', 'f'), 0, nullptr, &glyfLength) == 0;
  faces_.emplace(key, result);
  return result;
}

std::shared_ptr<FontFace> FontLibrary::Match(const LOGFONTA& lf) {
  std::lock_guard lock(mutex_);
  std::string requested = FaceNameOf(lf);
  for (const FaceAlias& alias : kAliases)
    if (strcasecmp(alias.windowsName, requested.c_str()) == 0) requested = alias.installed;
  const char* fallback = FallbackFamily(lf.lfPitchAndFamily);
  int weight = lf.lfWeight == 0 ? FW_NORMAL : lf.lfWeight;
  // Holds just what shapes the pattern below. Height is left out, so all sizes share one face.
  // Arial at weight 700, upright, with no pitch or family given, has the key "DejaVu Sans|DejaVu
  // Sans|10".
  std::string key = requested + "|" + fallback + "|" + std::to_string(weight >= 600) + std::to_string(lf.lfItalic != 0);
  auto cached = matches_.find(key);
  if (cached != matches_.end()) return cached->second;

  FcPattern* pattern = FcPatternCreate();
  // Families are added in order of preference: the requested face, then the fallback, then the
  // generic name. An empty request is left out so that the fallback leads.
  if (!requested.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(requested.c_str()));
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(fallback));
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(GenericName(fallback)));
  FcPatternAddInteger(pattern, FC_WEIGHT, weight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, lf.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // fontconfig expects both substitutions to be done before FcFontMatch.
  FcConfigSubstitute(config_, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config_, pattern, &result);
  std::shared_ptr<FontFace> face;
  if (match != nullptr) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      // file points into match, so the face has to be loaded before the pattern is destroyed.
      face = Load(reinterpret_cast<const char*>(file), index);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  // A null result is stored too, so a request that found nothing isn't searched for again.
  matches_.emplace(key, face);
  return face;
}

// Opens each listed font to read names and flags from FreeType, so the first call can be slow; the
// faces then stay in faces_.
std::vector<FontFamilyStyle> FontLibrary::Styles() {
  std::lock_guard lock(mutex_);
  std::vector<FontFamilyStyle> styles;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(config_, pattern, objects);
  if (set != nullptr) {
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
      FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
      std::shared_ptr<FontFace> face = Load(reinterpret_cast<const char*>(file), index);
      if (!face) continue;
      // Several files can carry the same family and style; the first one that loads is kept.
      bool duplicate = std::any_of(styles.begin(), styles.end(), [&](const FontFamilyStyle& s) {
        return s.family == face->family && s.style == face->style;
      });
      if (duplicate) continue;
      // The weight comes from the bold flag alone, so a light or medium face is listed as
      // FW_NORMAL.
      styles.push_back(FontFamilyStyle{face->family, face->style, (face->face->style_flags & FT_STYLE_FLAG_BOLD) ? FW_BOLD : FW_NORMAL,
                                       (face->face->style_flags & FT_STYLE_FLAG_ITALIC) != 0, face->trueType,
                                       FT_IS_FIXED_WIDTH(face->face) != 0, GenericFamilyOf(face->face)});
    }
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  // Sorts by family and then by style, which puts the styles of a family next to each other.
  std::stable_sort(styles.begin(), styles.end(), [](const FontFamilyStyle& a, const FontFamilyStyle& b) {
    return a.family != b.family ? a.family < b.family : a.style < b.style;
  });
  return styles;
}

}  // namespace platform
