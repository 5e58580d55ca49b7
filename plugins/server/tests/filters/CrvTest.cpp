// The native format: its bytes, exact round trips, and damaged files.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cstring>
#include <functional>

#include "framework/core/io/ChunkFileRecords.h"
#include "plugins/server/base/PixelFormatBits.h"
#include "plugins/server/filters/CrvChunkFile.h"
#include "plugins/server/filters/CrvRecords.h"
#include "plugins/server/filters/FileFilterIds.h"
#include "plugins/server/tests/helpers/AllocationLimit.h"
#include "plugins/server/tests/helpers/ExportCheck.h"
#include "plugins/server/tests/helpers/ExternalTools.h"
#include "plugins/server/tests/helpers/FilterObjects.h"
#include "plugins/server/tests/helpers/ImportedImage.h"
#include "plugins/server/tests/helpers/MemorySource.h"

namespace {

// Zeroes the whole array first, so no stale characters follow the text and the memcmp checks on
// whole records can hold. Text of `capacity` characters or more fills the array and leaves no
// terminator, which the names test relies on.
void SetName(WCHAR* name, size_t capacity, const std::u16string& text) {
  std::fill(name, name + capacity, 0);
  std::copy_n(text.begin(), std::min(text.size(), capacity), name);
}

// Builds a source in memory whose values differ from layer to layer and frame to frame, so a
// filter that mixes up two records or cells is caught by the comparisons.
MemorySource Document(uint32_t format, uint32_t frames, uint32_t layers, uint32_t width, uint32_t height) {
  MemorySource source;
  source.info.pixelFormat = format;
  source.info.frameCount = frames;
  source.info.layerCount = layers;
  source.info.width = width;
  source.info.height = height;
  source.info.xDpi = 96;
  source.info.yDpi = 150;
  source.info.defaultFrameDelayNs = 40000000;
  source.info.flags = frames > 1 ? uint32_t{kImageIsAnimation} : 0u;
  const uint32_t stride = static_cast<uint32_t>(RowStride(width, PixelFormatBits(format)));
  for (uint32_t l = 0; l < layers; ++l) {
    LayerInfo layer{};
    SetName(layer.name, LayerInfo::kNameLength, u"Layer " + std::u16string(1, u'A' + l));
    layer.flags = 1 + l;
    layer.blendIndex = 3 + l;
    layer.opacity = static_cast<uint16_t>(0x8000 + l);
    layer.color[0] = static_cast<uint16_t>(l + 5);
    layer.tolerance = 9;
    source.layers.push_back(layer);
  }
  for (uint32_t f = 0; f < frames; ++f) {
    FrameInfo frame{};
    // Gives 10, 20 and 30 ms for the first three frames. Whole milliseconds matter here: the file
    // drops any finer part, and the exact round trip would fail.
    frame.delayNs = int64_t{f + 1} * 10000000;
    SetName(frame.name, FrameInfo::kNameLength, u"Frame " + std::u16string(1, u'1' + f));
    source.frames.push_back(frame);
    for (uint32_t l = 0; l < layers; ++l) {
      std::vector<uint8_t> cell(size_t{stride} * height);
      // Each cell gets its own byte pattern, modulo 256. Byte 0 is 0 in frame 0, layer 0, but 0 +
      // 7 + 101 = 108 in frame 1, layer 1.
      for (size_t n = 0; n < cell.size(); ++n) cell[n] = static_cast<uint8_t>(n * 31 + f * 7 + l * 101);
      // Cells are filed under 9 only for format 9 and under 8 for everything else, so lookups with
      // {format, f, l} work just for those two formats.
      source.cells[{format == 9 ? 9u : 8u, f, l}] = cell;
    }
  }
  return source;
}

class CrvTest : public ::testing::Test {
 protected:

  // Uses a new writer for each call and releases it before returning, so a test can read the file
  // as soon as this returns.
  HRESULT Export(MemorySource& source, const std::string& path, int32_t format) {
    IExportWriter* writer = MakeExport(CLSID_CRVExport);
    const HRESULT hr = ExportTo(writer, source, path, static_cast<uint32_t>(format), 0);
    writer->Release();
    return hr;
  }

  TemporaryFolder folder_;
};

TEST_F(CrvTest, RecordsComeInTheirOrderWithTheirOrdinals) {
  MemorySource source = Document(8, 1, 1, 2, 2);
  const std::string path = folder_.Path("one.crv");
  ASSERT_EQ(Export(source, path, 8), S_OK);
  const std::vector<uint8_t> bytes = ReadWholeFile(path);
  ChunkFileHeader header;
  // The header is copied out with memcpy because the byte vector promises no alignment for a
  // struct laid over it.
  std::memcpy(&header, bytes.data(), sizeof(header));
  EXPECT_EQ(std::memcmp(header.magic, kChunkFileMagic, 8), 0);
  // An assertion that stops the test, since the loop below reads four entries from the index.
  ASSERT_EQ(header.indexCount, 4);
  // Each index entry takes 20 bytes and the index ends the file: four entries put the end at
  // indexOffset + 80.
  EXPECT_EQ(header.indexOffset + 4 * 20, static_cast<int64_t>(bytes.size()));
  // Ordinals count separately within each type, so with one record of each type all four are 0.
  const uint32_t expectedTypes[] = {kCrvImageRecord, kCrvLayerRecord, kCrvFrameRecord, kCrvPixelRecord};
  for (int n = 0; n < 4; ++n) {
    ChunkIndexEntry entry;
    std::memcpy(&entry, bytes.data() + header.indexOffset + n * 20, sizeof(entry));
    const uint32_t type = entry.type, ordinal = entry.ordinal;
    EXPECT_EQ(type, expectedTypes[n]);
    EXPECT_EQ(ordinal, 0u);
    // An entry's offset points at the 24-byte header before the record's data. Byte 14 of that
    // header says how the data is stored: 0 for plain, 1 for compressed.
    EXPECT_EQ(bytes[static_cast<size_t>(entry.offset) + 14], 0) << "small records stay plain";
  }
}

TEST_F(CrvTest, AStoredFileOfOneCellReads) {
  IImportReader* reader = MakeImport(CLSID_CRVImport);
  ImportedImage image;
  ASSERT_EQ(ImportFile(reader, CORV_TEST_DATA_DIR "/crv-one-cell.crv", image), S_OK);
  reader->Release();
  EXPECT_EQ(image.info.pixelFormat, 8u);
  // Copied to a local first: EXPECT_EQ takes its arguments by reference, and a field of a packed
  // record cannot be bound to one.
  const int64_t delay = image.info.defaultFrameDelayNs;
  EXPECT_EQ(delay, 100000000);
  // Stored bottom row first: red and green below blue and half-transparent white.
  EXPECT_EQ(image.Rgba(), (std::vector<uint8_t>{0, 0, 255, 255, 255, 255, 255, 128, 255, 0, 0, 255, 0, 255, 0, 255}));
}

TEST_F(CrvTest, RecordsOf512BytesAndMoreAreCompressed) {
  const std::string path = folder_.Path("sizes.crv");
  {
    CrvChunkFile file;
    ASSERT_EQ(file.Create(path.c_str()), 0);
    // 512 equal bytes shrink well, so the size alone decides between the two forms.
    const std::vector<uint8_t> data(512, 3);
    ASSERT_EQ(file.WriteRecord(4, data.data(), 511), 0);
    ASSERT_EQ(file.WriteRecord(4, data.data(), 512), 0);
    ASSERT_EQ(file.Close(), 0);
  }
  const std::vector<uint8_t> bytes = ReadWholeFile(path);
  EXPECT_EQ(bytes[64 + 14], 0);
  // The first record starts at 64, after the file header, and takes 24 + 511 bytes with no
  // padding. The second therefore starts at 599 and its flag is byte 613.
  EXPECT_EQ(bytes[64 + 24 + 511 + 14], 1);
  CrvChunkFile file;
  ASSERT_EQ(file.Open(path.c_str()), 0);
  std::vector<uint8_t> back(512);
  // Ordinal 1 picks the second record of type 4, the compressed one, so this read has to inflate
  // it back to 512 bytes.
  ASSERT_EQ(file.ReadRecord(4, 1, back.data(), 512), 0);
  EXPECT_EQ(back, std::vector<uint8_t>(512, 3));
}

TEST_F(CrvTest, DocumentsRoundTripExactly) {
  for (uint32_t format : {8u, 9u}) {
    SCOPED_TRACE(format);
    // Cells of 17 x 13 pixels take 17 x 4 x 13 = 884 bytes at 32 bits and more at 64, so they pass
    // the 512-byte limit and the round trip covers compression too.
    MemorySource source = Document(format, 3, 2, 17, 13);
    const std::string path = folder_.Path("round.crv");
    ASSERT_EQ(Export(source, path, static_cast<int32_t>(format)), S_OK);
    IImportReader* reader = MakeImport(CLSID_CRVImport);
    const std::u16string wide = WidePath(path);
    ASSERT_EQ(reader->Open(wide.c_str()), S_OK);
    uint32_t kind = 0;
    EXPECT_EQ(reader->GetDocKind(&kind), S_OK);
    EXPECT_EQ(kind, kDocKindAnimation);
    ImageInfo info{};
    ASSERT_EQ(reader->GetImageInfo(&info), S_OK);
    EXPECT_EQ(info.pixelFormat, format);
    EXPECT_EQ(info.frameCount, 3u);
    EXPECT_EQ(info.layerCount, 2u);
    EXPECT_EQ(info.xDpi, 96u);
    EXPECT_EQ(info.yDpi, 150u);
    const int64_t delay = info.defaultFrameDelayNs;
    EXPECT_EQ(delay, 40000000);
    EXPECT_EQ(info.version, 1u);
    for (uint32_t l = 0; l < 2; ++l) {
      LayerInfo layer{};
      ASSERT_EQ(reader->GetLayerInfo(l, &layer), S_OK);
      // Compares every byte of the record, including the characters after the name's end, which
      // SetName left as zeros.
      EXPECT_EQ(std::memcmp(&layer, &source.layers[l], sizeof(layer)), 0);
    }
    LayerInfo beyond{};
    // Layers count from 0, so index 2 is the first one past the end of a two-layer document.
    EXPECT_EQ(reader->GetLayerInfo(2, &beyond), E_FAIL);
    for (uint32_t f = 0; f < 3; ++f) {
      FrameInfo frame{};
      ASSERT_EQ(reader->GetFrameInfo(f, &frame), S_OK);
      EXPECT_EQ(std::memcmp(&frame, &source.frames[f], sizeof(frame)), 0);
      for (uint32_t l = 0; l < 2; ++l) {
        std::vector<uint8_t> cell(size_t{info.stride} * info.height);
        ASSERT_EQ(reader->ReadPixels(nullptr, f, l, cell.data(), static_cast<uint32_t>(cell.size()), nullptr), S_OK);
        EXPECT_EQ(cell, source.cells.at({format, f, l}));
      }
    }
    reader->Close();
    reader->Release();
  }
}

TEST_F(CrvTest, NamesDelaysAndFormatsKeepTheirStoredForm) {
  MemorySource source = Document(8, 1, 1, 3, 3);
  // 1.5 ms comes back as 1 ms: the file holds whole milliseconds and the rest is cut off, not
  // rounded.
  source.frames[0].delayNs = 1500000;
  // Forty characters are too many for either name once a terminator is counted. The frame name
  // comes back with 31 characters and the layer name with 39.
  SetName(source.frames[0].name, FrameInfo::kNameLength, std::u16string(40, u'f'));
  SetName(source.layers[0].name, LayerInfo::kNameLength, std::u16string(40, u'l'));
  const std::string path = folder_.Path("names.crv");
  // Asks for format 7, which the file does not store; the image must come back as format 8.
  ASSERT_EQ(Export(source, path, 7), S_OK);
  IImportReader* reader = MakeImport(CLSID_CRVImport);
  const std::u16string wide = WidePath(path);
  ASSERT_EQ(reader->Open(wide.c_str()), S_OK);
  ImageInfo info{};
  ASSERT_EQ(reader->GetImageInfo(&info), S_OK);
  EXPECT_EQ(info.pixelFormat, 8u) << "only 32 and 64 bits are stored";
  FrameInfo frame{};
  ASSERT_EQ(reader->GetFrameInfo(0, &frame), S_OK);
  const int64_t delay = frame.delayNs;
  EXPECT_EQ(delay, 1000000);
  EXPECT_EQ(std::u16string(frame.name), std::u16string(31, u'f'));
  LayerInfo layer{};
  ASSERT_EQ(reader->GetLayerInfo(0, &layer), S_OK);
  EXPECT_EQ(std::u16string(layer.name), std::u16string(39, u'l'));
  ParamValue* values = nullptr;
  int32_t count = 0;
  ASSERT_EQ(reader->GetParams(&values, &count), S_OK);
  // Stops the test on a wrong count, because the checks below index the array up to entry 7.
  ASSERT_EQ(count, 8);
  EXPECT_EQ(values[0].i.value, 8);
  EXPECT_EQ(values[1].i.value, 4);
  EXPECT_EQ(values[5].i.value, 4);
  EXPECT_DOUBLE_EQ(values[7].d.value, 1.0);
  reader->Close();
  reader->Release();
}

// A file of one 4 x 2 cell whose image record and pixel record the case may spoil.
std::string HandMadeCrv(const TemporaryFolder& folder, const std::function<void(CrvImageRecord&)>& image,
                        const std::vector<uint8_t>& pixels) {
  const std::string path = folder.Path("hand.crv");
  CrvChunkFile file;
  // EXPECT rather than ASSERT: a failing ASSERT returns without a value, which does not compile in
  // a function that returns a string.
  EXPECT_EQ(file.Create(path.c_str()), 0);
  // A sound record: format 8, one frame, one layer, 4 x 2 pixels, and a stride of 4 x 4 = 16
  // bytes. Its cell is thus 16 x 2 = 32 bytes, the size the sound case passes.
  CrvImageRecord record{8, 1, 1, 4, 2, 16, 72, 72, 0, 0};
  // The case's change is made before the record is written, so the container itself stays well
  // formed and only the values inside it are wrong.
  image(record);
  file.WriteRecord(kCrvImageRecord, &record, sizeof(record));
  const CrvLayerRecord layer{};
  file.WriteRecord(kCrvLayerRecord, &layer, sizeof(layer));
  const CrvFrameRecord frame{};
  file.WriteRecord(kCrvFrameRecord, &frame, sizeof(frame));
  file.WriteRecord(kCrvPixelRecord, pixels.data(), static_cast<int64_t>(pixels.size()));
  EXPECT_EQ(file.Close(), 0);
  return path;
}

TEST_F(CrvTest, UnsoundImageRecordsAndCellsFail) {
  struct Case {
    const char* name;
    std::function<void(CrvImageRecord&)> image;
    size_t pixelBytes;
    HRESULT open;
    // Looked at only when `open` is a success; in the rows where Open fails, the S_OK here is a
    // filler.
    HRESULT read;
  };
  // In "huge sides" a row of 0x40000000 pixels at 4 bytes is 2^32 bytes, which is 0 in 32 bits, so
  // a stride of 0 would match a check that wraps. "More cells than records" claims a million
  // frames over one pixel record. The short cell lacks one of its 32 bytes, and the long one, at
  // 600, is also stored compressed.
  const Case cases[] = {
      {"sound", [](CrvImageRecord&) {}, 32, S_OK, S_OK},
      {"indexed", [](CrvImageRecord& r) { r.pixelFormat = 2; r.stride = 4; }, 8, S_OK, S_OK},
      {"wrong stride", [](CrvImageRecord& r) { r.stride = 12; }, 32, E_FAIL, S_OK},
      {"no layers", [](CrvImageRecord& r) { r.layerCount = 0; }, 32, E_FAIL, S_OK},
      {"101 layers", [](CrvImageRecord& r) { r.layerCount = 101; }, 32, E_FAIL, S_OK},
      {"huge sides", [](CrvImageRecord& r) { r.width = r.height = 0x40000000; r.stride = 0; }, 32, E_FAIL, S_OK},
      {"more cells than records", [](CrvImageRecord& r) { r.frameCount = 1000000; }, 32, E_FAIL, S_OK},
      {"unknown format", [](CrvImageRecord& r) { r.pixelFormat = 40; }, 32, E_FAIL, S_OK},
      {"short cell", [](CrvImageRecord&) {}, 31, S_OK, E_FAIL},
      {"long cell", [](CrvImageRecord&) {}, 600, S_OK, E_FAIL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = HandMadeCrv(folder_, c.image, std::vector<uint8_t>(c.pixelBytes, 9));
    IImportReader* reader = MakeImport(CLSID_CRVImport);
    const std::u16string wide = WidePath(path);
    ASSERT_EQ(reader->Open(wide.c_str()), c.open);
    if (SUCCEEDED(c.open)) {
      ImageInfo info{};
      ASSERT_EQ(reader->GetImageInfo(&info), S_OK);
      std::vector<uint8_t> cell(size_t{info.stride} * info.height);
      // Filled with a marker so that entries the reader leaves alone show up. The indexed file
      // carries no palette record, and all 256 entries must come back as 0.
      std::vector<uint32_t> palette(256, 0xDEADBEEF);
      EXPECT_EQ(reader->ReadPixels(nullptr, 0, 0, cell.data(), static_cast<uint32_t>(cell.size()), palette.data()),
                c.read);
      if (info.pixelFormat == 2) {
        EXPECT_EQ(palette, std::vector<uint32_t>(256, 0));
        ParamValue* values = nullptr;
        int32_t count = 0;
        reader->GetParams(&values, &count);
        EXPECT_EQ(values[1].i.value, 2);
        EXPECT_EQ(values[2].i.value, 256);
      }
      reader->Close();
    }
    reader->Release();
  }
}

TEST_F(CrvTest, DamagedFilesFail) {
  // Cells of 20 x 10 pixels are 800 bytes, enough to be stored compressed, which the zlib cases at
  // the end need.
  MemorySource source = Document(8, 2, 2, 20, 10);
  const std::string path = folder_.Path("whole.crv");
  ASSERT_EQ(Export(source, path, 8), S_OK);
  const std::vector<uint8_t> whole = ReadWholeFile(path);
  ChunkFileHeader header;
  std::memcpy(&header, whole.data(), sizeof(header));

  // Writes the bytes out, opens them and reads all four cells, stopping at the first failure and
  // returning it. Damage may therefore show in Open or in a later ReadPixels; either counts.
  auto readAll = [&](const std::vector<uint8_t>& bytes) {
    const std::string damaged = folder_.Path("damaged.crv");
    WriteWholeFile(damaged, bytes);
    IImportReader* reader = MakeImport(CLSID_CRVImport);
    const std::u16string wide = WidePath(damaged);
    HRESULT hr = reader->Open(wide.c_str());
    std::vector<uint8_t> cell(80 * 10);
    for (uint32_t f = 0; SUCCEEDED(hr) && f < 2; ++f) {
      for (uint32_t l = 0; SUCCEEDED(hr) && l < 2; ++l) {
        hr = reader->ReadPixels(nullptr, f, l, cell.data(), static_cast<uint32_t>(cell.size()), nullptr);
      }
    }
    reader->Close();
    reader->Release();
    return hr;
  };
  // The untouched bytes must read through the same path, or the failures below would prove nothing
  // about the damage.
  ASSERT_EQ(readAll(whole), S_OK);
  // Cut inside every record and inside the index.
  for (int n = 0; n < header.indexCount; ++n) {
    ChunkIndexEntry entry;
    std::memcpy(&entry, whole.data() + header.indexOffset + n * 20, sizeof(entry));
    SCOPED_TRACE(n);
    // Keeps the record's 24-byte header and 6 bytes of its data; everything after that, the index
    // included, is gone.
    EXPECT_EQ(readAll(std::vector<uint8_t>(whole.begin(), whole.begin() + entry.offset + 30)), E_FAIL);
  }
  // Takes 7 bytes off the last 20-byte index entry while all records stay whole.
  EXPECT_EQ(readAll(std::vector<uint8_t>(whole.begin(), whole.end() - 7)), E_FAIL);
  for (size_t n = 0; n < 8; ++n) {
    std::vector<uint8_t> bytes = whole;
    // Flips one bit in each magic byte in turn, so a check that skips any of the eight is found.
    bytes[n] ^= 0x20;
    EXPECT_EQ(readAll(bytes), E_FAIL) << "magic byte " << n;
  }
  // Spoil the zlib stream of the last cell, then make it claim a smaller cell.
  ChunkIndexEntry last;
  std::memcpy(&last, whole.data() + header.indexOffset + (header.indexCount - 1) * 20, sizeof(last));
  ASSERT_EQ(last.encoded, 1);
  std::vector<uint8_t> corrupt = whole;
  // Skips the 24-byte record header to reach the compressed data and inverts its eleventh byte.
  corrupt[static_cast<size_t>(last.offset) + 24 + 10] ^= 0xFF;
  EXPECT_EQ(readAll(corrupt), E_FAIL);
  std::vector<uint8_t> inflatesPast = whole;
  const int64_t smaller = 100;
  // The record header begins with the data's unpacked size as 64 bits. It now says 100 while the
  // stream still inflates to 800 bytes, so the reader has to notice output past the claimed size.
  std::memcpy(inflatesPast.data() + last.offset, &smaller, sizeof(smaller));
  EXPECT_EQ(readAll(inflatesPast), E_FAIL);
}

TEST_F(CrvTest, AFullDiskAtTheIndexFailsTheWrite) {
  MemorySource source = Document(8, 1, 2, 3, 3);
  const std::string path = folder_.Path("measure.crv");
  ASSERT_EQ(Export(source, path, 8), S_OK);
  // The first export only measures: the same document gives the same size, from which the limit is
  // worked out.
  const size_t size = ReadWholeFile(path).size();
  // Room for every record but not for the whole index.
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  // Passing the size limit raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write returns an error that the exporter can report.
  signal(SIGXFSZ, SIG_IGN);
  struct rlimit limited = saved;
  // One image, two layers, one frame and two cells make six index entries, 120 bytes. Stopping 30
  // bytes short lands inside the index. Only the soft limit is lowered, so it can be raised again
  // afterwards.
  limited.rlim_cur = size - 30;
  setrlimit(RLIMIT_FSIZE, &limited);
  const HRESULT full = Export(source, folder_.Path("full.crv"), 8);
  // The limit holds for the whole process, so it is put back before the result is checked and
  // before anything else writes a file.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, SIG_DFL);
  EXPECT_EQ(full, E_FAIL);
}

}  // namespace
