// Folder sizes, COM server paths, running programs and external runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/tests/helpers/TestInprocServer.h"
#include "platform/tests/helpers/BesideTests.h"
#include "tools/hmis/SetupExports.h"
#include "tools/hmis/tests/helpers/SetupTestEnvironment.h"

using namespace setup_test;

namespace {

TEST(SetupFiles, CopyFileSizeCountsEachRealFolderOnceAndWrapsAt32Bits) {
  TemporaryFolder folder;
  namespace fs = std::filesystem;
  folder.Write("a.txt", std::string(100, 'a'));
  fs::create_directories(folder.File("sub"));
  folder.Write("sub/b.txt", std::string(50, 'b'));
  folder.Write(".hidden", std::string(1000, 'h'));
  fs::create_directory_symlink(folder.path(), folder.File("sub/loop"));
  fs::create_directory_symlink(folder.File("sub"), folder.File("again"));
  folder.Write("sparse.bin", "");
  // The size is 2^32 + 10, of which 32 bits keep 10. Resizing sets it without writing that much
  // data.
  fs::resize_file(folder.File("sparse.bin"), (uint64_t{1} << 32) + 10);
  std::string path = folder.path();
  EXPECT_EQ(HMSetup_GetCopyFileSize(path.data()), 160u);
  std::string withSeparator = path + "/";
  EXPECT_EQ(HMSetup_GetCopyFileSize(withSeparator.data()), 160u);
  std::string missing = folder.File("none");
  EXPECT_EQ(HMSetup_GetCopyFileSize(missing.data()), 0u);
}

// The 1 as last argument forbids overwriting, so the second copy fails on the existing target.
// HmRenameDirectory renames a plain file too and answers 0 on success, unlike the copy, which
// answers true.
TEST(SetupFiles, CopyAndRename) {
  TemporaryFolder folder;
  std::string source = folder.Write("a.txt", "abc");
  std::string target = folder.File("b.txt");
  EXPECT_TRUE(HMSetup_CopyFile(source.data(), target.data(), 1));
  EXPECT_FALSE(HMSetup_CopyFile(source.data(), target.data(), 1));
  std::string renamed = folder.File("c.txt");
  EXPECT_EQ(HmRenameDirectory(target.data(), renamed.data()), 0);
  EXPECT_EQ(ReadFile(renamed), "abc");
}

class DllPath : public ::testing::Test {
 protected:
  // Returns what the buffer holds after the call and leaves the call's result in length, so a test
  // must call Answer before it checks length. The preset text tells an untouched buffer from an
  // emptied one.
  std::string Answer(int outSize) {
    char clsid[] = "{6E1A5C30-2B7D-4F19-9A44-13C85E027BD1}";
    char out[512] = "untouched";
    length = HMSetup_GetDLLPathFromCLSID(clsid, out, outSize);
    return out;
  }
  TemporaryRegistry registry;
  // No test expects -1, so it shows up if length is read before a call.
  int length = -1;
};

TEST_F(DllPath, AFullPathComesBackAsItStands) {
  // A null value name sets the key's default value, where COM keeps the server path.
  SetText(HKEY_CLASSES_ROOT, kTestAdderServerKey, nullptr, "/opt/somewhere/server.so");
  EXPECT_EQ(Answer(260), "/opt/somewhere/server.so");
  // The path has 24 characters and needs 25 with its final zero, which is why a size of 24 is
  // refused below.
  EXPECT_EQ(length, 24);
  // Too small a buffer is refused, never cut.
  EXPECT_EQ(Answer(24), "untouched");
  EXPECT_EQ(length, 0);
}

TEST_F(DllPath, ABareNameIsResolvedWithoutLoadingTheServer) {
  SetText(HKEY_CLASSES_ROOT, kTestAdderServerKey, nullptr, kTestServerFileName);
  // The expected path is canonical, so links in the test folder's path do not make the comparison
  // fail.
  std::string expected = std::filesystem::canonical(BinFolder() + "/" + kTestServerFileName).string();
  EXPECT_EQ(Answer(260), expected);
  EXPECT_EQ(length, static_cast<int>(expected.size()));
  // No module handle means that the path was found without running any code of the server.
  EXPECT_FALSE(GetModuleHandleA(kTestServerFileName));
}

// Both a missing key and a name that resolves to no file empty the buffer, whereas a buffer that
// is too small is left untouched.
TEST_F(DllPath, AMissingServerGivesAnEmptyText) {
  EXPECT_EQ(Answer(260), "");
  EXPECT_EQ(length, 0);
  SetText(HKEY_CLASSES_ROOT, kTestAdderServerKey, nullptr, "NoSuchServer.dll");
  EXPECT_EQ(Answer(260), "");
}

struct RunCase {
  std::string arguments;
  DWORD result;
  std::string errorText;
};

// The exit code is looked up as a system error code: 5 gives the access denied text, and a code
// without a text is named by its number. A child ended by signal 9 counts as 128 + 9 = 137. Exit
// code 0 leaves the text alone.
TEST(SetupProcesses, SilentRunExternalWaitAnswersTheExitCodeAndItsText) {
  const RunCase kCases[] = {
      {"exit 0", 0, "unchanged"},
      {"exit 5", 5, "Access is denied."},
      {"signal 9", 137, "Unknown error 137."},
  };
  for (const RunCase& c : kCases) {
    // Only the program is quoted, since its folder may hold blanks; the arguments must stay
    // separate words.
    std::string line = PlatformQuoteArgument(BesideTests("platform_ExitWith")) + " " + c.arguments;
    char errorText[260] = "unchanged";
    EXPECT_EQ(HMSetup_SilentRunExternalWait(line.data(), errorText), c.result) << c.arguments;
    EXPECT_STREQ(errorText, c.errorText.c_str()) << c.arguments;
  }
  std::string missing = "/nonexistent/program";
  char errorText[260] = "unchanged";
  // A program that cannot be started answers E_FAIL instead of an exit code.
  EXPECT_EQ(HMSetup_SilentRunExternalWait(missing.data(), errorText), 0x80004005u);
}

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(SetupProcesses, CheckIfAppIsRunningFindsATopLevelWindowOfTheClass) {
  TemporaryRegistry registry;
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = PlainProc;
  windowClass.lpszClassName = "CorvaneSetupProbe";
  ASSERT_TRUE(RegisterClassA(&windowClass));
  char name[] = "CorvaneSetupProbe";
  char empty[] = "";
  char exe[] = "corv";
  // The class is registered but has no window yet, and that alone does not count as running.
  EXPECT_EQ(HMSetup_CheckIfAppIsRunning(name), 0);
  HWND window = CreateWindowExA(0, name, "probe", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, HWND(), HMENU(), HINSTANCE(),
                                nullptr);
  ASSERT_TRUE(window);
  EXPECT_EQ(HMSetup_CheckIfAppIsRunning(name), 1);
  // No App Paths entry for corv has been written yet, so the window alone gives this answer.
  EXPECT_EQ(HMSetup_CheckIfAppIsRunningEx(name, exe), 1);
  DestroyWindow(window);
  EXPECT_EQ(HMSetup_CheckIfAppIsRunning(name), 0);
  // By the program's file: a program that runs cannot be opened for writing.
  // A copy of its own, so no other test's run of the child counts.
  TemporaryFolder folder;
  std::string program = folder.File("corv");
  std::filesystem::copy_file(BesideTests("platform_ExitWith"), program);
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  // The default value of the App Paths key leads from the name corv to the copied file.
  SetText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\corv", nullptr, program);
  // With an empty class name only the program file can decide, and it exists but is not running.
  EXPECT_EQ(HMSetup_CheckIfAppIsRunningEx(empty, exe), 0);
  std::string line = PlatformQuoteArgument(program) + " wait";
  STARTUPINFOA startup{};
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  EXPECT_EQ(HMSetup_CheckIfAppIsRunningEx(empty, exe), 1);
  kill(static_cast<pid_t>(process.dwProcessId), SIGKILL);
  // The wait makes sure the child has ended before its handles are closed and its folder is
  // removed.
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  EXPECT_EQ(HMSetup_CheckIfAppIsRunning(nullptr), 0);
}

}  // namespace
