/*
 * Drives the registry calls of platform/registry.h through handles and checks both the answers and
 * the hive files behind them. The fixture tests hold a TemporaryRegistry, and the ones on damage
 * and saving ask it for a hive's path so that they can read, spoil or replace the file between
 * calls. Flushing or closing a key is what brings changes to disk, so the order of set, close and
 * file access matters throughout. One test starts this same program twice as a child process to
 * check what another process sees. The helpers at the top wrap creating, setting and querying so
 * that the tests read as tables of cases.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/tests/helpers/TemporaryRegistry.h"
#include "platform/registry.h"

extern char** environ;

namespace {

// Takes a string_view so that a caller can give a length and keep zeros inside the text.
// Bytes("abc") stops before the terminator and gives 3 bytes, while a view of "\0" with length 1
// gives one zero byte.
std::vector<BYTE> Bytes(std::string_view text) { return std::vector<BYTE>(text.begin(), text.end()); }

// One value to store and get back. The data is compared byte for byte, so its size includes
// whatever terminators the case wants stored.
struct ValueCase {
  const char* name;
  DWORD type;
  std::vector<BYTE> data;
};

// Every type, texts with and without terminators, and names and bytes the
// hive file has to escape.
const std::vector<ValueCase>& RoundTripValues() {
  // The parent stores this list and the child process builds it again for itself to compare, so
  // nothing but the hive passes between them. The contents therefore have to come out the same in
  // both runs: no random, time or address dependent data.
  static const std::vector<ValueCase> cases = [] {
    std::vector<BYTE> big(1000);
    // The cast keeps the low 8 bits, so i = 37 gives 259 - 256 = 3. Because 7 is odd, 256 steps in
    // a row pass through every byte value once, and 1000 bytes cover them all.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<BYTE>(i * 7);
    // Where a length is written out it must match the literal by hand: "hello world" is 11 letters
    // plus one zero, 12. "Short number" holds 2 bytes under REG_DWORD, so the size has to be kept
    // as given and not derived from the type.
    return std::vector<ValueCase>{
        {"", REG_SZ, Bytes(std::string_view("the default\0", 12))},
        {"Text", REG_SZ, Bytes(std::string_view("hello world\0", 12))},
        {"Empty text", REG_SZ, Bytes(std::string_view("\0", 1))},
        {"Unterminated", REG_SZ, Bytes("abc")},
        {"Expandable", REG_EXPAND_SZ, Bytes(std::string_view("%HOME%\\corvane\0", 15))},
        {"List", REG_MULTI_SZ, Bytes(std::string_view("one\0two words\0\0", 16))},
        {"Number", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
        {"Short number", REG_DWORD, {0x01, 0x02}},
        {"Record", REG_BINARY, {0x00, 0x01, 0xFF, '\n', '"', '\\', 0x7F, ' '}},
        {"Large record", REG_BINARY, big},
        {"Empty record", REG_BINARY, {}},
        {"Nothing", REG_NONE, {}},
        {"Wide", 11, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"Odd \"name\" \\ with\ttab\nand\x01", REG_SZ, Bytes(std::string_view("q\"\\\t\r\n\x1f\0", 9))},
        {"N\xC3\xA4me", REG_SZ, Bytes(std::string_view("gr\xC3\xBC\xC3\x9F\0", 7))},
    };
  }();
  return cases;
}

// Parent and child both use these paths, so they must stay the same on both sides. This one has
// blanks, a backslash and quotes in its names, which the hive's own quoting has to survive.
constexpr const char* kRoundTripKey = "Software\\Round Trip\\Key \"quoted\"";
constexpr const char* kChildKey = "Software\\From Child";
constexpr const char* kPendingKey = "Software\\Pending";

// Creates the levels missing on the way too, as the tests pass whole paths under a root. The check
// is an EXPECT because gtest's ASSERT can't be used in a function that returns a value, so after a
// failure the test goes on. The caller owns the handle and closes it.
HKEY CreateKey(HKEY root, const char* path) {
  HKEY key;
  EXPECT_EQ(RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  return key;
}

// A failing ASSERT in here leaves just this helper. The calling test carries on, so a failed write
// may be followed by further failures there.
void SetDword(HKEY key, const char* name, DWORD value) {
  ASSERT_EQ(RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value),
            ERROR_SUCCESS);
}

// Stores the terminating zero as well, so "abc" becomes a value of 4 bytes. The sizes expected in
// the query tests count on this.
void SetText(HKEY key, const char* name, const char* text) {
  ASSERT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                           static_cast<DWORD>(std::strlen(text) + 1)),
            ERROR_SUCCESS);
}

// The value as stored, or type REG_NONE with no data and found false.
struct StoredValue {
  // Needed beside the type and data: the stored value "Nothing" is REG_NONE with no bytes, which
  // looks just like a missing value apart from this flag.
  bool found = false;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

// Opens the key afresh for reading and closes it again, so it doesn't depend on a handle the test
// holds. A null path opens the root argument itself, which lets a test pass a key it already has
// open.
StoredValue Query(HKEY root, const char* path, const char* name) {
  StoredValue stored;
  HKEY key;
  if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return stored;
  DWORD size = 0;
  // Asks first for type and size, then fetches into a buffer of that size. For an empty value the
  // size is 0 and data() may be null. The second call is then another size query, which still
  // succeeds, so found becomes true.
  if (RegQueryValueExA(key, name, nullptr, &stored.type, nullptr, &size) == ERROR_SUCCESS) {
    stored.data.resize(size);
    stored.found = RegQueryValueExA(key, name, nullptr, nullptr, stored.data.data(), &size) == ERROR_SUCCESS;
  }
  RegCloseKey(key);
  return stored;
}

// Answers 0 for a missing value, for another type and for a size other than 4, and also for a
// stored zero. A test that must tell these apart uses Query and looks at found.
DWORD QueryDword(HKEY root, const char* path, const char* name) {
  StoredValue stored = Query(root, path, name);
  DWORD value = 0;
  if (stored.found && stored.type == REG_DWORD && stored.data.size() == sizeof value) {
    std::memcpy(&value, stored.data.data(), sizeof value);
  }
  return value;
}

// Runs this test program again as a second process that runs one of the
// child scenarios below; answers its exit status.
int RunChild(const char* scenario) {
  // The child scenarios carry the DISABLED_ prefix, so an ordinary run passes over them; they need
  // the hives prepared by the parent. The extra flag turns them on here. The scenario has to be
  // spelled exactly: a filter that matches no test makes gtest exit with 0 by default, which would
  // look like success.
  std::string filter = std::string("--gtest_filter=RegistryChild.DISABLED_") + scenario;
  char* argv[] = {const_cast<char*>("registry-child"), filter.data(),
                  const_cast<char*>("--gtest_also_run_disabled_tests"), nullptr};
  pid_t pid;
  // The link /proc/self/exe leads to the running program whatever its path or working directory.
  // The child is given this process's environment as it stands now.
  if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  // A child killed by a signal has no exit status and gives -1, as do a failed start and a failed
  // wait. That keeps a crash apart from 0, the one answer that means the scenario passed.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that can't be opened reads as an empty text, without an error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The stream closes when the function returns, so the whole text is in the file before the next
// registry call looks at it.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// gtest builds a new fixture object for each test, so registry_ is made and torn down around each
// one. The child scenarios are plain TESTs without this fixture, since they must find the parent's
// registry and not one of their own.
class RegistryTest : public ::testing::Test {
 protected:
  TemporaryRegistry registry_;
};

// The second process of the round trip: it finds what the first one
// flushed, and leaves a value of its own, saved when it exits.
TEST(RegistryChild, DISABLED_VerifiesAndAnswers) {
  for (const ValueCase& c : RoundTripValues()) {
    StoredValue stored = Query(HKEY_CURRENT_USER, kRoundTripKey, c.name);
    EXPECT_TRUE(stored.found) << c.name;
    EXPECT_EQ(stored.type, c.type) << c.name;
    EXPECT_EQ(stored.data, c.data) << c.name;
  }
  // The parent has set this value but has neither flushed nor closed its key while this scenario
  // runs.
  EXPECT_FALSE(Query(HKEY_CURRENT_USER, kPendingKey, "Pending").found) << "an unsaved change leaked";
  // The handle is left open and nothing is flushed, so the value reaches the parent only through
  // the save at exit.
  HKEY key = CreateKey(HKEY_CURRENT_USER, kChildKey);
  SetDword(key, "Answer", 42);
}

TEST(RegistryChild, DISABLED_SeesBothProcessesChanges) {
  // Runs after the parent closed its pending key, so one value comes from the earlier child and
  // the other from the parent, both out of the same hive.
  EXPECT_EQ(QueryDword(HKEY_CURRENT_USER, kChildKey, "Answer"), 42u);
  EXPECT_EQ(QueryDword(HKEY_CURRENT_USER, kPendingKey, "Pending"), 7u);
}

TEST_F(RegistryTest, EveryValueTypeRoundTripsThroughAnotherProcess) {
  HKEY key = CreateKey(HKEY_CURRENT_USER, kRoundTripKey);
  for (const ValueCase& c : RoundTripValues()) {
    ASSERT_EQ(RegSetValueExA(key, c.name, 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size())), ERROR_SUCCESS)
        << c.name;
  }
  // The flush must come before the child starts, as the child knows only what is on disk.
  ASSERT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  // Unsaved while the child runs: the child must not see it, and the
  // child's own save must not make this process lose it.
  HKEY pending = CreateKey(HKEY_CURRENT_USER, kPendingKey);
  SetDword(pending, "Pending", 7);
  ASSERT_EQ(RunChild("VerifiesAndAnswers"), 0);

  // This process already had the hive loaded when the child changed the file. It has to take in
  // the child's value and still keep its own unsaved one, which the next line checks.
  EXPECT_EQ(QueryDword(HKEY_CURRENT_USER, kChildKey, "Answer"), 42u);
  EXPECT_EQ(QueryDword(HKEY_CURRENT_USER, kPendingKey, "Pending"), 7u);
  // Closing writes the pending value out. The second child can see it only after this step.
  ASSERT_EQ(RegCloseKey(pending), ERROR_SUCCESS);
  EXPECT_EQ(RunChild("SeesBothProcessesChanges"), 0);
}

TEST_F(RegistryTest, QueryAnswersTypeAndSizeAsWindowsDoes) {
  HKEY key = CreateKey(HKEY_CURRENT_USER, "Software\\Query");
  SetText(key, "Text", "abc");
  // The outputs are filled with marker values beforehand, so a call that should leave them alone
  // can be told from one that writes something.
  constexpr DWORD kUntouched = 0xEEEEEEEE;
  constexpr BYTE kFill = 0xCD;
  // What goes in and what must come out. withBuffer and bufferSize are separate because a null
  // buffer asks for the size and succeeds, while a real buffer of size 0 is too small and gives
  // ERROR_MORE_DATA.
  struct Case {
    const char* label;
    const char* name;
    bool withBuffer;
    DWORD bufferSize;
    LONG result;
    DWORD sizeAnswer;
    DWORD typeAnswer;
    bool dataCopied;
  };
  // "abc" is stored as 4 bytes. With a 3 byte buffer the call fails but still answers the type and
  // the needed 4, and copies nothing, not even the part that would fit. For a missing value the
  // size stays at the 10 passed in.
  const Case cases[] = {
      {"size query", "Text", false, 0, ERROR_SUCCESS, 4, REG_SZ, false},
      {"exact buffer", "Text", true, 4, ERROR_SUCCESS, 4, REG_SZ, true},
      {"larger buffer", "Text", true, 10, ERROR_SUCCESS, 4, REG_SZ, true},
      {"name in other case", "TEXT", true, 4, ERROR_SUCCESS, 4, REG_SZ, true},
      {"one byte short", "Text", true, 3, ERROR_MORE_DATA, 4, REG_SZ, false},
      {"empty buffer", "Text", true, 0, ERROR_MORE_DATA, 4, REG_SZ, false},
      {"missing value", "Missing", true, 10, ERROR_FILE_NOT_FOUND, 10, kUntouched, false},
      {"unset default by null name", nullptr, true, 10, ERROR_FILE_NOT_FOUND, 10, kUntouched, false},
      {"unset default by empty name", "", true, 10, ERROR_FILE_NOT_FOUND, 10, kUntouched, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    BYTE buffer[16];
    std::memset(buffer, kFill, sizeof buffer);
    DWORD size = c.bufferSize;
    DWORD type = kUntouched;
    EXPECT_EQ(RegQueryValueExA(key, c.name, nullptr, &type, c.withBuffer ? buffer : nullptr, &size), c.result);
    EXPECT_EQ(size, c.sizeAnswer);
    EXPECT_EQ(type, c.typeAnswer);
    if (c.dataCopied) {
      // Compares 4 bytes, so the terminator must have been copied as well.
      EXPECT_EQ(std::memcmp(buffer, "abc", 4), 0);
    } else {
      EXPECT_EQ(buffer[0], kFill);
    }
  }

  DWORD type = kUntouched;
  EXPECT_EQ(RegQueryValueExA(key, "Text", nullptr, &type, nullptr, nullptr), ERROR_SUCCESS) << "type alone";
  EXPECT_EQ(type, REG_SZ);
  // A data buffer without a size is refused, as the call couldn't know how much fits. Leaving out
  // both, as above, is allowed.
  BYTE buffer[4];
  EXPECT_EQ(RegQueryValueExA(key, "Text", nullptr, nullptr, buffer, nullptr), ERROR_INVALID_PARAMETER);

  // The default value answers to both a null and an empty name.
  SetText(key, nullptr, "default");
  for (const char* name : {static_cast<const char*>(nullptr), ""}) {
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExA(key, name, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 8u);
  }
  EXPECT_EQ(RegDeleteValueA(key, ""), ERROR_SUCCESS);
  // The second delete shows that the first one really removed the value.
  EXPECT_EQ(RegDeleteValueA(key, ""), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
}

// Walks the indexes from 0 until the call reports the end, and checks that it stopped for that
// reason. The key must not change meanwhile, as the indexes would shift.
std::vector<std::string> SubkeyNames(HKEY key) {
  std::vector<std::string> names;
  char name[256];
  for (DWORD index = 0;; ++index) {
    // Goes in as the buffer's size with room for the zero and comes back as the name's length
    // without it. It has to be set anew in each round, or the next name would be measured against
    // the last one's length.
    DWORD length = sizeof name;
    LONG result = RegEnumKeyExA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (result != ERROR_SUCCESS) {
      EXPECT_EQ(result, ERROR_NO_MORE_ITEMS);
      return names;
    }
    EXPECT_EQ(length, std::strlen(name));
    names.push_back(name);
  }
}

// Same walk over the value names, but it ends quietly at the first result that isn't success.
std::vector<std::string> ValueNames(HKEY key) {
  std::vector<std::string> names;
  char name[256];
  for (DWORD index = 0;; ++index) {
    DWORD length = sizeof name;
    if (RegEnumValueA(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) return names;
    names.push_back(name);
  }
}

TEST_F(RegistryTest, EnumerationOrderAndNamesWithoutRegardToCase) {
  HKEY key = CreateKey(HKEY_CURRENT_USER, "Software\\Enum");
  // Subkeys come sorted with letters folded to upper case, which puts '_'
  // after the letters; values come in the order they were first set.
  for (const char* name : {"beta", "_under", "Alpha", "gamma", "ALPHA\\Child"}) RegCloseKey(CreateKey(key, name));
  // '_' is 0x5F, above 'Z' (0x5A) but below 'a' (0x61), so folding to lower case would put it
  // first instead. Creating "ALPHA\\Child" goes through the existing Alpha, which keeps its first
  // spelling and adds no fifth subkey.
  EXPECT_EQ(SubkeyNames(key), (std::vector<std::string>{"Alpha", "beta", "gamma", "_under"}));

  SetDword(key, "Second", 2);
  SetDword(key, "First", 1);
  // Overwrites the value 2 set as "Second". The place in the order and the first spelling stay,
  // and the number becomes 3.
  SetDword(key, "SECOND", 3);
  EXPECT_EQ(ValueNames(key), (std::vector<std::string>{"Second", "First"}));
  EXPECT_EQ(QueryDword(key, nullptr, "second"), 3u);

  HKEY child;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\enum\\alpha\\CHILD", 0, KEY_READ, &child), ERROR_SUCCESS);
  RegCloseKey(child);

  // Exactly fits "gamma", 5 letters and the zero. Index 2 is gamma in the sorted order above.
  char name[6];
  DWORD length = sizeof name;
  EXPECT_EQ(RegEnumKeyExA(key, 2, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, "gamma");
  length = 5;
  EXPECT_EQ(RegEnumKeyExA(key, 2, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA)
      << "no room for the terminating zero";
  // "Second" has 6 letters and needs 7 bytes with its zero, so the same 6 are too few here.
  length = 6;
  EXPECT_EQ(RegEnumValueA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

  DWORD type = 0;
  // Now the name "First" fits but the 4 byte number doesn't. The call still answers the type and
  // the size needed.
  BYTE data[2];
  DWORD dataSize = sizeof data;
  length = sizeof name;
  EXPECT_EQ(RegEnumValueA(key, 1, name, &length, nullptr, &type, data, &dataSize), ERROR_MORE_DATA);
  EXPECT_EQ(dataSize, 4u);
  EXPECT_EQ(type, REG_DWORD);

  // The longest names are counted without their zero: "_under" and "Second" both give 6. The data
  // size is in bytes, 4 for a DWORD.
  DWORD subkeys = 0, maxSubkey = 0, values = 0, maxValueName = 0, maxValueData = 0;
  ASSERT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, &maxSubkey, nullptr, &values, &maxValueName,
                             &maxValueData, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subkeys, 4u);
  EXPECT_EQ(maxSubkey, 6u);
  EXPECT_EQ(values, 2u);
  EXPECT_EQ(maxValueName, 6u);
  EXPECT_EQ(maxValueData, 4u);
  RegCloseKey(key);
}

TEST_F(RegistryTest, CreateTellsNewFromExistingAndOpenFailsOnMissing) {
  HKEY key;
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Maker\\Product", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
  RegCloseKey(key);
  // Other case and a closing backslash still name the same key. A leading or doubled backslash is
  // refused in the cases below.
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "software\\MAKER\\product\\", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                            &key, &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  RegCloseKey(key);

  struct Case {
    HKEY root;
    const char* path;
    LONG result;
  };
  // The third row asks the other root for a key made under HKEY_LOCAL_MACHINE: the two don't share
  // their keys.
  const Case cases[] = {
      {HKEY_LOCAL_MACHINE, "SOFTWARE\\Maker", ERROR_SUCCESS},
      {HKEY_LOCAL_MACHINE, "SOFTWARE\\Other", ERROR_FILE_NOT_FOUND},
      {HKEY_CURRENT_USER, "SOFTWARE\\Maker", ERROR_FILE_NOT_FOUND},
      {HKEY_LOCAL_MACHINE, "\\SOFTWARE", ERROR_BAD_PATHNAME},
      {HKEY_LOCAL_MACHINE, "SOFTWARE\\\\Maker", ERROR_BAD_PATHNAME},
      {HKEY(0x1234u), "SOFTWARE", ERROR_INVALID_HANDLE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Starts as a nonzero handle, so a failing open must clear it for the check after the call to
    // pass.
    HKEY opened(0xBADu);
    EXPECT_EQ(RegOpenKeyExA(c.root, c.path, 0, KEY_READ, &opened), c.result);
    EXPECT_EQ(static_cast<bool>(opened), c.result == ERROR_SUCCESS);
    if (opened) {
      EXPECT_EQ(RegCloseKey(opened), ERROR_SUCCESS);
    }
  }
  EXPECT_EQ(RegCloseKey(HKEY(0x1234u)), ERROR_INVALID_HANDLE);

  // Keys nest 512 deep at most.
  std::string deepest = "k";
  // The text already holds one level, so 511 more make 512. One more "k" below that key is the
  // 513th and is refused, even though the path passed in that call is short.
  for (int level = 1; level < 512; ++level) deepest += "\\k";
  HKEY deep;
  EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, deepest.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &deep, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(RegCreateKeyExA(deep, "k", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCloseKey(deep), ERROR_SUCCESS);
  // Closing a predefined root is accepted, unlike closing an unknown handle.
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

TEST_F(RegistryTest, DeletingKeysAndTrees) {
  HKEY top = CreateKey(HKEY_CURRENT_USER, "Software\\Tree");
  RegCloseKey(CreateKey(top, "One\\Two\\Three"));
  RegCloseKey(CreateKey(top, "Side"));
  SetDword(top, "Kept", 1);

  EXPECT_EQ(RegDeleteKeyA(top, "One"), ERROR_ACCESS_DENIED) << "a key with subkeys stays";
  EXPECT_EQ(RegDeleteKeyA(top, "Missing"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyA(HKEY_CURRENT_USER, ""), ERROR_ACCESS_DENIED) << "a hive's root stays";
  // Takes away the lowest key, so that Two has no subkeys left and can be deleted next.
  EXPECT_EQ(RegDeleteKeyA(top, "One\\Two\\Three"), ERROR_SUCCESS);

  // Deleting the key an open handle stands for, as the tree walkers do.
  HKEY two;
  ASSERT_EQ(RegOpenKeyExA(top, "One\\Two", 0, KEY_ALL_ACCESS, &two), ERROR_SUCCESS);
  // An empty path means the key behind the handle. The handle stays open afterwards: writing
  // through it gives ERROR_KEY_DELETED, but it must still be closed.
  EXPECT_EQ(RegDeleteKeyA(two, ""), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExA(two, "Late", 0, REG_NONE, nullptr, 0), ERROR_KEY_DELETED);
  EXPECT_EQ(RegCloseKey(two), ERROR_SUCCESS);

  RegCloseKey(CreateKey(top, "One\\Two\\Three\\Four"));
  EXPECT_EQ(RegDeleteTreeA(top, "one"), ERROR_SUCCESS);
  EXPECT_EQ(SubkeyNames(top), (std::vector<std::string>{"Side"}));
  EXPECT_EQ(RegDeleteTreeA(top, "one"), ERROR_FILE_NOT_FOUND);

  // With a null name the subkeys and values go but the key itself stays, which the last open
  // checks. Naming a subkey, as above, removes that subkey too.
  EXPECT_EQ(RegDeleteTreeA(top, nullptr), ERROR_SUCCESS) << "empties the key itself";
  EXPECT_TRUE(SubkeyNames(top).empty());
  EXPECT_TRUE(ValueNames(top).empty());
  EXPECT_EQ(RegCloseKey(top), ERROR_SUCCESS);
  EXPECT_FALSE(Query(HKEY_CURRENT_USER, "Software\\Tree", "Kept").found);
  HKEY stillThere;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Tree", 0, KEY_READ, &stillThere), ERROR_SUCCESS);
  RegCloseKey(stillThere);
}

TEST_F(RegistryTest, DamagedHiveIsReportedOnceAndMovedAside) {
  HKEY key = CreateKey(HKEY_CURRENT_USER, "Software\\Damage");
  SetText(key, "Text", "a value that makes the file long enough");
  RegCloseKey(key);
  key = CreateKey(HKEY_LOCAL_MACHINE, "SOFTWARE\\Healthy");
  SetDword(key, "Number", 5);
  RegCloseKey(key);
  // Read after the closes above, which wrote the hives. The long text makes sure that half of the
  // file is still a sizeable piece.
  const std::string hive = registry_.HivePath("user.hive");
  const std::string whole = ReadFile(hive);
  ASSERT_GT(whole.size(), 60u);
  std::string tooDeep = "corvane-hive 1\nkey";
  // Counts from 0 to 512 inclusive, so the line names 513 levels, one more than the deepest
  // allowed.
  for (int level = 0; level <= 512; ++level) tooDeep += " \"k\"";
  tooDeep += "\nend\n";

  struct Case {
    const char* label;
    std::string text;
  };
  // A good file starts with the header line and finishes with "end". The second case cuts exactly
  // before that last line, so each line left is well formed and just the end marker tells that
  // something is missing.
  const Case cases[] = {
      {"cut in a line", whole.substr(0, whole.size() / 2)},
      {"cut after a line", whole.substr(0, whole.rfind("end\n"))},
      {"empty", ""},
      {"not a hive", "just some text\n"},
      {"bad escape", "corvane-hive 1\nkey \"a\\q\"\nend\n"},
      {"value before any key", "corvane-hive 1\nvalue \"x\" dword #1\nkey\nend\n"},
      {"odd hexadecimal", "corvane-hive 1\nkey\nvalue \"x\" binary abc\nend\n"},
      {"keys nested too deep", tooDeep},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Frees the plain ".damaged" name for this case, as a name already taken makes the next file
    // go to a numbered one.
    std::filesystem::remove(hive + ".damaged");
    WriteFile(hive, c.text);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(Query(HKEY_CURRENT_USER, "Software\\Damage", "Text").found);
    // Asks a second time within the same capture, so that a second report would show up in the
    // text.
    EXPECT_FALSE(Query(HKEY_CURRENT_USER, "Software\\Damage", "Text").found);
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find(hive), std::string::npos) << report;
    // The first mention of the path and the last one followed by " is" are at the same position
    // only if there is a single such report.
    EXPECT_EQ(report.find(hive), report.rfind(hive + " is")) << "reported once: " << report;
    EXPECT_EQ(ReadFile(hive + ".damaged"), c.text) << "moved aside as it was";
    EXPECT_FALSE(std::filesystem::exists(hive));
    EXPECT_EQ(QueryDword(HKEY_LOCAL_MACHINE, "SOFTWARE\\Healthy", "Number"), 5u) << "other hives unharmed";
  }

  // A second damaged file does not replace the first one set aside.
  WriteFile(hive, "again damaged\n");
  testing::internal::CaptureStderr();
  // The key needn't exist. The query is there to make the changed hive file be read.
  Query(HKEY_CURRENT_USER, "Software", "x");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(ReadFile(hive + ".damaged.2"), "again damaged\n");

  key = CreateKey(HKEY_CURRENT_USER, "Software\\Fresh");
  SetDword(key, "Number", 9);
  RegCloseKey(key);
  // The end marker is 4 bytes long, so finding its last occurrence at size - 4 means the file
  // finishes with it.
  EXPECT_EQ(ReadFile(hive).rfind("end\n"), ReadFile(hive).size() - 4) << "a whole new file";
}

TEST_F(RegistryTest, AHiveThatIsNoFileIsMovedAsideAndStartedOver) {
  struct Case {
    const char* label;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    void (*make)(const std::string& path);
  };
  const Case cases[] = {
      {"a folder",
       [](const std::string& path) {
         std::filesystem::create_directory(path);
         // With a file inside, the folder can't be removed by a plain delete. That is also why the
         // clean-up in the loop uses remove_all.
         std::ofstream(path + "/inside") << "kept";
       }},
      {"a named pipe", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
  };
  for (const char* name : {"classes.hive", "machine.hive"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + " as " + c.label);
      const std::string hive = registry_.HivePath(name);
      std::filesystem::remove_all(hive);
      std::filesystem::remove_all(hive + ".damaged");
      c.make(hive);
      // Each root keeps its keys in its own file, so the root has to match the file that was
      // replaced.
      const HKEY root = std::string(name) == "classes.hive" ? HKEY_CLASSES_ROOT : HKEY_LOCAL_MACHINE;
      testing::internal::CaptureStderr();
      HKEY key = CreateKey(root, "SOFTWARE\\Fresh");
      SetDword(key, "Number", 7);
      RegCloseKey(key);
      const std::string report = testing::internal::GetCapturedStderr();
      EXPECT_NE(report.find(hive + " is damaged"), std::string::npos) << report;
      EXPECT_EQ(QueryDword(root, "SOFTWARE\\Fresh", "Number"), 7u);
      EXPECT_TRUE(std::filesystem::is_regular_file(hive)) << "a new hive in its place";
      // symlink_status looks at the entry itself and doesn't follow a link. Nothing is opened
      // either, which would block on the pipe.
      EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(hive + ".damaged"))) << "what was there kept";
    }
  }
}

TEST_F(RegistryTest, SaveRemovesWhatAnInterruptedSaveLeftBehind) {
  const std::string hive = registry_.HivePath("user.hive");
  // Both names begin with the hive's own name. Only the ".saving-" one may be removed by the save
  // that closing the key sets off.
  WriteFile(hive + ".saving-a1B2c3", "half a hive");
  WriteFile(hive + ".backup", "the user's own file");
  HKEY key = CreateKey(HKEY_CURRENT_USER, "Software\\Saved");
  RegCloseKey(key);
  EXPECT_FALSE(std::filesystem::exists(hive + ".saving-a1B2c3"));
  EXPECT_TRUE(std::filesystem::exists(hive + ".backup"));
  EXPECT_TRUE(std::filesystem::exists(hive));
}

// Formatted rather than "V" + std::to_string(n), which GCC 12 at -O3 warns
// about falsely (-Wrestrict).
std::string Numbered(const char* prefix, int n) {
  // Large enough for the prefixes used here: the longest has 18 characters, and an int adds at
  // most 11 and the zero.
  char text[64];
  std::snprintf(text, sizeof text, "%s%d", prefix, n);
  return text;
}

TEST_F(RegistryTest, ThreadsWritingAtOnceLoseNothing) {
  constexpr int kThreads = 4;
  constexpr int kValuesEach = 50;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value, since the loop changes it while earlier threads are running. Each
    // thread opens and closes its key around every value, so the threads also compete in creating
    // the shared parents and in saving.
    threads.emplace_back([t] {
      for (int i = 0; i < kValuesEach; ++i) {
        HKEY key = CreateKey(HKEY_CURRENT_USER, Numbered("Software\\Threads\\T", t).c_str());
        SetDword(key, Numbered("V", i).c_str(), static_cast<DWORD>(t * 1000 + i));
        RegCloseKey(key);
      }
    });
  }
  // The values are read only after all threads are done. Each number tells its writer: thread 3
  // stores 3049 as its last one, and no two threads share a number while kValuesEach stays below
  // 1000.
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    std::string path = Numbered("Software\\Threads\\T", t);
    for (int i = 0; i < kValuesEach; ++i) {
      EXPECT_EQ(QueryDword(HKEY_CURRENT_USER, path.c_str(), Numbered("V", i).c_str()),
                static_cast<DWORD>(t * 1000 + i));
    }
  }
}

}  // namespace
