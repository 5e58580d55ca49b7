/*
 * Checks how the common controls library is started and found: which requests InitCommonControlsEx
 * accepts, whether the bar classes can be looked up afterwards, and which version the loaded
 * module answers.
 */
#include <gtest/gtest.h>

#include "platform/commctrl_bars.h"
#include "platform/errors.h"
#include "platform/kernel.h"

namespace {

TEST(CommonControls, InitChecksSizeAndClasses) {
  struct Case {
    DWORD size;
    DWORD classes;
    BOOL answer;
  };
  // The size has to match the structure exactly, 8 bytes for two DWORDs, so both 4 and 12 fail.
  // Asking for no classes is accepted, but an unknown class bit is refused.
  const Case cases[] = {
      {sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES | ICC_USEREX_CLASSES | ICC_PAGESCROLLER_CLASS, TRUE},
      {sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES | ICC_COOL_CLASSES, TRUE},
      {sizeof(INITCOMMONCONTROLSEX), 0, TRUE},
      {sizeof(INITCOMMONCONTROLSEX), 0x00100000, FALSE},
      {4, ICC_BAR_CLASSES, FALSE},
      {12, ICC_BAR_CLASSES, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classes);
    INITCOMMONCONTROLSEX init{c.size, c.classes};
    EXPECT_EQ(InitCommonControlsEx(&init), c.answer);
  }
  EXPECT_FALSE(InitCommonControlsEx(nullptr));
}

TEST(CommonControls, BarClassesAreThereForEveryModule) {
  InitCommonControls();
  for (LPCSTR name : {TOOLBARCLASSNAMEA, STATUSCLASSNAMEA, TOOLTIPS_CLASSA, TRACKBAR_CLASSA}) {
    SCOPED_TRACE(name);
    WNDCLASSA info{};
    EXPECT_TRUE(GetClassInfoA(nullptr, name, &info));
    // An arbitrary instance value finds the classes too, since they are registered for the whole
    // process.
    EXPECT_TRUE(GetClassInfoA(HINSTANCE{0x1234u}, name, &info));
  }
}

TEST(CommonControls, ModuleAnswersItsVersion) {
  HMODULE module = LoadLibraryA("comctl32.dll");
  ASSERT_NE(module, nullptr);
  auto getVersion = reinterpret_cast<DLLGETVERSIONPROC>(GetProcAddress(module, "DllGetVersion"));
  ASSERT_NE(getVersion, nullptr);
  DLLVERSIONINFO info{sizeof info, 0, 0, 0, 0};
  EXPECT_EQ(getVersion(&info), S_OK);
  EXPECT_EQ(info.dwMajorVersion, 5u);
  EXPECT_EQ(info.dwMinorVersion, 80u);
  // A size 4 too large is refused with the version fields left at 0. The function pointer is good
  // only until FreeLibrary.
  info = DLLVERSIONINFO{sizeof info + 4, 0, 0, 0, 0};
  EXPECT_EQ(getVersion(&info), E_INVALIDARG);
  EXPECT_EQ(info.dwMajorVersion, 0u);
  EXPECT_EQ(getVersion(nullptr), E_POINTER);
  EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
