// The one colour type of the program: 8 bytes of channels and the encoding
// tag, copied by value. Stored in swatches, documents and clipboard data,
// so its bytes are fixed.
#pragma once

#include "imaging/pixels/ColorType.h"

#include <cstddef>
#include <cstdint>

struct ColorValue {
  uint8_t data[8] = {};
  ColorType type = ColorType::Rgba8;

  // A colour of an 8-bit tag from one BGRA (or LSHA) u32, and of a 16-bit tag
  // from four u16 in channel order.
  static ColorValue From32(uint32_t channels, ColorType type = ColorType::Rgba8);
  static ColorValue From64(const uint16_t channels[4], ColorType type = ColorType::Rgba16);

  // The first four bytes as a little-endian u32 and the eight bytes as u16s.
  uint32_t Channels32() const;
  void Channels64(uint16_t channels[4]) const;

  // Write the channel data of `output` in the 8-bit encoding `tag` (7, 8 or
  // 10) or the 16-bit encoding `tag` (9 or 11); output's tag stays as it was
  // and any other target tag writes nothing. A source with an unknown tag
  // reads as transparent black.
  void To32(ColorValue& output, ColorType tag) const;
  void To64(ColorValue& output, ColorType tag) const;

  // The Windows colour words: 0x00BBGGRR without alpha, 0xAABBGGRR with it,
  // and a type-9 colour from a COLORREF (each byte x 257) with a 16-bit alpha.
  uint32_t ToColorRef() const;
  uint32_t ToColorRefAlpha() const;
  static ColorValue FromColorRef16(uint32_t colorRef, uint16_t alpha);
};
static_assert(sizeof(ColorValue) == 12);
static_assert(offsetof(ColorValue, type) == 8);

// 1 when the colours differ in any channel at 16 bits BGRA, else 0.
int ColorsDiffer(const ColorValue& a, const ColorValue& b);
