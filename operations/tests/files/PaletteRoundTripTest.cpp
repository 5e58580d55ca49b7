// A document of some four thousand colours saved through every writer that
// takes a palette, at 2 to 256 colours, and read back by ImageMagick, Pillow
// and our own import: the file's palette holds the colours asked for, and
// every pixel shows the palette colour the document gave the writer for it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "imaging/tests/helpers/TiledTestPixels.h"
#include "operations/files/DocumentLoader.h"
#include "operations/files/ExportPlan.h"
#include "operations/tests/helpers/RealServerHost.h"

namespace {

// The side keeps every channel of Gradient within a byte: 63 * 4 = 252 for red and green, (63 +
// 63) * 2 = 252 for blue.
constexpr uint32_t kSide = 64;
constexpr int32_t kParamFormat = 0;
constexpr int32_t kParamAlpha = 1;
constexpr int32_t kParamColors = 2;
constexpr int32_t kParamMethod = 5;
constexpr int32_t kParamDither = 6;
// BMP: run-length coding; GIF: the GIF89a writer.
constexpr int32_t kParamWriterSwitch = 8;
constexpr int32_t kFlattenOpaque = 1;
constexpr int32_t kAdaptive = 4;

// Opaque 0xAARRGGBB, the way the document's pixels read.
uint32_t Gradient(uint32_t x, uint32_t y) {
  // Red alone tells x and green alone tells y, so all 64 * 64 = 4096 pixels differ; x = 1, y = 2
  // gives 0xFF040806.
  return 0xFF000000u | (x * 4) << 16 | (y * 4) << 8 | (x + y) * 2;
}

// Collects what a shell command prints. If the command exits with an error, the result is empty
// even when something was printed, so half a decode is never compared.
std::string Output(const std::string& command) {
  std::string bytes;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof(buffer), pipe)) > 0;) bytes.append(buffer, n);
    if (pclose(pipe) != 0) bytes.clear();
  }
  return bytes;
}

// RGBA bytes of a decode as 0xAARRGGBB pixels; empty when the size is not the picture's.
std::vector<uint32_t> FromRgba(const std::string& bytes) {
  if (bytes.size() != size_t{kSide} * kSide * 4) return {};
  std::vector<uint32_t> pixels;
  for (size_t at = 0; at < bytes.size(); at += 4) {
    // Going through uint8_t matters where char is signed: a byte 0x80 would otherwise widen to
    // 0xFFFFFF80 and spill into the other channels.
    const auto byte = [&](size_t n) { return uint32_t(uint8_t(bytes[at + n])); };
    pixels.push_back(byte(3) << 24 | byte(0) << 16 | byte(1) << 8 | byte(2));
  }
  return pixels;
}

std::vector<uint32_t> MagickPixels(const std::string& path) {
  return FromRgba(Output("convert '" + path + "' -depth 8 rgba:- 2>/dev/null"));
}

// The interpreter the distribution's Pillow package installs into.
std::vector<uint32_t> PillowPixels(const std::string& path) {
  // Converting to RGBA turns palette indexes into colours. An exception in Python gives a nonzero
  // exit status, which Output turns into an empty result.
  return FromRgba(Output("/usr/bin/python3 -c 'import sys; from PIL import Image; "
                         "sys.stdout.buffer.write(Image.open(sys.argv[1]).convert(\"RGBA\").tobytes())' '" +
                         path + "' 2>/dev/null"));
}

uint32_t U32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}

uint32_t Rgb(const std::string& b, size_t at) {
  return 0xFF000000u | uint32_t(uint8_t(b[at])) << 16 | uint32_t(uint8_t(b[at + 1])) << 8 | uint8_t(b[at + 2]);
}

// The colour table as the file stores it, read from the format's own layout.
std::vector<uint32_t> FilePalette(const std::string& b, const std::string& kind) {
  std::vector<uint32_t> palette;
  // The table follows 14 bytes of file header and 40 of info header; the number of colours stands
  // at offset 46. Zero there gives an empty palette.
  if (kind == "bmp" && b.size() >= 54) {
    for (uint32_t n = 0; n < U32(b, 46) && 54 + 4 * n + 4 <= b.size(); ++n) {
      // An entry is blue, green, red and a spare byte, which reads little-endian as 0x00RRGGBB;
      // the spare byte is masked off and replaced by full alpha.
      palette.push_back(0xFF000000u | (U32(b, 54 + 4 * n) & 0xFFFFFF));
    }
  } else if (kind == "png") {
    // Chunks start after the 8-byte signature. Each is a 4-byte length, highest byte first, a
    // 4-byte type, the data and a 4-byte checksum, hence the step of 12 + length: IHDR with its 13
    // bytes puts the next chunk at 8 + 25 = 33.
    for (size_t at = 8; at + 12 <= b.size();) {
      const uint32_t length = uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
                              uint32_t(uint8_t(b[at + 2])) << 8 | uint8_t(b[at + 3]);
      if (b.compare(at + 4, 4, "PLTE") == 0) {
        for (uint32_t n = 0; n + 3 <= length; n += 3) palette.push_back(Rgb(b, at + 8 + n));
      }
      at += 12 + length;
    }
  } else if (kind == "gif" && b.size() >= 13 && (uint8_t(b[10]) & 0x80)) {
    // The low three bits n mean 2 to the power n + 1 entries: 0 gives 2, 1 gives 4, 7 gives 256.
    // The table starts at byte 13.
    const uint32_t entries = 2u << (uint8_t(b[10]) & 7);
    for (uint32_t n = 0; n < entries && 13 + 3 * n + 3 <= b.size(); ++n) palette.push_back(Rgb(b, 13 + 3 * n));
  }
  return palette;
}

// The palette is read back from the saved file and handed to the same document through Chosen,
// whose answer is the expected picture for all the decoders. A wrong index in the file thus shows
// up as a wrong colour.
class PaletteRoundTripTest : public RealServerHost {
 protected:
  void SetUp() override {
    RealServerHost::SetUp();
    folder_ = registry.folder() + "/palettes/";
    std::filesystem::create_directories(folder_);
    content_.Set(new DocData(manager));
    ASSERT_EQ(content_->Create(SmallImage(1, 1, kSide, kSide)), kStatusOk);
    RefPtr<TiledBitmap> cell;
    ASSERT_EQ(content_->LockCell(cell, 0, 0), kStatusOk);
    for (uint32_t y = 0; y < kSide; ++y) {
      for (uint32_t x = 0; x < kSide; ++x) SetPixel32(*cell, int32_t(x), int32_t(y), Gradient(x, y));
    }
    content_->MarkCellModified(0, 0);
  }

  // Starts from the writer's current parameters and overwrites the six under test; the others keep
  // what CurrentParams gave. The alpha choice is also the one Chosen passes, so file and
  // expectation rest on the same flattening.
  Status Save(const char* writer, int32_t format, int32_t colors, int32_t writerSwitch, const std::string& path) {
    int32_t index = -1;
    ParameterSet options;
    Status status = catalog_.FindByName(&index, writer, kCategoryExport);
    if (status == kStatusOk) status = catalog_.CurrentParams(index, nullptr, options);
    if (status != kStatusOk) return status;
    const std::pair<int32_t, int32_t> values[] = {{kParamFormat, format}, {kParamAlpha, kFlattenOpaque},
                                                  {kParamColors, colors}, {kParamMethod, kAdaptive},
                                                  {kParamDither, 0},      {kParamWriterSwitch, writerSwitch}};
    for (const auto& [at, value] : values) options.values()[at].i.value = value;
    ExportEntry entry;
    entry.file = path.c_str();
    return ExportFrame(catalog_, *content_, entry, index, options);
  }

  // Any failure, from an unknown reader to a wrong size, gives an empty result, which the test
  // reports as a differing pixel count. The conditions run in order, so cell is looked at only
  // after LockCell has succeeded.
  std::vector<uint32_t> OurPixels(const char* reader, const std::string& path) {
    int32_t index = -1;
    RefPtr<DocData> read(new DocData(manager));
    PluginRef<IImportReader> holder;
    RefPtr<TiledBitmap> cell;
    if (catalog_.FindByName(&index, reader, kCategoryImport) != kStatusOk ||
        LoadFileWithFilter(catalog_, path.c_str(), index, *read, holder, 1) != kStatusOk ||
        read->LockCell(cell, 0, 0) != kStatusOk || cell->Width() != int32_t(kSide) ||
        cell->Height() != int32_t(kSide)) {
      return {};
    }
    std::vector<uint32_t> pixels;
    for (uint32_t y = 0; y < kSide; ++y) {
      for (uint32_t x = 0; x < kSide; ++x) pixels.push_back(Pixel32(*cell, int32_t(x), int32_t(y)));
    }
    return pixels;
  }

  // The colours the document gives a writer that asks for the format with this
  // palette, top row first; empty when an index points past the palette.
  std::vector<uint32_t> Chosen(int32_t format, const std::vector<uint32_t>& palette) {
    const uint32_t bits = format == 0 ? 1 : format == 1 ? 4 : 8;
    // Rows are padded to four bytes: 64 pixels take 8 bytes at 1 bit, 32 at 4 bits and 64 at 8
    // bits.
    const uint32_t stride = (kSide * bits + 31) / 32 * 4;
    std::vector<uint8_t> rows(size_t{stride} * kSide);
    // ReadPixels is handed only the header's address, so the entries have to lie directly behind
    // it. There is room for 256, the most colours a case asks for.
    struct {
      PaletteBuffer header{256, 0, 0};
      uint32_t entries[256] = {};
    } given;
    given.header.count = uint32_t(palette.size());
    std::copy(palette.begin(), palette.end(), given.entries);
    PixelRequest request{uint32_t(format), 0, kAllShownLayers, rows.data(), uint32_t(rows.size()), 0, 0.0,
                         kFlattenOpaque};
    // A changed count means the document did not keep to the palette it was handed, so its indexes
    // could not be looked up in that palette.
    if (FAILED(content_->ReadPixels(&request, &given.header)) || given.header.count != palette.size()) return {};
    std::vector<uint32_t> colors;
    for (uint32_t y = 0; y < kSide; ++y) {
      // The buffer holds the bottom row first: picture row 0 is buffer row 63.
      const uint8_t* row = rows.data() + size_t{kSide - 1 - y} * stride;
      for (uint32_t x = 0; x < kSide; ++x) {
        const uint32_t bit = x * bits;
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12: byte 1,
        // shift 8 - 4 - 4 = 0, the low half of the byte.
        const uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        if (index >= palette.size()) return {};
        colors.push_back(palette[index]);
      }
    }
    return colors;
  }

  std::string folder_;
  RefPtr<DocData> content_;
};

TEST_F(PaletteRoundTripTest, EveryPixelShowsThePaletteColourTheWriterWasGiven) {
  const struct {
    const char* writer;
    const char* reader;
    const char* kind;
    int32_t format;
    int32_t writerSwitch;
    std::vector<int32_t> colors;
  } cases[] = {
      {"PAVIX.BMPExport", "PAVIX.BMPImport", "bmp", 0, 0, {2}},
      {"PAVIX.BMPExport", "PAVIX.BMPImport", "bmp", 1, 0, {2, 16}},
      {"PAVIX.BMPExport", "PAVIX.BMPImport", "bmp", 1, 1, {2, 16}},
      {"PAVIX.BMPExport", "PAVIX.BMPImport", "bmp", 2, 0, {2, 16, 64, 256}},
      {"PAVIX.BMPExport", "PAVIX.BMPImport", "bmp", 2, 1, {2, 16, 64, 256}},
      {"PAVIX.PNGExport", "PAVIX.PNGImport", "png", 0, 0, {2}},
      {"PAVIX.PNGExport", "PAVIX.PNGImport", "png", 1, 0, {2, 16}},
      {"PAVIX.PNGExport", "PAVIX.PNGImport", "png", 2, 0, {2, 16, 64, 256}},
      {"PAVIX.GIFExport", "PAVIX.GIFImport", "gif", 2, 0, {2, 16, 64, 256}},
      {"PAVIX.GIFExport", "PAVIX.GIFImport", "gif", 2, 1, {2, 16, 64, 256}},
  };
  for (const auto& c : cases) {
    for (const int32_t colors : c.colors) {
      // Skipping six characters drops "PAVIX." and leaves names such as BMPExport-1-0-16.bmp, a
      // different one for each save.
      const std::string name = std::string(c.writer + 6) + "-" + std::to_string(c.format) + "-" +
                               std::to_string(c.writerSwitch) + "-" + std::to_string(colors) + "." + c.kind;
      SCOPED_TRACE(name);
      const std::string path = folder_ + name;
      if (Save(c.writer, c.format, colors, c.writerSwitch, path) != kStatusOk) {
        ADD_FAILURE() << "not saved";
        continue;
      }
      std::vector<uint32_t> palette = FilePalette(Bytes(path), c.kind);
      const bool gif = std::string(c.kind) == "gif";
      // A GIF table holds a power of two entries, at least four; those past the colours are unused.
      EXPECT_EQ(palette.size(), gif ? std::max(4u, uint32_t(colors)) : uint32_t(colors));
      // Cuts off the unused GIF entries: 2 colours in a table of 4 leave 2, and a pixel that
      // points into the padding makes Chosen return nothing.
      palette.resize(size_t(colors));
      const std::vector<uint32_t> chosen = Chosen(gif ? 2 : c.format, palette);
      const std::pair<const char*, std::vector<uint32_t>> decodes[] = {
          {"ImageMagick", MagickPixels(path)}, {"Pillow", PillowPixels(path)}, {"ours", OurPixels(c.reader, path)}};
      for (const auto& [decoder, pixels] : decodes) {
        SCOPED_TRACE(decoder);
        // An empty expectation has to fail by itself: a failed decode is empty too, and two empty
        // lists would count no wrong pixel.
        if (pixels.size() != chosen.size() || chosen.empty()) {
          ADD_FAILURE() << "decoded " << pixels.size() << " pixels, the document gave " << chosen.size();
          continue;
        }
        size_t wrong = 0;
        for (size_t n = 0; n < pixels.size(); ++n) wrong += pixels[n] != chosen[n];
        EXPECT_EQ(wrong, 0u);
      }
    }
  }
}

}  // namespace
