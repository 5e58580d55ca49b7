/*
 * Checks that a named mutex is shared between processes, using a helper process that takes,
 * releases or dies on request. Each test gets its own runtime folder and mutex name from the
 * fixture, then starts the helper, which inherits that folder through the environment. The
 * helper's first line says whether it made the mutex or found it, and reading that line also puts
 * the two processes in step. From then on commands and answers alternate over two pipes.
 */
#include <gtest/gtest.h>
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/kernel.h"

extern char** environ;

namespace {

// The helper program beside this test, driven through its standard input
// and output.
class Holder {
 public:
  // If a pipe can't be made, the streams stay null and pid_ stays -1, a state the destructor
  // accepts. The helper is looked up in the folder of the running test binary, so the current
  // directory doesn't matter.
  Holder(const std::string& name, bool own) {
    char self[PATH_MAX] = {};
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string program = std::filesystem::path(std::string(self, length > 0 ? length : 0)).parent_path() /
                          "platform_NamedMutexHolder";
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    // Without this the helper would hold a write end of its own input and would not see end of
    // file when the parent closes its end.
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    std::string mode = own ? "own" : "open";
    char* argv[] = {program.data(), const_cast<char*>(name.c_str()), mode.data(), nullptr};
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop the helper's ends. With fromChild[1] still open here, Line would block
    // after the helper's death instead of reaching end of file.
    close(toChild[0]);
    close(fromChild[1]);
    input_ = fdopen(toChild[1], "w");
    output_ = fdopen(fromChild[0], "r");
  }
  // Closing the input comes before Wait, because end of file is what tells a helper still running
  // to finish.
  ~Holder() {
    if (input_ != nullptr) std::fclose(input_);
    if (output_ != nullptr) std::fclose(output_);
    Wait();
  }

  // The flush is needed because a stream on a pipe is fully buffered: the command would stay here
  // while Line waits for its answer.
  std::string Ask(const char* command) {
    std::fprintf(input_, "%s\n", command);
    std::fflush(input_);
    return Line();
  }
  std::string Line() {
    char line[64] = {};
    if (std::fgets(line, sizeof line, output_) == nullptr) return "(none)";
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  }
  // Returns after the helper has been reaped, so a test can look at the mutex knowing that its
  // owner is gone.
  void Die() {
    std::fprintf(input_, "die\n");
    std::fflush(input_);
    Wait();
  }
  void Wait() {
    if (pid_ <= 0) return;
    int status = 0;
    waitpid(pid_, &status, 0);
    // Makes a second call do nothing, as when the destructor runs after Die.
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  FILE* input_ = nullptr;
  FILE* output_ = nullptr;
};

class NamedMutex : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "corv-mutex-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    runtime_ = pattern;
    // Must be set before a Holder is built, since the helper receives a copy of environ at its
    // start.
    setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
    name_ = "Corv\\Test." + std::to_string(getpid()) + "." +
            ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  void TearDown() override {
    unsetenv("XDG_RUNTIME_DIR");
    std::filesystem::remove_all(runtime_);
  }

  std::string runtime_;
  std::string name_;
};

TEST_F(NamedMutex, SecondProcessSeesItAndWaitsForTheRelease) {
  Holder holder(name_, true);
  ASSERT_EQ(holder.Line(), "new");
  HANDLE mutex = CreateMutexA(nullptr, TRUE, name_.c_str());
  ASSERT_TRUE(mutex);
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(WaitForSingleObject(mutex, 30), WAIT_TIMEOUT) << "initial ownership is ignored for an existing mutex";
  EXPECT_EQ(holder.Ask("release"), "1");
  EXPECT_EQ(WaitForSingleObject(mutex, 2000), WAIT_OBJECT_0);
  EXPECT_TRUE(ReleaseMutex(mutex));
  // The answer 0 is the successful wait: ownership is back with the helper, although this process
  // still has its handle open.
  EXPECT_EQ(holder.Ask("take"), "0");
  EXPECT_EQ(holder.Ask("release"), "1");
  CloseHandle(mutex);
}

TEST_F(NamedMutex, DeadHolderLeavesItAbandoned) {
  Holder holder(name_, true);
  ASSERT_EQ(holder.Line(), "new");
  HANDLE mutex = CreateMutexA(nullptr, FALSE, name_.c_str());
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  // The handle opened above keeps the mutex in existence past its owner's death, which is why the
  // next wait can report abandonment.
  holder.Die();
  EXPECT_EQ(WaitForSingleObject(mutex, 2000), WAIT_ABANDONED);
  EXPECT_TRUE(ReleaseMutex(mutex));
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

TEST_F(NamedMutex, IsNewAgainOnceEveryHolderIsGone) {
  {
    Holder holder(name_, true);
    ASSERT_EQ(holder.Line(), "new");
    // Nobody else has the mutex open here, so it disappears with the helper and the creation below
    // starts afresh.
    holder.Die();
  }
  HANDLE mutex = CreateMutexA(nullptr, FALSE, name_.c_str());
  ASSERT_TRUE(mutex);
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0) << "a new mutex is never abandoned";
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

TEST_F(NamedMutex, SameNameInOneProcessIsOneObject) {
  HANDLE first = CreateMutexA(nullptr, TRUE, name_.c_str());
  EXPECT_EQ(GetLastError(), ERROR_SUCCESS);
  HANDLE second = CreateMutexA(nullptr, FALSE, name_.c_str());
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_NE(first, second);
  EXPECT_TRUE(ReleaseMutex(second)) << "owned through the first handle";
  Holder holder(name_, false);
  EXPECT_EQ(holder.Line(), "exists");
  EXPECT_EQ(holder.Ask("take"), "0");
  EXPECT_EQ(WaitForSingleObject(first, 20), WAIT_TIMEOUT);
  EXPECT_EQ(holder.Ask("release"), "1");
  EXPECT_EQ(WaitForSingleObject(second, 2000), WAIT_OBJECT_0);
  // The wait went through second and the release goes through first: ownership belongs to the
  // thread, not to a handle.
  ReleaseMutex(first);
  CloseHandle(first);
  CloseHandle(second);
}

}  // namespace
