/*
 * Checks that three window classes are unknown before RegisterControlClasses, can be used by name
 * after it, and are gone again after UnregisterControlClasses.
 */
#include "framework/controls/classes/ControlClasses.h"

#include <gtest/gtest.h>

#include "framework/controls/tests/helpers/TestApplication.h"

namespace {

// Whether a window of the class can be made by its name alone.
bool CanCreate(const char* name) {
  const HWND window = CreateWindowExA(0, name, "", WS_POPUP, 0, 0, 50, 50, HWND(), HMENU(),
                                      GetModuleHandleA(nullptr), nullptr);
  if (!window) return false;
  DestroyWindow(window);
  return true;
}

TEST(ControlClassesTest, TheControlsClassesComeAndGoTogether) {
  TestApplication app;
  const char* names[] = {"Pavix.Tools.Static", "Pavix.Tools.Grid", "Pavix.PrintPreview"};
  // The names must fail first, otherwise the later success would not prove that the registration
  // call made them.
  for (const char* name : names) EXPECT_FALSE(CanCreate(name)) << name;
  ASSERT_EQ(RegisterControlClasses(TRUE), 0u);
  for (const char* name : names) EXPECT_TRUE(CanCreate(name)) << name;
  UnregisterControlClasses();
  for (const char* name : names) EXPECT_FALSE(CanCreate(name)) << name;
}

}  // namespace
