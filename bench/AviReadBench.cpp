// Reading the benchmarks' clip: AVIStreamGetFrame of the uncompressed clip
// against read() of the same cached file, and of a Motion JPEG clip against
// libjpeg decoding the same frames, in the same run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AviBenchClip.h"
#include "platform/video.h"

// After the platform's headers, whose TRUE and FALSE it would otherwise take.
#include <jpeglib.h>

namespace {

using namespace avibench;

// Times reading 24-bit frames back through the AVI frame reader and, beside it, two plain ways of
// getting the same data. The benchmarks share one set of clips, built when the first of them asks
// for it and kept until the process ends. EncodeJpeg makes the compressed frames once; the same
// bytes go into the Motion JPEG file and stay in memory for the libjpeg loop, so both decoders
// work on identical input. ReadFrames serves both AVI cases, which differ only in the path they
// pass.
std::vector<uint8_t> EncodeJpeg(const std::vector<uint8_t>& bottomUp) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = kWidth;
  cinfo.image_height = kHeight;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 75, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // The picture's rows run from the bottom while libjpeg takes the top one first, so scanline 0
    // comes from row 479, at byte 479 * 1920 = 919680.
    JSAMPROW row = const_cast<JSAMPROW>(bottomUp.data()) + (kHeight - 1 - cinfo.next_scanline) * size_t{kWidth} * 3;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // jpeg_mem_dest allocated the buffer with malloc and leaves it to the caller, hence the copy and
  // then free.
  std::vector<uint8_t> jpeg(buffer, buffer + size);
  std::free(buffer);
  return jpeg;
}

// The two clips, made once for the run and removed at its end.
struct Clips {
  Clips() {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/corv-avibench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return;
    folder = pattern;
    // Encoded before the files are written, because the second WriteClip fetches its frames from
    // this vector by index.
    for (int n = 0; n < kFrames; ++n) jpegFrames.push_back(EncodeJpeg(RgbFrame(n)));
    raw = folder + "/raw.avi";
    jpeg = folder + "/mjpg.avi";
    if (!WriteClip(raw, "DIB ", BI_RGB, RgbFrame) ||
        !WriteClip(jpeg, "MJPG", mmioFOURCC('M', 'J', 'P', 'G'), [this](int n) { return jpegFrames[size_t(n)]; })) {
      raw.clear();
    }
  }
  ~Clips() {
    // The folder name is set only once mkdtemp has succeeded, so nothing is removed when no folder
    // was made.
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }
  std::string folder;
  std::string raw;
  std::string jpeg;
  std::vector<std::vector<uint8_t>> jpegFrames;
};

const Clips& TheClips() {
  static const Clips clips;
  return clips;
}

void BM_ReadFile(benchmark::State& state) {
  // Fetched ahead of the loop, so building the clips on first use is not timed.
  const Clips& clips = TheClips();
  std::vector<uint8_t> buffer(1 << 20);
  int64_t total = 0;
  for (auto _ : state) {
    // A fresh descriptor starts at offset 0, so each pass reads the whole file again.
    int file = open(clips.raw.c_str(), O_RDONLY);
    ssize_t got = 0;
    while ((got = read(file, buffer.data(), buffer.size())) > 0) total += got;
    close(file);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetBytesProcessed(total);
}

// Every frame of a clip through the frame reader, in the asked 24-bit form.
void ReadFrames(benchmark::State& state, const std::string& path) {
  AVIFileInit();
  PAVIFILE file = nullptr;
  PAVISTREAM stream = nullptr;
  if (AVIFileOpenA(&file, path.c_str(), OF_READ, nullptr) != AVIERR_OK ||
      AVIFileGetStream(file, &stream, streamtypeVIDEO, 0) != AVIERR_OK) {
    state.SkipWithError("the clip does not open");
    return;
  }
  // From here on only the stream is used; it has to keep the file open by itself.
  AVIFileRelease(file);
  BITMAPINFOHEADER wanted{};
  wanted.biSize = sizeof wanted;
  wanted.biWidth = kWidth;
  // A positive height asks for rows from the bottom, the order RgbFrame produces.
  wanted.biHeight = kHeight;
  wanted.biPlanes = 1;
  wanted.biBitCount = 24;
  wanted.biSizeImage = static_cast<DWORD>(kRgbFrameBytes);
  PGETFRAME reader = AVIStreamGetFrameOpen(stream, &wanted);
  for (auto _ : state) {
    for (int n = 0; n < kFrames; ++n) {
      if (AVIStreamGetFrame(reader, n) == nullptr) state.SkipWithError("a frame fails");
    }
  }
  // Released in reverse order of opening: the reader draws on the stream, and the library is shut
  // down last.
  AVIStreamGetFrameClose(reader);
  AVIStreamRelease(stream);
  AVIFileExit();
  // Counts decoded bytes, not file bytes: 300 * 921600 = 276480000 a pass, for the compressed clip
  // too, so its rate compares directly with BM_LibjpegDecode.
  state.SetBytesProcessed(state.iterations() * kFrames * static_cast<int64_t>(kRgbFrameBytes));
  state.SetItemsProcessed(state.iterations() * kFrames * kWidth * kHeight);
}

void BM_AviGetFrame(benchmark::State& state) { ReadFrames(state, TheClips().raw); }

void BM_AviGetFrameMotionJpeg(benchmark::State& state) { ReadFrames(state, TheClips().jpeg); }

// The peer: libjpeg decoding the clip's frames into 24-bit rows.
void BM_LibjpegDecode(benchmark::State& state) {
  const Clips& clips = TheClips();
  std::vector<uint8_t> picture(kRgbFrameBytes);
  for (auto _ : state) {
    for (const std::vector<uint8_t>& frame : clips.jpegFrames) {
      jpeg_decompress_struct cinfo{};
      jpeg_error_mgr errors;
      cinfo.err = jpeg_std_error(&errors);
      jpeg_create_decompress(&cinfo);
      jpeg_mem_src(&cinfo, frame.data(), frame.size());
      jpeg_read_header(&cinfo, TRUE);
      // Must stand between these two calls: jpeg_read_header sets a default output colour space,
      // and jpeg_start_decompress fixes the choice.
      cinfo.out_color_space = JCS_EXT_BGR;
      jpeg_start_decompress(&cinfo);
      while (cinfo.output_scanline < cinfo.output_height) {
        // Flips the rows back to bottom-up, so the peer delivers the same layout as the frame
        // reader.
        JSAMPROW row = picture.data() + (kHeight - 1 - cinfo.output_scanline) * size_t{kWidth} * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
      }
      jpeg_finish_decompress(&cinfo);
      jpeg_destroy_decompress(&cinfo);
    }
    benchmark::DoNotOptimize(picture.data());
  }
  state.SetBytesProcessed(state.iterations() * kFrames * static_cast<int64_t>(kRgbFrameBytes));
  state.SetItemsProcessed(state.iterations() * kFrames * kWidth * kHeight);
}

}  // namespace

// The first pass of each side fills the page cache and the allocator.
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1);
BENCHMARK(BM_AviGetFrame)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1);
BENCHMARK(BM_LibjpegDecode)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1);
BENCHMARK(BM_AviGetFrameMotionJpeg)->Unit(benchmark::kMillisecond)->MinWarmUpTime(1);

BENCHMARK_MAIN();
