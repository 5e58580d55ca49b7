/*
 * Resolves a logical font to a FreeType face at one pixel size and answers metric and advance
 * queries from it. Construction just stores the request; the first Prepare finds the face through
 * FontLibrary, derives the pixel size and fills the metrics. Faces are shared between fonts, so
 * Prepare has to run again before glyphs are loaded, to make this font's size the active one.
 * DecodeText turns strings into the code points that Advance takes.
 */
#include "gdi/Font.h"

#include <cmath>
#include <cstring>

#include "kernel/CodePages.h"
#include "platform/kernel.h"

#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

namespace platform {

namespace {

// A logical height of 0 asks for the default size.
constexpr LONG kDefaultCellHeight = 16;

// Converts font units to whole pixels, rounding to nearest: 1901 units at 13 pixels per 2048-unit
// em is 12.07, so 12.
LONG Scale(double units, double scale) { return static_cast<LONG>(std::lround(units * scale)); }

}  // namespace

// The name may fill the whole array without a terminator, so the last byte is forced to zero.
Font::Font(const LOGFONTA& logFont) : logFont_(logFont) { logFont_.lfFaceName[LF_FACESIZE - 1] = '\0'; }

Font::~Font() {
  if (size_ != nullptr) {
    // Freeing a size changes the face's list of sizes, hence the lock. face_ is released after
    // this body, so the face still exists here.
    std::lock_guard lock(FontLibrary::Instance().Mutex());
    FT_Done_Size(size_);
  }
}

int Font::Describe(int size, void* buffer) const {
  // A null buffer asks for the size needed; a short one receives the leading bytes of the
  // structure.
  if (buffer == nullptr) return sizeof(LOGFONTA);
  int n = size < static_cast<int>(sizeof(LOGFONTA)) ? size : static_cast<int>(sizeof(LOGFONTA));
  if (n <= 0) return 0;
  std::memcpy(buffer, &logFont_, static_cast<size_t>(n));
  return n;
}

bool Font::Prepare() {
  if (!face_) {
    face_ = FontLibrary::Instance().Match(logFont_);
    if (!face_) return false;
    // The face may serve other fonts too, so each font keeps a size object of its own. On failure
    // face_ is cleared, so that a later call doesn't take the font for ready.
    if (FT_New_Size(face_->face, &size_) != 0) {
      size_ = nullptr;
      face_.reset();
      return false;
    }
    FT_Activate_Size(size_);
    FT_Face face = face_->face;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    double cellUnits = os2 != nullptr ? os2->usWinAscent + os2->usWinDescent : face->ascender - face->descender;
    if (cellUnits <= 0) cellUnits = face->units_per_EM;
    LONG height = logFont_.lfHeight == 0 ? kDefaultCellHeight : logFont_.lfHeight;
    // A negative height is the em size itself, a positive one the cell height. With 2048 units per
    // em and a cell of 2384 units, -13 gives 13 and 16 gives 14.
    if (height < 0) ppem_ = -height;
    else ppem_ = static_cast<int>(std::lround(height * static_cast<double>(face->units_per_EM) / cellUnits));
    if (ppem_ < 1) ppem_ = 1;
    if (ppem_ > 16384) ppem_ = 16384;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem_));
    ComputeMetrics();
  }
  // Needed on each call: another font may have activated its own size on this face, and a
  // transform set on the face would distort the glyphs loaded next.
  FT_Activate_Size(size_);
  FT_Set_Transform(face_->face, nullptr, nullptr);
  return true;
}

void Font::ComputeMetrics() {
  FT_Face face = face_->face;
  double scale = static_cast<double>(ppem_) / face->units_per_EM;
  auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  double ascent = os2 != nullptr ? os2->usWinAscent : face->ascender;
  // FreeType's descender is negative below the baseline, while usWinDescent is positive, hence the
  // sign.
  double descent = os2 != nullptr ? os2->usWinDescent : -face->descender;
  TEXTMETRICA& tm = metrics_;
  tm = TEXTMETRICA{};
  tm.tmAscent = Scale(ascent, scale);
  tm.tmDescent = Scale(descent, scale);
  // Adding the rounded parts keeps the height exactly equal to ascent plus descent.
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = tm.tmHeight - ppem_ > 0 ? tm.tmHeight - ppem_ : 0;
  if (hhea != nullptr) {
    // The line gap counts only for what the Windows cell doesn't already cover: a gap of 100, a
    // cell of 2400 and an hhea height of 2350 leave 50 units.
    double gap = hhea->Line_Gap - ((ascent + descent) - (hhea->Ascender - hhea->Descender));
    tm.tmExternalLeading = gap > 0 ? Scale(gap, scale) : 0;
  }
  tm.tmAveCharWidth = os2 != nullptr && os2->xAvgCharWidth > 0 ? Scale(os2->xAvgCharWidth, scale)
                                                               : Scale(face->max_advance_width / 2.0, scale);
  tm.tmMaxCharWidth = Scale(face->max_advance_width, scale);
  tm.tmWeight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? FW_BOLD : FW_NORMAL;
  if (logFont_.lfWeight != 0) tm.tmWeight = logFont_.lfWeight;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = logFont_.lfItalic ? 1 : 0;
  tm.tmUnderlined = logFont_.lfUnderline ? 1 : 0;
  tm.tmStruckOut = logFont_.lfStrikeOut ? 1 : 0;
  // TMPF_FIXED_PITCH has the reverse of its name's meaning in Windows: the bit is set for variable
  // pitch.
  tm.tmPitchAndFamily = static_cast<BYTE>((FT_IS_FIXED_WIDTH(face) ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR |
                                          (face_->trueType ? TMPF_TRUETYPE : 0) | GenericFamilyOf(face));
  tm.tmCharSet = logFont_.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : logFont_.lfCharSet;
}

FT_Int32 Font::LoadFlags() const {
  return Antialiased() ? FT_LOAD_TARGET_NORMAL : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME);
}

int Font::Advance(uint32_t codepoint) {
  if (codepoint < 256 && advanceKnown_[codepoint]) return advances_[codepoint];
  int advance = 0;
  // Advances are in 1/64 pixel, so adding 32 rounds to nearest: 480 (7.5 pixels) becomes 8. A
  // glyph that fails to load counts as 0, and below 256 that result is cached too.
  if (FT_Load_Char(face_->face, codepoint, LoadFlags()) == 0)
    advance = static_cast<int>((face_->face->glyph->advance.x + 32) >> 6);
  if (codepoint < 256) {
    advances_[codepoint] = advance;
    advanceKnown_[codepoint] = true;
  }
  return advance;
}

uint32_t Font::CharacterOfCode(UINT code) const {
  BYTE charset = logFont_.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : logFont_.lfCharSet;
  CHARSETINFO info{};
  UINT codePage = GetACP();
  // With TCI_SRCCHARSET the character set travels in the pointer argument itself, so the cast is
  // no real address.
  if (TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<uintptr_t>(charset)), &info, TCI_SRCCHARSET))
    codePage = info.ciACP;
  return CodeToUnicode(codePage, code);
}

double Font::Angle() const { return logFont_.lfEscapement * (M_PI / 1800.0); }

std::vector<uint32_t> DecodeText(const char* text, size_t count) {
  static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
  std::vector<uint32_t> out;
  out.reserve(count);
  const auto* s = reinterpret_cast<const uint8_t*>(text);
  size_t i = 0;
  while (i < count) {
    uint8_t b = s[i];
    // The lead byte gives the number of continuation bytes; 0xC0, 0xC1 and values from 0xF5 up
    // can't start valid UTF-8.
    int extra = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : 0;
    if (extra > 0 && i + static_cast<size_t>(extra) < count) {
      uint32_t cp = b & (0x3Fu >> extra);
      bool valid = true;
      for (int k = 1; valid && k <= extra; ++k) {
        if ((s[i + k] & 0xC0) != 0x80) valid = false;
        else cp = (cp << 6) | (s[i + k] & 0x3F);
      }
      // The minimum for the length rejects overlong forms. C3 A9 decodes to E9; an E9 without its
      // continuation bytes fails and is taken as E9 by itself.
      if (valid && cp >= kSmallest[extra] && cp <= 0x10FFFF) {
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
        continue;
      }
    }
    out.push_back(b);
    ++i;
  }
  return out;
}

}  // namespace platform
