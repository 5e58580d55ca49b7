// Error texts, UTF-8 character steps, short names, module paths, token
// privileges and OLE initialisation.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/win32.h"

namespace {

TEST(ErrorTexts, SetupNumbersHaveTheirText) {
  const std::pair<DWORD, const char*> kTexts[] = {
      {ERROR_ACCESS_DENIED, "Access is denied."},
      {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
      {ERROR_REGISTRY_CORRUPT, "The registry is corrupted."},
  };
  for (const auto& [error, expected] : kTexts) {
    char* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is really the address of a pointer
    // that receives the new block, hence the cast. The caller owns that block and gives it back
    // with LocalFree, which answers null on success.
    DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                      FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, error, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
    ASSERT_NE(text, nullptr);
    // The comparison is exact, so a line break after the sentence would fail here.
    EXPECT_EQ(std::string(text), expected);
    EXPECT_EQ(length, std::strlen(expected));
    EXPECT_EQ(LocalFree(text), nullptr);
  }
  // The text needs 17 characters and a terminator. Eight bytes must give 0 and an error, not a
  // shortened text.
  char small[8];
  EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, small, sizeof small, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST(CharacterSteps, OneStepIsOneUtf8Sequence) {
  const char text[] = "a\xC3\xA9\xE2\x82\xAC/";  // a, e acute, euro sign, slash
  const char* p = text;
  std::vector<long> offsets;
  // The sequences are 1, 2, 3 and 1 bytes long, so the steps end at 1, 3, 6 and 7.
  while (*p != '\0') {
    p = CharNextA(p);
    offsets.push_back(p - text);
  }
  EXPECT_EQ(offsets, (std::vector<long>{1, 3, 6, 7}));
  // At the terminator the step stays where it is, so a caller that goes on stepping doesn't leave
  // the string.
  EXPECT_EQ(CharNextA(p), p);
  EXPECT_EQ(CharPrevA(text, text + 6) - text, 3);
  EXPECT_EQ(CharPrevA(text, text + 3) - text, 1);
  EXPECT_EQ(CharPrevA(text, text), text);
  // Characters are UTF-8 here, so no byte value may be reported as the first half of a double-byte
  // pair.
  for (int byte = 0; byte < 256; ++byte) EXPECT_FALSE(IsDBCSLeadByte(static_cast<BYTE>(byte)));
}

TEST(MultibyteCodePage, EachDoubleByteCodePageMarksItsOwnLeadBytes) {
  struct Case {
    int codePage;
    std::vector<std::pair<int, int>> leadRanges;
  };
  // 1252 comes last on purpose: it has no lead bytes, and it puts back the page that the checks
  // after the loop expect.
  const Case kCases[] = {
      {932, {{0x81, 0x9F}, {0xE0, 0xFC}}},
      {936, {{0x81, 0xFE}}},
      {949, {{0x81, 0xFE}}},
      {950, {{0x81, 0xFE}}},
      {1252, {}},
  };
  EXPECT_EQ(_getmbcp(), 1252);
  for (const Case& c : kCases) {
    ASSERT_EQ(_setmbcp(c.codePage), 0);
    EXPECT_EQ(_getmbcp(), c.codePage);
    for (int byte = 0; byte < 256; ++byte) {
      bool lead = false;
      for (auto [low, high] : c.leadRanges) lead = lead || (byte >= low && byte <= high);
      // The table is shifted by one, so the flags for a byte are at byte + 1 and entry 0 belongs
      // to no byte. For 932, 0x9F is a lead byte and 0xA0 is not.
      EXPECT_EQ((_mbctype[byte + 1] & _M1) != 0, lead) << c.codePage << " " << byte;
    }
  }
  EXPECT_EQ(_mbctype[0], 0);
  // A refused number must leave the current page in force, which the last line confirms.
  EXPECT_EQ(_setmbcp(12345), -1);
  EXPECT_EQ(_setmbcp(-3), -1);
  EXPECT_EQ(_getmbcp(), 1252);
}

TEST(CodePageText, ConvertsBothWaysAndMarksWhatACodePageLacks) {
  struct Case {
    UINT codePage;
    std::string bytes;
    std::u16string wide;
  };
  // U+00D7 has different bytes in each of the four double-byte pages, so a mix-up of their tables
  // would show. The first row has CP_ACP behaving as 1252, where 0x80 is the euro sign.
  const Case kCases[] = {
      {CP_ACP, "a\x80\x93", u"a\u20AC\u201C"},
      {1252, "\xE9", u"\u00E9"},
      {932, "\x82\xA0\x81\x7E", u"\u3042\u00D7"},
      {936, "\xA1\xC1", u"\u00D7"},
      {949, "\xA1\xBF", u"\u00D7"},
      {950, "\xA1\xD1", u"\u00D7"},
      {CP_UTF8, "\xE2\x82\xAC", u"\u20AC"},
  };
  for (const Case& c : kCases) {
    WCHAR wide[16] = {};
    int n = MultiByteToWideChar(c.codePage, 0, c.bytes.data(), static_cast<int>(c.bytes.size()), wide, 16);
    EXPECT_EQ(std::u16string(wide, static_cast<size_t>(n)), c.wide) << c.codePage;
    char bytes[16] = {};
    // Starts as TRUE so that the call has to clear it; the check further down starts from FALSE
    // for the opposite reason.
    BOOL usedDefault = TRUE;
    n = WideCharToMultiByte(c.codePage, 0, c.wide.data(), static_cast<int>(c.wide.size()), bytes, 16, nullptr, &usedDefault);
    EXPECT_EQ(std::string(bytes, static_cast<size_t>(n)), c.bytes) << c.codePage;
    EXPECT_FALSE(usedDefault);
  }
  // A lone lead byte and a byte 1252 leaves empty become U+FFFD.
  WCHAR wide[4] = {};
  EXPECT_EQ(MultiByteToWideChar(932, 0, "\x82", 1, wide, 4), 1);
  EXPECT_EQ(wide[0], u'\uFFFD');
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "\x81", 1, wide, 4), 1);
  EXPECT_EQ(wide[0], u'\uFFFD');
  char bytes[8] = {};
  BOOL usedDefault = FALSE;
  // 1252 has no U+3042, so '?' takes its place and the flag is raised, while x passes unchanged.
  EXPECT_EQ(WideCharToMultiByte(1252, 0, u"\u3042x", 2, bytes, 8, nullptr, &usedDefault), 2);
  EXPECT_EQ(std::string(bytes, 2), "?x");
  EXPECT_TRUE(usedDefault);
  // Sizes, terminators and errors.
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", -1, nullptr, 0), 4);
  // Three characters don't fit into two, and the answer is 0 instead of a partial count.
  EXPECT_EQ(MultiByteToWideChar(1252, 0, "abc", 3, wide, 2), 0);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(MultiByteToWideChar(12345, 0, "abc", 3, wide, 4), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  // A length of -1 includes the terminator: two bytes for the character in 932 and one for the
  // zero make 3.
  EXPECT_EQ(WideCharToMultiByte(932, 0, u"\u3042", -1, nullptr, 0, nullptr, nullptr), 3);
}

TEST(ShortNames, AnExistingPathIsItsOwnShortName) {
  std::string file = (std::filesystem::temp_directory_path() / "corv-short-name").string();
  std::ofstream(file) << "x";
  char out[MAX_PATH];
  EXPECT_EQ(GetShortPathNameA(file.c_str(), out, sizeof out), file.size());
  EXPECT_EQ(std::string(out), file);
  // On success the answer leaves out the terminator, but for a short buffer it is the size needed,
  // terminator included.
  EXPECT_EQ(GetShortPathNameA(file.c_str(), out, 3), file.size() + 1);
  std::filesystem::remove(file);
  // The path must exist: once the file is removed, the same call fails.
  EXPECT_EQ(GetShortPathNameA(file.c_str(), out, sizeof out), 0u);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST(ModulePaths, ABareNameIsFoundWithoutLoadingIt) {
  char path[MAX_PATH];
  DWORD length = PlatformModulePath("comctl32.dll", path, sizeof path);
  ASSERT_GT(length, 0u);
  EXPECT_TRUE(std::string(path).ends_with("/libcomctl32.so"));
  // Looking up the path must not load the library. The check relies on nothing else in this
  // process having loaded it earlier.
  EXPECT_FALSE(GetModuleHandleA("comctl32.dll"));
  EXPECT_EQ(PlatformModulePath("NoSuchModule.dll", path, sizeof path), 0u);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
}

TEST(Privileges, BackupAndRestoreAreGrantedAndThePreviousStateComesBack) {
  HANDLE token;
  ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
  for (const char* name : {SE_BACKUP_NAME, SE_RESTORE_NAME}) {
    TOKEN_PRIVILEGES wanted{1, {{{0, 0}, SE_PRIVILEGE_ENABLED}}};
    ASSERT_TRUE(LookupPrivilegeValueA(nullptr, name, &wanted.Privileges[0].Luid)) << name;
    TOKEN_PRIVILEGES previous{};
    DWORD size = 0;
    // The call hands back the state it replaced. Feeding previous in again below undoes the
    // change, so each round leaves the privilege disabled as it found it.
    ASSERT_TRUE(AdjustTokenPrivileges(token, FALSE, &wanted, sizeof previous, &previous, &size));
    // AdjustTokenPrivileges can return TRUE without granting what was asked, so the last error has
    // to be checked too.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(previous.Privileges[0].Attributes, 0u);
    TOKEN_PRIVILEGES again{};
    ASSERT_TRUE(AdjustTokenPrivileges(token, FALSE, &previous, sizeof again, &again, &size));
    EXPECT_EQ(again.Privileges[0].Attributes, SE_PRIVILEGE_ENABLED);
  }
  LUID luid;
  EXPECT_FALSE(LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &luid));
  EXPECT_EQ(GetLastError(), ERROR_NO_SUCH_PRIVILEGE);
  EXPECT_TRUE(CloseHandle(token));
}

TEST(Ole, InitialisesLikeCom) {
  EXPECT_EQ(OleInitialize(nullptr), S_OK);
  EXPECT_EQ(OleInitialize(nullptr), S_FALSE);
  // S_FALSE still counts as an initialisation, so two calls need two matching uninitialisations.
  OleUninitialize();
  OleUninitialize();
}

}  // namespace
