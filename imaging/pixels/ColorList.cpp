/*
 * Owns a heap array of BGRA colours that the palette makers, the clipboard reader and callers
 * fill. Whatever replaces the list goes through Alloc, which drops the old entries first, so
 * pointers from Entry do not outlive such a call. The 64-bit calls convert at the boundary;
 * storage stays 8 bits per channel. Clipboard blocks hold red first, so packing and reading
 * reorder the channels.
 */
#include "imaging/pixels/ColorList.h"

#include "framework/core/base/Memory.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t Bgra(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
  return blue | (green << 8) | (red << 16) | (alpha << 24);
}

uint32_t Channel(uint32_t bgra, int shift) { return (bgra >> shift) & 0xFF; }

constexpr int kBlueShift = 0;
constexpr int kGreenShift = 8;
constexpr int kRedShift = 16;
constexpr int kAlphaShift = 24;

// Red, green, blue of the 16 colours of the classic system palette.
constexpr uint8_t kWindows16[16][3] = {
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
    {0, 128, 128},   {192, 192, 192}, {128, 128, 128}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
};

// Farther than any two colours can be, so the first entry always wins a scan.
constexpr uint32_t kNoDistance = 260100;

}  // namespace

ColorList::~ColorList() { Free(); }

void ColorList::Free() {
  MemFree(entries_);
  entries_ = nullptr;
  count_ = 0;
}

// A negative count leaves the list as it was, while running out of memory leaves it empty. The
// source must not point into this list, whose entries are freed before the copy.
Status ColorList::Alloc(int32_t count, const uint32_t* source) {
  if (count < 0) return kStatusInvalidArgument;
  Free();
  if (count == 0) return kStatusOk;
  entries_ = static_cast<uint32_t*>(MemAlloc(size_t(count) * 4));
  if (entries_ == nullptr) return kStatusOutOfMemory;
  count_ = count;
  if (source != nullptr) std::memcpy(entries_, source, size_t(count) * 4);
  return kStatusOk;
}

Status ColorList::MakeWebSafe() {
  Status status = Alloc(216, nullptr);
  if (status != kStatusOk) return status;
  int i = 0;
  // Six levels per channel, 0 to 255 in steps of 51, fill exactly 6 * 6 * 6 = 216 entries. Blue
  // runs fastest, so red 255, green 102, blue 51 sits at 5 * 36 + 2 * 6 + 1 = 193.
  for (uint32_t red = 0; red <= 255; red += 51)
    for (uint32_t green = 0; green <= 255; green += 51)
      for (uint32_t blue = 0; blue <= 255; blue += 51) entries_[i++] = Bgra(red, green, blue, 255);
  return kStatusOk;
}

Status ColorList::MakeWindows16() {
  Status status = Alloc(16, nullptr);
  if (status != kStatusOk) return status;
  for (int i = 0; i < 16; ++i) entries_[i] = Bgra(kWindows16[i][0], kWindows16[i][1], kWindows16[i][2], 255);
  return kStatusOk;
}

Status ColorList::MakeGreyRamp(int32_t n) {
  Status status = Alloc(n, nullptr);
  if (status != kStatusOk) return status;
  for (int32_t i = 0; i < n; ++i) {
    // A single entry is black, which also avoids dividing by zero. Four entries give 0, 85, 170
    // and 255; the 64-bit product keeps long ramps from overflowing.
    uint32_t grey = n == 1 ? 0 : uint32_t(int64_t(i) * 255 / (n - 1));
    entries_[i] = Bgra(grey, grey, grey, 255);
  }
  return kStatusOk;
}

// Red, then green, then blue rises from 0 to 255, each over a third of the ramp. With n = 4, d is
// 3 and t is 0, 765, 1530, 2295, which gives black, red, yellow and white.
Status ColorList::MakeBlackBody(int32_t n) {
  Status status = Alloc(n, nullptr);
  if (status != kStatusOk) return status;
  // With one entry t is 0, and a divisor of 1 makes it black.
  const int64_t d = n == 1 ? 1 : n - 1;
  for (int32_t i = 0; i < n; ++i) {
    const int64_t t = 765 * int64_t(i);
    const int32_t red = int32_t(std::min<int64_t>(255, t / d));
    const int64_t green = std::clamp<int64_t>((t - 255 * d) / d, 0, 255);
    const int64_t blue = std::clamp<int64_t>((t - 510 * d) / d, 0, 255);
    entries_[i] = Bgra(uint32_t(red), uint32_t(green), uint32_t(blue), 255);
  }
  return kStatusOk;
}

uint32_t* ColorList::Entry(int32_t i) { return i >= 0 && i < count_ ? &entries_[i] : nullptr; }

const uint32_t* ColorList::Entry(int32_t i) const { return i >= 0 && i < count_ ? &entries_[i] : nullptr; }

void ColorList::SetEntry(int32_t i, uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
  if (uint32_t* entry = Entry(i)) *entry = Bgra(red, green, blue, alpha);
}

void ColorList::GetEntry64(int32_t i, uint16_t out[4]) const {
  const uint32_t* entry = Entry(i);
  const uint32_t bgra = entry != nullptr ? *entry : Bgra(0, 0, 0, 255);
  // Multiplying by 257 repeats the byte in both halves, so 255 becomes 65535 and 128 becomes
  // 32896. Taking the high byte in SetEntry64 gets the same 8-bit value back.
  for (int c = 0; c < 4; ++c) out[c] = uint16_t(Channel(bgra, 8 * c) * 257);
}

void ColorList::SetEntry64(int32_t i, const uint16_t colour[4]) {
  if (uint32_t* entry = Entry(i))
    *entry = Bgra(colour[2] >> 8, colour[1] >> 8, colour[0] >> 8, colour[3] >> 8);
}

void ColorList::CopyTo(int32_t n, uint32_t* destination) const {
  // If the list is shorter than n, the rest of the destination is left untouched; a negative n
  // copies nothing.
  const int32_t copied = std::min(n, count_);
  if (copied > 0) std::memcpy(destination, entries_, size_t(copied) * 4);
}

int32_t ColorList::FindNearest(uint32_t& bgra, bool withAlpha) const {
  if (count_ == 0) return -1;
  // Entry 0 is the answer until a nearer one turns up. That also covers the greatest distance with
  // alpha, 4 * 255 * 255 = 260100, which does not pass the strict comparison.
  int32_t best = 0;
  uint32_t bestDistance = kNoDistance;
  for (int32_t i = 0; i < count_; ++i) {
    uint32_t distance = 0;
    for (int shift : {kRedShift, kGreenShift, kBlueShift}) {
      const int32_t diff = int32_t(Channel(entries_[i], shift)) - int32_t(Channel(bgra, shift));
      distance += uint32_t(diff * diff);
    }
    if (withAlpha) {
      const int32_t diff = int32_t(Channel(entries_[i], kAlphaShift)) - int32_t(Channel(bgra, kAlphaShift));
      distance += uint32_t(diff * diff);
    }
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  // The whole entry is taken over, alpha included, even when alpha did not count in the search.
  bgra = entries_[best];
  return best;
}

int32_t ColorList::FindNearest64(uint16_t colour[4]) const {
  // Only the high bytes are compared, so colours that differ just in their low bytes find the same
  // entry. On a match the caller's colour becomes that entry widened to 16 bits.
  uint32_t bgra = Bgra(colour[2] >> 8, colour[1] >> 8, colour[0] >> 8, colour[3] >> 8);
  const int32_t index = FindNearest(bgra, true);
  if (index >= 0) GetEntry64(index, colour);
  return index;
}

uint64_t ColorList::ClipboardBlockSize(int32_t count) {
  // Two entries take 4 + 2 * 4 + 4 = 16 bytes. A negative count is sized as an empty list, and the
  // count is widened before multiplying.
  return kPaletteBlockHeaderBytes + uint64_t(std::max(count, 0)) * 4 + kPaletteBlockTrailerBytes;
}

Status ColorList::PackClipboardBlock(PaletteBlockFormat format, uint8_t* block, uint64_t blockSize) const {
  // The count field is 16 bits wide.
  if (block == nullptr || count_ > 0xFFFF || blockSize < ClipboardBlockSize(count_)) return kStatusInvalidArgument;
  // The block goes to other programs: no byte of it is left as the heap had it.
  std::memset(block, 0, ClipboardBlockSize(count_));
  const uint16_t count = uint16_t(count_);
  std::memcpy(block + 2, &count, 2);
  for (int32_t i = 0; i < count_; ++i) {
    uint8_t* out = block + kPaletteBlockHeaderBytes + 4 * uint64_t(i);
    out[0] = uint8_t(Channel(entries_[i], kRedShift));
    out[1] = uint8_t(Channel(entries_[i], kGreenShift));
    out[2] = uint8_t(Channel(entries_[i], kBlueShift));
    out[3] = format == PaletteBlockFormat::Private ? uint8_t(Channel(entries_[i], kAlphaShift)) : 0;
  }
  return kStatusOk;
}

Status ColorList::ReadClipboardBlock(PaletteBlockFormat format, const uint8_t* block, uint64_t blockSize) {
  // The size check also keeps the unsigned subtraction below from wrapping. A block refused here
  // leaves the list unchanged.
  if (block == nullptr || blockSize < kPaletteBlockHeaderBytes) return kStatusFailed;
  uint16_t claimed;
  std::memcpy(&claimed, block + 2, 2);
  const uint64_t fits = (blockSize - kPaletteBlockHeaderBytes) / 4;
  // The smaller of the claimed count and what fits: a 16-byte block has room for (16 - 4) / 4 = 3
  // entries, so a claimed 1000 reads 3. The claimed value has 16 bits, so the result fits an
  // int32_t.
  const int32_t count = int32_t(std::min<uint64_t>(claimed, fits));
  Status status = Alloc(count, nullptr);
  if (status != kStatusOk) return status;
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* in = block + kPaletteBlockHeaderBytes + 4 * uint64_t(i);
    const uint8_t alpha = format == PaletteBlockFormat::Private ? in[3] : 255;
    entries_[i] = Bgra(in[0], in[1], in[2], alpha);
  }
  return kStatusOk;
}
