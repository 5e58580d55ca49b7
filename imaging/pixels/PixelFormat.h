// The twelve stored pixel layouts. Documents are edited in Bgra32 or Bgra64;
// the others exist for import, export, masks and colour reduction.
#pragma once

#include <cstdint>

enum class PixelFormat : uint32_t {
  Indexed1 = 0,     // palette index, 8 per byte, first pixel in the top bit
  Indexed4 = 1,     // palette index, 2 per byte, first pixel in the high nibble
  Indexed8 = 2,     // palette index, one byte
  Paletted16 = 3,   // u16, converted like Grey16
  Grey8 = 4,        // one byte, exchanged with the alpha of spans
  Grey16 = 5,       // u16, exchanged with the alpha of spans
  Rgb555 = 6,       // u16: blue 0-4, green 5-9, red 10-14, alpha bit 15
  Bgr24 = 7,        // bytes blue, green, red
  Bgra32 = 8,       // bytes blue, green, red, alpha
  Bgra64 = 9,       // u16 blue, green, red, alpha
  BitFields16 = 10, // u16 by four masks
  BitFields32 = 11, // u32 by four masks
};

constexpr uint32_t kPixelFormatCount = 12;

constexpr bool IsPixelFormat(uint32_t code) { return code < kPixelFormatCount; }

// Bits of one stored pixel.
uint32_t PixelFormatBits(PixelFormat format);
// Entries of the format's palette: 2, 16, 256 or 65536 for the paletted codes, else 0.
uint32_t PixelFormatPaletteEntries(PixelFormat format);
