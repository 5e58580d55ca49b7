/*
 * Pins down the Win32 types and macros that other code relies on, mostly at compile time.
 */
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// Handles stay 32 bits wide even where pointers are 64, unlike the message parameters below, which
// must hold a pointer.
static_assert(sizeof(HWND) == 4 && sizeof(HANDLE) == 4 && sizeof(HBITMAP) == 4);
static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*) && sizeof(LRESULT) == sizeof(void*));
static_assert(sizeof(DWORD) == 4 && sizeof(LONG) == 4 && sizeof(BOOL) == 4 && sizeof(WCHAR) == 2);
static_assert(!std::is_convertible_v<HWND, HMENU>, "handle kinds are distinct");
static_assert(std::is_convertible_v<HBRUSH, HGDIOBJ>, "a GDI object converts to its base");
static_assert(!std::is_convertible_v<HGDIOBJ, HBRUSH>, "and back only explicitly");
static_assert(!std::is_convertible_v<uint32_t, HWND>, "raw values need an explicit cast");

TEST(Types, HandlesTestForZeroAndCastExplicitly) {
  HWND none = NULL;
  EXPECT_FALSE(none);
  EXPECT_TRUE(!none);
  HBRUSH brush(0x2004u);
  HGDIOBJ object = brush;
  EXPECT_EQ(static_cast<HBRUSH>(object), brush);
  EXPECT_EQ(object.raw(), 0x2004u);
  EXPECT_TRUE(brush);
}

TEST(Types, WordAndColourMacros) {
  struct Case {
    LPARAM lparam;
    int x, y;
  };
  // Each word is read as signed: 0xFFFF gives -1 and 0x8000 gives -32768, as coordinates left of
  // or above the origin need.
  const Case cases[] = {{MAKELPARAM(10, 20), 10, 20}, {MAKELPARAM(0xFFFF, 0x8000), -1, -32768}, {0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(GET_X_LPARAM(c.lparam), c.x);
    EXPECT_EQ(GET_Y_LPARAM(c.lparam), c.y);
  }
  // Red is the lowest byte, so 1, 2, 3 gives 0x030201.
  EXPECT_EQ(RGB(1, 2, 3), 0x030201u);
  EXPECT_EQ(GetBValue(RGB(1, 2, 3)), 3);
  EXPECT_TRUE(FAILED(E_FAIL));
  // S_FALSE is 1, and success is judged by the sign bit alone.
  EXPECT_TRUE(SUCCEEDED(S_FALSE));
  EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), MakeHresult(0x80070002u));
}

}  // namespace
