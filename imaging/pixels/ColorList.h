// A growable list of 8-bit BGRA colours for palettes: the fixed palettes of
// colour reduction, the palette and swatch panels, and palettes exchanged
// through the clipboard.
#pragma once

#include "imaging/base/Status.h"
#include "platform/types.h"

#include <cstdint>

// The clipboard palette block: u16 0, u16 count, then red, green, blue and a
// fourth byte per entry (alpha in the private format, 0 in the standard one),
// and four spare bytes at the end.
constexpr char kPrivatePaletteFormatName[] = "PAVIX_Pal32";
constexpr uint64_t kPaletteBlockHeaderBytes = 4;
constexpr uint64_t kPaletteBlockTrailerBytes = 4;

enum class PaletteBlockFormat {
  Private,   // "PAVIX_Pal32", with alpha
  Standard,  // clipboard format 9, alpha written as 0 and read as 255
};

class ColorList {
 public:
  ColorList() = default;
  ~ColorList();
  ColorList(const ColorList&) = delete;
  ColorList& operator=(const ColorList&) = delete;

  void Free();
  // count entries, copied from source when it is given, else uninitialised.
  Status Alloc(int32_t count, const uint32_t* source);

  Status MakeWebSafe();
  Status MakeWindows16();
  Status MakeGreyRamp(int32_t n);
  Status MakeBlackBody(int32_t n);

  int32_t Count() const { return count_; }
  // Null outside the list.
  uint32_t* Entry(int32_t i);
  const uint32_t* Entry(int32_t i) const;
  // An index outside the list changes nothing.
  void SetEntry(int32_t i, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha);
  // Outside the list: opaque black.
  void GetEntry64(int32_t i, uint16_t out[4]) const;
  void SetEntry64(int32_t i, const uint16_t colour[4]);
  void CopyTo(int32_t n, uint32_t* destination) const;

  // Index of the nearest entry (squared distance over red, green, blue and,
  // when asked, alpha; ties to the lower index) and the colour replaced by it;
  // -1 for an empty list, which leaves the colour.
  int32_t FindNearest(uint32_t& bgra, bool withAlpha) const;
  int32_t FindNearest64(uint16_t colour[4]) const;

  // Puts the list on the clipboard in both palette formats. The clipboard
  // takes data only from an owner, so the caller names its window; 0x40002
  // without one or when the clipboard refuses.
  Status CopyToClipboard(HWND owner) const;
  static bool ClipboardHasPalette();
  // The private format when it is there, else the standard one; 0x40002
  // when neither is.
  Status PasteFromClipboard();

  static uint64_t ClipboardBlockSize(int32_t count);
  // Writes the whole list into a block of ClipboardBlockSize(Count()) bytes.
  Status PackClipboardBlock(PaletteBlockFormat format, uint8_t* block, uint64_t blockSize) const;
  // Replaces the list with the entries of a block of blockSize bytes, reading
  // no more entries than the block holds whatever its count says.
  Status ReadClipboardBlock(PaletteBlockFormat format, const uint8_t* block, uint64_t blockSize);

 private:
  uint32_t* entries_ = nullptr;
  int32_t count_ = 0;
};
