// ICO and CUR files: a directory of images, each a DIB of twice the height
// (the colour rows, then a 1-bit mask) whose best fit is taken.
#include <cstdlib>
#include <cstring>

#include "platform/gdi.h"
#include "resource/Icon.h"
#include "resource/PackedDib.h"

namespace platform {

namespace {
constexpr WORD kIconFile = 1;
constexpr WORD kCursorFile = 2;
// Three WORDs: a zero, the file kind and the number of entries.
constexpr size_t kDirectoryBytes = 6;

struct DirectoryEntry {
  BYTE width;  // 0 stands for 256
  BYTE height;
  BYTE colorCount;
  BYTE reserved;
  // In a cursor file this and the next field hold the hot spot; in an icon file they are the
  // planes and bits per pixel.
  WORD planesOrHotX;
  WORD bitsOrHotY;
  DWORD bytes;
  DWORD offset;
};
static_assert(sizeof(DirectoryEntry) == 16);

int EntrySize(BYTE size) { return size == 0 ? 256 : size; }

// The pixels of one image at its own size, or null when it cannot be read.
std::shared_ptr<Icon> ReadImage(const BYTE* data, uint64_t size) {
  if (size < sizeof(BITMAPINFOHEADER)) return nullptr;
  // The header has to be changed before parsing and the source is const. The DIB's rows point into
  // this copy, so it must live as long as the DIB is used.
  std::vector<BYTE> copy(data, data + size);
  BITMAPINFOHEADER header;
  std::memcpy(&header, copy.data(), sizeof header);
  // The height counts colour and mask rows together, so it must be even; top-down images are
  // refused.
  if (header.biHeight <= 0 || header.biHeight % 2 != 0) return nullptr;
  header.biHeight /= 2;
  // The stored size may count the mask too, so it is cleared along with halving the height.
  header.biSizeImage = 0;
  std::memcpy(copy.data(), &header, sizeof header);
  PackedDib dib;
  if (!dib.Parse(copy.data(), copy.size())) return nullptr;
  const int width = dib.Width();
  const int height = dib.Height();
  // Rows are padded to 4 bytes: 20 pixels of 24 bits are 480 bits, giving 60 bytes, and the mask
  // row of 20 bits takes 4.
  const size_t colorRow = ((static_cast<size_t>(width) * header.biBitCount + 31) / 32) * 4;
  const size_t maskRow = ((static_cast<size_t>(width) + 31) / 32) * 4;
  const BYTE* mask = dib.Bits() + colorRow * height;
  // Parse checked only the colour rows, so the mask that follows them needs its own bounds check.
  if (static_cast<uint64_t>(mask - copy.data()) + maskRow * height > copy.size()) return nullptr;

  // The colour rows go through a 32-bit section so every depth reads alike.
  BITMAPINFO target{};
  target.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, &target, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!section) return nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ previous = SelectObject(dc, section);
  SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, dib.Bits(), dib.Info(), DIB_RGB_COLORS);
  SelectObject(dc, previous);
  DeleteDC(dc);

  auto icon = std::make_shared<Icon>();
  icon->width = width;
  icon->height = height;
  icon->colors.resize(static_cast<size_t>(width) * height);
  icon->transparent.resize(icon->colors.size());
  const auto* pixels = static_cast<const uint32_t*>(bits);
  bool hasAlpha = false;
  // A 32-bit image counts as having alpha once one pixel's fourth byte is not zero. With all of
  // them zero the mask decides, or the whole image would turn transparent.
  if (header.biBitCount == 32) {
    const auto* raw = dib.Bits();
    for (size_t i = 0; i < icon->colors.size() && !hasAlpha; ++i) hasAlpha = raw[i * 4 + 3] != 0;
  }
  for (int y = 0; y < height; ++y) {
    // The mask is stored bottom row first while the section is top-down, so y = 0 reads the last
    // stored row.
    const BYTE* maskBits = mask + maskRow * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      size_t i = static_cast<size_t>(y) * width + x;
      uint32_t pixel = pixels[i];
      // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
      bool clear = (maskBits[x / 8] >> (7 - x % 8)) & 1;
      // Images with alpha are drawn opaque where they are at least half
      // covered; the others follow their mask.
      if (hasAlpha) {
        size_t rawRow = static_cast<size_t>(height - 1 - y) * colorRow;
        // Read from the DIB's own rows, which are bottom-up like the mask.
        clear = dib.Bits()[rawRow + x * 4 + 3] < 0x80;
      }
      icon->transparent[i] = clear ? 1 : 0;
      COLORREF color = RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
      // Only alpha images are blackened where clear. Others keep the colour, which DrawIconEx XORs
      // onto the destination where the mask is set.
      icon->colors[i] = hasAlpha && clear ? 0 : color;
    }
  }
  // Deleting the section frees the memory behind pixels, so this has to follow the loop.
  DeleteObject(section);
  return icon;
}

// Takes the nearest source pixel without blending, so each pixel keeps a matching colour and mask.
std::shared_ptr<Icon> Scaled(const Icon& from, int width, int height) {
  auto icon = std::make_shared<Icon>(from);
  icon->width = width;
  icon->height = height;
  icon->colors.assign(static_cast<size_t>(width) * height, 0);
  icon->transparent.assign(icon->colors.size(), 1);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Going from 32 to 16 rows, y = 5 reads source row 5 * 32 / 16 = 10.
      size_t source = static_cast<size_t>(y * from.height / height) * from.width + x * from.width / width;
      icon->colors[static_cast<size_t>(y) * width + x] = from.colors[source];
      icon->transparent[static_cast<size_t>(y) * width + x] = from.transparent[source];
    }
  }
  // The hot spot scales with the image: x = 8 of 32 becomes 12 of 48.
  icon->hotSpot = POINT{from.hotSpot.x * width / from.width, from.hotSpot.y * height / from.height};
  return icon;
}
}  // namespace

std::shared_ptr<Icon> ReadIconFile(const BYTE* data, uint64_t size, bool cursor, int width, int height) {
  if (data == nullptr || size < kDirectoryBytes) return nullptr;
  WORD header[3];
  std::memcpy(header, data, sizeof header);
  if (header[0] != 0 || header[1] != (cursor ? kCursorFile : kIconFile) || header[2] == 0) return nullptr;
  // A size of 0 keeps the image's own; the system size still picks it.
  const int wantedWidth = width > 0 ? width : GetSystemMetrics(cursor ? SM_CXCURSOR : SM_CXICON);
  const int wantedHeight = height > 0 ? height : GetSystemMetrics(cursor ? SM_CYCURSOR : SM_CYICON);
  // The closest size wins; among equals, the deeper colours.
  DirectoryEntry chosen{};
  const DirectoryEntry* best = nullptr;
  for (WORD i = 0; i < header[2]; ++i) {
    uint64_t at = kDirectoryBytes + static_cast<uint64_t>(i) * sizeof(DirectoryEntry);
    // A directory cut short fails the whole file, while an entry whose image lies outside the data
    // is only skipped.
    if (at + sizeof(DirectoryEntry) > size) return nullptr;
    DirectoryEntry read;
    std::memcpy(&read, data + at, sizeof read);
    const DirectoryEntry* entry = &read;
    // Subtracting the offset, already known to be within size, avoids the overflow that adding
    // offset and bytes could cause.
    if (entry->offset > size || entry->bytes > size - entry->offset) continue;
    if (best == nullptr) {
      chosen = read;
      best = &chosen;
      continue;
    }
    // Width and height differences are added: for a wanted 32 by 32, both a 16 by 16 and a 48 by
    // 48 image are at distance 32.
    int distance =
        std::abs(EntrySize(entry->width) - wantedWidth) + std::abs(EntrySize(entry->height) - wantedHeight);
    int bestDistance =
        std::abs(EntrySize(best->width) - wantedWidth) + std::abs(EntrySize(best->height) - wantedHeight);
    // The depth breaks ties only for icons, as in a cursor entry the same field is the hot spot's
    // y.
    if (distance < bestDistance || (distance == bestDistance && !cursor && entry->bitsOrHotY > best->bitsOrHotY)) {
      // best already points at chosen, so this assignment also updates what the next entries are
      // compared with.
      chosen = read;
    }
  }
  if (best == nullptr) return nullptr;
  std::shared_ptr<Icon> image = ReadImage(data + best->offset, best->bytes);
  if (image == nullptr) return nullptr;
  image->cursor = cursor;
  // Set before scaling, so that Scaled converts it from the image's own pixels to the final size.
  if (cursor) image->hotSpot = POINT{best->planesOrHotX, best->bitsOrHotY};
  if (width <= 0) width = image->width;
  if (height <= 0) height = image->height;
  return image->width == width && image->height == height ? image : Scaled(*image, width, height);
}

}  // namespace platform
