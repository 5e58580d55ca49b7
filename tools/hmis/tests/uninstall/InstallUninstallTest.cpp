// An install script run through the driver, then the uninstaller started
// with the UninstallString the install left: the product's registrations
// go, other products keep theirs.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/tests/helpers/TestInprocServer.h"
#include "tools/hmis/tests/helpers/SetupTestEnvironment.h"

using namespace setup_test;

namespace {

// The fixture seeds other products' registrations, Install runs a script through the driver and
// adds what the program itself would register, and Uninstall starts the command line stored in the
// registry. Installer, uninstaller and test are separate processes that share state through the
// registry and the temporary folder, so writes must be flushed before a child starts. Dumps before
// and after show that Corvane's share goes and the others' stays. The last two tests cover
// dependent uninstallers and missing arguments.
const std::string kProductKey = std::string(kUninstallKey) + "\\Corvane";
const std::string kOtherKey = std::string(kUninstallKey) + "\\Other";

class InstallUninstall : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder.File("plugins"));
    // Before: another program owns .crv, another product holds a pool entry,
    // a refcount bit and a shared file.
    SetText(HKEY_CLASSES_ROOT, ".crv", nullptr, "OtherApp.crv");
    SetText(HKEY_CLASSES_ROOT, "OtherApp.crv", nullptr, "Other picture");
    SetText(HKEY_CLASSES_ROOT, "AudioCD\\shell", nullptr, "play");
    // Registry key names ignore case, so this is the same tree as the SOFTWARE paths around it.
    SetText(HKEY_LOCAL_MACHINE, "Software\\Harrowmere\\Shared Information\\HMPool", "3", "Other");
    // The other product holds bit 1 here and in its own list. Corvane adds 2, making 3, and its
    // removal has to return the count to 1.
    SetDword(HKEY_LOCAL_MACHINE, "SOFTWARE\\Harrowmere\\Shared Key", "Refcount", 1);
    SetDword(HKEY_LOCAL_MACHINE, kOtherKey + "\\RefcountList", "Shared Key", 1);
    otherFile = folder.Write("other.so", "other");
    SetDword(HKEY_LOCAL_MACHINE, "SOFTWARE\\Harrowmere\\Shared Information\\Plug-Ins\\Other Effects\\Files",
             otherFile.c_str(), 1);
    preexisting = folder.Write("plugins/preexisting.txt", "was here");
    keyFile = folder.Write("plugins/effects.so", "effects");
    server = folder.File("plugins/server.so");
    // A real library is needed because it gets registered and unregistered. A copy is used because
    // the uninstall deletes it.
    std::filesystem::copy_file(BinFolder() + "/" + kTestServerFileName, server);
    // The log is itself a script, run by the uninstaller through -f. It gives back owner bit 2,
    // the one the install script claims.
    log = folder.Write("install.log", "HMSetup_RemoveRCPlugIn \"Effects\" 2 out32\n");
  }

  void Install(const std::string& driver) {
    // The installer leaves its uninstaller's line.
    SetText(HKEY_LOCAL_MACHINE, kProductKey, "UninstallString", "\"" + driver + "\" -f \"" + log + "\"");
    // Corvane uses id 9 for the pool and bit 2 for keys and files. The effects installer's log is
    // named but never created, so its bit 4 does not become an owner.
    std::string script = folder.Write("install.txt",
                                      "HMSetup_ConfigureUninstallInfo \"Corvane\" \"Corvane\" 9\n"
                                      "HMSetup_SetRefcountedKey \"Corvane\" \"Shared Key\" 2\n"
                                      "HMSetup_SetRefcountedKey \"Corvane\" \"Corvane Only\" 2\n"
                                      "HMSetup_PopulateRegPool \"Corvane\" 9\n"
                                      "HMSetup_CreateRCPlugInKey \"Effects\" \"Shared effects\"\n"
                                      "HMSetup_SetRCPlugInKeyFile \"Effects\" \"" + keyFile + "\" \"" +
                                          folder.File("effects-installer.log") + "\" 4\n"
                                      "HMSetup_AddRCPlugInFile \"Effects\" \"" + keyFile + "\" 2 0 0 0\n"
                                      "HMSetup_AddRCPlugInFile \"Effects\" \"" + server + "\" 2 1 0 0\n"
                                      "HMSetup_AddRCPlugInFile \"Effects\" \"" + preexisting + "\" 2 0 1 0\n"
                                      "HMSetup_RegisterDll \"" + server + "\"\n"
                                      "?RegisterAutoInsertTag@@YGXPAD@Z \"Corvane\"\n");
    // Status 0 means that each line found its function; otherwise the driver's output is shown
    // with the failure.
    ASSERT_EQ(RunProgram({DriverPath(), script}, folder.File("install.out")), 0) << ReadFile(folder.File("install.out"));
    // The program registers its extension itself.
    SetText(HKEY_LOCAL_MACHINE, kProductKey + "\\Extensions", ".crv", "");
    SetText(HKEY_CLASSES_ROOT, ".crv", nullptr, "HarrowmereCorvaneFile.crv");
    // Holds the handler that returns to the default value on uninstall.
    SetText(HKEY_CLASSES_ROOT, ".crv", "HmPrevious", "OtherApp.crv");
    SetText(HKEY_CLASSES_ROOT, "HarrowmereCorvaneFile.crv", nullptr, "Corvane picture");
    SetText(HKEY_CLASSES_ROOT, "AudioCD\\shell\\HarrowmereCorvane\\command", nullptr, "corv --cd");
  }

  // Starts the configured UninstallString and waits for it.
  void Uninstall() {
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kProductKey.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    // CreateProcessA takes a writable buffer, so the line is read into an array. A longer line
    // would fail the query below.
    char line[MAX_PATH] = {};
    DWORD size = sizeof line;
    ASSERT_EQ(RegQueryValueExA(key, "UninstallString", nullptr, nullptr, reinterpret_cast<BYTE*>(line), &size),
              ERROR_SUCCESS);
    RegCloseKey(key);
    // Install writes more values after its child has ended, and the uninstaller could not see them
    // without this.
    FlushRegistry();
    STARTUPINFOA startup{};
    PROCESS_INFORMATION process{};
    // No program name is passed, so it is taken from the start of the line, where the quotes mark
    // its end.
    ASSERT_TRUE(CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
    ASSERT_EQ(WaitForSingleObject(process.hProcess, INFINITE), WAIT_OBJECT_0);
    // This starting value is not 0, so a failed query for the exit code also fails the check.
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process.hProcess, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
  }

  TemporaryRegistry registry;
  TemporaryFolder folder;
  // Declared after folder because it creates its own folders inside it; destruction then runs in
  // the reverse order.
  ChildFolders childFolders{folder};
  std::string otherFile, preexisting, keyFile, server, log;
};

TEST_F(InstallUninstall, RecordsThenGivesBackWhatTheProductTook) {
  Install(DriverPath());
  // The command line now ends with the appended -c and -z, and the list records bit 2 for both
  // keys, which the uninstall later clears.
  EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, kProductKey),
            "UninstallString=\"" + DriverPath() + "\" -f \"" + log + "\" -c \"Corvane\" -z \"Corvane\"\n"
            "HMProductID=9\n"
            "Extensions\n"
            "  .crv=\n"
            "RefcountList\n"
            "  Shared Key=2\n"
            "  Corvane Only=2\n");
  EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, "SOFTWARE\\Harrowmere\\Shared Key"), "Refcount=3\n");
  EXPECT_EQ(Dump(HKEY_CLASSES_ROOT, "AudioCD\\shell"),
            "@=HarrowmereCorvane\nHmPrevious=play\nHarrowmereCorvane\n  command\n    @=corv --cd\n");
  EXPECT_EQ(Dump(HKEY_CLASSES_ROOT, kTestAdderServerKey), "@=" + std::filesystem::canonical(server).string() + "\n");
  // Bit 2 stands alone for the key file, with the COM mark for the server (268435456 + 2) and with
  // the preexisting mark for the text file (67108864 + 2).
  EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, "SOFTWARE\\Harrowmere\\Shared Information\\Plug-Ins\\Effects"),
            "@=Shared effects\nKeyFile=" + keyFile + "\nSingleInstallerLogFile=" + folder.File("effects-installer.log") +
                "\nPlugInBitmap=4\nFiles\n  " + keyFile + "=2\n  " + server + "=268435458\n  " + preexisting +
                "=67108866\n");

  Uninstall();

  EXPECT_EQ(Dump(HKEY_CLASSES_ROOT, ".crv"), "@=OtherApp.crv\n");
  EXPECT_EQ(Dump(HKEY_CLASSES_ROOT, "OtherApp.crv"), "@=Other picture\n");
  EXPECT_EQ(Dump(HKEY_CLASSES_ROOT, "HarrowmereCorvaneFile.crv"), "(missing)");
  EXPECT_EQ(Dump(HKEY_CLASSES_ROOT, "AudioCD\\shell"), "@=play\n");
  // The server's own key is gone, leaving CLSID empty but present.
  EXPECT_EQ(Dump(HKEY_CLASSES_ROOT, "CLSID"), "");
  // What is left of the maker's tree is the other product's.
  EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, "SOFTWARE\\Harrowmere"),
            "Shared Information\n"
            "  HMPool\n"
            "    3=Other\n"
            "  Plug-Ins\n"
            "    Other Effects\n"
            "      Files\n"
            "        " + otherFile + "=1\n"
            "Shared Key\n"
            "  Refcount=1\n");
  // The uninstall entry itself belongs to the uninstaller, which removes it.
  EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, kProductKey + "\\RefcountList"), "(missing)");
  EXPECT_FALSE(Exists(keyFile));
  EXPECT_FALSE(Exists(server));
  // It had the same owner as the deleted files; the preexisting mark is what keeps it.
  EXPECT_TRUE(Exists(preexisting));
  EXPECT_TRUE(Exists(otherFile));
}

TEST_F(InstallUninstall, StartsADependentUninstallerWithExactlyItsArguments) {
  // An uninstaller in a folder with blanks, and log data holding a quote.
  std::filesystem::create_directories(folder.File("my uninstaller"));
  std::string driver = folder.File("my uninstaller/hmsetup");
  // A link gives the same program a path with a blank, which tests the quoting in UninstallString.
  std::filesystem::create_symlink(DriverPath(), driver);
  std::string received = folder.File("received.bin");
  // This script makes the dependent driver write the arguments it received into a file. The quotes
  // and the backslash are part of the log's file name.
  std::string dependentLog = folder.Write("dep \"quoted\" \\.log", "arguments \"" + received + "\"\n");
  Install(driver);
  // The value's data is the dependent's log path, which must arrive as a single argument.
  SetText(HKEY_LOCAL_MACHINE, kProductKey + "\\Dependents", "Viewer", dependentLog);

  Uninstall();

  // Each argument ends in a zero byte. The length 6 is given because the text would otherwise stop
  // at the first one. The file is read as soon as the uninstaller ends, so the dependent must have
  // finished by then.
  EXPECT_EQ(ReadFile(received), std::string("-y\0-f\0", 6) + dependentLog + std::string(1, '\0'));
}

}  // namespace

namespace {

TEST_F(InstallUninstall, WithoutALogArgumentNoDependentStartsAndWithoutAnIdThePoolStays) {
  std::string received = folder.File("received.bin");
  std::string dependentLog = folder.Write("dep.log", "arguments \"" + received + "\"\n");
  // The keys are written directly, without Install, so the product has no UninstallString and no
  // HMProductID.
  SetText(HKEY_LOCAL_MACHINE, kProductKey + "\\Dependents", "Viewer", dependentLog);
  SetText(HKEY_LOCAL_MACHINE, kProductKey + "\\Extensions", ".crv", "");
  SetText(HKEY_CLASSES_ROOT, ".crv", nullptr, "HarrowmereCorvaneFile.crv");
  SetText(HKEY_CLASSES_ROOT, ".crv", "HmPrevious", "OtherApp.crv");
  // An absent id read as 0 would remove this entry.
  SetText(HKEY_LOCAL_MACHINE, "Software\\Harrowmere\\Shared Information\\HMPool", "0", "Without an id");
  // UninstInitialize is not in HMIS.dll, so the script has to switch libraries first.
  std::string script = folder.Write("uninstall.txt", "use \"HMUNIS.dll\"\nUninstInitialize 0 0 0\n");

  // The product is named by -c and -z, but -f is left out.
  EXPECT_EQ(RunProgram({DriverPath(), script, "-c", "Corvane", "-z", "Corvane"}, folder.File("out.txt")), 0)
      << ReadFile(folder.File("out.txt"));

  // The key was read: the extension is given back; no path, so no program.
  EXPECT_EQ(Dump(HKEY_CLASSES_ROOT, ".crv"), "@=OtherApp.crv\n");
  EXPECT_FALSE(Exists(received));
  EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, "Software\\Harrowmere\\Shared Information\\HMPool"),
            "3=Other\n0=Without an id\n");
}

}  // namespace
