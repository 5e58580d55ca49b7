// The byte shuffles of 24-bit rows, the widening of bytes and the narrowing
// of u16 to their high bytes in Highway, and the two at once.
// A 24-bit vector step reads (fetch) or writes (store) a whole vector from
// the pixel where it starts although three quarters of it are its pixels:
// it is only taken while that vector lies inside the run, and on a store the
// next step rewrites what it spilled.
#include "imaging/pixels/formats/SpanKernels.h"

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "imaging/pixels/formats/SpanKernels.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace formats {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_TARGET == HWY_SCALAR
// One lane: the plain loops.
void Bgr24To32(const uint8_t* in, uint8_t* out, size_t count) {
  for (size_t k = 0; k < count; ++k) {
    out[4 * k] = in[3 * k];
    out[4 * k + 1] = in[3 * k + 1];
    out[4 * k + 2] = in[3 * k + 2];
    out[4 * k + 3] = 0xFF;
  }
}

void Bgr24From32(const uint8_t* in, uint8_t* out, size_t count) {
  for (size_t k = 0; k < count; ++k) {
    out[3 * k] = in[4 * k];
    out[3 * k + 1] = in[4 * k + 1];
    out[3 * k + 2] = in[4 * k + 2];
  }
}
#else

using D8 = hn::ScalableTag<uint8_t>;
using D32 = hn::Repartition<uint32_t, D8>;

// The words 3k to 3k + 3 into 128-bit block k: each block then holds the
// bytes of its four pixels from its start.
HWY_INLINE hn::Vec<D32> SpreadWords(hn::Vec<D32> v) {
  const D32 d32;
  HWY_ALIGN static constexpr uint32_t kIndex[16] = {0, 1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 12};
  return hn::TableLookupLanes(v, hn::SetTableIndices(d32, kIndex));
}

// The words 0, 1, 2 of each block brought together, the rest after them
// (with one block there is nothing to move).
HWY_INLINE hn::Vec<D32> GatherWords(hn::Vec<D32> v) {
  const D32 d32;
  HWY_ALIGN static constexpr uint32_t kFour[16] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 3, 7, 11, 15};
  HWY_ALIGN static constexpr uint32_t kTwo[8] = {0, 1, 2, 4, 5, 6, 3, 7};
  const size_t lanes = hn::Lanes(d32);
  if (lanes == 16) return hn::TableLookupLanes(v, hn::SetTableIndices(d32, kFour));
  if (lanes == 8) return hn::TableLookupLanes(v, hn::SetTableIndices(d32, kTwo));
  return v;
}

// The vector steps of a 24-bit conversion over `count` pixels, `pixels` to
// a step, each of whose 24-bit vectors lies inside the run: one from the
// start, then from where `words`, the 32-bit side, meets a vector boundary
// (an access across two cache lines costs two), four at a time. Returns the
// first pixel no step took.
template <class Step>
HWY_INLINE size_t VectorSteps(const uint8_t* words, size_t count, size_t pixels, const Step& step) {
  const size_t bytes = 4 * pixels;
  size_t k = 0;
  if (bytes <= 3 * count) {
    step(0);
    k = (bytes - reinterpret_cast<uintptr_t>(words) % bytes) % bytes / 4;
  }
  for (; 3 * k + 13 * pixels <= 3 * count; k += 4 * pixels) {
    step(k);
    step(k + pixels);
    step(k + 2 * pixels);
    step(k + 3 * pixels);
  }
  for (; 3 * k + bytes <= 3 * count; k += pixels) step(k);
  return k;
}

void Bgr24To32(const uint8_t* in, uint8_t* out, size_t count) {
  const D8 d8;
  const D32 d32;
  const size_t pixels = hn::Lanes(d32);  // per vector
  HWY_ALIGN static constexpr uint8_t kSpread[64] = {
      0, 1, 2, 0x80, 3, 4, 5, 0x80, 6, 7, 8, 0x80, 9, 10, 11, 0x80, 0, 1, 2, 0x80, 3, 4, 5, 0x80, 6, 7, 8, 0x80, 9, 10, 11, 0x80,
      0, 1, 2, 0x80, 3, 4, 5, 0x80, 6, 7, 8, 0x80, 9, 10, 11, 0x80, 0, 1, 2, 0x80, 3, 4, 5, 0x80, 6, 7, 8, 0x80, 9, 10, 11, 0x80};
  const auto spread = hn::Load(d8, kSpread);
  const auto alpha = hn::BitCast(d8, hn::Set(d32, 0xFF000000u));
  const auto step = [&](size_t k) {
    const auto words = SpreadWords(hn::BitCast(d32, hn::LoadU(d8, in + 3 * k)));
    hn::StoreU(hn::Or(hn::TableLookupBytesOr0(hn::BitCast(d8, words), spread), alpha), d8, out + 4 * k);
  };
  size_t k = VectorSteps(out, count, pixels, step);
  for (; k < count; ++k) {
    out[4 * k] = in[3 * k];
    out[4 * k + 1] = in[3 * k + 1];
    out[4 * k + 2] = in[3 * k + 2];
    out[4 * k + 3] = 0xFF;
  }
}

void Bgr24From32(const uint8_t* in, uint8_t* out, size_t count) {
  const D8 d8;
  const D32 d32;
  const size_t pixels = hn::Lanes(d32);
  HWY_ALIGN static constexpr uint8_t kPack[64] = {
      0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 0x80, 0x80, 0x80, 0x80, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 0x80, 0x80, 0x80, 0x80,
      0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 0x80, 0x80, 0x80, 0x80, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 0x80, 0x80, 0x80, 0x80};
  const auto pack = hn::Load(d8, kPack);
  const auto step = [&](size_t k) {
    const auto packed = hn::TableLookupBytesOr0(hn::LoadU(d8, in + 4 * k), pack);
    hn::StoreU(hn::BitCast(d8, GatherWords(hn::BitCast(d32, packed))), d8, out + 3 * k);
  };
  // The stores cannot all be aligned (three quarters of a vector apart), the
  // loads can.
  size_t k = VectorSteps(in, count, pixels, step);
  for (; k < count; ++k) {
    out[3 * k] = in[4 * k];
    out[3 * k + 1] = in[4 * k + 1];
    out[3 * k + 2] = in[4 * k + 2];
  }
}
#endif  // HWY_TARGET == HWY_SCALAR

void Widen(const uint8_t* in, uint16_t* out, size_t count) {
  const hn::ScalableTag<uint16_t> d16;
  const hn::Rebind<uint8_t, decltype(d16)> d8;
  const size_t lanes = hn::Lanes(d16);
  size_t k = 0;
  for (; k + lanes <= count; k += lanes) {
    const auto v = hn::PromoteTo(d16, hn::LoadU(d8, in + k));
    hn::StoreU(hn::Or(v, hn::ShiftLeft<8>(v)), d16, out + k);
  }
  for (; k < count; ++k) out[k] = static_cast<uint16_t>(in[k] * 257);
}

void Narrow(const uint8_t* in, uint8_t* out, size_t count) {
  const hn::ScalableTag<uint16_t> d16;
  const hn::RebindToSigned<decltype(d16)> signed16;
  const hn::Rebind<uint8_t, decltype(d16)> d8;
  const size_t lanes = hn::Lanes(d16);
  size_t k = 0;
  // After the shift every lane is a byte, so the saturating demotion keeps it.
  for (; k + lanes <= count; k += lanes) {
    const auto words = hn::LoadU(d16, reinterpret_cast<const uint16_t*>(in + 2 * k));
    hn::StoreU(hn::DemoteTo(d8, hn::BitCast(signed16, hn::ShiftRight<8>(words))), d8, out + k);
  }
  for (; k < count; ++k) out[k] = in[2 * k + 1];
}

HWY_INLINE hn::Vec<hn::ScalableTag<uint16_t>> HighBytesTwice(hn::Vec<hn::ScalableTag<uint16_t>> words) {
  const hn::ScalableTag<uint16_t> d16;
  return hn::Or(hn::And(words, hn::Set(d16, 0xFF00)), hn::ShiftRight<8>(words));
}

void RepeatHigh(const uint8_t* in, uint8_t* out, size_t count) {
  const hn::ScalableTag<uint16_t> d16;
  const size_t lanes = hn::Lanes(d16);
  size_t k = 0;
  for (; k + lanes <= count; k += lanes) {
    const auto words = hn::LoadU(d16, reinterpret_cast<const uint16_t*>(in + 2 * k));
    hn::StoreU(HighBytesTwice(words), d16, reinterpret_cast<uint16_t*>(out + 2 * k));
  }
  for (; k < count; ++k) out[2 * k] = out[2 * k + 1] = in[2 * k + 1];
}

#if HWY_TARGET == HWY_SCALAR
size_t RepeatHighWhileOpaque(const uint8_t* in, uint8_t* out, size_t pixels) {
  size_t k = 0;
  for (; k < pixels && in[8 * k + 7] == 0xFF; ++k) RepeatHigh(in + 8 * k, out + 8 * k, 4);
  return k;
}
#else
// Four vectors a group, so the test costs little beside the copy, and the
// source is read once: the loads and the stores stream together.
size_t RepeatHighWhileOpaque(const uint8_t* in, uint8_t* out, size_t pixels) {
  const hn::ScalableTag<uint16_t> d16;
  const hn::Repartition<uint64_t, decltype(d16)> d64;
  const size_t lanes = hn::Lanes(d16);
  const size_t group = lanes;  // pixels in four vectors of words
  const auto full = hn::BitCast(d16, hn::Set(d64, uint64_t{0xFF} << 56));
  const auto word = [&](size_t pixel, size_t v) {
    return hn::LoadU(d16, reinterpret_cast<const uint16_t*>(in + 8 * pixel) + v * lanes);
  };
  size_t k = 0;
  for (; k + group <= pixels; k += group) {
    const auto w0 = word(k, 0), w1 = word(k, 1), w2 = word(k, 2), w3 = word(k, 3);
    const auto all = hn::And(hn::And(w0, w1), hn::And(w2, w3));
    if (!hn::AllTrue(d16, hn::Eq(hn::And(all, full), full))) return k;
    auto* to = reinterpret_cast<uint16_t*>(out + 8 * k);
    hn::StoreU(HighBytesTwice(w0), d16, to);
    hn::StoreU(HighBytesTwice(w1), d16, to + lanes);
    hn::StoreU(HighBytesTwice(w2), d16, to + 2 * lanes);
    hn::StoreU(HighBytesTwice(w3), d16, to + 3 * lanes);
  }
  for (size_t p = k; p < pixels; ++p) {
    if (in[8 * p + 7] != 0xFF) return k;
  }
  RepeatHigh(in + 8 * k, out + 8 * k, 4 * (pixels - k));
  return pixels;
}
#endif  // HWY_TARGET == HWY_SCALAR

}  // namespace HWY_NAMESPACE
}  // namespace formats
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace formats {

HWY_EXPORT(Bgr24To32);
HWY_EXPORT(Bgr24From32);
HWY_EXPORT(Widen);
HWY_EXPORT(Narrow);
HWY_EXPORT(RepeatHigh);
HWY_EXPORT(RepeatHighWhileOpaque);

void FetchBgr24Pixels(const uint8_t* in, uint8_t* out, size_t count) { HWY_DYNAMIC_DISPATCH(Bgr24To32)(in, out, count); }
void StoreBgr24Pixels(const uint8_t* in, uint8_t* out, size_t count) { HWY_DYNAMIC_DISPATCH(Bgr24From32)(in, out, count); }
void WidenBytes(const uint8_t* in, uint16_t* out, size_t count) { HWY_DYNAMIC_DISPATCH(Widen)(in, out, count); }
void NarrowWords(const uint8_t* in, uint8_t* out, size_t count) { HWY_DYNAMIC_DISPATCH(Narrow)(in, out, count); }
void RepeatHighBytes(const uint8_t* in, uint8_t* out, size_t count) { HWY_DYNAMIC_DISPATCH(RepeatHigh)(in, out, count); }
size_t RepeatHighBytesWhileOpaque(const uint8_t* in, uint8_t* out, size_t pixels) {
  return HWY_DYNAMIC_DISPATCH(RepeatHighWhileOpaque)(in, out, pixels);
}

}  // namespace formats
#endif  // HWY_ONCE
