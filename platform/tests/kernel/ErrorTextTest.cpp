/*
 * Checks the text FormatMessageA gives for error numbers: those declared in the platform's error
 * header, plus a few known and unknown ones. TextOf uses the allocating form and hands the buffer
 * back through LocalFree, so each successful lookup tests that pair too. The remaining tests cover
 * caller-owned buffers, LocalFree on a foreign pointer and the size rules of GetUserNameA.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <pwd.h>
#include <regex>
#include <string>
#include <unistd.h>

#include "platform/errors.h"
#include "platform/kernel.h"

namespace {

constexpr DWORD kSystemText = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;

std::string TextOf(DWORD error) {
  char* text = nullptr;
  // With the allocate flag the buffer argument is really the address of a pointer, hence the cast.
  const DWORD length = FormatMessageA(kSystemText, nullptr, error, LANG_USER_DEFAULT, reinterpret_cast<LPSTR>(&text),
                                      0, nullptr);
  if (!length) {
    return {};
  }
  std::string copy(text, length);
  EXPECT_EQ(LocalFree(text), nullptr);
  return copy;
}

// Every error number the platform declares has a text of its own.
TEST(ErrorTextTest, EveryDeclaredNumberHasAText) {
  std::ifstream header(CORV_PLATFORM_ERRORS_HEADER);
  ASSERT_TRUE(header);
  // Only one-line declarations with a decimal value match; a hexadecimal value stops at its x and
  // is skipped.
  const std::regex declaration(R"(constexpr (DWORD|LONG) (\w+) = (\d+);)");
  std::string line;
  int numbers = 0;
  while (std::getline(header, line)) {
    std::smatch match;
    if (std::regex_search(line, match, declaration)) {
      ++numbers;
      EXPECT_FALSE(TextOf(static_cast<DWORD>(std::stoul(match[3]))).empty()) << match[2];
    }
  }
  // Without this floor, a pattern that matched nothing would let the loop pass unchecked.
  EXPECT_GT(numbers, 40);
}

TEST(ErrorTextTest, KnownUnknownAndCallerBuffers) {
  EXPECT_EQ(TextOf(ERROR_FILE_NOT_FOUND), "The system cannot find the file specified.");
  EXPECT_EQ(TextOf(0x80004005u), "Unspecified error.");
  SetLastError(0);
  EXPECT_EQ(TextOf(987654), "");
  EXPECT_EQ(GetLastError(), ERROR_MR_MID_NOT_FOUND);

  char buffer[64];
  // The length leaves out the terminator: "Access is denied." has 17 characters.
  EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, buffer, sizeof(buffer), nullptr),
            17u);
  EXPECT_STREQ(buffer, "Access is denied.");
  EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_ACCESS_DENIED, 0, buffer, 5, nullptr), 0u);
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
}

TEST(ErrorTextTest, LocalFreeRefusesWhatItDidNotHandOut) {
  int notLocal = 0;
  EXPECT_EQ(LocalFree(&notLocal), &notLocal);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_EQ(LocalFree(nullptr), nullptr);
}

TEST(ErrorTextTest, TheUserNameIsTheLogonNameAndASmallBufferSaysWhatItNeeds) {
  const passwd* entry = getpwuid(geteuid());
  ASSERT_NE(entry, nullptr);
  const std::string expected = entry->pw_name;
  char name[257] = {};
  DWORD size = sizeof(name);
  ASSERT_TRUE(GetUserNameA(name, &size));
  EXPECT_EQ(name, expected);
  // Unlike FormatMessageA's result, this size counts the terminator.
  EXPECT_EQ(size, expected.size() + 1);
  DWORD small = 1;
  EXPECT_FALSE(GetUserNameA(name, &small));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  EXPECT_EQ(small, expected.size() + 1);
}

}  // namespace
