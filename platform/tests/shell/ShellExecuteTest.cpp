/*
 * Checks how a target is handed to the program that opens it. The fixture puts a shell script in
 * the opener's place, which writes down its arguments for the test to read back. Environment
 * variables steer the run: one names the opener, one sets its exit code and one switches to
 * recording launches without starting anything. The last test covers the counter of association
 * changes.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/shell.h"

namespace {

namespace fs = std::filesystem;

// ShellExecuteA reports success by a value above 32; values up to 32 are error codes.
bool Opened(HINSTANCE answer) { return answer.value > 32; }

class ShellExecute : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/corv-shell-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    folder = pattern;
    // The opener writes each argument on its own line, then renames the
    // list into place so the test never reads half of it.
    opener = folder + "/opener";
    // The script writes beside its own path, so its output stays in the test's folder. Its exit
    // code is 0 unless OPENER_EXIT is set.
    std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
                          << "mv \"$0.tmp\" \"$0.args\"\nexit ${OPENER_EXIT:-0}\n";
    fs::permissions(opener, fs::perms::owner_all);
    setenv("CORV_OPENER", opener.c_str(), 1);
    // A log variable inherited from outside would stop the opener from being started.
    unsetenv("CORV_LAUNCH_LOG");
  }
  void TearDown() override {
    unsetenv("CORV_OPENER");
    unsetenv("OPENER_EXIT");
    unsetenv("CORV_LAUNCH_LOG");
    fs::remove_all(folder);
  }
  // What the opener was given; it may still be finishing when the call
  // returns, since the caller does not wait for it.
  std::vector<std::string> Arguments() const {
    // The name appears with the rename, so once it exists the list is complete.
    fs::path list = opener + ".args";
    while (!fs::exists(list)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::ifstream in(list);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  std::string folder;
  std::string opener;
};

TEST_F(ShellExecute, TargetArrivesAsOneUnchangedArgument) {
  // Spaces, quotes, a command substitution, a semicolon and a pipe would all act if a shell saw
  // them. The file "pwned" would then exist, or the argument would arrive split or changed.
  std::string url = "https://example.com/a b?q=\"x\"&r='$(touch " + folder + "/pwned)';ls `id` | cat";
  EXPECT_TRUE(Opened(ShellExecuteA(nullptr, nullptr, url.c_str(), nullptr, nullptr, 1)));
  EXPECT_EQ(Arguments(), std::vector<std::string>{url});
  EXPECT_FALSE(fs::exists(folder + "/pwned"));
}

TEST_F(ShellExecute, AcceptsUrlsAndAbsolutePathsOnly) {
  struct Case {
    const char* target;
    bool opened;
  };
  // Schemes match in any case. A leading dash is refused because the opener would take it for an
  // option, and so are relative names, line breaks and unlisted schemes.
  const Case cases[] = {
      {"http://example.com", true},
      {"FTP://example.com/f", true},
      {"mailto:a@example.com", true},
      {"file:///tmp/x.html", true},
      {"/tmp/picture.png", true},
      {"-x", false},
      {"--help", false},
      {"relative/name", false},
      {"http://a\nb", false},
      {"javascript:alert(1)", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Opened(ShellExecuteA(nullptr, "open", c.target, nullptr, nullptr, 1)), c.opened) << c.target;
  }
  EXPECT_FALSE(Opened(ShellExecuteA(nullptr, "open", nullptr, nullptr, nullptr, 1)));
}

TEST_F(ShellExecute, MissingOrFailingOpenerAnswersAnError) {
  setenv("CORV_OPENER", (folder + "/no-such-opener").c_str(), 1);
  EXPECT_FALSE(Opened(ShellExecuteA(nullptr, nullptr, "http://example.com", nullptr, nullptr, 1)));
  setenv("CORV_OPENER", opener.c_str(), 1);
  // The script inherits this variable and exits with 3, which the call must report as a failure.
  setenv("OPENER_EXIT", "3", 1);
  EXPECT_FALSE(Opened(ShellExecuteA(nullptr, nullptr, "http://example.com", nullptr, nullptr, 1)));
}

TEST_F(ShellExecute, RecordModeWritesTheVectorAndStartsNothing) {
  std::string log = folder + "/launches";
  setenv("CORV_LAUNCH_LOG", log.c_str(), 1);
  EXPECT_TRUE(Opened(ShellExecuteA(nullptr, nullptr, "https://example.com/a b", nullptr, nullptr, 1)));
  EXPECT_TRUE(Opened(ShellExecuteA(nullptr, nullptr, "/tmp/x.png", nullptr, nullptr, 1)));
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), opener + "\thttps://example.com/a b\n" + opener + "\t/tmp/x.png\n");
  // The opener would have left this file if it had run.
  EXPECT_FALSE(fs::exists(opener + ".args"));
}

TEST(ShellChangeNotify, CountsAssociationChanges) {
  // The count may already be above zero, so the test compares with its earlier value. Of the two
  // events below just the first is an association change.
  int before = platform::AssociationChangeCount();
  SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
  SHChangeNotify(0x00000002, SHCNF_IDLIST, nullptr, nullptr);
  EXPECT_EQ(platform::AssociationChangeCount(), before + 1);
}

}  // namespace
