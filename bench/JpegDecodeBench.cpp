// Decoding throughput of a 4000x3000 colour JPEG from a memory stream into
// DIB rows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "framework/core/io/DataStream.h"
#include "framework/core/io/JpegDecode.h"
#include "framework/core/io/JpegErrorManager.h"

namespace {

// Measures decoding alone: a synthetic picture is compressed into memory once, before the loop,
// and each iteration decodes it from a fresh stream into the same output buffer. No file is
// touched.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

std::vector<unsigned char> EncodeTestImage() {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // The library allocates and grows this buffer with malloc. The pointer and size are final only
  // after jpeg_finish_compress, and the caller must free the buffer.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = kWidth;
  cinfo.image_height = kHeight;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(kWidth * 3);
  uint32_t seed = 1;
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = static_cast<int>(cinfo.next_scanline);
    for (int x = 0; x < kWidth; ++x) {
      // Unsigned overflow wraps, and the fixed start value gives the same picture on every run.
      // Bits 16 to 20 supply a grain of 0 to 31.
      seed = seed * 1103515245u + 12345u;
      const int grain = static_cast<int>((seed >> 16) & 0x1F);
      // The mask wraps bright values: x = 3999 gives 254, and a grain of 31 makes 285, stored as
      // 29.
      row[x * 3 + 0] = static_cast<JSAMPLE>((x * 255 / kWidth + grain) & 0xFF);
      row[x * 3 + 1] = static_cast<JSAMPLE>((y * 255 / kHeight + grain) & 0xFF);
      row[x * 3 + 2] = static_cast<JSAMPLE>(((x + y) / 32 + grain) & 0xFF);
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<unsigned char> result(buffer, buffer + size);
  std::free(buffer);
  return result;
}

void BM_JpegDecodeToDib(benchmark::State& state) {
  const std::vector<unsigned char> jpeg = EncodeTestImage();
  // DIB rows are rounded up to four bytes. 4000 * 3 = 12,000 already fits, so the buffer takes
  // 36,000,000 bytes.
  std::vector<uint8_t> rows(static_cast<size_t>((kWidth * 3 + 3) & ~3) * kHeight);
  for (auto _ : state) {
    DataStream* stream = DataStream::OpenMemory(jpeg.data(), static_cast<int64_t>(jpeg.size()));
    jpeg_decompress_struct cinfo{};
    JpegErrorManager errors;
    cinfo.err = JpegStdError(&errors);
    int32_t stride = 0;
    if (JpegReadHeader(&cinfo, stream) != 0 ||
        JpegDecodeToDib(&cinfo, stream, rows.data(), static_cast<int64_t>(rows.size()), &stride, nullptr, nullptr) != 0) {
      state.SkipWithError("decode failed");
    }
    // Cleanup also runs after a failed decode.
    jpeg_destroy_decompress(&cinfo);
    DataStream::Close(stream);
    benchmark::DoNotOptimize(rows.data());
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
  // Counts compressed bytes, while the items above are pixels.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(jpeg.size()));
}
BENCHMARK(BM_JpegDecodeToDib)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
