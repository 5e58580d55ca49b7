// JPEG files of ImageMagick decode exactly as ImageMagick decodes them, our
// files are those bare libjpeg writes from the same pixels, and a cancel
// stops reading and writing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/tests/helpers/MissingTool.h"
#include "plugins/server/filters/JpgExport.h"

#include <jpeglib.h>

#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/tests/helpers/ExportCheck.h"
#include "plugins/server/tests/helpers/ExternalTools.h"
#include "plugins/server/tests/helpers/FilterObjects.h"
#include "plugins/server/tests/helpers/ImportedImage.h"
#include "plugins/server/tests/helpers/ProgressSinks.h"

namespace {

// Compares the JPEG import and export with two references: ImageMagick for decoded pixels and bare
// libjpeg for written bytes. SetUp has ImageMagick draw a plasma, from which the import tests make
// their JPEG variants; the export tests use a seeded MemorySource instead. Import and Export run
// one whole pass through a reader or writer and return its status. The remaining tests cover
// refused files, cancelled passes and what a failed export leaves on disk.
constexpr uint32_t kWidth = 61;
// Neither side is a multiple of 8, so the right and bottom blocks are partly filled: 61 = 7 * 8 +
// 5 and 37 = 4 * 8 + 5. The size given to ImageMagick in SetUp has to match.
constexpr uint32_t kHeight = 37;

// Bare libjpeg's file of top-down RGB rows.
std::vector<uint8_t> LibjpegEncode(const std::vector<uint8_t>& rgb, uint32_t width, uint32_t height, int quality,
                                   bool progressive) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors;
  // The error manager has to be in place before jpeg_create_compress, which may already report
  // through it.
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // With a null buffer libjpeg allocates the memory itself and enlarges it as needed; the caller
  // frees it.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that is set first. They also reset the quality and
  // the scan layout, so those calls follow.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < height) {
    // libjpeg's row type is not const, though compressing only reads the samples. next_scanline
    // moves on with each row written, which ends the loop.
    JSAMPROW row[] = {const_cast<JSAMPLE*>(rgb.data() + size_t{cinfo.next_scanline} * width * 3)};
    jpeg_write_scanlines(&cinfo, row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // buffer and size are final only after jpeg_finish_compress. Destroying the compressor does not
  // release the buffer, so it is copied and then freed here.
  std::vector<uint8_t> file(buffer, buffer + size);
  std::free(buffer);
  return file;
}

// Drops every fourth byte, the alpha; the input has to hold whole RGBA pixels.
std::vector<uint8_t> RgbOf(const std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> rgb;
  for (size_t n = 0; n < rgba.size(); n += 4) rgb.insert(rgb.end(), {rgba[n], rgba[n + 1], rgba[n + 2]});
  return rgb;
}

class JpegInteropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!ToolAvailable(kImageMagick)) SKIP_OR_FAIL_WITHOUT("ImageMagick");
    // The fixed seed gives the same plasma on each run.
    ASSERT_EQ(RunTool({kImageMagick, "-seed", "5", "-size", "61x37", "plasma:", source()}), 0);
  }

  std::string source() const { return folder_.Path("plasma.png"); }

  HRESULT Import(const std::string& path, ImportedImage& image) {
    IImportReader* reader = MakeImport(CLSID_JPGImport);
    const HRESULT hr = ImportFile(reader, path, image);
    reader->Release();
    return hr;
  }

  HRESULT Export(MemorySource& source, const std::string& path, int32_t quality, int32_t progressive) {
    IExportWriter* writer = MakeExport(CLSID_JPGExport);
    ParamValue* values = nullptr;
    int32_t count = 0;
    writer->GetParams(&values, &count);
    values[kParamPixelFormat].i.value = 2;  // the writer takes 24-bit pixels whatever this says
    values[JPGExport::kParamJpegQuality].i.value = quality;
    values[JPGExport::kParamProgressive].i.value = progressive;
    const std::u16string wide = WidePath(path);
    HRESULT hr = writer->Open(&source, wide.c_str());
    if (SUCCEEDED(hr)) hr = writer->Write(&source);
    // Close runs even when Open or Write failed, but its status counts only if both succeeded, so
    // the first failure is the one returned.
    const HRESULT closed = writer->Close();
    writer->Release();
    return FAILED(hr) ? hr : closed;
  }

  TemporaryFolder folder_;
};

TEST_F(JpegInteropTest, ImageMagickVariantsDecodeAsImageMagickDecodesThem) {
  struct Case {
    std::string name;
    std::vector<std::string> options;
    uint32_t format;
  };
  // The grey files must arrive as format 2, whose palette is checked below, and the colour files
  // as format 7. The sampling factors cover full, halved and quartered chroma.
  const std::vector<Case> cases = {
      {"baseline", {"-quality", "85"}, 7},
      {"progressive", {"-interlace", "JPEG"}, 7},
      {"grey", {"-colorspace", "Gray"}, 2},
      {"grey-progressive", {"-colorspace", "Gray", "-interlace", "JPEG"}, 2},
      {"444", {"-sampling-factor", "1x1"}, 7},
      {"422", {"-sampling-factor", "2x1"}, 7},
      {"420", {"-sampling-factor", "2x2"}, 7},
      {"restarts", {"-define", "jpeg:restart-interval=1"}, 7},
      {"quality1", {"-quality", "1"}, 7},
      {"quality100", {"-quality", "100"}, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder_.Path(c.name + ".jpg");
    std::vector<std::string> arguments = {kImageMagick, source()};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back(path);
    ASSERT_EQ(RunTool(arguments), 0);
    ImportedImage image;
    ASSERT_EQ(Import(path, image), S_OK);
    EXPECT_EQ(image.info.pixelFormat, c.format);
    EXPECT_EQ(image.info.width, kWidth);
    EXPECT_EQ(image.info.height, kHeight);
    EXPECT_EQ(image.info.xDpi, 75u);
    EXPECT_EQ(image.Rgba(), MagickRgba(path));
    if (c.format == 2) {
      // Entry n is opaque grey of level n, for example 0xFF808080 for 128.
      for (uint32_t n = 0; n < 256; ++n) ASSERT_EQ(image.palette[n], 0xFF000000u | n << 16 | n << 8 | n);
    }
  }
}

TEST_F(JpegInteropTest, AFileCutInItsScansDecodesWhatItHolds) {
  for (const char* interlace : {"None", "JPEG"}) {
    SCOPED_TRACE(interlace);
    const std::string whole = folder_.Path(std::string("whole-") + interlace + ".jpg");
    ASSERT_EQ(RunTool({kImageMagick, source(), "-interlace", interlace, whole}), 0);
    std::vector<uint8_t> bytes = ReadWholeFile(whole);
    // Two thirds of the file keeps the headers and ends within the coded data. A baseline file
    // then lacks its lower rows, a progressive one its later refinements, and both must come out
    // as ImageMagick fills them.
    bytes.resize(bytes.size() * 2 / 3);
    const std::string cut = folder_.Path(std::string("cut-") + interlace + ".jpg");
    WriteWholeFile(cut, bytes);
    ImportedImage image;
    ASSERT_EQ(Import(cut, image), S_OK);
    EXPECT_EQ(image.Rgba(), MagickRgba(cut));
  }
}

TEST_F(JpegInteropTest, CmykIsRefusedAndAnEmptyFileDoesNotOpen) {
  const std::string cmyk = folder_.Path("cmyk.jpg");
  ASSERT_EQ(RunTool({kImageMagick, source(), "-colorspace", "CMYK", cmyk}), 0);
  IImportReader* reader = MakeImport(CLSID_JPGImport);
  std::u16string wide = WidePath(cmyk);
  // The file opens, since the refusal comes only when its image is asked for.
  ASSERT_EQ(reader->Open(wide.c_str()), S_OK);
  ImageInfo info{};
  EXPECT_EQ(reader->GetImageInfo(&info), E_NOTIMPL);
  // Four bytes a pixel leave room for CMYK, so the refusal cannot be due to a short buffer.
  std::vector<uint8_t> pixels(size_t{kWidth} * 4 * kHeight);
  EXPECT_EQ(reader->ReadPixels(nullptr, 0, 0, pixels.data(), static_cast<uint32_t>(pixels.size()), nullptr), E_NOTIMPL);
  reader->Close();

  const std::string empty = folder_.Path("empty.jpg");
  WriteWholeFile(empty, {});
  // The same reader is used again after Close, so these failures also show how it behaves on a
  // second file.
  wide = WidePath(empty);
  EXPECT_EQ(reader->Open(wide.c_str()), E_FAIL);
  wide = WidePath(folder_.Path("missing.jpg"));
  EXPECT_EQ(reader->Open(wide.c_str()), E_FAIL);
  reader->Release();
}

TEST_F(JpegInteropTest, ReadsAreRepeatableAfterAFailedOrCancelledOne) {
  const std::string path = folder_.Path("again.jpg");
  ASSERT_EQ(RunTool({kImageMagick, source(), "-interlace", "JPEG", path}), 0);
  IImportReader* reader = MakeImport(CLSID_JPGImport);
  const std::u16string wide = WidePath(path);
  ASSERT_EQ(reader->Open(wide.c_str()), S_OK);
  ImageInfo info{};
  ASSERT_EQ(reader->GetImageInfo(&info), S_OK);
  ParamValue* values = nullptr;
  int32_t count = 0;
  ASSERT_EQ(reader->GetParams(&values, &count), S_OK);
  ASSERT_EQ(count, 10);
  EXPECT_EQ(values[0].i.value, 7);
  EXPECT_EQ(values[8].i.value, 75) << "the server's default quality";
  EXPECT_EQ(values[9].i.value, 0);
  const uint32_t size = info.stride * info.height;
  std::vector<uint8_t> first(size), second(size);
  ProgressSinkAnswering goOn(S_OK), stop(E_ABORT);
  // The sink's E_ABORT comes back as E_FAIL. This and the two bad calls after it run before the
  // good reads, without reopening the file, so any state they left behind would show there.
  EXPECT_EQ(reader->ReadPixels(&stop, 0, 0, first.data(), size, nullptr), E_FAIL);
  // One byte less than stride * height is refused.
  EXPECT_EQ(reader->ReadPixels(&goOn, 0, 0, first.data(), size - 1, nullptr), E_FAIL);
  EXPECT_EQ(reader->ReadPixels(&goOn, 0, 1, first.data(), size, nullptr), E_INVALIDARG);
  ASSERT_EQ(reader->ReadPixels(&goOn, 0, 0, first.data(), size, nullptr), S_OK);
  // A null sink is allowed and must not alter the pixels.
  ASSERT_EQ(reader->ReadPixels(nullptr, 0, 0, second.data(), size, nullptr), S_OK);
  EXPECT_EQ(first, second);
  reader->Close();
  reader->Release();
}

TEST_F(JpegInteropTest, OurFilesAreBareLibjpegsFilesOfTheSamePixels) {
  MemorySource source = SeededSource(7, kWidth, kHeight, true);
  const std::vector<uint8_t> rgb = RgbOf(SourceRgba(source, 7));
  for (int quality : {1, 75, 100}) {
    for (int progressive : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << "quality " << quality << " progressive " << progressive);
      const std::string path = folder_.Path("ours-" + std::to_string(quality) + "-" + std::to_string(progressive) + ".jpg");
      ASSERT_EQ(Export(source, path, quality, progressive), S_OK);
      // The comparison is of whole files, so headers, tables and scan order have to match as well
      // as the pixels.
      EXPECT_EQ(ReadWholeFile(path), LibjpegEncode(rgb, kWidth, kHeight, quality, progressive != 0));
      ASSERT_FALSE(source.pixelRequests.empty());
      // Export sets the pixel format parameter to 2, yet the writer must ask the source for 7.
      EXPECT_EQ(source.pixelRequests.back().pixelFormat, 7u);
      ImportedImage image;
      ASSERT_EQ(Import(path, image), S_OK);
      EXPECT_EQ(image.Rgba(), MagickRgba(path));
    }
  }
}

TEST_F(JpegInteropTest, ACancelledExportLeavesTheOldFile) {
  MemorySource source = SeededSource(7, kWidth, kHeight, true);
  const std::string path = folder_.Path("kept.jpg");
  WriteWholeFile(path, {1, 2, 3});
  source.progressAnswer = E_ABORT;
  EXPECT_EQ(Export(source, path, 75, 0), E_FAIL);
  EXPECT_EQ(ReadWholeFile(path), (std::vector<uint8_t>{1, 2, 3}));
  // The second failure comes from a source without cells. The progress answer goes back to S_OK so
  // that a cancel cannot be the cause.
  source.cells.clear();
  source.progressAnswer = S_OK;
  EXPECT_NE(Export(source, path, 75, 0), S_OK);
  EXPECT_EQ(ReadWholeFile(path), (std::vector<uint8_t>{1, 2, 3}));
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path())) {
    ++files;
  }
  // The two are SetUp's plasma.png and kept.jpg.
  EXPECT_EQ(files, 2u) << "no temporary file stays behind";
}

}  // namespace
