// BitBlt and StretchDIBits throughput on a desktop-sized surface, beside a
// plain memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/win32.h"

namespace {

// Measures how fast a 1280 x 800 desktop's pixels move by memcpy between two vectors, by BitBlt
// between two DIB sections and by StretchDIBits from a vector into a section. The GDI runs draw
// into a SectionDc and pass its bits pointer to DoNotOptimize. Each run ends in Report, which
// multiplies one iteration's pixels and bytes by the iteration count.
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

BITMAPINFO Info(int width, int height, WORD bits) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = bits;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// A memory DC over a 32-bit DIB section.
struct SectionDc {
  SectionDc(int width, int height) {
    // The negative height makes the section top-down, with the top row first in memory;
    // BM_StretchDIBits passes a positive one for bottom-up rows.
    BITMAPINFO info = Info(width, -height, 32);
    dc = CreateCompatibleDC(HDC());
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, HANDLE(), 0);
    old = SelectObject(dc, bitmap);
  }
  ~SectionDc() {
    // A bitmap cannot be deleted while a DC has it selected, so the old object goes back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  void* bits = nullptr;
};

void Report(benchmark::State& state, int64_t pixels, int64_t bytes) {
  state.SetItemsProcessed(state.iterations() * pixels);
  state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_Memcpy(benchmark::State& state) {
  std::vector<uint32_t> from(kWidth * kHeight, 0x336699), to(kWidth * kHeight);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::DoNotOptimize(to.data());
  }
  Report(state, kWidth * kHeight, int64_t{kWidth} * kHeight * 4);
}

// BitBlt between two sections with the raster operation in the argument.
void BM_BitBlt(benchmark::State& state) {
  const auto rop = static_cast<DWORD>(state.range(0));
  SectionDc source(kWidth, kHeight), target(kWidth, kHeight);
  for (auto _ : state) {
    BitBlt(target.dc, 0, 0, kWidth, kHeight, source.dc, 0, 0, rop);
    benchmark::DoNotOptimize(target.bits);
  }
  Report(state, kWidth * kHeight, int64_t{kWidth} * kHeight * 4);
}

// StretchDIBits of a bottom-up DIB of the given depth, same size or doubled.
void BM_StretchDIBits(benchmark::State& state) {
  const WORD bits = static_cast<WORD>(state.range(0));
  const int scale = static_cast<int>(state.range(1));
  const int width = kWidth / scale, height = kHeight / scale;
  BITMAPINFO info = Info(width, height, bits);
  // DIB rows are padded to whole 32-bit words: 1280 pixels at 24 bits are 30720 bits, 960 words,
  // 3840 bytes.
  size_t stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  std::vector<uint8_t> rows(stride * height, 0x5A);
  SectionDc target(kWidth, kHeight);
  for (auto _ : state) {
    StretchDIBits(target.dc, 0, 0, kWidth, kHeight, 0, 0, width, height, rows.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    benchmark::DoNotOptimize(target.bits);
  }
  // Pixels count the target but bytes the source: at {32, 2} a 640 x 400 source of 1,024,000 bytes
  // fills 1,024,000 pixels.
  Report(state, kWidth * kHeight, static_cast<int64_t>(rows.size()));
}

}  // namespace

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_BitBlt)->Arg(SRCCOPY)->Arg(SRCINVERT);
BENCHMARK(BM_StretchDIBits)->Args({32, 1})->Args({24, 1})->Args({32, 2});

BENCHMARK_MAIN();
