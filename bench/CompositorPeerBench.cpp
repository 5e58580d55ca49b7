// The compositor against pixman in one process, on the same pixels, turn
// and turn about within every iteration: ours is timed, the peer beside it,
// and `ratio` is our rate over the peer's (above 1 is faster). The pixels are
// the peer measurements' photograph (shared/peers/gen.sh: img4096.bgra from
// $PEERS_IN, /tmp/peers-inputs by default) or, without it, one made here by
// the same recipe: gradients, value noise at four scales, sensor noise, and an
// alpha about 20 % clear, 35 % opaque and soft between. Ours blends straight
// alpha, pixman takes the same source premultiplied; the destination is the
// crop upside down and opaque, as in the peer measurements.
//
// Cases: Frame (4096^2 through the tiled bitmaps, memory-bound), Span (a
// 256^2 crop as one span, cache-resident), Random (4096 pixels of random
// bytes, every block mixed), Opaque (every source alpha 255, against a
// memcpy of the same bytes), one case per operation that pixman also has, the
// 16-bit normal blend against our 8-bit one, and span conversions between the
// document formats and 24-bit (each fetch into a span or store from one of
// the other width) against a memcpy of the larger side's bytes.
#include <benchmark/benchmark.h>

#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "framework/core/base/RefPtr.h"
#include "imaging/pixels/BlendDesc.h"
#include "imaging/pixels/BlendOps.h"
#include "imaging/pixels/SpanConverters.h"
#include "imaging/tiles/TiledBitmap.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSide = 4096;

// 4096^2 straight-alpha BGRA words, blue in the low byte.
std::vector<uint32_t> MakePhoto() {
  const int n = kSide;
  std::mt19937 rng(4096);
  std::uniform_real_distribution<float> unit(0.f, 1.f);
  std::normal_distribution<float> sensor(0.f, 3.f / 255.f);
  std::vector<float> img(size_t(n) * n * 4);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      float* p = &img[(size_t(y) * n + x) * 4];
      const float tx = float(x) / n, ty = float(y) / n;
      p[0] = 0.45f * tx;
      p[1] = 0.45f * ty;
      p[2] = 0.45f * (1 - (tx + ty) / 2);
      p[3] = 0.45f * 0.5f;
    }
  }
  const int octaves[4][2] = {{4, 35}, {16, 20}, {64, 10}, {256, 5}};
  for (const auto& octave : octaves) {
    const int cells = octave[0];
    const float amp = octave[1] / 100.f;
    std::vector<float> grid(size_t(cells + 1) * (cells + 1) * 4);
    for (auto& g : grid) g = unit(rng);
    for (int y = 0; y < n; ++y) {
      const float u = float(y) / n * cells;
      const int i = int(u);
      float f = u - i;
      f = f * f * (3 - 2 * f);
      for (int x = 0; x < n; ++x) {
        const float v = float(x) / n * cells;
        const int j = int(v);
        float h = v - j;
        h = h * h * (3 - 2 * h);
        float* p = &img[(size_t(y) * n + x) * 4];
        for (int c = 0; c < 4; ++c) {
          auto at = [&](int r, int k) { return grid[(size_t(r) * (cells + 1) + k) * 4 + c]; };
          const float top = at(i, j) * (1 - h) + at(i, j + 1) * h;
          const float bottom = at(i + 1, j) * (1 - h) + at(i + 1, j + 1) * h;
          p[c] += amp * (top * (1 - f) + bottom * f);
        }
      }
    }
  }
  std::vector<float> alphas(size_t(n) * n);
  for (size_t i = 0; i < alphas.size(); ++i) alphas[i] = img[i * 4 + 3];
  std::vector<float> sorted = alphas;
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 5, sorted.end());
  const float lo = sorted[sorted.size() / 5];
  std::nth_element(sorted.begin(), sorted.begin() + sorted.size() * 65 / 100, sorted.end());
  const float hi = sorted[sorted.size() * 65 / 100];
  std::vector<uint32_t> words(size_t(n) * n);
  auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
  for (size_t i = 0; i < words.size(); ++i) {
    const float* p = &img[i * 4];
    // p holds red, green, blue as the recipe's first three channels.
    const uint32_t r = byte(p[0] + sensor(rng)), g = byte(p[1] + sensor(rng)), b = byte(p[2] + sensor(rng));
    const uint32_t a = byte((alphas[i] - lo) / (hi - lo));
    words[i] = b | g << 8 | r << 16 | a << 24;
  }
  return words;
}

const std::vector<uint32_t>& Photo() {
  static const std::vector<uint32_t> photo = [] {
    const char* folder = std::getenv("PEERS_IN");
    const std::string path = std::string(folder ? folder : "/tmp/peers-inputs") + "/img4096.bgra";
    std::vector<uint32_t> words(size_t(kSide) * kSide);
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
      const size_t read = std::fread(words.data(), 4, words.size(), file);
      std::fclose(file);
      if (read == words.size()) return words;
    }
    return MakePhoto();
  }();
  return photo;
}

// The centre s x s crop: the source as it is, the destination upside down and opaque.
std::vector<uint32_t> Crop(int s, bool destination) {
  const int off = (kSide - s) / 2;
  std::vector<uint32_t> out(size_t(s) * s);
  for (int y = 0; y < s; ++y) {
    for (int x = 0; x < s; ++x) {
      const uint32_t p = Photo()[size_t(off + y) * kSide + off + x];
      if (destination) out[size_t(s - 1 - y) * s + x] = p | 0xFF000000u;
      else out[size_t(y) * s + x] = p;
    }
  }
  return out;
}

std::vector<uint32_t> Premultiplied(const std::vector<uint32_t>& straight) {
  std::vector<uint32_t> out(straight.size());
  for (size_t i = 0; i < straight.size(); ++i) {
    const uint32_t p = straight[i], a = p >> 24;
    uint32_t word = a << 24;
    for (int c = 0; c < 3; ++c) word |= (((p >> (8 * c) & 0xFF) * a + 127) / 255) << (8 * c);
    out[i] = word;
  }
  return out;
}

std::vector<uint32_t> Opaque(std::vector<uint32_t> words) {
  for (auto& w : words) w |= 0xFF000000u;
  return words;
}

// Ours, then the peer, every iteration; the reported time is ours.
void Interleave(benchmark::State& state, double pixelsPerCall, const std::function<void()>& ours,
                const std::function<void()>& peer, const char* peerName = "peer") {
  ours();
  peer();
  double oursSeconds = 0, peerSeconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    ours();
    const auto middle = Clock::now();
    peer();
    const auto end = Clock::now();
    const double seconds = std::chrono::duration<double>(middle - start).count();
    oursSeconds += seconds;
    peerSeconds += std::chrono::duration<double>(end - middle).count();
    state.SetIterationTime(seconds);
  }
  const double pixels = pixelsPerCall * double(state.iterations());
  state.counters["ours_Mpx/s"] = pixels / oursSeconds / 1e6;
  state.counters[std::string(peerName) + "_Mpx/s"] = pixels / peerSeconds / 1e6;
  state.counters["ratio"] = peerSeconds / oursSeconds;
  state.SetItemsProcessed(int64_t(pixels));
}

// pixman's image over our words, a8r8g8b8 like BGRA in memory.
struct PixmanImage {
  PixmanImage(std::vector<uint32_t>& words, int side)
      : image(pixman_image_create_bits(PIXMAN_a8r8g8b8, side, side, words.data(), side * 4)) {}
  ~PixmanImage() { pixman_image_unref(image); }
  pixman_image_t* image;
};

void Blend(const SpanCompositor& c, std::vector<uint32_t>& dst, const std::vector<uint32_t>& src) {
  BlendOperation(c.blendDesc.mode, false)(c, dst.data(), src.data());
  benchmark::ClobberMemory();
}

SpanCompositor SpanOf(uint32_t mode, uint32_t n) {
  SpanCompositor c;
  c.blendDesc = FullOpacityBlend(mode);
  c.n = n;
  return c;
}

// --- The full frame through the tiled bitmaps, 4096^2 ----------------------

RefPtr<TiledBitmap> Cell(const std::vector<uint32_t>& words) {
  RefPtr<TiledBitmap> bitmap(new TiledBitmap);
  bitmap->Create(8, kSide, kSide, 64, 1, 75, 75);
  bitmap->AllocateAllTiles(false);
  // Tiles of 64 rows of 64 BGRA words.
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; x += 64) {
      std::memcpy(bitmap->TileAt(x / 64, y / 64)->pixels + size_t(y % 64) * 64 * 4, &words[size_t(y) * kSide + x], 64 * 4);
    }
  }
  return bitmap;
}

void BM_PeerFrame(benchmark::State& state, bool opaque) {
  std::vector<uint32_t> src = Crop(kSide, false), dst = Crop(kSide, true);
  if (opaque) src = Opaque(src);
  RefPtr<TiledBitmap> source = Cell(src), target = Cell(dst);
  const BlendDesc blend = FullOpacityBlend(kBlendNormal);
  std::vector<uint32_t> peerSource = Premultiplied(src), peerTarget = dst;
  PixmanImage si(peerSource, kSide), di(peerTarget, kSide);
  if (!opaque) {
    Interleave(
        state, double(kSide) * kSide, [&] { source->CompositeOnto(target.Get(), nullptr, blend); },
        [&] { pixman_image_composite32(PIXMAN_OP_OVER, si.image, nullptr, di.image, 0, 0, 0, 0, 0, 0, kSide, kSide); },
        "pixman_over");
  } else {
    Interleave(
        state, double(kSide) * kSide, [&] { source->CompositeOnto(target.Get(), nullptr, blend); },
        [&] {
          std::memcpy(peerTarget.data(), peerSource.data(), peerSource.size() * 4);
          benchmark::ClobberMemory();
        },
        "memcpy");
  }
}
BENCHMARK_CAPTURE(BM_PeerFrame, Normal, false)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PeerFrame, NormalOpaque, true)->UseManualTime()->Unit(benchmark::kMillisecond);

// --- One cache-resident span: the 256^2 crop -------------------------------

constexpr int kCrop = 256;
constexpr int kRepeats = 64;  // calls per iteration, 4 Mpix

pixman_op_t PixmanOp(uint32_t mode) {
  switch (mode) {
    case kBlendMultiply: return PIXMAN_OP_MULTIPLY;
    case kBlendScreen: return PIXMAN_OP_SCREEN;
    case kBlendOverlay: return PIXMAN_OP_OVERLAY;
    case kBlendDarken: return PIXMAN_OP_DARKEN;
    case kBlendLighten: return PIXMAN_OP_LIGHTEN;
    case kBlendDifference: return PIXMAN_OP_DIFFERENCE;
    case kBlendHardLight: return PIXMAN_OP_HARD_LIGHT;
    case kBlendSoftLight: return PIXMAN_OP_SOFT_LIGHT;
    case kBlendDodge: return PIXMAN_OP_COLOR_DODGE;
    case kBlendBurn: return PIXMAN_OP_COLOR_BURN;
    case kBlendAdd: return PIXMAN_OP_ADD;
    default: return PIXMAN_OP_OVER;
  }
}

// Our operation on the 256^2 crop as one span against pixman's operation of
// the same name on the same pixels.
void BM_PeerSpan(benchmark::State& state, uint32_t mode) {
  const std::vector<uint32_t> src = Crop(kCrop, false), start = Crop(kCrop, true);
  std::vector<uint32_t> dst = start;
  std::vector<uint32_t> peerSource = Premultiplied(src), peerTarget = start;
  PixmanImage si(peerSource, kCrop), di(peerTarget, kCrop);
  const SpanCompositor c = SpanOf(mode, kCrop * kCrop);
  const pixman_op_t op = PixmanOp(mode);
  // Operations that change an opaque destination every time start again
  // from it on both sides, so neither drifts to a fixed point.
  Interleave(
      state, double(kCrop) * kCrop * kRepeats,
      [&] {
        for (int k = 0; k < kRepeats; ++k) Blend(c, dst, src);
      },
      [&] {
        for (int k = 0; k < kRepeats; ++k)
          pixman_image_composite32(op, si.image, nullptr, di.image, 0, 0, 0, 0, 0, 0, kCrop, kCrop);
      },
      "pixman");
}
// A fixed count of iterations: pixman's separable modes run at a
// fiftieth of ours, and a minimum time of ours alone would take minutes.
#define CORV_PEER_SPAN(name, mode) BENCHMARK_CAPTURE(BM_PeerSpan, name, mode)->UseManualTime()->Iterations(40)
CORV_PEER_SPAN(Normal, kBlendNormal);
CORV_PEER_SPAN(Multiply, kBlendMultiply);
CORV_PEER_SPAN(Screen, kBlendScreen);
CORV_PEER_SPAN(Overlay, kBlendOverlay);
CORV_PEER_SPAN(Darken, kBlendDarken);
CORV_PEER_SPAN(Lighten, kBlendLighten);
CORV_PEER_SPAN(Difference, kBlendDifference);
CORV_PEER_SPAN(HardLight, kBlendHardLight);
CORV_PEER_SPAN(SoftLight, kBlendSoftLight);
CORV_PEER_SPAN(ColorDodge, kBlendDodge);
CORV_PEER_SPAN(ColorBurn, kBlendBurn);
CORV_PEER_SPAN(Add, kBlendAdd);

// Random bytes: no block is wholly clear or opaque, so every pixel is blended.
void BM_PeerRandomSpan(benchmark::State& state, uint32_t mode) {
  std::mt19937 rng(mode);
  std::vector<uint32_t> src(size_t(kCrop) * kCrop), dst(src.size());
  for (auto& w : src) w = rng();
  for (auto& w : dst) w = rng() | 0xFF000000u;
  std::vector<uint32_t> peerSource = Premultiplied(src), peerTarget = dst;
  PixmanImage si(peerSource, kCrop), di(peerTarget, kCrop);
  const SpanCompositor c = SpanOf(mode, kCrop * kCrop);
  const pixman_op_t op = PixmanOp(mode);
  Interleave(
      state, double(kCrop) * kCrop * kRepeats,
      [&] {
        for (int k = 0; k < kRepeats; ++k) Blend(c, dst, src);
      },
      [&] {
        for (int k = 0; k < kRepeats; ++k)
          pixman_image_composite32(op, si.image, nullptr, di.image, 0, 0, 0, 0, 0, 0, kCrop, kCrop);
      },
      "pixman");
}
BENCHMARK_CAPTURE(BM_PeerRandomSpan, Normal, kBlendNormal)->UseManualTime()->Iterations(40);
BENCHMARK_CAPTURE(BM_PeerRandomSpan, Multiply, kBlendMultiply)->UseManualTime()->Iterations(40);

// Every source alpha 255: the normal blend against a memcpy of the same bytes.
void BM_PeerOpaqueSpan(benchmark::State& state) {
  const std::vector<uint32_t> src = Opaque(Crop(kCrop, false));
  std::vector<uint32_t> dst = Crop(kCrop, true), copy = dst;
  const SpanCompositor c = SpanOf(kBlendNormal, kCrop * kCrop);
  Interleave(
      state, double(kCrop) * kCrop * kRepeats,
      [&] {
        for (int k = 0; k < kRepeats; ++k) Blend(c, dst, src);
      },
      [&] {
        for (int k = 0; k < kRepeats; ++k) {
          std::memcpy(copy.data(), src.data(), src.size() * 4);
          benchmark::ClobberMemory();
        }
      },
      "memcpy");
}
BENCHMARK(BM_PeerOpaqueSpan)->UseManualTime();

// The 16-bit normal blend of the same pixels widened, against our 8-bit one.
void BM_Normal16Against8(benchmark::State& state) {
  const std::vector<uint32_t> src = Crop(kCrop, false), start = Crop(kCrop, true);
  std::vector<uint32_t> dst = start;
  std::vector<uint16_t> src16(src.size() * 4), dst16(src.size() * 4);
  for (size_t i = 0; i < src.size(); ++i) {
    for (int c = 0; c < 4; ++c) {
      src16[4 * i + c] = uint16_t((src[i] >> (8 * c) & 0xFF) * 257);
      dst16[4 * i + c] = uint16_t((start[i] >> (8 * c) & 0xFF) * 257);
    }
  }
  const SpanCompositor c = SpanOf(kBlendNormal, kCrop * kCrop);
  const SpanBlendFn wide = BlendOperation(kBlendNormal, true);
  Interleave(
      state, double(kCrop) * kCrop * kRepeats,
      [&] {
        for (int k = 0; k < kRepeats; ++k) {
          wide(c, dst16.data(), src16.data());
          benchmark::ClobberMemory();
        }
      },
      [&] {
        for (int k = 0; k < kRepeats; ++k) Blend(c, dst, src);
      },
      "ours8");
}
BENCHMARK(BM_Normal16Against8)->UseManualTime();

// --- Span conversions between the document formats and 24-bit --------------

size_t BytesPerPixel(PixelFormat format) {
  switch (format) {
    case PixelFormat::Bgr24: return 3;
    case PixelFormat::Bgra32: return 4;
    default: return 8;
  }
}

// One conversion: a row of the format fetched into a span of the width, or a
// span stored into a row, against a memcpy of the larger side's bytes.
void BM_Convert(benchmark::State& state, PixelFormat format, bool wide, bool store) {
  constexpr uint32_t kPixels = 4096;
  std::mt19937 rng(7);
  std::vector<uint8_t> row(kPixels * 8), span(kPixels * 8), copy(kPixels * 8);
  for (auto& v : row) v = uint8_t(rng());
  for (auto& v : span) v = uint8_t(rng());
  SpanCompositor c;
  c.format = uint32_t(format);
  c.flags = wide ? kSpanFlags64 : kSpanFlags32;
  c.row = row.data();
  c.n = kPixels;
  const SpanConverters& converters = *FindSpanConverters(format, wide);
  const size_t larger = kPixels * std::max(BytesPerPixel(format), size_t{wide ? 8u : 4u});
  constexpr int kCalls = 64;
  Interleave(
      state, double(kPixels) * kCalls,
      [&] {
        for (int k = 0; k < kCalls; ++k) {
          if (store) converters.store(c, span.data());
          else converters.fetch(c, span.data());
          benchmark::ClobberMemory();
        }
      },
      [&] {
        for (int k = 0; k < kCalls; ++k) {
          std::memcpy(copy.data(), row.data(), larger);
          benchmark::ClobberMemory();
        }
      },
      "memcpy");
}
#define CORV_CONVERT(name, format, wide)                                                                  \
  BENCHMARK_CAPTURE(BM_Convert, Fetch##name, PixelFormat::format, wide, false)->UseManualTime(); \
  BENCHMARK_CAPTURE(BM_Convert, Store##name, PixelFormat::format, wide, true)->UseManualTime()
CORV_CONVERT(Bgr24Span32, Bgr24, false);
CORV_CONVERT(Bgr24Span64, Bgr24, true);
CORV_CONVERT(Bgra32Span64, Bgra32, true);
CORV_CONVERT(Bgra64Span32, Bgra64, false);

}  // namespace

BENCHMARK_MAIN();
