/*
 * Checks what the running executable carries as resources, looked up by number, and one preset
 * file read from disk. Program() supplies the module for the resource lookups, while Text and
 * BitmapSize turn the results into plain values to compare. The preset test instead unpacks a
 * record by hand, header, then name, then colours, and holds the colours against a list computed
 * afresh.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/core/io/ChunkFile.h"
#include "framework/core/io/JpegResourceLoader.h"
#include "framework/core/presets/PresetRecord.h"
#include "imaging/pixels/ColorList.h"
#include "imaging/pixels/ColorValue.h"
#include "app/tests/helpers/InstalledFiles.h"
#include "platform/win32.h"

namespace {

HMODULE Program() { return GetModuleHandleA(nullptr); }

// An id without a string gives an empty text, so a missing resource fails as a mismatch; a text
// over 1023 characters would come back cut short.
std::string Text(UINT id) {
  char text[1024] = {};
  return LoadStringA(Program(), id, text, sizeof text) > 0 ? text : "";
}

// The size stays 0 by 0 when the handle is not a bitmap, since info starts zeroed.
SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP info{};
  GetObjectA(bitmap, sizeof info, &info);
  return SIZE{info.bmWidth, info.bmHeight};
}

TEST(ProgramResources, TextsTheStartAndTheBoxesFormat) {
  EXPECT_EQ(Text(5033), "Harrowmere Corvane 1.5");
  EXPECT_EQ(Text(5016), "Corvane");
  EXPECT_EQ(Text(5029), "Corv.key");
  EXPECT_EQ(Text(5031), "Corv.cps");
  EXPECT_EQ(Text(5213),
            "This operation requires the document to be in 32-bit mode or higher. \n\nWould you like to convert to "
            "32-bit now?");
  EXPECT_EQ(Text(5476), "%d:(Unnamed) (%s)");
  // Framework texts come along with the program's.
  EXPECT_EQ(Text(28247), "...");
}

TEST(ProgramResources, SplashIsTheJpegOfItsSize) {
  HBITMAP splash = JpegResourceLoader::LoadBitmap(Program(), 197, "BINARY");
  ASSERT_TRUE(splash);
  const SIZE size = BitmapSize(splash);
  EXPECT_EQ(size.cx, 496);
  EXPECT_EQ(size.cy, 340);
  DeleteObject(splash);
}

TEST(ProgramResources, ToolbarStripsHoldEveryButtonImage) {
  struct Strip {
    UINT id;
    LONG images;
  };
  for (const Strip& strip : {Strip{172, 9}, Strip{128, 12}, Strip{184, 7}, Strip{137, 14}, Strip{155, 9}, Strip{180, 6},
                             Strip{181, 9}, Strip{182, 11}, Strip{179, 10}, Strip{183, 8}, Strip{185, 5}}) {
    HBITMAP bitmap = LoadBitmapA(Program(), MAKEINTRESOURCEA(strip.id));
    ASSERT_TRUE(bitmap) << strip.id;
    const SIZE size = BitmapSize(bitmap);
    // The images stand in a single row of 16-pixel squares, so strip 172 with its 9 images must be
    // exactly 144 wide.
    EXPECT_EQ(size.cx, 16 * strip.images) << strip.id;
    EXPECT_EQ(size.cy, 16) << strip.id;
    DeleteObject(bitmap);
  }
  for (UINT glyph = 159; glyph <= 166; ++glyph) {
    HBITMAP bitmap = LoadBitmapA(Program(), MAKEINTRESOURCEA(glyph));
    ASSERT_TRUE(bitmap) << glyph;
    EXPECT_EQ(BitmapSize(bitmap).cx, 16) << glyph;
    DeleteObject(bitmap);
  }
}

TEST(ProgramResources, IconsAndDialogsAreThere) {
  for (UINT icon : {300u, 401u, 402u, 420u, 421u, 422u, 423u, 424u, 425u}) {
    EXPECT_TRUE(LoadIconA(Program(), MAKEINTRESOURCEA(icon))) << icon;
  }
  for (UINT dialog : {226u, 227u, 228u}) {
    // Finding the template is enough here; no dialog is created from it.
    EXPECT_TRUE(FindResourceA(Program(), MAKEINTRESOURCEA(dialog), RT_DIALOG)) << dialog;
  }
}

// The swatches' first start looks for this preset: group 5, the web-safe
// cube as 16-bit colours.
TEST(ProgramResources, PresetFileHoldsTheWebsafeSwatches) {
  const std::string path = InstalledFile("Corv.cps");
  ChunkFile file;
  ASSERT_EQ(file.Open(path.c_str()), 0) << path;
  ASSERT_EQ(file.GetRecordCount(), 1);
  int64_t size = 0;
  ASSERT_EQ(file.GetRecordSizeAt(0, &size), 0);
  std::vector<uint8_t> record(static_cast<size_t>(size));
  uint32_t group = 0;
  ASSERT_EQ(file.ReadRecordAt(0, record.data(), size, &group), 0);
  file.Close();
  EXPECT_EQ(group, 5u);

  PresetRecordHeader header{};
  std::memcpy(&header, record.data(), sizeof header);
  EXPECT_EQ(header.headerSize, kPresetHeaderSize);
  EXPECT_EQ(header.version, kPresetVersion);
  const std::u16string expectedName = u"Websafe";
  // The stored length counts the closing zero: 7 letters and the zero, 2 bytes each, make 16. It
  // must hold before going on, as the colours' offset is worked out from it.
  ASSERT_EQ(header.nameBytes, (expectedName.size() + 1) * 2);
  std::u16string name(expectedName.size(), u'\0');
  // Copies 14 of the 16 bytes, leaving the closing zero out of the comparison.
  std::memcpy(name.data(), record.data() + kPresetHeaderSize, expectedName.size() * 2);
  EXPECT_EQ(name, expectedName);

  ColorList websafe;
  ASSERT_EQ(websafe.MakeWebSafe(), 0u);
  // Each colour takes 8 bytes, four channels of 16 bits.
  ASSERT_EQ(header.dataBytes, static_cast<uint32_t>(websafe.Count()) * 8);
  const uint8_t* data = record.data() + kPresetHeaderSize + header.nameBytes;
  for (int32_t i = 0; i < websafe.Count(); ++i) {
    ColorValue wide;
    ColorValue::From32(*websafe.Entry(i)).To64(wide, ColorType::Rgba16);
    // Comparing raw bytes pins the channel order as well as the values.
    EXPECT_EQ(std::memcmp(data + 8 * i, wide.data, 8), 0) << "entry " << i;
  }
}

}  // namespace
