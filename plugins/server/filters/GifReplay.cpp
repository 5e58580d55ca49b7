/*
 * Draw rebuilds a frame from a blank canvas by going through the images before it, applying their
 * disposal, and decoding those that remain visible. MergedPalette lays the tables of the same
 * images one after another, and NeedsTrueColour checks ahead of time, frame by frame, whether such
 * a palette can hold what Draw puts on the canvas. The three share the rules for disposal, start
 * colour and fills, so a change to one has to be carried into the others. The bytes and the index
 * are held by reference and must outlive the object.
 */
#include "plugins/server/filters/GifReplay.h"

#include <algorithm>

#include "platform/com.h"
#include "plugins/server/filters/GifLzwDecoder.h"

namespace {

constexpr uint32_t kClear = 0;
constexpr uint32_t kOpaque = 0xFF000000u;

// Turns a line's place in the file into its row on the picture. With height 10 the passes end at
// 2, 3 and 5, so the lines go to rows 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
uint32_t InterlacedRow(uint32_t line, uint32_t height) {
  const uint32_t a = (height + 7) / 8;
  const uint32_t b = a + (height + 3) / 8;
  const uint32_t c = b + (height + 1) / 4;
  if (line < a) return 8 * line;
  if (line < b) return 8 * (line - a) + 4;
  if (line < c) return 4 * (line - b) + 2;
  return 2 * (line - c) + 1;
}

}  // namespace

GifReplay::Table GifReplay::TableOf(const GifImageRecord& image) const {
  if (image.HasLocalTable()) return {image.localOffset, image.localEntries, false};
  return {index_.globalOffset, index_.globalEntries, true};
}

// An index past its table reads entry 0; a missing table reads black.
uint32_t GifReplay::Colour(const Table& table, uint32_t index) const {
  if (table.entries == 0) return kOpaque;
  // The file stores red, green, blue; FF 00 00 becomes 0xFFFF0000. There is no bounds check here,
  // so the table must lie within the bytes.
  const uint8_t* rgb = bytes_.data() + table.offset + size_t{index < table.entries ? index : 0} * 3;
  return kOpaque | uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2];
}

uint32_t GifReplay::BackgroundColour() const {
  return Colour({index_.globalOffset, index_.globalEntries, true}, index_.background);
}

// Without a global table there is no background colour to start from.
uint32_t GifReplay::StartColour() const {
  // The first image alone decides this, whichever frame is asked for.
  const bool clear = index_.images.empty() || index_.images.front().Transparent() || index_.globalEntries == 0;
  return clear ? kClear : BackgroundColour();
}

std::vector<const GifImageRecord*> GifReplay::PlacedImages(uint32_t frame) const {
  std::vector<const GifImageRecord*> placed;
  bool globalPlaced = false;
  auto place = [&](const GifImageRecord& image) {
    if (!image.HasLocalTable()) {
      // Images sharing the global table add it once, while each local table is added anew even if
      // it equals an earlier one.
      if (globalPlaced) return;
      globalPlaced = true;
    }
    placed.push_back(&image);
  };
  for (uint32_t i = 0; i < frame; ++i) {
    // Images with a higher disposal are left out, as Draw does not decode them for a later frame.
    // The frame asked for counts whatever its disposal.
    if (index_.images[i].Disposal() <= 1) place(index_.images[i]);
  }
  place(index_.images[frame]);
  return placed;
}

void GifReplay::MergedPalette(uint32_t frame, uint32_t* palette) const {
  std::fill(palette, palette + kGifMergedEntries, kOpaque);
  uint32_t base = 0;
  for (const GifImageRecord* image : PlacedImages(frame)) {
    const Table table = TableOf(*image);
    for (uint32_t n = 0; n < table.entries && base + n < kGifMergedEntries; ++n) palette[base + n] = Colour(table, n);
    // The index is local to the image's own table: index 3 of a table placed at 16 clears palette
    // entry 19.
    if (image->Transparent() && image->transparentIndex < table.entries && base + image->transparentIndex < kGifMergedEntries) {
      palette[base + image->transparentIndex] = kClear;
    }
    base += table.entries;
  }
}

// 8-bit output holds only what each frame's merged palette holds: every
// table drawn, and each colour the replay fills with.
bool GifReplay::NeedsTrueColour() const {
  bool needClear = false;
  bool needBackground = false;
  // The first image drawn from the global table places it.
  const GifImageRecord* globalPlacer = nullptr;
  const auto images = static_cast<uint32_t>(index_.images.size());
  for (uint32_t n = 0; n < images; ++n) {
    // Both needs stay set once raised, since a colour filled early can still show in later frames.
    if (n == 0) {
      (StartColour() == kClear ? needClear : needBackground) = true;
    } else if (const GifImageRecord& before = index_.images[n - 1]; before.Disposal() == 2) {
      if (before.Transparent()) {
        needClear = true;
      } else if (index_.globalEntries != 0) {
        needBackground = true;
      }
    }
    uint32_t total = 0;
    bool hasClear = false;
    bool hasBackground = false;
    for (const GifImageRecord* placed : PlacedImages(n)) {
      const Table table = TableOf(*placed);
      // Pixels of an image without a table are drawn black, which no placed table supplies.
      if (table.entries == 0) return true;
      total += table.entries;
      hasClear = hasClear || (placed->Transparent() && placed->transparentIndex < table.entries);
      for (uint32_t e = 0; e < table.entries && !hasBackground; ++e) {
        // The entry that the image makes clear cannot stand for the background, even with the same
        // colour.
        hasBackground = (!placed->Transparent() || e != placed->transparentIndex) && Colour(table, e) == BackgroundColour();
      }
    }
    if (total > kGifMergedEntries || (needClear && !hasClear) || (needBackground && !hasBackground)) return true;
    // The global table's cleared entry is its placer's; an image that draws
    // that entry opaque has no index for it.
    const GifImageRecord& image = index_.images[n];
    if (globalPlacer == nullptr && !image.HasLocalTable()) globalPlacer = &image;
    if (!image.HasLocalTable() && globalPlacer->Transparent() && globalPlacer->transparentIndex < index_.globalEntries &&
        !(image.Transparent() && image.transparentIndex == globalPlacer->transparentIndex)) {
      return true;
    }
  }
  return false;
}

void GifReplay::Fill(std::vector<uint32_t>& canvas, const GifImageRecord& image, uint32_t colour) const {
  // The sums are made in 32 bits, so left 65000 plus width 1000 does not wrap. An image wholly off
  // the screen gives an end before its start, and the loops do nothing.
  const uint32_t right = std::min<uint32_t>(uint32_t{image.left} + image.width, index_.screenWidth);
  const uint32_t bottom = std::min<uint32_t>(uint32_t{image.top} + image.height, index_.screenHeight);
  for (uint32_t y = image.top; y < bottom; ++y) {
    for (uint32_t x = image.left; x < right; ++x) canvas[size_t{y} * index_.screenWidth + x] = colour;
  }
}

HRESULT GifReplay::Decode(const GifImageRecord& image, std::vector<uint32_t>& canvas,
                          const std::function<HRESULT(uint32_t)>& rowDone) const {
  GifLzwDecoder decoder;
  const size_t start = image.dataOffset + 1;
  if (!decoder.Start(bytes_.data() + start, bytes_.size() - start, bytes_[image.dataOffset])) return E_FAIL;
  const Table table = TableOf(image);
  std::vector<uint8_t> line(image.width);
  for (uint32_t r = 0; r < image.height; ++r) {
    // Rows below the screen are read as well, because the decoder has to pass their pixels to
    // reach the next row.
    const size_t got = decoder.Read(line.data(), line.size());
    const uint32_t row = image.Interlaced() ? InterlacedRow(r, image.height) : r;
    const uint32_t y = image.top + row;
    if (y < index_.screenHeight) {
      uint32_t* out = canvas.data() + size_t{y} * index_.screenWidth;
      for (uint32_t x = 0; x < got && image.left + x < index_.screenWidth; ++x) {
        // A transparent pixel leaves what earlier images drew there.
        if (image.Transparent() && line[x] == image.transparentIndex) continue;
        out[image.left + x] = Colour(table, line[x]);
      }
    }
    const HRESULT answer = rowDone(r);
    if (FAILED(answer)) return answer;
    // Data that ends early is no failure: the pixels decoded so far stay, and the rest of the
    // canvas keeps what it had.
    if (got < line.size()) break;
  }
  return S_OK;
}

HRESULT GifReplay::Draw(uint32_t frame, std::vector<uint32_t>& canvas, const GifReplayProgress& progress) const {
  if (frame >= index_.images.size()) return E_FAIL;
  canvas.assign(size_t{index_.screenWidth} * index_.screenHeight, StartColour());
  for (uint32_t i = 0; i <= frame; ++i) {
    const GifImageRecord& image = index_.images[i];
    // The frame asked for is drawn whatever its disposal, which takes effect only for the frames
    // after it.
    const uint32_t disposal = i == frame ? 0 : image.Disposal();
    if (disposal == 2) {
      // The image itself need not be drawn first, since the fill would cover all of it.
      if (image.Transparent()) {
        Fill(canvas, image, kClear);
      } else if (index_.globalEntries != 0) {
        Fill(canvas, image, BackgroundColour());
      }
    }
    // Disposal 3 would bring back the canvas from before the image, so skipping the image gives
    // the same result; 4 to 7 are treated alike.
    if (disposal > 1) continue;
    const HRESULT drawn = Decode(image, canvas, [&](uint32_t row) {
      // For frame 3, row 49 of a 100-row image 1 reports (0.5 + 1) / 4 = 0.375. Skipped images
      // report nothing, so the fraction can jump.
      return progress((static_cast<float>(row + 1) / image.height + static_cast<float>(i)) / static_cast<float>(frame + 1));
    });
    if (FAILED(drawn)) return E_FAIL;
  }
  return S_OK;
}
