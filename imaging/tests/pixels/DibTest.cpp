/*
 * Checks Dib, an in-memory bitmap made of a BITMAPINFOHEADER, an optional palette and top-down
 * rows padded to four bytes. The tests fill one through Create, through ImportPacked from a global
 * memory block or through FromBitmap from a GDI bitmap, then read back its header, palette and
 * rows. Pack and Import carry byte vectors out of and into global blocks, so that the packed
 * layout can be checked at fixed offsets, and Block builds headers for the import tests.
 * DibDrawTarget supplies a small surface from which the drawing tests read back what was painted.
 */
#include "imaging/pixels/Dib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

// A row takes its pixel bits rounded up to a multiple of 32. At width 33, Indexed1 needs 5 bytes
// and gets 8, Indexed4 needs 17 and gets 20, and Bgr24 needs 99 and gets 100. HeaderSize counts
// the palette too, so Indexed8 gives 40 + 4 * 256 = 1064.
TEST(Dib, RowsArePaddedToFourBytesInEveryFormat) {
  struct Case {
    PixelFormat format;
    uint32_t strides[3];  // widths 1, 3, 33
    uint32_t paletteEntries;
  };
  const Case cases[] = {
      {PixelFormat::Indexed1, {4, 4, 8}, 2},       {PixelFormat::Indexed4, {4, 4, 20}, 16},
      {PixelFormat::Indexed8, {4, 4, 36}, 256},    {PixelFormat::Paletted16, {4, 8, 68}, 0},
      {PixelFormat::Grey8, {4, 4, 36}, 256},       {PixelFormat::Grey16, {4, 8, 68}, 0},
      {PixelFormat::Rgb555, {4, 8, 68}, 0},        {PixelFormat::Bgr24, {4, 12, 100}, 0},
      {PixelFormat::Bgra32, {4, 12, 132}, 0},      {PixelFormat::Bgra64, {8, 24, 264}, 0},
      {PixelFormat::BitFields16, {4, 8, 68}, 0},   {PixelFormat::BitFields32, {4, 12, 132}, 0},
  };
  const int32_t widths[3] = {1, 3, 33};
  for (const Case& c : cases) {
    for (int i = 0; i < 3; ++i) {
      Dib dib;
      ASSERT_EQ(dib.Create(c.format, widths[i], 5, true, 75, 75), kStatusOk);
      const auto code = static_cast<uint32_t>(c.format);
      EXPECT_EQ(dib.Stride(), c.strides[i]) << code << " width " << widths[i];
      EXPECT_EQ(dib.ImageSize(), 5 * c.strides[i]) << code;
      EXPECT_EQ(dib.PaletteEntries(), c.paletteEntries) << code;
      EXPECT_EQ(dib.HeaderSize(), 40 + 4 * c.paletteEntries) << code;
      EXPECT_EQ(dib.Header()->biBitCount, PixelFormatBits(c.format)) << code;
      // Writes the very last byte of the pixel data, so that a buffer allocated too short shows up
      // under a memory checker.
      dib.Row(4)[dib.Stride() - 1] = 1;
    }
  }
}

TEST(Dib, CreateWritesATopDownHeader) {
  Dib dib;
  // One row is 7 * 16 = 112 bits, or 14 bytes, padded to 16. Resolutions go in as dots per inch
  // and are stored per metre with the fraction cut off: 75 / 0.0254 is about 2952.8 and becomes
  // 2952. The compression field stays BI_RGB even for this bit-field format; the masks are read
  // through Masks().
  ASSERT_EQ(dib.Create(PixelFormat::BitFields16, 7, 3, true, 75, 300, 0xF800, 0x07E0, 0x001F), kStatusOk);
  const BITMAPINFOHEADER& h = *dib.Header();
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biWidth, 7);
  EXPECT_EQ(h.biHeight, -3);
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biCompression, BI_RGB);
  EXPECT_EQ(h.biSizeImage, 3 * 16u);
  EXPECT_EQ(h.biXPelsPerMeter, 2952);
  EXPECT_EQ(h.biYPelsPerMeter, 11811);
  EXPECT_EQ(h.biClrUsed, 0u);
  EXPECT_EQ(dib.Masks()[0], 0xF800u);
  EXPECT_EQ(dib.Bounds().right, 7);
  EXPECT_EQ(dib.Bounds().bottom, 3);
}

TEST(Dib, CreateRejectsBadFormatsAndSizes) {
  Dib dib;
  // Formats run from 0 to 11, so 12 is the first code past the end.
  EXPECT_EQ(dib.Create(static_cast<PixelFormat>(12), 1, 1, true, 75, 75), kStatusFailed);
  EXPECT_EQ(dib.Create(PixelFormat::Bgra32, -1, 1, true, 75, 75), kStatusFailed);
  // At eight bytes a pixel a single row is nearly 2^34 bytes, more than a 32-bit stride can hold,
  // so Create has to notice the overflow instead of working with a wrapped size.
  EXPECT_EQ(dib.Create(PixelFormat::Bgra64, 0x7FFFFFFF, 0x7FFFFFFF, true, 75, 75), kStatusFailed);
  EXPECT_TRUE(dib.IsEmpty());
}

TEST(Dib, CopyIsDeep) {
  Dib dib;
  ASSERT_EQ(dib.Create(PixelFormat::Indexed8, 3, 2, true, 75, 75), kStatusOk);
  dib.Palette()[7] = 0xFF123456;
  dib.Row(1)[2] = 7;
  Dib copy;
  ASSERT_EQ(dib.CopyTo(&copy), kStatusOk);
  // Changing the source after the copy is what tells a deep copy from a shared buffer: the copy
  // must still read 7.
  dib.Row(1)[2] = 8;
  EXPECT_EQ(copy.Row(1)[2], 7);
  EXPECT_EQ(copy.Palette()[7], 0xFF123456u);
  EXPECT_EQ(copy.Stride(), 4u);
  EXPECT_EQ(dib.CopyTo(nullptr), kStatusFailed);
}

// Returns the exported block as a vector and frees the block, which belongs to the caller of
// ExportPacked. GlobalSize may report more than was asked for, so the vector can have extra bytes
// at its end; look things up by offset from the front and don't rely on its size.
std::vector<uint8_t> Pack(const Dib& dib) {
  const HGLOBAL block = dib.ExportPacked();
  // EXPECT is used because ASSERT returns without a value and so cannot be compiled into a
  // function that returns one.
  EXPECT_TRUE(block);
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
  std::vector<uint8_t> packed(bytes, bytes + GlobalSize(block));
  GlobalUnlock(block);
  GlobalFree(block);
  return packed;
}

// Hands the bytes over in a global block, as the clipboard does.
Status Import(Dib& dib, const std::vector<uint8_t>& bytes) {
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, bytes.size());
  EXPECT_TRUE(block);
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  // ImportPacked leaves the block with the caller, who frees it right afterwards. The tests read
  // the Dib after that, so it must hold its own copy of the bytes.
  const Status status = dib.ImportPacked(block);
  GlobalFree(block);
  return status;
}

// ImageSize includes the row padding, so the padding bytes become random too and a round trip has
// to preserve them.
void FillRandom(Dib& dib, std::mt19937& random) {
  for (uint32_t i = 0; i < dib.ImageSize(); ++i) dib.Pixels()[i] = static_cast<uint8_t>(random());
  for (uint32_t i = 0; i < dib.PaletteEntries(); ++i) dib.Palette()[i] = random();
}

// The format is not compared after the round trip: a packed header holds a bit count and no
// PixelFormat, and Indexed8 and Grey8 both have 8 bits.
TEST(Dib, PackedRowsAreBottomUpAndComeBackInTheirOrder) {
  std::mt19937 random(99);
  for (uint32_t code = 0; code < kPixelFormatCount; ++code) {
    Dib dib;
    ASSERT_EQ(dib.Create(static_cast<PixelFormat>(code), 5, 3, true, 75, 75), kStatusOk);
    FillRandom(dib, random);
    const std::vector<uint8_t> block = Pack(dib);
    BITMAPINFOHEADER header;
    std::memcpy(&header, block.data(), sizeof header);
    EXPECT_EQ(header.biHeight, 3) << code;
    // HeaderSize covers the palette, so the rows start right behind it. The first packed row is
    // the bottom one, Row(2), and Row(0) comes two strides later.
    const uint8_t* rows = block.data() + dib.HeaderSize();
    EXPECT_EQ(std::memcmp(rows, dib.Row(2), dib.Stride()), 0) << code;
    EXPECT_EQ(std::memcmp(rows + 2 * dib.Stride(), dib.Row(0), dib.Stride()), 0) << code;

    Dib back;
    ASSERT_EQ(Import(back, block), kStatusOk) << code;
    ASSERT_EQ(back.ImageSize(), dib.ImageSize()) << code;
    EXPECT_EQ(std::memcmp(back.Pixels(), dib.Pixels(), dib.ImageSize()), 0) << code;
    EXPECT_EQ(std::memcmp(back.Palette(), dib.Palette(), 4 * dib.PaletteEntries()), 0) << code;
    EXPECT_EQ(back.Header()->biHeight, -3);
  }
}

// A packed DIB as another program might write it: header, optional masks,
// palette, rows.
std::vector<uint8_t> Block(int32_t width, int32_t height, uint16_t bits, uint32_t compression, uint32_t colours,
                           uint64_t dataBytes) {
  // dataBytes counts what follows the 40 header bytes: masks, palette and rows together. Those
  // bytes start as zero and the caller fills in what it needs. A negative height means top-down
  // rows. The arguments are not checked, so that impossible headers can be built as well.
  BITMAPINFOHEADER header = {};
  header.biSize = 40;
  header.biWidth = width;
  header.biHeight = height;
  header.biPlanes = 1;
  header.biBitCount = bits;
  header.biCompression = compression;
  header.biClrUsed = colours;
  header.biXPelsPerMeter = 1000;
  std::vector<uint8_t> block(sizeof header + dataBytes);
  std::memcpy(block.data(), &header, sizeof header);
  return block;
}

TEST(Dib, ImportPackedTakesTheFormatFromTheHeader) {
  struct Case {
    uint16_t bits;
    uint32_t compression;
    Status status;
    PixelFormat format;
  };
  const Case cases[] = {
      {16, BI_RGB, kStatusOk, PixelFormat::Rgb555},        {24, BI_RGB, kStatusOk, PixelFormat::Bgr24},
      {16, BI_BITFIELDS, kStatusOk, PixelFormat::BitFields16}, {32, BI_BITFIELDS, kStatusOk, PixelFormat::BitFields32},
      {24, BI_BITFIELDS, kStatusFailed, PixelFormat::Indexed1}, {8, BI_RLE8, kStatusUnsupported, PixelFormat::Indexed1},
      {12, BI_RGB, kStatusOk, PixelFormat::Bgra32},
  };
  for (const Case& c : cases) {
    // The data has room for three masks (12 bytes) and two rows of 8 bytes, which is enough for
    // two pixels at up to 32 bits. The 12-bit case is imported as Bgra32 and needs these full 8
    // bytes a row.
    std::vector<uint8_t> block = Block(2, 2, c.bits, c.compression, 0, 12 + 2 * 8);
    const uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    // The masks are written in every case; under BI_RGB the same bytes are simply the start of the
    // rows.
    std::memcpy(block.data() + 40, masks, sizeof masks);
    Dib dib;
    EXPECT_EQ(Import(dib, block), c.status) << c.bits << " " << c.compression;
    if (c.status != kStatusOk) continue;
    EXPECT_EQ(dib.Format(), c.format) << c.bits;
    EXPECT_EQ(dib.Header()->biXPelsPerMeter, 1000);
    if (c.compression == BI_BITFIELDS) {
      EXPECT_EQ(dib.Masks()[0], 0x7C00u);
      EXPECT_EQ(dib.Masks()[2], 0x001Fu);
      // The block supplies three masks, so the fourth, for alpha, stays zero.
      EXPECT_EQ(dib.Masks()[3], 0u);
    }
  }
}

TEST(Dib, ImportPackedKeepsTopDownRowsAndUsesTheColourCount) {
  // 8-bit, 3 x 2, two colours, rows top-down.
  std::vector<uint8_t> block = Block(3, -2, 8, BI_RGB, 2, 8 + 8);
  const uint32_t colours[2] = {0xFF0000FF, 0xFF00FF00};
  std::memcpy(block.data() + 40, colours, sizeof colours);
  const uint8_t rows[8] = {1, 0, 1, 0, 0, 1, 0, 0};
  // The rows start at 48: 40 bytes of header plus two palette entries of 4 bytes. Three 8-bit
  // pixels are padded to 4 bytes a row.
  std::memcpy(block.data() + 48, rows, sizeof rows);
  Dib dib;
  ASSERT_EQ(Import(dib, block), kStatusOk);
  EXPECT_EQ(dib.Height(), 2u);
  EXPECT_EQ(dib.Row(0)[0], 1);
  EXPECT_EQ(dib.Row(1)[1], 1);
  EXPECT_EQ(dib.Palette()[1], 0xFF00FF00u);
  // Entries past the two in the block read as zero and do not pick up row bytes.
  EXPECT_EQ(dib.Palette()[2], 0u);
}

TEST(Dib, ImportPackedRejectsHeadersThatDoNotFitTheBlock) {
  struct Case {
    const char* what;
    std::vector<uint8_t> block;
    Status status;
  };
  std::vector<uint8_t> shortHeader = Block(1, 1, 32, BI_RGB, 0, 4);
  shortHeader.resize(39);
  std::vector<uint8_t> smallSize = Block(1, 1, 32, BI_RGB, 0, 4);
  // Byte 0 is the low byte of the little-endian biSize, so this changes the size from 40 to 12.
  smallSize[0] = 12;
  std::vector<uint8_t> largeSize = Block(1, 1, 32, BI_RGB, 0, 4);
  // The block is 44 bytes long, so a header size of 45 reaches one byte past it.
  largeSize[0] = 45;
  std::vector<uint8_t> noMasks = Block(1, 1, 16, BI_BITFIELDS, 0, 0);
  // Several cases sit right at a limit. Rows of 3 pixels at 24 bits take 12 bytes, so three of
  // them need 36 and the block has 35. INT32_MIN has no positive counterpart in 32 bits, so the
  // height cannot simply be negated. A palette of 0x40000000 entries takes 2^32 bytes, which
  // becomes 0 in 32-bit arithmetic and would then seem to fit.
  const Case cases[] = {
      {"a block shorter than the header", shortHeader, kStatusInvalidArgument},
      {"a header size below 40", smallSize, kStatusInvalidArgument},
      {"a header size past the block", largeSize, kStatusInvalidArgument},
      {"bit fields without masks", noMasks, kStatusInvalidArgument},
      {"a negative width", Block(-4, 1, 32, BI_RGB, 0, 16), kStatusInvalidArgument},
      {"a zero width", Block(0, 1, 32, BI_RGB, 0, 16), kStatusInvalidArgument},
      {"a zero height", Block(1, 0, 32, BI_RGB, 0, 16), kStatusInvalidArgument},
      {"the most negative height", Block(1, INT32_MIN, 32, BI_RGB, 0, 16), kStatusInvalidArgument},
      {"rows one byte short", Block(3, 3, 24, BI_RGB, 0, 3 * 12 - 1), kStatusInvalidArgument},
      {"a palette past the block", Block(1, 1, 8, BI_RGB, 0x40000000, 16), kStatusInvalidArgument},
      {"a huge image in a small block", Block(0x7FFFFFFF, 0x7FFFFFFF, 64, BI_RGB, 0, 64), kStatusInvalidArgument},
      // stride times height is 2^64 + 64: it wraps to exactly the bytes present
      {"rows whose size wraps to the block", Block(0x40010002, 0x7FFE0004, 64, BI_RGB, 0, 64),
       kStatusInvalidArgument},
  };
  for (const Case& c : cases) {
    Dib dib;
    EXPECT_EQ(Import(dib, c.block), c.status) << c.what;
    EXPECT_TRUE(dib.IsEmpty()) << c.what;
  }
  Dib dib;
  // A null handle gives kStatusFailed, unlike the malformed blocks above, which give
  // kStatusInvalidArgument.
  EXPECT_EQ(dib.ImportPacked(HGLOBAL{}), kStatusFailed);
  EXPECT_FALSE(dib.ExportPacked());
}

TEST(Dib, FromBitmapCopiesADibSectionInItsRowOrder) {
  for (int32_t height : {-2, 2}) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 3;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    info.bmiHeader.biXPelsPerMeter = 3780;
    void* bits = nullptr;
    // No device context is needed, because DIB_RGB_COLORS takes the colours from the info
    // structure and not from a logical palette.
    const HBITMAP section = CreateDIBSection(HDC{}, &info, DIB_RGB_COLORS, &bits, HANDLE{}, 0);
    ASSERT_TRUE(section);
    ASSERT_NE(bits, nullptr);
    auto* rows = static_cast<uint8_t*>(bits);
    rows[0] = 0x11;       // first row in memory
    rows[12 + 8] = 0x22;  // last byte of the second row's pixels
    Dib dib;
    ASSERT_EQ(dib.FromBitmap(section), kStatusOk);
    EXPECT_EQ(dib.Format(), PixelFormat::Bgr24);
    EXPECT_EQ(dib.Height(), 2u);
    EXPECT_EQ(dib.Header()->biXPelsPerMeter, 3780);
    // Whatever the section's own order, the Dib ends up top-down.
    EXPECT_EQ(dib.Header()->biHeight, -2);
    const uint32_t firstRow = height < 0 ? 0 : 1;  // a positive height stores the bottom row first
    EXPECT_EQ(dib.Row(firstRow)[0], 0x11) << height;
    EXPECT_EQ(dib.Row(1 - firstRow)[8], 0x22) << height;
    // FromBitmap does not take over the section, so the test deletes it.
    DeleteObject(section);
  }
  Dib dib;
  EXPECT_EQ(dib.FromBitmap(HBITMAP{}), kStatusFailed);
}

TEST(Dib, SinglePixelsGoThroughTheFormatsConversion) {
  Dib indexed;
  ASSERT_EQ(indexed.Create(PixelFormat::Indexed4, 3, 2, true, 75, 75), kStatusOk);
  indexed.Palette()[0] = 0xFF000000;
  indexed.Palette()[5] = 0xFF00FF00;
  for (uint32_t i = 1; i < 16; ++i) {
    if (i != 5) indexed.Palette()[i] = 0xFF000000 + i;  // dark entries far from green
  }
  // The nearest palette entry to this colour is 5. Two pixels share a byte, so x = 2 is the high
  // nibble of byte 1, which becomes 0x50.
  ASSERT_EQ(indexed.SetPixel32({2, 1}, 0xFF10F010), kStatusOk);
  EXPECT_EQ(indexed.Row(1)[1], 0x50);
  uint32_t pixel = 0;
  ASSERT_EQ(indexed.GetPixel32({2, 1}, &pixel), kStatusOk);
  EXPECT_EQ(pixel, 0xFF00FF00u);

  Dib wide;
  ASSERT_EQ(wide.Create(PixelFormat::Bgra64, 2, 2, true, 75, 75), kStatusOk);
  const uint16_t colour[4] = {0x1234, 0x5678, 0x9ABC, 0xDEF0};
  ASSERT_EQ(wide.SetPixel64({1, 1}, colour), kStatusOk);
  EXPECT_EQ(std::memcmp(wide.Row(1) + 8, colour, 8), 0);
  ASSERT_EQ(wide.GetPixel32({1, 1}, &pixel), kStatusOk);
  // Narrowing keeps the high byte of each channel without rounding: 0x9ABC becomes 0x9A, where
  // rounding would give 0x9B.
  EXPECT_EQ(pixel, 0xDE9A5612u);

  Dib fields;
  ASSERT_EQ(fields.Create(PixelFormat::BitFields16, 1, 1, true, 75, 75, 0xF800, 0x07E0, 0x001F), kStatusOk);
  ASSERT_EQ(fields.SetPixel32({0, 0}, 0x00FF0000), kStatusOk);
  // Red 0xFF fills the top five bits, giving 0xF800, whose high byte comes second in memory.
  EXPECT_EQ(fields.Row(0)[1], 0xF8);
}

TEST(Dib, PixelsOutsideTheBitmapAreRefused) {
  Dib dib;
  uint32_t pixel = 0;
  EXPECT_EQ(dib.GetPixel32({0, 0}, &pixel), kStatusFailed);
  ASSERT_EQ(dib.Create(PixelFormat::Bgra32, 4, 3, true, 75, 75), kStatusOk);
  // The first two points lie one past the right and bottom edges. The negative ones would land
  // before the pixel data if the check looked at the upper limits alone.
  const POINT outside[] = {{4, 0}, {0, 3}, {-1, 0}, {0, -1}};
  for (const POINT& p : outside) {
    EXPECT_EQ(dib.GetPixel32(p, &pixel), kStatusFailed) << p.x << "," << p.y;
    EXPECT_EQ(dib.SetPixel32(p, 0), kStatusFailed) << p.x << "," << p.y;
  }
}


// A 32-bit memory surface to draw into, read back pixel by pixel.
class DibDrawTarget {
 public:
  DibDrawTarget() {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kSize;
    // The negative height makes the surface top-down. Pixels that nothing draws on are expected to
    // read 0.
    info.bmiHeader.biHeight = -kSize;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(HDC{});
    section_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, HANDLE{}, 0);
    previous_ = SelectObject(dc_, section_);
    drawDib_ = DrawDibOpen();
  }
  // The bitmap that came with the context is selected back first, because GDI does not delete a
  // bitmap while it is selected into a context.
  ~DibDrawTarget() {
    DrawDibClose(drawDib_);
    SelectObject(dc_, previous_);
    DeleteObject(section_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  HDRAWDIB drawDib() const { return drawDib_; }
  // One column of the surface, top to bottom, as COLORREFs.
  std::vector<COLORREF> Column(int x, int top, int count) const {
    std::vector<COLORREF> out;
    for (int y = top; y < top + count; ++y) out.push_back(GetPixel(dc_, x, y));
    return out;
  }

  // The longest column the tests read starts at y = 1 and has 7 pixels, so it ends on the last
  // row, y = 7.
  static constexpr int kSize = 8;

 private:
  HDC dc_;
  HBITMAP section_;
  HGDIOBJ previous_;
  HDRAWDIB drawDib_;
};

TEST(Dib, DrawingShowsTheRowsAsStoredOrBottomUp) {
  constexpr COLORREF kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;
  Dib dib;
  ASSERT_EQ(dib.Create(PixelFormat::Bgr24, 2, 3, true, 75, 75), kStatusOk);
  for (uint32_t y = 0; y < 3; ++y) {
    // Bytes within a pixel run blue, green, red, so offset 2 - y picks red for row 0, green for
    // row 1 and blue for row 2.
    for (uint32_t x = 0; x < 2; ++x) dib.Row(y)[3 * x + 2 - y] = 0xFF;  // rows red, green, blue
  }
  struct Case {
    bool asStored;
    bool stretched;
    // The last entry is the pixel just below the image and must still be 0. Stretching 2 x 3 to 4
    // x 6 shows each row twice.
    std::vector<COLORREF> column;  // x = 1 from y = 1 down
  };
  const Case cases[] = {
      {true, false, {kRed, kGreen, kBlue, 0}},
      {false, false, {kBlue, kGreen, kRed, 0}},
      {true, true, {kRed, kRed, kGreen, kGreen, kBlue, kBlue, 0}},
      {false, true, {kBlue, kBlue, kGreen, kGreen, kRed, kRed, 0}},
  };
  for (const Case& c : cases) {
    DibDrawTarget target;
    const BOOL drawn = c.stretched ? dib.DrawStretched(target.drawDib(), target.dc(), 1, 1, 4, 6, c.asStored)
                                   : dib.Draw(target.drawDib(), target.dc(), 1, 1, c.asStored);
    EXPECT_TRUE(drawn) << c.asStored << c.stretched;
    EXPECT_EQ(target.Column(1, 1, static_cast<int>(c.column.size())), c.column) << c.asStored << c.stretched;
    EXPECT_EQ(target.Column(0, 1, 1), std::vector<COLORREF>{0});
    // The header is left as it was.
    EXPECT_EQ(dib.Header()->biHeight, -3);
  }
}

TEST(Dib, NothingIsDrawnWithoutPixelsOrAHandle) {
  DibDrawTarget target;
  Dib empty;
  EXPECT_FALSE(empty.Draw(target.drawDib(), target.dc(), 0, 0, true));
  Dib dib;
  ASSERT_EQ(dib.Create(PixelFormat::Bgr24, 2, 2, true, 75, 75), kStatusOk);
  // White pixels would stand out on the zeroed surface if a refused call had drawn after all.
  std::memset(dib.Pixels(), 0xFF, dib.ImageSize());
  EXPECT_FALSE(dib.Draw(HDRAWDIB{}, target.dc(), 0, 0, true));
  EXPECT_FALSE(dib.DrawStretched(HDRAWDIB{}, target.dc(), 0, 0, 4, 4, false));
  EXPECT_EQ(target.Column(0, 0, 2), (std::vector<COLORREF>{0, 0}));
}

}  // namespace
