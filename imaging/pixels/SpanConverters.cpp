/*
 * Holds compile-time tables of conversion functions, one pair of tables per span width, indexed by
 * the numeric format code. The reference tables come wholly from the per-pixel templates; the fast
 * tables are copies in which three formats get flat loops. The two finders pick a table by width
 * and return pointers into constant data, which callers must not free.
 */
#include "imaging/pixels/SpanConverters.h"

#include "imaging/pixels/formats/FastSpans.h"
#include "imaging/pixels/formats/SpanLoops.h"

#include <array>
#include <utility>

namespace {

using namespace formats;

// Format and Layout must describe the same bit packing, as Indexed4Format does with Bits4, because
// the dithered store is instantiated from the layout alone.
template <typename F, typename Layout>
constexpr SpanConverters Indexed32() {
  SpanConverters c = PerPixel32<F>();
  c.ditheredStore = DiffusedStore<Layout>;
  return c;
}

// Entries must stay in PixelFormat order. Code 3, Paletted16, shares the Grey16 functions, which
// do not consult a palette.
constexpr SpanConverters kReference32[kPixelFormatCount] = {
    Indexed32<Indexed1Format, Bits1>(), Indexed32<Indexed4Format, Bits4>(), Indexed32<Indexed8Format, Bits8>(),
    PerPixel32<Grey16Format>(),         PerPixel32<Grey8Format>(),          PerPixel32<Grey16Format>(),
    PerPixel32<Rgb555Format>(),         PerPixel32<Bgr24Format>(),          PerPixel32<Bgra32Format>(),
    PerPixel32<Bgra64Format>(),         PerPixel32<BitFields16Format>(),    PerPixel32<BitFields32Format>(),
};

constexpr SpanConverters kReference64[kPixelFormatCount] = {
    PerPixel64<Indexed1Format>(), PerPixel64<Indexed4Format>(), PerPixel64<Indexed8Format>(),
    PerPixel64<Grey16Format>(),   PerPixel64<Grey8Format>(),    PerPixel64<Grey16Format>(),
    PerPixel64<Rgb555Format>(),   PerPixel64<Bgr24Format>(),    PerPixel64<Bgra32Format>(),
    PerPixel64<Bgra64Format>(),   PerPixel64<BitFields16Format>(), PerPixel64<BitFields32Format>(),
};

constexpr uint32_t Code(PixelFormat format) { return static_cast<uint32_t>(format); }

struct FastLoops {
  SpanFetchFn fetch;
  SpanStoreFn store;
};

// Copies the reference table and replaces only fetch and store. Gathered, masked and dithered
// calls keep the per-pixel functions, so a fast loop that differed from its reference would make
// results depend on the write mask.
constexpr auto WithFastLoops(const SpanConverters (&reference)[kPixelFormatCount], FastLoops bgr24, FastLoops bgra32,
                             FastLoops bgra64) {
  auto table = std::to_array(reference);
  const std::pair<PixelFormat, FastLoops> fast[] = {
      {PixelFormat::Bgr24, bgr24}, {PixelFormat::Bgra32, bgra32}, {PixelFormat::Bgra64, bgra64}};
  for (const auto& [format, loops] : fast) {
    table[Code(format)].fetch = loops.fetch;
    table[Code(format)].store = loops.store;
  }
  return table;
}

constexpr auto kFast32 = WithFastLoops(kReference32, {FetchBgr24To32, StoreBgr24From32},
                                       {FetchBgra32To32, StoreBgra32From32}, {FetchBgra64To32, StoreBgra64From32});
constexpr auto kFast64 = WithFastLoops(kReference64, {FetchBgr24To64, StoreBgr24From64},
                                       {FetchBgra32To64, StoreBgra32From64}, {FetchBgra64To64, StoreBgra64From64});

}  // namespace

const SpanConverters* FindSpanConverters(PixelFormat format, bool wideSpans) {
  const uint32_t code = Code(format);
  if (!IsPixelFormat(code)) return nullptr;
  return wideSpans ? &kFast64[code] : &kFast32[code];
}

const SpanConverters* FindReferenceSpanConverters(PixelFormat format, bool wideSpans) {
  const uint32_t code = Code(format);
  if (!IsPixelFormat(code)) return nullptr;
  return wideSpans ? &kReference64[code] : &kReference32[code];
}
