/*
 * Runs the file-association functions against the HKEY_CLASSES_ROOT branch, with a
 * TemporaryRegistry held by the fixture. Tests lay down raw values with Store or through the
 * functions themselves, then read them back with Stored, so the layout is checked without leaning
 * on the getters. Extensions are passed without their dot, while the keys carry it: "crv" is
 * looked up under ".crv". Change notices are counted from a base that SetUp takes and that the
 * take-over test takes again for each case.
 */
#include "framework/core/shell/FileTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/errors.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/tests/helpers/TemporaryRegistry.h"

namespace {

// Association notices sent since the count was last taken.
int g_noticeBase = 0;
int Notices() { return platform::AssociationChangeCount() - g_noticeBase; }

// Fields not set here stay zero. The path must fit commandPath with its terminator, as strcpy
// checks no length.
FileTypeInfo Info(const char* path, uint32_t iconIsIndex, uint32_t icon, uint32_t flags) {
  FileTypeInfo info{};
  std::strcpy(info.description, "Corvane Image");
  std::strcpy(info.commandPath, path);
  info.iconIsIndex = iconIsIndex;
  info.iconNumber = icon;
  info.flags = flags;
  return info;
}

// The value as stored, or "<none>".
std::string Stored(const char* path, const char* name) {
  HKEY key{};
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return "<none>";
  char text[1024] = {};
  // One byte of the zeroed buffer is held back, so the text ends even when the value was stored
  // without a terminator.
  DWORD size = sizeof text - 1;
  DWORD type = 0;
  LONG result = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<LPBYTE>(text), &size);
  RegCloseKey(key);
  return result == ERROR_SUCCESS ? std::string(text) : "<none>";
}

// The size is stored as given, so a caller counts the terminator itself: "X.crv" takes 6. A failed
// assertion here leaves only this helper; the calling test runs on.
void Store(const char* path, const char* name, DWORD type, const void* data, DWORD size) {
  HKEY key{};
  ASSERT_EQ(RegCreateKeyExA(HKEY_CLASSES_ROOT, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  RegCloseKey(key);
}

class FileTypes : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken just before the test body, so notices from earlier tests do not count.
    g_noticeBase = platform::AssociationChangeCount();
  }

  TemporaryRegistry registry_;
};

TEST_F(FileTypes, RegisteredKeyLayout) {
  struct Case {
    uint32_t iconIsIndex;
    uint32_t icon;
    uint32_t flags;
    const char* iconText;
    const char* command;
  };
  for (Case c : {Case{1, 2, kWriteOpenCommand, "/opt/corv/Corv,2", "\"/opt/corv/Corv\" \"%1\""},
                 Case{0, 130, 0, "/opt/corv/Corv,-130", "<none>"}}) {
    ASSERT_EQ(RegisterFileType("HarrowmereCorvaneFile.crv", Info("/opt/corv/Corv", c.iconIsIndex, c.icon, c.flags)),
              0u);
    EXPECT_EQ(Stored("HarrowmereCorvaneFile.crv", nullptr), "Corvane Image");
    EXPECT_EQ(Stored("HarrowmereCorvaneFile.crv\\DefaultIcon", nullptr), c.iconText);
    EXPECT_EQ(Stored("HarrowmereCorvaneFile.crv\\Shell\\Open\\Command", nullptr), c.command)
        << "registering again replaces the whole key";
  }
  // One empty argument is enough for a refusal, be it the ProgID or the program path.
  EXPECT_EQ(RegisterFileType("", Info("/opt/corv/Corv", 1, 0, 0)), kStatusBadArgument);
  EXPECT_EQ(RegisterFileType("X.crv", Info("", 1, 0, 0)), kStatusBadArgument);
}

TEST_F(FileTypes, HandAddedSubkeysGoWithARegistration) {
  ASSERT_EQ(RegisterFileType("X.crv", Info("/opt/corv/Corv", 1, 0, kWriteOpenCommand)), 0u);
  // A verb that RegisterFileType does not write itself; the next registration has to remove it and
  // still leave Open in place.
  Store("X.crv\\Shell\\Print\\Command", nullptr, REG_SZ, "lpr", 4);
  ASSERT_EQ(RegisterFileType("X.crv", Info("/opt/corv/Corv", 1, 0, kWriteOpenCommand)), 0u);
  EXPECT_EQ(ClassesKeyExists("X.crv\\Shell\\Print"), 0);
  EXPECT_EQ(ClassesKeyExists("X.crv\\Shell\\Open"), 1);
  // The key still holds Shell\Open here, so this also shows that deletion takes the subkeys along.
  EXPECT_EQ(DeleteProgIdKey("X.crv"), 0u);
  EXPECT_EQ(ClassesKeyExists("X.crv"), 0);
  // An empty ProgID gives the general failure here, not the bad-argument status that
  // RegisterFileType answers.
  EXPECT_EQ(DeleteProgIdKey(""), kStatusFailed);
}

TEST_F(FileTypes, OpenCommandGivesTheBareProgramPath) {
  struct Case {
    const char* stored;
    const char* program;
  };
  // A quoted program is taken whole, blanks included, and loses its quotes; an unquoted one ends
  // where its arguments begin; a command without arguments comes back unchanged.
  for (Case c : {Case{"\"/opt/My Programs/Corv\" \"%1\"", "/opt/My Programs/Corv"},
                 Case{"/opt/corv/Corv \"%1\"", "/opt/corv/Corv"}, Case{"/opt/corv/Corv", "/opt/corv/Corv"}}) {
    // The lookup takes two steps: .crv names the ProgID X.crv, and the command is read from
    // beneath that key.
    Store(".crv", nullptr, REG_SZ, "X.crv", 6);
    Store("X.crv\\Shell\\Open\\Command", nullptr, REG_SZ, c.stored, static_cast<DWORD>(std::strlen(c.stored) + 1));
    String program;
    EXPECT_EQ(GetExtensionOpenCommand("crv", program), 0u) << c.stored;
    EXPECT_EQ(std::string(program), c.program);
  }
  // The loop left .crv pointing at X.crv, so registering the ProgID alone is enough for the lookup
  // below.
  ASSERT_EQ(RegisterFileType("X.crv", Info("/opt/My Programs/Corv", 1, 0, kWriteOpenCommand)), 0u);
  String program;
  EXPECT_EQ(GetExtensionOpenCommand("crv", program), 0u);
  EXPECT_EQ(std::string(program), "/opt/My Programs/Corv") << "the round trip keeps a path with blanks whole";
  EXPECT_EQ(GetExtensionOpenCommand("none", program), kStatusFailed);
}

TEST_F(FileTypes, ExtensionProgIdFollowsTheValueRules) {
  // With its terminator this makes 301 bytes, past the limit of 260.
  const std::string longName(300, 'p');
  const uint32_t number = 5;
  struct Case {
    const char* what;
    DWORD type;
    const void* data;
    DWORD size;
    const char* progId;
  };
  // The answer is 1 for all four, even where the value cannot be used; only the empty text tells
  // the caller so. The third case stores the 5 letters of "Y.crv" without the terminator.
  for (const Case& c : {Case{"a text", REG_SZ, "Y.crv", 6, "Y.crv"},
                        Case{"a number", REG_DWORD, &number, 4, ""},
                        Case{"no terminator", REG_SZ, "Y.crv", 5, ""},
                        Case{"over 260 bytes", REG_SZ, longName.c_str(), 301, ""}}) {
    Store(".crv", nullptr, c.type, c.data, c.size);
    // Filled beforehand, so that an unusable value must be seen to clear the output and not just
    // leave it alone.
    String progId("stale");
    EXPECT_EQ(GetExtensionProgId("crv", progId), 1) << c.what;
    EXPECT_EQ(std::string(progId), c.progId) << c.what;
  }
  String progId;
  EXPECT_EQ(GetExtensionProgId("none", progId), 0);
  Store(".crv", nullptr, REG_SZ, "Y.crv", 6);
  // A null ProgID asks for no particular handler: .crv answers 1, and .none, which has no key,
  // answers 0.
  EXPECT_EQ(IsExtensionRegisteredTo("crv", nullptr), 1);
  EXPECT_EQ(IsExtensionRegisteredTo("crv", "Y.crv"), 1);
  EXPECT_EQ(IsExtensionRegisteredTo("crv", "y.crv"), 0) << "compared case-sensitively";
  EXPECT_EQ(IsExtensionRegisteredTo("none", nullptr), 0);
}

// Taking an extension over and giving it back, as the program does.
TEST_F(FileTypes, TakeOverAndGiveBack) {
  struct Case {
    const char* what;
    const char* before;  // null: the extension had no ProgID
    bool previousKeyExists;
    const char* after;
  };
  for (const Case& c : {Case{"no handler before", nullptr, false, "<none>"},
                        Case{"a handler that still exists", "Other.png", true, "Other.png"},
                        Case{"a handler that is gone", "Gone.png", false, "<none>"}}) {
    // The cases share one registry, so the extension starts clean each time. Other.png stays
    // behind from the second case, which is why the third names a different handler.
    RegDeleteTreeA(HKEY_CLASSES_ROOT, ".png");
    if (c.before != nullptr) Store(".png", nullptr, REG_SZ, c.before, static_cast<DWORD>(std::strlen(c.before) + 1));
    if (c.previousKeyExists) Store(c.before, nullptr, REG_SZ, "Other", 6);
    g_noticeBase = platform::AssociationChangeCount();

    String ours;
    MakeProgId(ours, "HarrowmereCorvaneFile", "png");
    ASSERT_EQ(RegisterFileType(ours, Info("/opt/corv/Corv", 1, 1, kWriteOpenCommand)), 0u);
    String current;
    GetExtensionProgId("png", current);
    // The test keeps our own ProgID from being saved as the handler to go back to. In the first
    // case current is empty and is saved all the same, so HmPrevious then exists with an empty
    // text.
    if (!(current == ours)) SetPreviousFileHandler("png", current);
    ASSERT_EQ(SetExtensionProgId("png", ours, 0), 0u);
    // The last argument of SetExtensionProgId was 0, which holds the notice back.
    EXPECT_EQ(Notices(), 0);
    EXPECT_EQ(Stored(".png", "HmPrevious"), c.before != nullptr ? c.before : "") << c.what;
    EXPECT_EQ(IsExtensionRegisteredTo("png", "HarrowmereCorvaneFile.png"), 1);

    String previous;
    ASSERT_EQ(GetPreviousFileHandler("png", previous), 0u);
    // A saved handler is put back only while its key exists. "Gone.png" was saved but has no key,
    // so the extension is cleared, just as when nothing was saved.
    if (!previous.IsEmpty() && ClassesKeyExists(previous)) {
      EXPECT_EQ(SetExtensionProgId("png", previous, 1), 0u);
    } else {
      EXPECT_EQ(ClearExtensionProgId("png", 1), 0u);
    }
    // This must follow the read above, since the saved name is lost with the value.
    EXPECT_EQ(DeletePreviousFileHandler("png"), 0u);
    EXPECT_EQ(DeleteProgIdKey(ours), 0u);
    EXPECT_EQ(Stored(".png", nullptr), c.after) << c.what;
    EXPECT_EQ(Stored(".png", "HmPrevious"), "<none>") << c.what;
    EXPECT_EQ(ClassesKeyExists(ours), 0);
    // Only the restoring or clearing call passed 1, so the whole round sends a single notice.
    EXPECT_EQ(Notices(), 1) << c.what;
  }
}

TEST_F(FileTypes, ValueDeletionFailures) {
  // An empty extension is a bad argument, while one without a key is a plain failure.
  EXPECT_EQ(ClearExtensionProgId("", 1), kStatusBadArgument);
  EXPECT_EQ(DeletePreviousFileHandler(""), kStatusBadArgument);
  EXPECT_EQ(ClearExtensionProgId("none", 1), kStatusFailed);
  EXPECT_EQ(DeletePreviousFileHandler("none"), kStatusFailed);
  String previous("stale");
  EXPECT_EQ(GetPreviousFileHandler("fresh", previous), 0u);
  EXPECT_TRUE(previous.IsEmpty());
  EXPECT_EQ(ClassesKeyExists(".fresh"), 1) << "asking for the previous handler makes the key";
  // The key exists by now but holds no HmPrevious value, and that alone makes the deletion fail.
  EXPECT_EQ(DeletePreviousFileHandler("fresh"), kStatusFailed);
  // The clears above asked for a notice, but a failed one sends none.
  EXPECT_EQ(Notices(), 0);
}

}  // namespace
