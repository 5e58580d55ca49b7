// The catalogue against the real plug-in server: it registers itself into
// an empty registry, and its filters carry an ImageMagick BMP through a
// document into a PNG that ImageMagick reads back with the same pixels, and
// keep an image's top row at the top both ways.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "framework/core/base/RefPtr.h"
#include "imaging/buffers/BufferManager.h"
#include "imaging/document/DocData.h"
#include "imaging/tests/helpers/TiledTestPixels.h"
#include "platform/com.h"
#include "platform/tests/helpers/MissingTool.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "pluginhost/catalog/PluginCatalog.h"
#include "pluginhost/contract/ContractIds.h"
#include "pluginhost/contract/IFileFilter.h"

extern char** environ;

namespace {

// Started by name through the search path, so the tests need this exact command to be installed.
constexpr const char* kImageMagick = "convert-im6.q16";

// Runs a program without a shell and waits for it. Returns its exit code, or -1 if it could not be
// started or did not exit normally, so callers need only test for 0.
int RunTool(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  // The pointers refer to the caller's strings, which outlive the call; the list must end in a
  // null pointer.
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's error output is discarded to keep it out of the test log.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (started != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Has ImageMagick decode the file into raw bytes, four to a pixel in the order red, green, blue,
// alpha, written beside the source. A failed conversion gives an empty vector, so callers check
// the size before comparing.
std::vector<uint8_t> MagickRgba(const std::string& path) {
  const std::string out = path + ".rgba";
  if (RunTool({kImageMagick, path, "-depth", "8", "rgba:" + out}) != 0) return {};
  std::ifstream in(out, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CorvMainCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The plug-ins are COM objects, so COM is set up on this thread before a test creates any;
    // TearDown balances the call.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    folder_ = registry_.folder() + "/files";
    std::filesystem::create_directory(folder_);
  }
  void TearDown() override { CoUninitialize(); }

  // Opens the file with the import plug-in at the given catalogue index and reads it into the
  // document. The reader is released here, so the document must not need it afterwards.
  void Load(PluginCatalog& catalog, int32_t import, const std::string& path, DocData& doc) {
    IImportReader* reader = nullptr;
    ASSERT_EQ(catalog.CreateInstance(import, IID_IImportReader, reinterpret_cast<void**>(&reader)), S_OK);
    // Widens byte by byte, which is right for plain ASCII paths only.
    const std::u16string wide(path.begin(), path.end());
    ASSERT_EQ(reader->Open(wide.c_str()), S_OK);
    EXPECT_EQ(doc.LoadFromReader(reader, 0), kStatusOk);
    reader->Release();
  }

  // The reverse of Load: the writer is opened on the document and the path, takes the pixels, and
  // is closed before its release so that a failing Close shows up in the test.
  void Save(PluginCatalog& catalog, int32_t exporter, DocData& doc, const std::string& path) {
    IExportWriter* writer = nullptr;
    ASSERT_EQ(catalog.CreateInstance(exporter, IID_IExportWriter, reinterpret_cast<void**>(&writer)), S_OK);
    const std::u16string wide(path.begin(), path.end());
    ASSERT_EQ(writer->Open(&doc, wide.c_str()), S_OK);
    EXPECT_EQ(doc.SaveToWriter(writer), kStatusOk);
    EXPECT_EQ(writer->Close(), S_OK);
    writer->Release();
  }

  TemporaryRegistry registry_;
  std::string folder_;
};

TEST_F(CorvMainCatalogTest, AFreshRegistryGetsTheServerAndItsFiltersCarryAFileThrough) {
  PluginCatalog catalog;
  // The registry starts out empty, so the list can only be filled by registering the server. This
  // runs ahead of the ImageMagick check and is tested even where that tool is absent.
  ASSERT_EQ(catalog.LoadRegistering(PluginCatalog::kPluginListKey, PluginCatalog::kServerModule), kStatusOk);
  int32_t bmpImport = -1;
  int32_t pngExport = -1;
  ASSERT_EQ(catalog.FindByName(&bmpImport, "PAVIX.BMPImport", kCategoryImport), kStatusOk);
  ASSERT_EQ(catalog.FindByName(&pngExport, "PAVIX.PNGExport", kCategoryExport), kStatusOk);
  for (const char* name : {"PAVIX.CRVImport", "PAVIX.PNGImport", "PAVIX.CRVExport", "PAVIX.BMPExport"}) {
    int32_t index = -1;
    // The mask with all bits set accepts any category, as only the presence of these names matters
    // here.
    EXPECT_EQ(catalog.FindByName(&index, name, ~0u), kStatusOk) << name;
  }

  const std::string bmp = folder_ + "/source.bmp";
  // A fixed seed keeps the plasma image the same from run to run, and the odd size of 19x11 gives
  // rows of 57 bytes at three bytes a pixel, which a BMP must pad to 60.
  if (RunTool({kImageMagick, "-seed", "4", "-size", "19x11", "plasma:", "-type", "TrueColor", "BMP3:" + bmp}) != 0) {
    SKIP_OR_FAIL_WITHOUT("ImageMagick");
  }
  BufferManager manager;
  RefPtr<DocData> doc(new DocData(manager));
  Load(catalog, bmpImport, bmp, *doc);
  const std::string png = folder_ + "/saved.png";
  Save(catalog, pngExport, *doc, png);
  // The document goes before the catalogue is shut down at the end of the test.
  doc.Set(nullptr);

  const std::vector<uint8_t> original = MagickRgba(bmp);
  // 19 * 11 * 4 = 836 bytes. Checking this first keeps two failed conversions, both empty, from
  // comparing as equal.
  ASSERT_EQ(original.size(), 19u * 11u * 4u);
  EXPECT_EQ(MagickRgba(png), original);
  catalog.Shutdown();
}

TEST_F(CorvMainCatalogTest, APngKeepsItsTopRowAtTheTopThroughADocument) {
  PluginCatalog catalog;
  ASSERT_EQ(catalog.LoadRegistering(PluginCatalog::kPluginListKey, PluginCatalog::kServerModule), kStatusOk);
  int32_t pngImport = -1;
  int32_t pngExport = -1;
  ASSERT_EQ(catalog.FindByName(&pngImport, "PAVIX.PNGImport", kCategoryImport), kStatusOk);
  ASSERT_EQ(catalog.FindByName(&pngExport, "PAVIX.PNGExport", kCategoryExport), kStatusOk);

  // A colour of its own in each corner of a grey 4x3 image.
  const std::string corners = folder_ + "/corners.png";
  // Four different corner colours make a vertical or a horizontal flip visible, and three rows
  // leave a middle one between top and bottom.
  if (RunTool({kImageMagick, "-size", "4x3", "xc:gray", "-fill", "red", "-draw", "point 0,0", "-fill", "lime", "-draw",
               "point 3,0", "-fill", "blue", "-draw", "point 0,2", "-fill", "yellow", "-draw", "point 3,2",
               "PNG32:" + corners}) != 0) {
    SKIP_OR_FAIL_WITHOUT("ImageMagick");
  }
  BufferManager manager;
  RefPtr<DocData> doc(new DocData(manager));
  Load(catalog, pngImport, corners, *doc);
  {
    // This scope drops the bitmap reference before the document is saved.
    RefPtr<TiledBitmap> bitmap;
    ASSERT_EQ(manager.Lock(bitmap, *doc->Cell(0, 0)), kStatusOk);
    // Pixels read as alpha, red, green, blue from the high byte down, so opaque red is 0xFFFF0000.
    // Row 0 must hold the top corners and row 2 the bottom ones.
    EXPECT_EQ(Pixel32(*bitmap, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(Pixel32(*bitmap, 3, 0), 0xFF00FF00u);
    EXPECT_EQ(Pixel32(*bitmap, 0, 2), 0xFF0000FFu);
    EXPECT_EQ(Pixel32(*bitmap, 3, 2), 0xFFFFFF00u);
  }

  const std::string saved = folder_ + "/saved.png";
  Save(catalog, pngExport, *doc, saved);
  doc.Set(nullptr);
  const std::vector<uint8_t> rgba = MagickRgba(saved);
  ASSERT_EQ(rgba.size(), 4u * 3u * 4u);
  // The first four bytes are the top left pixel. Checking it against a literal red catches a flip
  // by itself, before the whole image is compared with the source.
  EXPECT_EQ(std::vector<uint8_t>(rgba.begin(), rgba.begin() + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
  EXPECT_EQ(rgba, MagickRgba(corners));
  catalog.Shutdown();
}

}  // namespace
