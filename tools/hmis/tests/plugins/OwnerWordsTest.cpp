// Owner words of shared plug-in files: each product removes only its own
// claim, and a file goes only when no owner is left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tools/hmis/SetupExports.h"
#include "tools/hmis/tests/helpers/SetupTestEnvironment.h"

using namespace setup_test;

namespace {

// Sequences of claims and removals run against the plug-in exports, and after each step the
// result, the owner words in the registry and the files on disk are compared with the table. Steps
// build on each other within a case, while each case starts with new files and no maker's key. Two
// separate tests cover which kinds of path may be deleted and how two spellings of one file share
// a value.
const std::string kPlugIn = "SOFTWARE\\Harrowmere\\Shared Information\\Plug-Ins\\FX";
const std::string kCommon = "SOFTWARE\\Harrowmere\\Shared Information\\Plug-Ins\\CommonPlugInFiles";

// K the key file, F another file of the plug-in, C a COM server that cannot
// be unregistered (it is no library), P a preexisting common file.
enum class Op { Add, SetKeyFile, Remove };
// The letter in file matters for Add alone; the other operations carry 0 there and Apply ignores
// the path made from it.
struct Step {
  Op op;
  char file;           // Add: which file
  DWORD bits;          // Add: owners; SetKeyFile: PlugInBitmap; Remove: product bit
  int flags;           // Add: 1 COM server, 2 preexisting, 4 common; SetKeyFile: 1 the log exists
  int result;          // the export's result
  // Also selects what is looked up: files not named here are not compared in that step.
  std::string words;   // "K=5 F=4": the words of the files' values afterwards ("-" none)
  std::string present; // the files that exist afterwards
};

struct StepCase {
  const char* what;
  std::vector<Step> steps;
};

// A word is the owner bits plus marks: 67108864 for a preexisting file and 268435456 for a COM
// server, so 67108865 is a preexisting file owned by 1. In the first case K goes 1, 3, 2, none. P
// loses its value but keeps its file. C keeps its word after the first removal because it cannot
// be unregistered, and its value goes with the plug-in. In the third case the existing log adds
// bit 4, so removing 1 turns K from 1 into 4 and the file stays.
const StepCase kCases[] = {
    {"two products, a preexisting file and a COM server that stays",
     {{Op::Add, 'K', 1, 0, 1, "K=1 C=- P=-", "KCPF"},
      {Op::Add, 'K', 2, 0, 1, "K=3 C=- P=-", "KCPF"},
      {Op::Add, 'P', 1, 2 | 4, 1, "K=3 C=- P=67108865", "KCPF"},
      {Op::Add, 'C', 1, 1, 1, "K=3 C=268435457 P=67108865", "KCPF"},
      {Op::SetKeyFile, 0, 4, 0, 1, "K=3 C=268435457 P=67108865", "KCPF"},
      {Op::Remove, 0, 1, 0, 1, "K=2 C=268435457 P=-", "KCPF"},
      {Op::Remove, 0, 2, 0, 1, "K=- C=- P=-", "CPF"}}},
    {"the plug-in's own installer, still present, then removing itself",
     {{Op::Add, 'K', 4, 0, 1, "K=4 F=-", "KCPF"},
      {Op::Add, 'K', 1, 0, 1, "K=5 F=-", "KCPF"},
      {Op::Add, 'F', 5, 0, 1, "K=5 F=5", "KCPF"},
      {Op::SetKeyFile, 0, 4, 1, 1, "K=5 F=5", "KCPF"},
      {Op::Remove, 0, 1, 0, 1, "K=4 F=4", "KCPF"},
      {Op::Remove, 0, 4, 0, 1, "K=- F=-", "CP"}}},
    {"the plug-in's installer log keeps its bit",
     {{Op::Add, 'K', 1, 0, 1, "K=1", "KCPF"},
      {Op::SetKeyFile, 0, 4, 1, 1, "K=1", "KCPF"},
      {Op::Remove, 0, 1, 0, 1, "K=4", "KCPF"}}},
    {"without the installer log the last owner takes the file",
     {{Op::Add, 'K', 1, 0, 1, "K=1", "KCPF"},
      {Op::SetKeyFile, 0, 4, 0, 1, "K=1", "KCPF"},
      {Op::Remove, 0, 1, 0, 1, "K=-", "CPF"}}},
    {"a plug-in without a key file is not processed",
     {{Op::Add, 'F', 1, 0, 1, "F=1", "KCPF"}, {Op::Remove, 0, 1, 0, 0, "F=1", "KCPF"}}},
};

class OwnerWords : public ::testing::Test {
 protected:
  std::string PathOf(char file) const { return folder.File(std::string(1, file) + ".so"); }

  // Rebuilds the expected text from the registry. For "K=5 F=4" it takes the letter before each
  // equals sign, looks up K and then F, and writes the words found, so a mismatch prints both
  // texts in the same form.
  std::string Words(const std::string& pattern) const {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
      if (pattern[i] != '=' || i == 0) continue;
      char file = pattern[i - 1];
      // Common files have a key of their own beside the plug-ins; the others are listed under the
      // plug-in.
      std::string key = file == 'P' ? kCommon : kPlugIn + "\\Files";
      std::string dump = Dump(HKEY_LOCAL_MACHINE, key);
      std::string prefix = PathOf(file) + "=";
      size_t at = dump.find(prefix);
      // The word runs from after "path=" to the end of that dump line. A missing key dumps as
      // "(missing)", which holds no such path and so also gives "-".
      std::string word = at == std::string::npos ? "-" : dump.substr(at + prefix.size(), dump.find('\n', at) - at - prefix.size());
      out += (out.empty() ? "" : " ") + std::string(1, file) + "=" + word;
    }
    return out;
  }

  std::string Present() const {
    std::string out;
    // The order is fixed, so expected texts must list the letters as K, C, P, F.
    for (char file : std::string("KCPF")) {
      if (Exists(PathOf(file))) out += file;
    }
    return out;
  }

  // Makes the one export call that a step describes. Flags 6, for example, is 2 | 4: preexisting
  // and common, but no COM server.
  int Apply(const Step& step) {
    char plugIn[] = "FX";
    std::string file = PathOf(step.file);
    std::string keyFile = PathOf('K');
    std::string log = folder.File("fx-installer.log");
    switch (step.op) {
      case Op::Add:
        return HMSetup_AddRCPlugInFile(plugIn, file.data(), step.bits, step.flags & 1, (step.flags & 2) != 0,
                                       (step.flags & 4) != 0);
      case Op::SetKeyFile:
        // Without the flag the log's path is still passed, but no such file exists, and that
        // decides whether the installer's bit counts as an owner.
        if (step.flags & 1) folder.Write("fx-installer.log", "log");
        return HMSetup_SetRCPlugInKeyFile(plugIn, keyFile.data(), log.data(), step.bits);
      case Op::Remove: {
        int removedAll = -1;
        return HMSetup_RemoveRCPlugIn(plugIn, step.bits, &removedAll);
      }
    }
    // No step expects -1, so an unhandled operation would fail the comparison.
    return -1;
  }

  TemporaryRegistry registry;
  TemporaryFolder folder;
};

TEST_F(OwnerWords, EachStepLeavesTheExpectedWordsAndFiles) {
  for (const StepCase& c : kCases) {
    // An earlier case may have deleted some of these files.
    for (char file : std::string("KCPF")) folder.Write(std::string(1, file) + ".so", "x");
    // The fixture lives through all cases, so a log or registry tree left by one would change the
    // owners in the next.
    std::remove(folder.File("fx-installer.log").c_str());
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Harrowmere");
    int number = 0;
    for (const Step& step : c.steps) {
      ++number;
      EXPECT_EQ(Apply(step), step.result) << c.what << ", step " << number;
      EXPECT_EQ(Words(step.words), step.words) << c.what << ", step " << number;
      EXPECT_EQ(Present(), step.present) << c.what << ", step " << number;
    }
  }
}

TEST_F(OwnerWords, OnlyAbsolutePathsOfFilesAreDeletedAndALinkGoesAlone) {
  namespace fs = std::filesystem;
  std::string keyFile = folder.Write("K.so", "k");
  std::string target = folder.Write("target.so", "t");
  std::string link = folder.File("link.so");
  fs::create_symlink(target, link);
  fs::create_directories(folder.File("folder.so"));
  std::string folderPath = folder.File("folder.so");
  // Created in the working directory, outside the temporary folder, and therefore removed by hand
  // at the end.
  std::string relative = "relative.so";
  std::ofstream(relative) << "r";
  char plugIn[] = "FX";
  for (std::string* file : {&keyFile, &link, &folderPath, &relative}) {
    // All four get the same bit and no marks, so the kind of path alone decides what is deleted.
    ASSERT_EQ(HMSetup_AddRCPlugInFile(plugIn, file->data(), 1, 0, 0, 0), 1);
  }
  std::string log = folder.File("none.log");
  // Without a key file the removal would answer 0 and process nothing. The log does not exist, so
  // bit 4 keeps no file alive.
  ASSERT_EQ(HMSetup_SetRCPlugInKeyFile(plugIn, keyFile.data(), log.data(), 4), 1);
  int removedAll = -1;
  EXPECT_EQ(HMSetup_RemoveRCPlugIn(plugIn, 1, &removedAll), 1);
  // The flag is 1 even though the folder and the relative file are still on disk: it does not
  // report what was deleted.
  EXPECT_EQ(removedAll, 1);
  EXPECT_FALSE(Exists(keyFile));
  // Exists looks at the link itself, so a dangling link would still count as present.
  EXPECT_FALSE(Exists(link));
  EXPECT_TRUE(Exists(target));
  EXPECT_TRUE(fs::is_directory(folderPath));
  EXPECT_TRUE(Exists(relative));
  std::remove(relative.c_str());
}

TEST_F(OwnerWords, OneFileReachedByTwoNamesIsOneValue) {
  namespace fs = std::filesystem;
  std::string file = folder.Write("K.so", "k");
  // The link points back to its own folder, so alias/K.so and K.so are the same file.
  fs::create_directory_symlink(folder.path(), folder.File("alias"));
  std::string alias = folder.File("alias/K.so");
  char plugIn[] = "FX";
  ASSERT_EQ(HMSetup_AddRCPlugInFile(plugIn, file.data(), 1, 0, 0, 0), 1);
  ASSERT_EQ(HMSetup_AddRCPlugInFile(plugIn, alias.data(), 2, 0, 0, 0), 1);
  // The second claim joins the first value, 1 | 2 = 3, and the first spelling of the path is kept.
  EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, kPlugIn + "\\Files"), file + "=3\n");
  // A missing file is matched by its text alone.
  std::string missing = folder.File("gone/M.so");
  ASSERT_EQ(HMSetup_AddRCPlugInFile(plugIn, missing.data(), 4, 0, 1, 0), 1);
  // Owner 4 plus the preexisting mark 67108864 gives 67108868.
  EXPECT_EQ(Dump(HKEY_LOCAL_MACHINE, kPlugIn + "\\Files"), file + "=3\n" + missing + "=67108868\n");
}

}  // namespace
