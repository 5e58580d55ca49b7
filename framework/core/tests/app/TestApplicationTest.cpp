#include <gtest/gtest.h>
#include <limits.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Folders of this test's own for the programs it starts, so parallel tests
// and a running Corv never meet.
class PrivateFolders {
 public:
  PrivateFolders() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corv-app-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root_ = pattern;
    for (const char* name : {"runtime", "data", "registry"}) {
      std::filesystem::create_directory(root_ / name);
      std::filesystem::permissions(root_ / name, std::filesystem::perms::owner_all);
    }
  }
  ~PrivateFolders() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  std::vector<std::string> Environment() const {
    std::vector<std::string> variables = {"XDG_RUNTIME_DIR=" + (root_ / "runtime").string(),
                                          "XDG_DATA_HOME=" + (root_ / "data").string(),
                                          "CORV_REGISTRY_DIR=" + (root_ / "registry").string(),
                                          "CORV_DISPLAY=headless"};
    for (char** variable = environ; *variable; ++variable) {
      const std::string text = *variable;
      const std::string name = text.substr(0, text.find('='));
      if (name != "XDG_RUNTIME_DIR" && name != "XDG_DATA_HOME" && name != "CORV_REGISTRY_DIR" &&
          name != "CORV_DISPLAY") {
        variables.push_back(text);
      }
    }
    return variables;
  }

 private:
  std::filesystem::path root_;
};

// The test application beside this test, driven through its standard streams.
class Instance {
 public:
  Instance(const PrivateFolders& folders, std::vector<std::string> arguments) {
    char self[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    const std::string program = (std::filesystem::path(std::string(self, length > 0 ? length : 0)).parent_path() /
                                 "framework_core_TestApplication")
                                    .string();
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = folders.Environment();
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    input_ = fdopen(toChild[1], "w");
    output_ = fdopen(fromChild[0], "r");
  }
  // Closing its input ends a program that still runs.
  ~Instance() {
    if (input_) std::fclose(input_);
    if (output_) std::fclose(output_);
    Wait();
  }
  void Tell(const char* command) {
    if (!input_ || pid_ <= 0) return;
    std::fprintf(input_, "%s\n", command);
    std::fflush(input_);
  }
  std::string Line() {
    char line[512] = {};
    if (!output_ || !std::fgets(line, sizeof line, output_)) return "(none)";
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  // The exit code.
  int Wait() {
    if (pid_ <= 0) return exitCode_;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return exitCode_;
  }

 private:
  pid_t pid_ = -1;
  int exitCode_ = -1;
  FILE* input_ = nullptr;
  FILE* output_ = nullptr;
};

TEST(TestApplicationTest, ASecondStartHandsItsFileToTheFirstAndEnds) {
  PrivateFolders folders;
  Instance first(folders, {});
  ASSERT_EQ(first.Line(), "running");
  Instance second(folders, {"/tmp/picture one.png"});
  EXPECT_EQ(second.Line(), "exit 1");
  EXPECT_EQ(second.Wait(), 1);
  EXPECT_EQ(first.Line(), "cmdline /tmp/picture one.png");
  first.Tell("quit");
  EXPECT_EQ(first.Line(), "exit 0");
}

TEST(TestApplicationTest, ASecondStartWithoutArgumentsOnlyBringsTheFirstForward) {
  PrivateFolders folders;
  Instance first(folders, {});
  ASSERT_EQ(first.Line(), "running");
  first.Tell("minimise");
  ASSERT_EQ(first.Line(), "minimised");
  Instance second(folders, {});
  EXPECT_EQ(second.Line(), "exit 1");
  EXPECT_EQ(first.Line(), "restored");
  first.Tell("quit");
  EXPECT_EQ(first.Line(), "exit 0");
}

TEST(TestApplicationTest, AStartDuringTheFirstsShutdownTakesTheMutexAndRuns) {
  PrivateFolders folders;
  Instance first(folders, {});
  ASSERT_EQ(first.Line(), "running");
  first.Tell("quit-slowly");
  ASSERT_EQ(first.Line(), "exiting");
  Instance second(folders, {"/tmp/late.png"});
  first.Tell("go");
  EXPECT_EQ(first.Line(), "exit 0");
  EXPECT_EQ(second.Line(), "running");
  second.Tell("quit");
  EXPECT_EQ(second.Line(), "exit 0");
}

TEST(TestApplicationTest, AStartAfterTheFirstDiedHoldingTheMutexRunsAsTheOnlyInstance) {
  PrivateFolders folders;
  Instance first(folders, {});
  ASSERT_EQ(first.Line(), "running");
  first.Tell("die");
  EXPECT_EQ(first.Wait(), 9);
  Instance second(folders, {"/tmp/after.png"});
  EXPECT_EQ(second.Line(), "running");
  second.Tell("quit");
  EXPECT_EQ(second.Line(), "exit 0");
}

}  // namespace
