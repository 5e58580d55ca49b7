// What the SDL display makes of the desktop's cursors, without a display:
// which system cursors have SDL pointers, and the image a colour pointer
// gets from an image and mask.
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>

#include "display/SdlCursors.h"
#include "platform/resources.h"
#include "resource/Icon.h"

namespace {

using platform::Icon;
using platform::SdlCursors;

struct SystemCase {
  LPCSTR id;
  std::optional<SDL_SystemCursor> pointer;
};

TEST(SdlCursors, SystemCursorsTakeTheSdlPointerLikeThem) {
  const SystemCase cases[] = {
      {IDC_IBEAM, SDL_SYSTEM_CURSOR_IBEAM},
      {IDC_CROSS, SDL_SYSTEM_CURSOR_CROSSHAIR},
      {IDC_SIZENESW, SDL_SYSTEM_CURSOR_SIZENESW},
      // Busy in the background keeps the arrow beside the hourglass.
      {IDC_APPSTARTING, SDL_SYSTEM_CURSOR_WAITARROW},
      // SDL has nothing like these; they show their own image.
      {IDC_UPARROW, std::nullopt},
      {IDC_HELP, std::nullopt},
  };
  for (const SystemCase& c : cases) {
    std::shared_ptr<Icon> cursor = Icon::Find(LoadCursorA(nullptr, c.id));
    ASSERT_NE(cursor, nullptr) << reinterpret_cast<uintptr_t>(c.id);
    EXPECT_EQ(SdlCursors::SystemCursorOf(*cursor), c.pointer) << reinterpret_cast<uintptr_t>(c.id);
  }
  // The application icon shares the arrow's number but is no cursor.
  std::shared_ptr<Icon> icon = Icon::Find(LoadIconA(nullptr, IDI_APPLICATION));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(SdlCursors::SystemCursorOf(*icon), std::nullopt);
  Icon module;
  module.cursor = true;
  EXPECT_EQ(SdlCursors::SystemCursorOf(module), std::nullopt);
}

Icon TwoByTwo() {
  Icon icon;
  icon.width = 2;
  icon.height = 2;
  icon.cursor = true;
  icon.colors = {RGB(255, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 128)};
  icon.transparent = {0, 1, 1, 0};
  return icon;
}

TEST(SdlCursors, TheMaskMakesClearPixelsAndInvertingOnesBlack) {
  SDL_Surface* image = SdlCursors::ImageOf(TwoByTwo());
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
  auto pixel = [image](int x, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(image->pixels) + y * image->pitch)[x];
  };
  EXPECT_EQ(pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(pixel(1, 0), 0x00000000u);
  EXPECT_EQ(pixel(0, 1), 0xFF000000u);
  EXPECT_EQ(pixel(1, 1), 0xFF000080u);
  SDL_FreeSurface(image);
}

TEST(SdlCursors, AnImageWhosePixelsDoNotFillItIsRefused) {
  Icon shortColors = TwoByTwo();
  shortColors.colors.pop_back();
  Icon shortMask = TwoByTwo();
  shortMask.transparent.pop_back();
  Icon empty = TwoByTwo();
  empty.width = 0;
  Icon negative = TwoByTwo();
  negative.width = -2;
  negative.height = -2;
  for (const Icon* icon : {&shortColors, &shortMask, &empty, &negative}) {
    EXPECT_EQ(SdlCursors::ImageOf(*icon), nullptr) << icon->width << "x" << icon->height;
  }
}

}  // namespace
