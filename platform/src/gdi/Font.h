// A logical font (CreateFontIndirectA) and, once used, the installed face and
// pixel size it resolves to. Everything but construction and Describe must
// hold FontLibrary::Instance().Mutex().
#pragma once

#include <array>
#include <memory>

#include "gdi/FontLibrary.h"
#include "gdi/GdiObject.h"

namespace platform {

class Font : public GdiObject {
 public:
  explicit Font(const LOGFONTA& logFont);
  ~Font() override;

  DWORD Type() const override { return OBJ_FONT; }
  int Describe(int size, void* buffer) const override;
  const LOGFONTA& LogFont() const { return logFont_; }

  // Resolves the face and makes this font's size the face's active one;
  // false when no face can be loaded.
  bool Prepare();
  FontFace& Face() { return *face_; }
  FT_Face FtFace() { return face_->face; }
  // Pixels per em.
  int Ppem() const { return ppem_; }
  const TEXTMETRICA& Metrics() const { return metrics_; }
  bool Antialiased() const { return logFont_.lfQuality == ANTIALIASED_QUALITY; }
  // The flags glyphs are loaded with for drawing and measuring.
  FT_Int32 LoadFlags() const;
  // The character an 8-bit call's code stands for: a byte, or (lead << 8) |
  // trail, in the code page of the font's character set; 0 when it has none.
  uint32_t CharacterOfCode(UINT code) const;
  // Advance of a character along the baseline, in whole pixels.
  int Advance(uint32_t codepoint);
  // The baseline's angle counter-clockwise, from the escapement, in radians.
  double Angle() const;

 private:
  void ComputeMetrics();

  LOGFONTA logFont_;
  std::shared_ptr<FontFace> face_;
  FT_Size size_ = nullptr;
  int ppem_ = 0;
  TEXTMETRICA metrics_{};
  std::array<int, 256> advances_{};
  std::array<bool, 256> advanceKnown_{};
};

// The characters of an 8-bit string: UTF-8 where it is valid, otherwise one
// character per byte (bytes 0-255 are code points 0-255).
std::vector<uint32_t> DecodeText(const char* text, size_t count);

}  // namespace platform
