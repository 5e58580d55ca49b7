/*
 * Checks how the paths of preset and key files are resolved: to the installed file beside the
 * program, or to a user's copy in a data folder. The fixture installs a small file and points
 * XDG_DATA_HOME at a temporary folder. The tests then set the flag, folder and message box answer
 * in the shared services object, call a resolver, and look at the status, the path and the files
 * on disk. A last test covers the notice posted to the main window.
 */
#include "framework/core/presets/UserFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/core/base/CommonStrings.h"
#include "framework/core/tests/helpers/TestAppServices.h"
#include "platform/dialogs.h"
#include "platform/kernel.h"
#include "platform/win32.h"

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The last part of the default user folder; "Default" stands in when the name cannot be had.
std::string LogonName() {
  char name[300] = {};
  DWORD size = sizeof(name);
  return GetUserNameA(name, &size) ? name : "Default";
}

class UserFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    CommonStrings::Module().Load(GetModuleHandleA(nullptr));
    std::string pattern = (fs::temp_directory_path() / "corv-userfiles-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so the pattern must be writable and is copied
    // to data_ only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    data_ = pattern;
    // User folders are then made below the temporary folder, which TearDown removes as a whole.
    setenv("XDG_DATA_HOME", data_.c_str(), 1);
    String folder;
    ASSERT_EQ(GetModuleDirectory(folder), 0u);
    program_ = folder.c_str();
    name_ = "UserFilesTest-" + std::to_string(getpid()) + ".cps";
    // The unnamed stream is closed at the end of the statement, so the bytes are on disk before a
    // test starts.
    std::ofstream(program_ + name_) << "installed";
  }
  void TearDown() override {
    unsetenv("XDG_DATA_HOME");
    fs::remove(program_ + name_);
    fs::remove_all(data_);
  }

  std::string DefaultFolder() const { return data_ + "/Harrowmere/CorvTest/" + LogonName(); }

  TestAppServices services_;
  std::string data_;
  std::string program_;
  std::string name_;
};

TEST_F(UserFiles, ProgramFolderIsTheTestProgramsOwn) {
  char self[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameA(nullptr, self, MAX_PATH), 0u);
  // parent_path drops the last separator, so it is added again: "/a/b/test" gives "/a/b/".
  EXPECT_EQ(program_, fs::path(self).parent_path().string() + "/");
}

TEST_F(UserFiles, InstalledFileWithoutTheUserFlag) {
  String path;
  EXPECT_EQ(ResolvePresetFile(path, name_.c_str()), 0u);
  EXPECT_EQ(std::string(path), program_ + name_);
  EXPECT_FALSE(fs::exists(DefaultFolder())) << "no user folder is made";
  // The settings receive the default folder even though this call does not use it.
  EXPECT_EQ(std::string(services_.settings.presetFileFolder), DefaultFolder()) << "the default is kept for saving";
}

TEST_F(UserFiles, UserCopyIsMadeOnceAndThenUsed) {
  services_.settings.userPresetFile = 1;
  String path;
  EXPECT_EQ(ResolvePresetFile(path, name_.c_str()), 0u);
  EXPECT_EQ(std::string(path), DefaultFolder() + "/" + name_);
  EXPECT_EQ(ReadAll(path.c_str()), "installed");
  // The changed text shows whether the second call copies again: a new copy would read
  // "installed".
  std::ofstream(path.c_str()) << "the user's own";
  EXPECT_EQ(ResolvePresetFile(path, name_.c_str()), 0u);
  EXPECT_EQ(ReadAll(path.c_str()), "the user's own") << "the copy is not made again";
}

TEST_F(UserFiles, FallsBackToTheInstalledFile) {
  struct Case {
    const char* what;
    std::string folder;
    bool emptyCopy;
    Status status;
    std::string expected;
  };
  // A regular file as the parent makes creating the folder below it fail, whatever the user's
  // permissions are.
  const std::string blocked = data_ + "/file-in-the-way";
  std::ofstream(blocked) << "x";
  // The first two cases end at the installed file with kStatusInstalledFileUsed. The relative
  // folder is not an error: it is replaced by the default one, where a copy is made, and the
  // status is 0.
  for (const Case& c : {Case{"an empty copy is never overwritten", data_ + "/own", true, kStatusInstalledFileUsed,
                             program_ + name_},
                        Case{"a folder that cannot be made", blocked + "/sub", false, kStatusInstalledFileUsed,
                             program_ + name_},
                        Case{"a relative folder counts as empty", "relative/folder", false, 0,
                             DefaultFolder() + "/" + name_}}) {
    services_.settings.userPresetFile = 1;
    // Set anew for each case, because resolving can write a folder back into the settings.
    services_.settings.presetFileFolder = c.folder.c_str();
    if (c.emptyCopy) {
      fs::create_directories(c.folder);
      std::ofstream(c.folder + "/" + name_);
    }
    String path;
    EXPECT_EQ(ResolvePresetFile(path, name_.c_str()), c.status) << c.what;
    EXPECT_EQ(std::string(path), c.expected) << c.what;
    if (c.emptyCopy) {
      // The empty copy must stay empty, although it was passed over for the installed file.
      EXPECT_EQ(fs::file_size(c.folder + "/" + name_), 0u) << c.what;
    }
  }
}

TEST_F(UserFiles, MissingFilesAndAMissingModule) {
  String path;
  EXPECT_EQ(ResolvePresetFile(path, "no-such-file.cps"), kStatusDataFileMissing);
  EXPECT_EQ(std::string(path), program_ + "no-such-file.cps") << "the path is handed out also on failure";
  // Without registered services the call fails. They are put back below, before later code relies
  // on them.
  AppServices::Set(nullptr);
  EXPECT_EQ(ResolveIniFile(path, name_.c_str()), kStatusFailed);
  AppServices::Set(&services_);
}

TEST_F(UserFiles, ReadOnlyPresetFileAsksAndKeyFileNever) {
  const std::string file = program_ + name_;
  struct Case {
    int answer;
    bool stillReadOnly;
  };
  // The attribute is set again for each answer. No keeps it and Yes clears it, yet the path
  // resolves with status 0 both times.
  for (Case c : {Case{IDNO, true}, Case{IDYES, false}}) {
    ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
    services_.boxes.clear();
    services_.answer = c.answer;
    String path;
    EXPECT_EQ(ResolvePresetFile(path, name_.c_str()), 0u);
    ASSERT_EQ(services_.boxes.size(), 1u);
    const TestAppServices::Box& box = services_.boxes[0];
    EXPECT_EQ(box.boxId, 11u);
    EXPECT_EQ(box.flags, 15u);
    EXPECT_EQ(box.type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(box.caption, "Corvane Test");
    EXPECT_NE(box.text.find("(" + file + ") is read only"), std::string::npos) << box.text;
    EXPECT_EQ((GetFileAttributesA(file.c_str()) & FILE_ATTRIBUTE_READONLY) != 0, c.stillReadOnly);
  }

  // The Yes case has cleared the attribute, so it is set once more. An empty box list then proves
  // that no question was asked.
  ASSERT_TRUE(SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_READONLY));
  services_.boxes.clear();
  String path;
  EXPECT_EQ(ResolveIniFile(path, name_.c_str()), 0u);
  EXPECT_TRUE(services_.boxes.empty()) << "the key file is never asked about";
}

}  // namespace

namespace {

TEST(FrameNotice, PostsItsMessageToTheMainWindow) {
  TestAppServices services;
  services.mainWindow = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(services.mainWindow);
  PostFrameNotice();
  MSG msg{};
  // Equal lower and upper bounds let only message 2125 through. PeekMessageA does not wait, so a
  // missing message fails the test and does not hang it.
  ASSERT_TRUE(PeekMessageA(&msg, services.mainWindow, 2125, 2125, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 0u);
  EXPECT_EQ(msg.lParam, 0);
  DestroyWindow(services.mainWindow);
}

}  // namespace
