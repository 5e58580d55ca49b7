/*
 * Runs web commands by number and checks what they leave behind: the launches noted in a log file
 * and the texts sent to the status line. The fixture passes the log's path through
 * CORV_LAUNCH_LOG, and Launches() reads the file back as one list of arguments per line. A test
 * that runs several commands has to remove the log between them, because launches add up.
 */
#include "app/commands/WebCommands.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/base/CommonStrings.h"
#include "framework/core/tests/helpers/TestAppServices.h"
#include "platform/tests/helpers/TemporaryRegistry.h"
#include "platform/win32.h"

namespace fs = std::filesystem;

namespace {

class RecordingStatus : public StatusLine {
 public:
  void ShowMessage(const String& text, uint32_t hold) override {
    lines.push_back(std::string(text));
    EXPECT_EQ(hold, 0u);
  }
  void ShowIdle() override { lines.push_back("idle"); }
  std::vector<std::string> lines;
};

class WebCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    CommonStrings::Module().Load(GetModuleHandleA(nullptr));
    settings.Load("CorvTest");
    // The process id keeps test processes running at the same time from sharing a log. A file left
    // by an earlier process with the same id is removed before use.
    log = fs::temp_directory_path() / ("corv-launch-" + std::to_string(getpid()) + ".log");
    fs::remove(log);
    setenv("CORV_LAUNCH_LOG", log.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("CORV_LAUNCH_LOG");
    fs::remove(log);
  }

  // The arguments after the opener of each launch.
  std::vector<std::vector<std::string>> Launches() {
    std::vector<std::vector<std::string>> launches;
    // If nothing was launched there is no file, so the first getline fails and the result is an
    // empty list.
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
      std::vector<std::string> words;
      size_t start = 0;
      for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
        words.push_back(line.substr(start, tab - start));
        start = tab + 1;
      }
      // The text after the last tab is a word too. Even a line without tabs gives one word, so
      // words.begin() + 1 stays within the vector.
      words.push_back(line.substr(start));
      launches.push_back(std::vector<std::string>(words.begin() + 1, words.end()));
    }
    return launches;
  }

  // Members are built in this order and destroyed in reverse, so the registry is there before the
  // services and settings and outlives them.
  TemporaryRegistry registry;
  TestAppServices services;
  FrameSettings settings;
  RecordingStatus status;
  fs::path log;
};

TEST_F(WebCommands, APageOpensAsOneWebArgument) {
  ASSERT_TRUE(RunWebCommand(15094, settings, status));
  EXPECT_EQ(Launches(), (std::vector<std::vector<std::string>>{{"http://" + std::string(settings.WEB_Upgrades)}}));
  EXPECT_EQ(status.lines,
            (std::vector<std::string>{"Loading Web browser...This may take a few moments.", "idle"}));
  EXPECT_TRUE(services.boxes.empty());
}

TEST_F(WebCommands, StoredAddressesCannotBecomeAnotherKindOrAnOption) {
  struct Case {
    const char* stored;
    std::vector<std::vector<std::string>> launches;
  };
  for (const Case& c : {
           Case{"https://example.org/a", {{"https://example.org/a"}}},
           Case{"-x", {{"http://-x"}}},
           Case{"file:///etc/passwd", {{"http://file:///etc/passwd"}}},
           Case{"example.org/a b", {}},
           Case{"", {}},
       }) {
    fs::remove(log);
    settings.WEB_FAQ = c.stored;
    status.lines.clear();
    ASSERT_TRUE(RunWebCommand(15096, settings, status));
    EXPECT_EQ(Launches(), c.launches) << c.stored;
    EXPECT_EQ(status.lines.back(), "idle") << "the idle text comes back in every case";
  }
}

TEST_F(WebCommands, FeedbackOpensTheMailAddressOnly) {
  ASSERT_TRUE(RunWebCommand(15905, settings, status));
  EXPECT_EQ(Launches(), (std::vector<std::vector<std::string>>{{"mailto:" + std::string(settings.EMAIL_Feedback)}}));
  EXPECT_EQ(status.lines.front(), "Loading email client...This may take a few moments.");

  // The first launch would otherwise still be in the log and the check for no launches would fail.
  fs::remove(log);
  settings.EMAIL_Feedback = "file:///etc/passwd";
  RunWebCommand(15905, settings, status);
  EXPECT_TRUE(Launches().empty());
  EXPECT_FALSE(RunWebCommand(14962, settings, status)) << "help contents is not a web command";
}

}  // namespace
