/*
 * Loads a small helper library through the platform's module calls and follows it from the first
 * load to the last free, looking up its exports by name and by ordinal. Loads are counted, so the
 * order of the load and free calls matters. Further tests cover failed lookups, the handle of the
 * running program and reading environment variables.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/kernel.h"

namespace {

constexpr const char* kModule = "platform_test_module.dll";

// Carries the number itself in place of an address, so the result must never be read as a string.
LPCSTR Ordinal(WORD ordinal) { return reinterpret_cast<LPCSTR>(uintptr_t{ordinal}); }

TEST(Modules, LoadByBareNameAndFindExportsByNameAndOrdinal) {
  HMODULE module = LoadLibraryA(kModule);
  ASSERT_TRUE(module) << GetLastError();
  using IntProc = int (*)();
  using DwordProc = DWORD (*)();
  auto answer = reinterpret_cast<IntProc>(GetProcAddress(module, "TestModuleAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(reinterpret_cast<IntProc>(GetProcAddress(module, Ordinal(2))), answer);
  auto self = reinterpret_cast<DwordProc>(GetProcAddress(module, Ordinal(3)));
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self(), module.raw()) << "DllMain got the module's own handle";

  struct Missing {
    LPCSTR name;
  };
  // Ordinal 7 is in the module's table, but under a name it does not export; ordinal 9 is not in
  // the table.
  for (Missing m : {Missing{"NoSuchExport"}, Missing{Ordinal(7)}, Missing{Ordinal(9)},
                    Missing{"GetLastError"}}) {  // exported by a library it uses, not by itself
    EXPECT_EQ(GetProcAddress(module, m.name), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  }

  EXPECT_EQ(GetModuleHandleA(kModule), module);
  char path[MAX_PATH];
  DWORD length = GetModuleFileNameA(module, path, sizeof path);
  ASSERT_GT(length, 0u);
  // The name asked for ends in .dll, while the file found is a lib*.so.
  EXPECT_NE(std::string(path).find("/libplatform_test_module.so"), std::string::npos) << path;
  char cut[8];
  EXPECT_EQ(GetModuleFileNameA(module, cut, sizeof cut), sizeof cut);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  // Of the 8 bytes, 7 hold characters and the last the terminator.
  EXPECT_EQ(std::string(cut), std::string(path, 7));

  HMODULE again = LoadLibraryA(kModule);
  EXPECT_EQ(again, module);
  auto attachCount = reinterpret_cast<IntProc>(GetProcAddress(module, "TestModuleAttachCount"));
  EXPECT_EQ(attachCount(), 1) << "a second load only counts";
  // Two loads need two frees: the module is still found after this one and gone after the next.
  EXPECT_TRUE(FreeLibrary(again));
  EXPECT_EQ(GetModuleHandleA(kModule), module);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_FALSE(GetModuleHandleA(kModule));
  EXPECT_FALSE(FreeLibrary(module));
}

TEST(Modules, FailuresAndTheProgramItself) {
  EXPECT_FALSE(LoadLibraryA("NoSuchModule.dll"));
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  EXPECT_FALSE(LoadLibraryA(nullptr));
  EXPECT_EQ(GetProcAddress(HMODULE(0x1238u), "x"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

  HMODULE program = GetModuleHandleA(nullptr);
  ASSERT_TRUE(program);
  EXPECT_EQ(GetModuleHandleA(nullptr), program);
  char path[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(nullptr, path, sizeof path), 0u);
  EXPECT_EQ(std::string(path), std::filesystem::read_symlink("/proc/self/exe").string());
  EXPECT_FALSE(FreeLibrary(program)) << "the program is not a library to free";
}

TEST(Environment, VariablesAndBufferSizes) {
  setenv("CORV_TEST_VARIABLE", "value", 1);
  char buffer[16];
  // On success the result leaves out the terminator (5); for a short buffer it counts it (6).
  EXPECT_EQ(GetEnvironmentVariableA("CORV_TEST_VARIABLE", buffer, sizeof buffer), 5u);
  EXPECT_STREQ(buffer, "value");
  EXPECT_EQ(GetEnvironmentVariableA("CORV_TEST_VARIABLE", buffer, 5), 6u) << "too small: the size needed";
  unsetenv("CORV_TEST_VARIABLE");
  EXPECT_EQ(GetEnvironmentVariableA("CORV_TEST_VARIABLE", buffer, sizeof buffer), 0u);
  EXPECT_EQ(GetLastError(), ERROR_ENVVAR_NOT_FOUND);
}

}  // namespace
