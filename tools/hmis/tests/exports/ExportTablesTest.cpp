// Each setup library answers exactly the names of its rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/hmis/SetupExports.h"

namespace {

// The export table is included twice under different macro definitions: first to build rows of
// name and library, later to generate one expectation for each decorated row. The rows drive
// GetProcAddress lookups in both loaded libraries, so a missing name and a surplus one both fail.
// Further tests call a function through its decorated name and recompute decorations from the
// declared C++ types.
#define SETUP_EXPORT(name, libraries) {#name, #libraries},
// A decorated row keeps just its decorated spelling, so the plain name is not expected from the
// library.
#define SETUP_DECORATED_EXPORT(name, decorated, libraries) {decorated, #libraries},
struct Row {
  const char* name;
  // Holds the macro argument as text: "HMIS", "HMUNIS" or "BOTH".
  std::string libraries;
};
const Row kRows[] = {
#include "tools/hmis/SetupExportTable.h"
};
#undef SETUP_EXPORT
#undef SETUP_DECORATED_EXPORT

// Names the export table would have given had a decorated row been plain.
const char* const kUndecoratedNames[] = {"RegisterAutoInsertTag",      "UnregisterAutoInsertTag",
                                         "UnregisterSpecificExtension", "UnregisterExtensions",
                                         "HmUninstall_RefreshPlugIns",  "HMSetup_GetUninstallProductID"};

// A failed ASSERT_TRUE returns from this helper alone, so the caller still goes on to the next
// library.
void ExpectExactlyItsRows(const char* moduleName, const std::string& library) {
  HMODULE module = LoadLibraryA(moduleName);
  ASSERT_TRUE(module) << moduleName;
  for (const Row& row : kRows) {
    bool ours = row.libraries == library || row.libraries == "BOTH";
    EXPECT_EQ(GetProcAddress(module, row.name) != nullptr, ours) << moduleName << " " << row.name;
  }
  for (const char* name : kUndecoratedNames) EXPECT_EQ(GetProcAddress(module, name), nullptr) << name;
  FreeLibrary(module);
}

TEST(SetupExportTables, EachLibraryAnswersItsRowsAndNoneOfTheOthers) {
  ExpectExactlyItsRows("HMIS.dll", "HMIS");
  ExpectExactlyItsRows("HMUNIS.dll", "HMUNIS");
}

TEST(SetupExportTables, HmisHasNoUninstallerEntryPoints) {
  HMODULE module = LoadLibraryA("HMIS.dll");
  ASSERT_TRUE(module);
  // These names are written out here, so the check holds whatever library the table assigns them
  // to.
  EXPECT_EQ(GetProcAddress(module, "UninstInitialize"), nullptr);
  EXPECT_EQ(GetProcAddress(module, "HMSetup_RemoveFromPool"), nullptr);
  FreeLibrary(module);
}

TEST(SetupExportTables, DecoratedNamesCallTheirFunctions) {
  HMODULE module = LoadLibraryA("HMIS.dll");
  ASSERT_TRUE(module);
  auto getId = reinterpret_cast<int (*)(char*, DWORD*)>(
      GetProcAddress(module, "?HMSetup_GetUninstallProductID@@YGHPADPAK@Z"));
  ASSERT_NE(getId, nullptr);
  // The value 77 shows whether the call wrote to its output: an unknown product must leave it
  // alone.
  DWORD id = 77;
  char product[] = "NoSuchProduct";
  EXPECT_EQ(getId(product, &id), 0);
  EXPECT_EQ(id, 77u);
  FreeLibrary(module);
}

// The decoration of a stdcall function from its declared types: result
// and parameter codes, a repeated multi-letter code written as its index
// among the earlier ones.
template <class T>
struct TypeCode;
// The primary template has no body, so a declared type without a specialization stops the build.
template <>
struct TypeCode<void> {
  static std::string Get() { return "X"; }
};
template <>
struct TypeCode<int> {
  static std::string Get() { return "H"; }
};
template <>
struct TypeCode<char*> {
  static std::string Get() { return "PAD"; }
};
// DWORD is unsigned long on the designed platform.
template <>
struct TypeCode<DWORD*> {
  static std::string Get() { return "PAK"; }
};

// The function pointer is used for its type alone. For int N(char*, DWORD*) the result is
// "?N@@YGHPADPAK@Z".
template <class R, class... Args>
std::string Decorate(const char* name, R (*)(Args...)) {
  std::string out = std::string("?") + name + "@@YG" + TypeCode<R>::Get();
  // An empty list is written as X without the closing @. The branch is also needed because an
  // empty braced list would not compile in the loop below.
  if constexpr (sizeof...(Args) == 0) {
    return out + "XZ";
  } else {
    std::vector<std::string> seen;
    for (const std::string& code : {TypeCode<Args>::Get()...}) {
      auto earlier = std::find(seen.begin(), seen.end(), code);
      if (earlier != seen.end()) {
        // Two char* parameters give "PAD0": the second finds the first at index 0.
        out += std::to_string(earlier - seen.begin());
        continue;
      }
      // One-letter codes are never stored, as they would shift the indexes: (int, char*, char*)
      // gives "HPAD0".
      if (code.size() > 1) seen.push_back(code);
      out += code;
    }
    return out + "@Z";
  }
}

TEST(SetupExportTables, DecoratedNamesFollowTheDeclaredTypes) {
#define SETUP_EXPORT(name, libraries)
#define SETUP_DECORATED_EXPORT(name, decorated, libraries) EXPECT_EQ(Decorate(#name, &name), decorated);
#include "tools/hmis/SetupExportTable.h"
#undef SETUP_EXPORT
#undef SETUP_DECORATED_EXPORT
}

}  // namespace
