// Loading the library starts the framework inside it: its window classes
// belong to the library's instance and its strings come from the library's
// own table; unloading takes the classes away again.
#include <gtest/gtest.h>

#include "platform/resources.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "platform/window.h"
#include "plugins/server/tests/helpers/ServerLibrary.h"

namespace {

TEST(ModuleStartTest, FrameworkClassesAndStringsBelongToTheLibrary) {
  TemporaryRegistry registry;
  ServerLibrary server;
  ASSERT_TRUE(server.module());
  const HINSTANCE instance = server.module();
  for (const char* name : {"Pavix.NoRedrawVH", "Pavix.RedrawH", "Pavix.RedrawV", "Pavix.RedrawHV"}) {
    WNDCLASSA windowClass{};
    EXPECT_TRUE(GetClassInfoA(instance, name, &windowClass)) << name;
  }
  char text[32] = {};
  ASSERT_GT(LoadStringA(instance, 28230, text, sizeof(text)), 0);
  EXPECT_STREQ(text, "Cancel");

  server.Free();
  WNDCLASSA windowClass{};
  EXPECT_FALSE(GetClassInfoA(instance, "Pavix.NoRedrawVH", &windowClass));
}

}  // namespace
