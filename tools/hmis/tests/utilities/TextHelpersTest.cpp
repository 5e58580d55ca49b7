// The string and path helpers on POSIX paths.
#include <gtest/gtest.h>

#include <cstring>

#include "tools/hmis/SetupExports.h"
#include "tools/hmis/SetupText.h"

namespace {

// The result is the length of the folder text, or 0 if nothing was written.
struct ParentCase {
  const char* path;
  int outSize;
  int result;
  const char* out;  // what out holds afterwards ("untouched" keeps the preset)
};

// "/dir/" has 5 characters and needs 6 with its final zero, so size 5 is refused whole and size 6
// is enough. A name without a separator has no parent, while the root is its own.
const ParentCase kParentCases[] = {
    {"/dir/file.txt", 260, 5, "/dir/"},
    {"/dir/file.txt", 5, 0, "untouched"},
    {"/dir/file.txt", 6, 5, "/dir/"},
    {"file.txt", 260, 0, "untouched"},
    {"/", 260, 1, "/"},
};

TEST(SetupTextHelpers, GetParentDirectory) {
  for (const ParentCase& c : kParentCases) {
    char out[260] = "untouched";
    std::string path = c.path;
    EXPECT_EQ(HMSetup_GetParentDirectory(path.data(), out, c.outSize), c.result) << c.path << " " << c.outSize;
    EXPECT_STREQ(out, c.out) << c.path << " " << c.outSize;
  }
}

// A length the function refuses leaves the text as it was.
struct SpacesCase {
  std::string text;
  int length;
  std::string after;
};

// Only the blanks among the first length characters go, and the text ends there: "a b c d" with 3
// keeps "a b" and becomes "ab". Lengths of -1 and 261 change nothing, 260 is still taken, and a
// length past the end stops at the final zero. Tabs stay.
TEST(SetupTextHelpers, RemoveSpacesWorksOnTheFirstLengthCharactersInPlace) {
  const std::string kLong(300, ' ');
  const SpacesCase kCases[] = {
      {"Harrowmere Corvane", 18, "HarrowmereCorvane"},
      {"Harrowmere Corvane", 261, "Harrowmere Corvane"},
      {"a b c d", 3, "ab"},
      {"a b", -1, "a b"},
      {"a\tb c", 5, "a\tbc"},
      {"short", 200, "short"},
      {kLong + "x", 260, ""},
  };
  for (const SpacesCase& c : kCases) {
    std::string text = c.text;
    HMSetup_RemoveSpaces(text.data(), c.length);
    EXPECT_EQ(std::string(text.c_str()), c.after) << "\"" << c.text << "\" " << c.length;
  }
}

// The result is the new length in bytes, so the two-byte letter in the last row makes it 5. "/dir"
// needs 6 bytes with separator and final zero; a capacity of 5 answers 0 and leaves it alone. An
// empty path stays empty, as a separator would turn it into the root.
TEST(SetupTextHelpers, EnsureTrailingBackslashAppendsTheSeparator) {
  const std::tuple<const char*, int, int, const char*> kCases[] = {
      {"/dir", 260, 5, "/dir/"}, {"/dir/", 260, 5, "/dir/"}, {"", 260, 0, ""},
      {"/dir", 5, 0, "/dir"},    {"/dir", 6, 5, "/dir/"},    {"/d\xC3\xA9", 260, 5, "/d\xC3\xA9/"},
  };
  for (const auto& [path, capacity, result, after] : kCases) {
    char buffer[260];
    std::strcpy(buffer, path);
    EXPECT_EQ(hmsetup::EnsureTrailingBackslash(buffer, capacity), result) << path << " " << capacity;
    EXPECT_STREQ(buffer, after) << path;
  }
}

// A separator at the very start does not split, so "/file" is all file name. Otherwise the
// separator stays with the folder part, and "/a/" leaves an empty name.
TEST(SetupTextHelpers, SplitAtLastSeparatorNeverTakesTheFirstCharacter) {
  const std::tuple<const char*, const char*, const char*> kCases[] = {
      {"/file", "", "/file"}, {"/a/b", "/a/", "b"}, {"", "", ""}, {"name", "", "name"}, {"/a/", "/a/", ""},
  };
  for (const auto& [path, dir, file] : kCases) {
    char dirOut[260];
    char fileOut[260];
    EXPECT_TRUE(hmsetup::SplitAtLastSeparator(path, dirOut, fileOut, '/'));
    EXPECT_STREQ(dirOut, dir) << path;
    EXPECT_STREQ(fileOut, file) << path;
  }
  // 300 characters fit neither output, so the call must refuse instead of writing past them.
  std::string tooLong(300, 'x');
  char dirOut[260];
  char fileOut[260];
  EXPECT_FALSE(hmsetup::SplitAtLastSeparator(tooLong.c_str(), dirOut, fileOut, '/'));
}

TEST(SetupTextHelpers, EndsWithCharAndVersion) {
  EXPECT_TRUE(hmsetup::EndsWithChar("abc/", '/'));
  EXPECT_FALSE(hmsetup::EndsWithChar("abc", '/'));
  EXPECT_FALSE(hmsetup::EndsWithChar("", '/'));
  EXPECT_FALSE(hmsetup::EndsWithChar(nullptr, '/'));
  char version[260];
  // The build number is also the last part of the version text, so the two must change together.
  EXPECT_EQ(HMSetup_GetVersionNum(version), 160);
  EXPECT_STREQ(version, "1.0.0.160");
  EXPECT_EQ(HMSetup_GetVersionNum(nullptr), 0);
  EXPECT_EQ(HMSetup_GetInternalBuildNum(), 160);
  EXPECT_EQ(HMSetup_GetInternalMajorVerNum(), 1);
  EXPECT_EQ(HMSetup_GetInternalMinorVerNum(), 0);
  EXPECT_EQ(HMSetup_DetectDxmedia(), 1);
}

}  // namespace
