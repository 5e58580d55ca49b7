/*
 * Checks how GetPrivateProfileStringA reads single values, lists keys or sections, and cuts
 * results to the buffer. The fixture writes one INI file with awkward lines into a fresh folder,
 * and the tables of cases read from it. Buffers are mostly filled with 'X' beforehand, so a
 * missing terminator or a write past the given size becomes visible. A change to the file's text
 * also changes the expected lists and their byte counts.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/kernel.h"

namespace {

class Profile : public ::testing::Test {
 protected:
  // mkdtemp replaces the X's in place, so it needs the string's writable buffer, and the folder's
  // real name is read back from there.
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "corv-profile-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/test.ini";
    // Line ends are mixed on purpose, and binary mode writes them as they stand. Alpha and Keys
    // each occur twice in different case, so that lookups, which take the first, can be told apart
    // from lists, which show both.
    std::ofstream(path_, std::ios::binary) << "; leading comment\r\n"
                                              "stray=before any section\n"
                                              "[Keys]\r\n"
                                              "  Alpha = one  \r\n"
                                              "beta=\"  quoted  \"\n"
                                              "; gamma=commented\n"
                                              "\n"
                                              "gamma='single'\n"
                                              "delta\n"
                                              "empty=\n"
                                              "alpha=second\n"
                                              "<=>=arrow\n"
                                              "inline=a ; b\n"
                                              "  [ Other ]  \n"
                                              "x=1\n"
                                              "[keys]\n"
                                              "late=ignored\n";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string dir_;
  std::string path_;
};

TEST_F(Profile, Values) {
  struct Case {
    const char* section;
    const char* key;
    const char* defaultValue;
    const char* expected;
  };
  const Case cases[] = {
      {"Keys", "Alpha", "d", "one"},          // blanks around key and value dropped
      {"KEYS", "ALPHA", "d", "one"},          // names without regard to case; first key wins
      {"Keys", "beta", "d", "  quoted  "},    // quotes dropped, blanks inside kept
      {"Keys", "gamma", "d", "single"},       // the comment line is not a key
      {"Keys", "delta", "d", ""},             // key line without '='
      {"Keys", "empty", "d", ""},             // present but empty: no default
      {"Keys", "<", "d", ">=arrow"},          // split at the first '='
      {"Keys", "inline", "d", "a ; b"},       // no comments after a value
      {"other", "x", "d", "1"},               // blanks around the section name
      {"Keys", "late", "d", "d"},             // a repeated section is not read
      {"Keys", "stray", "d", "d"},            // lines before any section belong to none
      {"Keys", "missing", "fall back  ", "fall back"},  // default loses trailing blanks
      {"Keys", "missing", nullptr, ""},
      {"Nowhere", "x", "d", "d"},
  };
  for (const Case& c : cases) {
    char buffer[64];
    // With the buffer full of 'X', a result lacking its terminator would not compare equal to the
    // expected text.
    std::memset(buffer, 'X', sizeof buffer);
    DWORD length = GetPrivateProfileStringA(c.section, c.key, c.defaultValue, buffer, sizeof buffer, path_.c_str());
    EXPECT_STREQ(buffer, c.expected) << c.section << "/" << c.key;
    // The returned length leaves out the terminator: "one" gives 3, and an empty value gives 0.
    EXPECT_EQ(length, std::strlen(c.expected)) << c.section << "/" << c.key;
  }
}

TEST_F(Profile, Lists) {
  // The eight names with their terminators take 44 bytes, and the zero that closes the list makes
  // 45. The explicit length is required because a plain C string would end after "Alpha". The
  // second alpha is listed although a lookup can't reach it, while late is absent because its
  // section is a repeat.
  const std::string keys("Alpha\0beta\0gamma\0delta\0empty\0alpha\0<\0inline\0\0", 45);
  // 5 + 6 + 5 bytes for the names and one closing zero make 17. The repeated section appears under
  // its own spelling.
  const std::string sections("Keys\0Other\0keys\0\0", 17);
  struct Case {
    const char* section;
    DWORD size;
    std::string expected;  // the buffer up to the answer plus two bytes
    DWORD answer;
  };
  // A list that fits answers its length without the closing zero. One that is cut answers size -
  // 2, since two zeros must still end it: with size 9 there is room for "Alpha", its zero and "b",
  // which is 7 bytes.
  const Case cases[] = {
      {"Keys", 64, keys, 44},
      {"Keys", 45, keys, 44},                                      // exactly fits
      {"Keys", 44, std::string("Alpha\0beta\0gamma\0delta\0empty\0alpha\0<\0inlin\0\0", 44), 42},
      {"Keys", 9, std::string("Alpha\0b\0\0", 9), 7},              // cut inside the second name
      {"Keys", 8, std::string("Alpha\0\0\0", 8), 6},               // cut right after a name
      {"Keys", 2, std::string("\0\0", 2), 0},
      {"Nowhere", 16, std::string("\0\0", 2), 0},
      {nullptr, 64, sections, 16},
  };
  for (const Case& c : cases) {
    char buffer[64];
    std::memset(buffer, 'X', sizeof buffer);
    // A null key asks for the names in the section, and a null section as well asks for the
    // section names. The default plays no part: an unknown section gives an empty list.
    DWORD answer = GetPrivateProfileStringA(c.section, nullptr, "default", buffer, c.size, path_.c_str());
    EXPECT_EQ(answer, c.answer) << c.size;
    EXPECT_EQ(std::string(buffer, c.expected.size()), c.expected) << c.size;
    // The 64-byte cases use the whole buffer, so there is no byte behind them to look at.
    if (c.size < sizeof buffer) {
      EXPECT_EQ(buffer[c.size], 'X') << c.size;
    }
  }
}

TEST_F(Profile, ValueTruncation) {
  struct Case {
    const char* key;
    DWORD size;
    const char* expected;
    DWORD answer;
  };
  // A single value needs just one terminator, so a cut one answers size - 1, not size - 2 as for
  // lists. With size 3, "one" becomes "on" and the answer is 2. A caller can't tell an exact fit
  // from a cut by the answer alone.
  const Case cases[] = {
      {"alpha", 4, "one", 3},       // fits exactly: size - 1 either way
      {"alpha", 3, "on", 2},        // cut: size - 1
      {"alpha", 1, "", 0},
      {"missing", 3, "fa", 2},      // the default is cut the same way
  };
  for (const Case& c : cases) {
    char buffer[16];
    std::memset(buffer, 'X', sizeof buffer);
    EXPECT_EQ(GetPrivateProfileStringA("Keys", c.key, "fallback", buffer, c.size, path_.c_str()), c.answer);
    EXPECT_STREQ(buffer, c.expected);
    EXPECT_EQ(buffer[c.size], 'X');
  }
  // Size 0 leaves no room even for a terminator, so the single byte must stay as it was.
  char untouched = 'X';
  EXPECT_EQ(GetPrivateProfileStringA("Keys", "alpha", "", &untouched, 0, path_.c_str()), 0u);
  EXPECT_EQ(untouched, 'X');
}

TEST_F(Profile, MissingFileGivesDefaultOrEmptyList) {
  std::string missing = dir_ + "/none.ini";
  char buffer[16];
  EXPECT_EQ(GetPrivateProfileStringA("Keys", "alpha", "dflt", buffer, sizeof buffer, missing.c_str()), 4u);
  EXPECT_STREQ(buffer, "dflt");
  // The default is delivered as usual, so the last error is what tells a missing file from a
  // missing key.
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  // Refilled so that the two zeros checked below must come from the second call.
  std::memset(buffer, 'X', sizeof buffer);
  EXPECT_EQ(GetPrivateProfileStringA("Keys", nullptr, "dflt", buffer, sizeof buffer, missing.c_str()), 0u);
  EXPECT_EQ(std::string(buffer, 2), std::string("\0\0", 2));
}

}  // namespace
