/*
 * Checks the text and status that TiledBitmap::FormatName gives for the format codes 0 to 11 and
 * for some codes outside them. Codes 6 and 10 share one text, as do 8 and 11, so a name does not
 * lead back to a single code.
 */
#include <gtest/gtest.h>

#include "framework/core/base/String.h"
#include "imaging/base/Status.h"
#include "imaging/tiles/TiledBitmap.h"

namespace {

TEST(TiledBitmapName, EveryFormatHasItsName) {
  struct Case {
    int32_t format;
    const char* name;
  };
  const Case cases[] = {
      {0, "2 Colors Paletted (1-bit)\n2 Colors"},
      {1, "16 Colors Paletted (4-bit)\n16 Colors"},
      {2, "256 Colors Paletted (8-bit)\n256 Colors"},
      {3, "16-bit paletted"},
      {4, "8-bit grayscale"},
      {5, "16-bit grayscale"},
      {6, "65K Colors (16-bit)\n16-bit Color"},
      {7, "16M Colors (24-bit)\n24-bit Color"},
      {8, "16M Colors (32-bit)\n32-bit Color"},
      {9, "Hi Resolution (64-bit)\n64-bit Color"},
      {10, "65K Colors (16-bit)\n16-bit Color"},
      {11, "16M Colors (32-bit)\n32-bit Color"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    // A filled string shows that FormatName replaces the old text and does not append to it.
    String name("stale");
    EXPECT_EQ(TiledBitmap::FormatName(c.format, name), kStatusOk);
    EXPECT_EQ(name, c.name);
  }
}

TEST(TiledBitmapName, CodeOutsideTheFormatsFailsWithAnEmptyName) {
  for (int32_t format : {12, 100, -1}) {
    SCOPED_TRACE(format);
    String name("stale");
    EXPECT_EQ(TiledBitmap::FormatName(format, name), kStatusFailed);
    EXPECT_TRUE(name.IsEmpty());
  }
}

}  // namespace
