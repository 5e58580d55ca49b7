/*
 * Checks how ClipboardGuard opens, fills, reads and closes the clipboard. The clipboard is one
 * shared resource, so a guard still open for one window makes an open for another fail. Two hidden
 * windows supply the rival owners. Images travel as packed blocks: a Dib is exported and set under
 * a clipboard id, then either listed by Formats or fetched and imported into a second Dib. The
 * tests that fill the clipboard empty it first and end that guard's scope before opening it again.
 */
#include "imaging/pixels/ClipboardGuard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "imaging/pixels/Dib.h"
#include "platform/clipboard.h"
#include "platform/window.h"

namespace {

class Clipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    owner_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
    other_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
  }
  void TearDown() override {
    DestroyWindow(owner_);
    DestroyWindow(other_);
  }
  // Walks the formats in enumeration order: 0 asks for the first, the last one found asks for the
  // next, and a result of 0 ends the walk. Enumeration needs an open clipboard, so the caller's
  // own guard must be gone by then.
  static std::vector<UINT> Formats() {
    std::vector<UINT> formats;
    ClipboardGuard guard(ClipboardGuard::kOpenNow, HWND{});
    for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
      formats.push_back(format);
    }
    return formats;
  }
  static HGLOBAL Packed(PixelFormat format) {
    Dib dib;
    EXPECT_EQ(dib.Create(format, 3, 2, true, 75, 75), 0u);
    return dib.ExportPacked();
  }

  HWND owner_{};
  HWND other_{};
};

TEST_F(Clipboard, FormatNumbers) {
  EXPECT_EQ(GetClipboardFormatId(kClipDib), CF_DIB);
  EXPECT_EQ(GetClipboardFormatId(kClipBitmap), CF_BITMAP);
  EXPECT_EQ(GetClipboardFormatId(kClipText), CF_TEXT);
  // An id outside the known ones gives 0, which is not a clipboard format.
  EXPECT_EQ(GetClipboardFormatId(5), 0u);
  const UINT data = GetClipboardFormatId(kClipDataDib);
  const UINT mask = GetClipboardFormatId(kClipMaskDib);
  EXPECT_GE(data, kFirstRegisteredClipboardFormat);
  EXPECT_GE(mask, kFirstRegisteredClipboardFormat);
  EXPECT_NE(data, mask);
  EXPECT_EQ(GetClipboardFormatId(kClipDataDib), data) << "the same number on every use";
}

TEST_F(Clipboard, AGuardThatIsNotOpenFailsEveryCall) {
  ClipboardGuard closed(0, owner_);
  // Starts non-null, so the check after the call shows that a failed GetData clears the handle.
  HANDLE data(0x1234u);
  EXPECT_EQ(closed.GetData(data, kClipDib), kStatusFailed);
  EXPECT_FALSE(data);
  EXPECT_EQ(closed.Empty(), kStatusFailed);
  EXPECT_EQ(closed.SetData(HANDLE{}, kClipDib), kStatusFailed);
  EXPECT_FALSE(closed.HasDib());
  EXPECT_EQ(closed.Close(), 0u);

  ClipboardGuard holder(ClipboardGuard::kOpenNow, owner_);
  ASSERT_TRUE(holder.IsOpen());
  ClipboardGuard refused(ClipboardGuard::kOpenNow, other_);
  EXPECT_FALSE(refused.IsOpen()) << "another window of this thread holds the clipboard";
  EXPECT_EQ(refused.Open(other_), kStatusFailed);
  EXPECT_EQ(refused.Empty(), kStatusFailed);
  EXPECT_EQ(holder.Open(owner_), 0u) << "already open";
  EXPECT_EQ(holder.Close(), 0u);
  EXPECT_EQ(holder.Close(), 0u) << "a second close does not reach the clipboard";
  EXPECT_EQ(refused.Open(other_), 0u) << "free again";
}

TEST_F(Clipboard, ACopySetsTwoFormatsOrThreeWithAMask) {
  for (bool withMask : {false, true}) {
    {
      ClipboardGuard guard(ClipboardGuard::kOpenNow, owner_);
      ASSERT_TRUE(guard.IsOpen());
      // In Win32, emptying makes the opening window the clipboard's owner, which setting data
      // requires. It also drops the formats of the previous pass.
      ASSERT_EQ(guard.Empty(), 0u);
      ASSERT_EQ(guard.SetData(Packed(PixelFormat::Bgr24), kClipDib), 0u);
      ASSERT_EQ(guard.SetData(Packed(PixelFormat::Bgra32), kClipDataDib), 0u);
      if (withMask) {
        ASSERT_EQ(guard.SetData(Packed(PixelFormat::Grey8), kClipMaskDib), 0u);
      }
      EXPECT_TRUE(guard.HasDib());
    }
    std::vector<UINT> expected{CF_DIB, GetClipboardFormatId(kClipDataDib)};
    if (withMask) expected.push_back(GetClipboardFormatId(kClipMaskDib));
    EXPECT_EQ(Formats(), expected) << withMask;
  }
}

TEST_F(Clipboard, SixtyFourBitPixelsWithAlphaRoundTripBitForBit) {
  Dib copied;
  ASSERT_EQ(copied.Create(PixelFormat::Bgra64, 3, 2, true, 75, 75), 0u);
  for (int32_t y = 0; y < 2; ++y) {
    for (int32_t x = 0; x < 3; ++x) {
      // Mostly values whose two bytes differ, so a detour through 8 bits would show: 0x1234 cut to
      // 0x12 and widened again would return as 0x1212.
      const uint16_t bgra[4] = {static_cast<uint16_t>(0x1234 + x), static_cast<uint16_t>(0x8001 + y),
                                static_cast<uint16_t>(0xFFFE - x * y), static_cast<uint16_t>(0x0101 * (x + 1))};
      ASSERT_EQ(copied.SetPixel64(POINT{x, y}, bgra), 0u);
    }
  }
  {
    ClipboardGuard guard(ClipboardGuard::kOpenNow, owner_);
    ASSERT_EQ(guard.Empty(), 0u);
    ASSERT_EQ(guard.SetData(copied.ExportPacked(), kClipDataDib), 0u);
  }
  ClipboardGuard guard(ClipboardGuard::kOpenNow, owner_);
  HANDLE block{};
  ASSERT_EQ(guard.GetData(block, kClipDataDib), 0u);
  Dib pasted;
  // Imported while the guard is open, because the handle belongs to the clipboard and is not the
  // test's to keep or free.
  ASSERT_EQ(pasted.ImportPacked(block), 0u);
  EXPECT_EQ(pasted.Format(), PixelFormat::Bgra64);
  ASSERT_EQ(pasted.Width(), 3u);
  ASSERT_EQ(pasted.Height(), 2u);
  for (uint32_t y = 0; y < 2; ++y) {
    EXPECT_EQ(std::memcmp(pasted.Row(y), copied.Row(y), 3 * 8), 0) << "row " << y;
  }
  HANDLE none{};
  EXPECT_EQ(guard.GetData(none, kClipMaskDib), kStatusFailed) << "no mask was copied";
}

}  // namespace
