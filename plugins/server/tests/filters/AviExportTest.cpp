// The AVI export through the platform's save engine: the user's codec from
// the compression-options dialog, the file read back by ffprobe, ffmpeg and
// our own import, the source's sound streams copied as they are, and the
// old target kept whole after a cancel.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/tests/helpers/ModalScript.h"
#include "platform/video.h"
#include "plugins/server/filters/AviDocStream.h"
#include "plugins/server/filters/AviExport.h"
#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/tests/helpers/ExternalTools.h"
#include "plugins/server/tests/helpers/FilterObjects.h"
#include "plugins/server/tests/helpers/ImportedFrames.h"
#include "plugins/server/tests/helpers/MemorySource.h"

namespace {

// Exports a small generated animation through the AVI writer and checks it with external tools,
// with the import filter and by direct calls on AviDocStream. FillDocument paints the frames into
// a MemorySource, Export runs Open, Write and Close while scripted key presses answer the dialog,
// and FrameRgba turns the same frames into the layout the decoders deliver. The sizes here are
// shared by the source and the comparisons, but some tests repeat them as literal text, such as
// 21x11 in the ffmpeg and ffprobe strings, which must change with them.
constexpr uint32_t kWidth = 21;
constexpr uint32_t kHeight = 11;
constexpr uint32_t kFrames = 3;
// Rows are padded to a multiple of four bytes: 21 * 3 = 63, and (63 + 3) with the low two bits
// cleared gives 64.
constexpr uint32_t kStride = (kWidth * 3 + 3) & ~3u;

// Hands on the sound streams of another file, as the host does for a
// document read from an AVI.
class SoundSource : public MemorySource {
 public:
  SourceStreams sound{};
  // Counts refused requests too, so a test can prove that an export did not ask at all.
  int asked = 0;
  HRESULT GetSourceStreams(uint32_t, uint32_t kind, void* record, uint32_t size) override {
    ++asked;
    // Kind and size are checked before the record is touched, so a record that is too small is not
    // overrun and a refused caller keeps its contents.
    if (kind != kSourceStreamsSound || size < sizeof(SourceStreams)) return E_NOTIMPL;
    auto* out = static_cast<SourceStreams*>(record);
    *out = sound;
    // The caller gets one reference of its own for each stream; the references held in sound stay
    // with the test, which releases them at its end.
    for (uint32_t n = 0; n < sound.count; ++n) sound.streams[n]->AddRef();
    return S_OK;
  }
};

// Top-down RGBA of what the frames hold.
std::vector<uint8_t> FrameRgba(const std::vector<uint8_t>& bottomUp) {
  std::vector<uint8_t> rgba;
  for (uint32_t y = 0; y < kHeight; ++y) {
    // The cells are stored bottom row first, so output row 0 is read from stored row 10. Each
    // pixel goes from blue, green, red to red, green, blue with an opaque alpha, and the padding
    // byte of the row is left out.
    const uint8_t* row = bottomUp.data() + size_t{kHeight - 1 - y} * kStride;
    for (uint32_t x = 0; x < kWidth; ++x) rgba.insert(rgba.end(), {row[x * 3 + 2], row[x * 3 + 1], row[x * 3], 255});
  }
  return rgba;
}

void FillDocument(MemorySource& source) {
  source.info = {};
  source.info.pixelFormat = 7;
  source.info.frameCount = kFrames;
  source.info.layerCount = 1;
  source.info.width = kWidth;
  source.info.height = kHeight;
  source.info.stride = kStride;
  source.info.xDpi = source.info.yDpi = 72;
  source.info.version = 1;
  // 200 ms a frame are five frames a second, which the tests meet again as 5/1 from ffprobe and as
  // dwRate 5.
  source.info.defaultFrameDelayNs = 200'000'000;
  source.info.flags = kImageIsAnimation;
  for (uint32_t f = 0; f < kFrames; ++f) {
    std::vector<uint8_t> cell(size_t{kStride} * kHeight, 0);
    for (uint32_t y = 0; y < kHeight; ++y) {
      for (uint32_t x = 0; x < kWidth; ++x) {
        uint8_t* p = cell.data() + size_t{y} * kStride + x * 3;
        // The frame number goes into the first and third bytes, so a swapped or repeated frame is
        // noticed. The sum may pass 255 and then wraps: x = 20 in frame 2 gives 240 + 80 = 320,
        // stored as 64.
        p[0] = static_cast<uint8_t>(x * 12 + f * 40);
        p[1] = static_cast<uint8_t>(y * 23);
        // A checkerboard of 250 against 10, 70 or 130, depending on the frame, gives hard edges
        // between neighbouring pixels.
        p[2] = static_cast<uint8_t>((x + y) % 2 == 0 ? 250 : 10 + f * 60);
      }
    }
    // The key is pixel format, frame and layer selection; tests use the same key to fetch the
    // expected pixels or to remove a frame.
    source.cells[{7, f, kAllShownLayers}] = cell;
  }
}

// Runs the tool with its output going to the file and returns the contents of that file. A failed
// run gives a text that none of the expected outputs equals, so the comparison fails with a
// readable reason.
std::string ToolOutput(const std::vector<std::string>& arguments, const std::string& file) {
  if (RunTool(arguments, file) != 0) return "<failed>";
  const std::vector<uint8_t> bytes = ReadWholeFile(file);
  return std::string(bytes.begin(), bytes.end());
}

class AviExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ToolAvailable("ffmpeg") || !ToolAvailable("ffprobe")) GTEST_SKIP() << "ffmpeg is not installed";
    writer_ = MakeExport(CLSID_AVIExport);
    ASSERT_NE(writer_, nullptr);
    FillDocument(source_);
  }
  void TearDown() override {
    // TearDown also runs after SetUp has skipped the test, and writer_ is still null then.
    if (writer_) writer_->Release();
  }

  // Open with the dialog answered by the steps, then Write unless it was cancelled.
  HRESULT Export(MemorySource& source, const std::string& path, std::deque<ModalScript::Step> steps) {
    ModalScript script(std::move(steps));
    // The script has to run before Open, because the dialog comes up inside that call and nothing
    // after it is reached until the dialog is answered.
    script.Start();
    const HRESULT opened = writer_->Open(&source, WidePath(path).c_str());
    // A cancelled dialog makes Open fail, and then neither Write nor Close is called.
    if (FAILED(opened)) return opened;
    const HRESULT written = writer_->Write(&source);
    // Close follows Write even when Write failed, so the same writer can be opened again by the
    // next Export of the test. The caller gets the status of Write.
    writer_->Close();
    return written;
  }

  static void Confirm() { PressKey(VK_RETURN); }
  // Moves one entry down from the codec that is selected when the dialog opens, and relies on that
  // entry being Motion JPEG. The dialog stays open, so a Confirm step must follow.
  static void ChooseMotionJpeg() {
    SetFocus(GetDlgItem(GetActiveWindow(), kAviCodecControl));
    PressKey(VK_DOWN);
  }

  TemporaryFolder folder_;
  IExportWriter* writer_ = nullptr;
  MemorySource source_;
};

TEST(AviExportDefaultsTest, AFreshWriterCarriesTheColourReductionDefaults) {
  IExportWriter* writer = MakeExport(CLSID_AVIExport);
  ASSERT_NE(writer, nullptr);
  ParamValue* values = nullptr;
  int32_t count = 0;
  ASSERT_EQ(writer->GetParams(&values, &count), S_OK);
  ASSERT_GE(count, 8);
  const double expected[] = {7, 1, 0, 0, 0.0, 4, 1, 1.0};
  for (int32_t n = 0; n < 8; ++n) {
    SCOPED_TRACE(n);
    // Entries 4 and 7 are doubles and the other six are integers. The type is asserted before the
    // value is read, since it decides which member is valid. Whole numbers this small are exact in
    // a double, so plain equality works for both kinds.
    const bool real = n == 4 || n == 7;
    ASSERT_EQ(values[n].type, uint32_t{real ? kParamDouble : kParamInt});
    EXPECT_EQ(real ? values[n].d.value : values[n].i.value, expected[n]);
  }
  writer->Release();
}

TEST_F(AviExportTest, ToolsAndOurImportReadTheFramesBack) {
  struct Case {
    const char* name;
    std::deque<ModalScript::Step> steps;
    const char* codec;
    // Motion JPEG loses detail of the checkered frames; ffmpeg and our import
    // then decode that file through different IDCTs.
    int sourceTolerance;
    int decoderTolerance;
  };
  std::vector<Case> cases;
  cases.push_back({"dib", {Confirm}, "rawvideo", 0, 0});
  // The uncompressed case allows no difference at all, while Motion JPEG gets a wide limit against
  // the source and a narrow one between the two decoders.
  cases.push_back({"mjpeg", {ChooseMotionJpeg, Confirm}, "mjpeg", 72, 8});
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder_.Path(std::string(c.name) + ".avi");
    ASSERT_EQ(Export(source_, path, c.steps), S_OK);
    const std::string probe =
        ToolOutput({"ffprobe", "-v", "error", "-show_entries", "stream=codec_type,codec_name,width,height,r_frame_rate,nb_frames",
                    "-of", "compact=p=0:nk=1", path},
                   path + ".probe");
    // The fields come in ffprobe's own order, with the codec name ahead of the stream type, and
    // not in the order of the request.
    EXPECT_EQ(probe, std::string(c.codec) + "|video|21|11|5/1|3\n");
    const auto decoded = FfmpegRgbaFrames(path, kWidth, kHeight);
    ASSERT_EQ(decoded.size(), kFrames);
    IImportReader* reader = MakeImport(CLSID_AVIImport);
    ASSERT_NE(reader, nullptr);
    ImportedFrames frames;
    ASSERT_EQ(ImportAllFrames(reader, path, frames), S_OK);
    reader->Release();
    ASSERT_EQ(frames.frames.size(), kFrames);
    EXPECT_EQ(int64_t{frames.info.defaultFrameDelayNs}, 200'000'000);
    for (uint32_t f = 0; f < kFrames; ++f) {
      SCOPED_TRACE(f);
      const auto expected = FrameRgba(source_.cells[{7, f, kAllShownLayers}]);
      // The first comparison sets ffmpeg's decoding against the document and so judges the writer;
      // the second sets our import against ffmpeg and so judges the reader.
      EXPECT_LE(LargestDifference(decoded[f], expected), c.sourceTolerance);
      EXPECT_LE(LargestDifference(frames.frames[f].Rgba(), decoded[f]), c.decoderTolerance);
    }
  }
}

TEST_F(AviExportTest, SoundStreamsOfTheSourceAreCopied) {
  const std::string original = folder_.Path("sound.avi");
  // Two tones of different pitch make swapped sound streams compare unequal. Three frames at five
  // a second last 0.6 seconds, as long as the tones.
  ASSERT_EQ(RunTool({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=21x11:rate=5", "-f", "lavfi",
                     "-i", "sine=frequency=300:duration=0.6", "-f", "lavfi", "-i", "sine=frequency=700:duration=0.6",
                     "-map", "0", "-map", "1", "-map", "2", "-frames:v", "3", "-c:v", "rawvideo", "-pix_fmt", "bgr24",
                     "-c:a", "pcm_s16le", original}),
            0);
  IImportReader* reader = MakeImport(CLSID_AVIImport);
  ASSERT_NE(reader, nullptr);
  ASSERT_EQ(reader->Open(WidePath(original).c_str()), S_OK);
  SoundSource source;
  FillDocument(source);
  // The streams arrive with references for the caller, so they remain usable after the reader is
  // closed and released below.
  ASSERT_EQ(reader->GetSourceStreams(0, kSourceStreamsSound, &source.sound, sizeof(source.sound)), S_OK);
  reader->Close();
  reader->Release();
  ASSERT_EQ(source.sound.count, 2u);

  const std::string copied = folder_.Path("copied.avi");
  ASSERT_EQ(Export(source, copied, {Confirm}), S_OK);
  EXPECT_EQ(source.asked, 1);
  for (const char* stream : {"0:a:0", "0:a:1"}) {
    SCOPED_TRACE(stream);
    auto samples = [&](const std::string& file) {
      return ToolOutput({"ffmpeg", "-v", "error", "-i", file, "-map", stream, "-f", "s16le", "-"}, file + ".pcm");
    };
    const std::string before = samples(original);
    // Keeps two failed or empty outputs from passing as equal: the failure text of ToolOutput has
    // just 8 characters.
    EXPECT_GT(before.size(), 1000u);
    EXPECT_EQ(samples(copied), before);
  }

  // "Save video streams only" never asks for them.
  ParamValue* values = nullptr;
  int32_t count = 0;
  ASSERT_EQ(writer_->GetParams(&values, &count), S_OK);
  ASSERT_EQ(count, AVIExport::kParamCount);
  values[AVIExport::kParamVideoOnly].i.value = 1;
  ASSERT_EQ(writer_->SetParams(values, count, FALSE), S_OK);
  const std::string videoOnly = folder_.Path("video-only.avi");
  ASSERT_EQ(Export(source, videoOnly, {Confirm}), S_OK);
  // The count is still 1 from the first export, so this export made no request.
  EXPECT_EQ(source.asked, 1);
  EXPECT_EQ(ToolOutput({"ffprobe", "-v", "error", "-show_entries", "stream=codec_type", "-of", "compact=p=0:nk=1",
                        videoOnly},
                       videoOnly + ".probe"),
            "video\n");
  // Gives back the references that the reader handed out; those that GetSourceStreams added for
  // the writer are separate.
  for (uint32_t n = 0; n < source.sound.count; ++n) AVIStreamRelease(source.sound.streams[n]);
}

TEST_F(AviExportTest, CancelKeepsTheOldTarget) {
  const std::string path = folder_.Path("old.avi");
  const std::vector<uint8_t> old = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
  WriteWholeFile(path, old);
  // Escape ends the dialog, so Open itself fails and Export returns before Write.
  EXPECT_EQ(Export(source_, path, {[] { PressKey(VK_ESCAPE); }}), E_ABORT);
  EXPECT_EQ(ReadWholeFile(path), old);
  source_.progressAnswer = E_ABORT;
  // Here the dialog is confirmed and the source answers the progress calls with E_ABORT. The
  // export then ends with the video library's own abort code instead of E_ABORT.
  EXPECT_EQ(Export(source_, path, {Confirm}), AVIERR_USERABORT);
  EXPECT_EQ(ReadWholeFile(path), old);
  source_.progressAnswer = S_OK;
  // With the third frame gone the export must fail without any cancel. Which code it gives is left
  // open; what counts is that the old file survives.
  source_.cells.erase({7, 2, kAllShownLayers});
  EXPECT_TRUE(FAILED(Export(source_, path, {Confirm})));
  EXPECT_EQ(ReadWholeFile(path), old);
}

TEST(AviDocStreamRules, RatesFormatsAndSearches) {
  // The rate is in whole frames a second. 100,000,000 ns give 10; 5,000,000 ns would give 200 and
  // are held at 100; three seconds would give a third of a frame and are raised to 1. Delays under
  // a millisecond, such as 999,999 ns or 0, get 15, and 66,666,667 ns show the rounding, as 14.99
  // becomes 15.
  const struct {
    int64_t delayNs;
    DWORD rate;
  } rates[] = {{100'000'000, 10}, {5'000'000, 100}, {1'000'000, 100}, {999'999, 15}, {0, 15}, {3'000'000'000, 1},
               {66'666'667, 15}};
  for (const auto& r : rates) EXPECT_EQ(AviFrameRate(r.delayNs), r.rate) << r.delayNs;
  const int32_t requested[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  // 1, 2, 6, 7 and 8 are written as requested; 0, 3, 4, 5 and 9 fall back to 7.
  const uint32_t written[] = {7, 1, 2, 7, 7, 7, 6, 7, 8, 7};
  for (size_t n = 0; n < std::size(requested); ++n) EXPECT_EQ(AviPixelFormat(requested[n]), written[n]) << n;

  MemorySource source;
  FillDocument(source);
  source.palette.assign(256, 0xFF112233u);
  AviDocStreamSetup setup{streamtypeVIDEO, 0, 0, "Video #1", &source, {2, 1, 256, 0, 0, 4, 0}, 1.0, 10};
  auto* stream = new AviDocStream();
  ASSERT_EQ(stream->Create(reinterpret_cast<LPARAM>(&setup), 0), S_OK);
  EXPECT_EQ(stream->FindSample(0, 0x40 | 1), 0);
  // The same flags that find frame 0 from the start answer -1 from frame 2, while the search with
  // 0x10 below finds frame 2 itself.
  EXPECT_EQ(stream->FindSample(2, 0x40 | 1), -1);
  EXPECT_EQ(stream->FindSample(2, 0x10), 2);
  LONG size = 0;
  // A null buffer asks for the size alone: 40 bytes of header and 256 palette entries of four
  // bytes, 1064 in all.
  EXPECT_EQ(stream->ReadFormat(0, nullptr, &size), S_OK);
  EXPECT_EQ(size, 40 + 256 * 4);
  std::vector<uint8_t> format(static_cast<size_t>(size));
  // One byte too few is refused, and the size needed is written back into the same variable so
  // that the caller can try again.
  LONG small = size - 1;
  EXPECT_EQ(stream->ReadFormat(0, format.data(), &small), AVIERR_BUFFERTOOSMALL);
  EXPECT_EQ(small, size);
  ASSERT_EQ(stream->ReadFormat(0, format.data(), &size), S_OK);
  // Creating the stream, the size query, the refused read and the full read together asked the
  // document for its palette once, for a range that ends at the last frame.
  ASSERT_EQ(source.paletteRequests.size(), 1u);
  EXPECT_EQ(source.paletteRequests[0].lastFrame, kFrames - 1);
  // The first palette entry follows the 40 header bytes. 0xFF112233 is stored lowest byte first,
  // so byte 40 is 0x33, and its fourth byte comes out as 0 instead of 0xFF.
  EXPECT_EQ(format[40], 0x33);
  EXPECT_EQ(format[43], 0);
  AVISTREAMINFOW info{};
  EXPECT_EQ(stream->Info(&info, 139), AVIERR_BUFFERTOOSMALL);
  ASSERT_EQ(stream->Info(&info, sizeof(info)), S_OK);
  EXPECT_EQ(info.dwRate, 5u);
  EXPECT_EQ(info.dwLength, kFrames);
  EXPECT_EQ(info.rcFrame.right, static_cast<LONG>(kWidth));
  // The name from the setup arrives as UTF-16; in "Video #1" the number sign is at index 6.
  EXPECT_EQ(info.szName[6], u'#');
  LONG bytes = 0;
  LONG samples = 0;
  // -1 and 3 are the nearest positions outside frames 0 to 2 on either side.
  EXPECT_EQ(stream->Read(-1, 1, nullptr, 0, &bytes, &samples), AVIERR_BADPARAM);
  EXPECT_EQ(stream->Read(kFrames, 1, nullptr, 0, &bytes, &samples), AVIERR_BADPARAM);
  EXPECT_EQ(stream->Write(0, 1, nullptr, 0, 0, nullptr, nullptr), AVIERR_UNSUPPORTED);
  void* same = nullptr;
  EXPECT_EQ(stream->QueryInterface(IID_IAVIStream, &same), S_OK);
  EXPECT_EQ(same, static_cast<IAVIStream*>(stream));
  // Two references are open, one from new and one from QueryInterface, so the second release must
  // report that none is left.
  stream->Release();
  EXPECT_EQ(stream->Release(), 0u);
}

}  // namespace
