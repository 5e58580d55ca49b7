// The span conversions of the document formats and 24-bit that shuffle,
// widen or narrow bytes, written once with Highway for every x86 target and
// chosen at run time like the blend loops. Each gives the bytes of its
// per-pixel reference. Counts are pixels for the 24-bit pair and channels for
// the others; rows and spans are as SpanCompositor has them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace formats {

// 24-bit B, G, R to BGRA words of alpha 255.
void FetchBgr24Pixels(const uint8_t* in, uint8_t* out, size_t count);
// BGRA words to 24-bit B, G, R (alpha dropped).
void StoreBgr24Pixels(const uint8_t* in, uint8_t* out, size_t count);
// Bytes to u16 of the byte twice over (b * 257).
void WidenBytes(const uint8_t* in, uint16_t* out, size_t count);
// Little-endian u16 to their high bytes (w >> 8); `in` needs no alignment.
void NarrowWords(const uint8_t* in, uint8_t* out, size_t count);
// Little-endian u16 to their high bytes twice over ((w >> 8) * 257), which
// is what a narrowing to bytes and a widening back leave, in one pass.
void RepeatHighBytes(const uint8_t* in, uint8_t* out, size_t count);
// RepeatHighBytes over the leading pixels of u16 blue, green, red, alpha
// whose alphas have a full high byte (opaque once narrowed to bytes), in
// groups: returns how many pixels it wrote, all of them when every one is
// opaque, and stops at a group holding one that is not.
size_t RepeatHighBytesWhileOpaque(const uint8_t* in, uint8_t* out, size_t pixels);

}  // namespace formats
