// Command lines split and join by one set of rules, and child processes
// start without a shell, are waitable and report how they ended.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/process.h"
#include "platform/tests/helpers/BesideTests.h"

namespace {

struct SplitCase {
  const char* line;
  std::vector<std::string> arguments;
};

// Backslashes are special only before a quote. In the third row the pair in the middle of a word
// stays a pair, while three before a quote give one backslash and a literal quote. In the fourth,
// two before a quote give one backslash, and the quote closes the argument.
const SplitCase kSplitCases[] = {
    {"a b  c", {"a", "b", "c"}},
    {"\"a b\" c", {"a b", "c"}},
    {"a\\\\b \\\\\\\"x", {"a\\\\b", "\\\"x"}},
    {"\"a\\\\\" b", {"a\\", "b"}},
    {"\"a\\\"b\"", {"a\"b"}},
    {"x\"y z\"w", {"xy zw"}},
    {"\t lead and trail \t", {"lead", "and", "trail"}},
    {"\"\"", {""}},
    {"", {}},
};

TEST(CommandLine, SplitsByTheDocumentedRules) {
  for (const SplitCase& c : kSplitCases) EXPECT_EQ(PlatformSplitCommandLine(c.line), c.arguments) << c.line;
}

// Only the round trip is checked, not the quoted text itself. The empty argument has to come out
// as a pair of quotes, or it would vanish between two blanks.
TEST(CommandLine, QuotingSplitsBackIntoTheSameArguments) {
  const std::vector<std::string> kArguments = {"plain", "with blank", "", "quote\"inside", "trailing\\",
                                               "back\\\\\"slashes", "tab\there", "\\\\"};
  std::string line;
  for (const std::string& argument : kArguments) line += (line.empty() ? "" : " ") + PlatformQuoteArgument(argument);
  EXPECT_EQ(PlatformSplitCommandLine(line), kArguments);
}

TEST(CommandLine, GetCommandLineSplitsIntoTheProcessArguments) {
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<std::string> expected;
  for (size_t start = 0; start < raw.size();) {
    // Each argument in the file ends with a zero byte, so an empty one still takes up a byte and
    // is kept. For "a", zero, "b", zero, the starts are 0 and 2, and 4 ends the loop.
    size_t end = raw.find('\0', start);
    expected.push_back(raw.substr(start, end - start));
    start = end + 1;
  }
  EXPECT_EQ(PlatformSplitCommandLine(GetCommandLineA()), expected);
}

// Runs a command line to its end and returns the exit code. The line is taken by value because
// CreateProcessA wants a buffer it may write to. A failed start gives 0xDEAD, which lies above the
// exit codes these tests expect.
DWORD RunToEnd(std::string line) {
  STARTUPINFOA startup{};
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return 0xDEADu;
  }
  EXPECT_EQ(WaitForSingleObject(process.hProcess, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(process.hProcess, &code));
  EXPECT_TRUE(CloseHandle(process.hProcess));
  EXPECT_TRUE(CloseHandle(process.hThread));
  return code;
}

TEST(Processes, ReportHowTheChildEnded) {
  std::string child = PlatformQuoteArgument(BesideTests("platform_ExitWith"));
  EXPECT_EQ(RunToEnd(child + " exit 0"), 0u);
  EXPECT_EQ(RunToEnd(child + " exit 5"), 5u);
  EXPECT_EQ(RunToEnd(child + " exit 255"), 255u);
  // A child ended by a signal reports 128 plus the signal's number, here 137.
  EXPECT_EQ(RunToEnd(child + " signal 9"), 128u + 9);
}

TEST(Processes, TheChildInheritsNoDescriptorsBeyondTheStandardOnes) {
  // Opened without the close-on-exec flag, so it would reach the child unless starting a process
  // closes it.
  int inheritable = open("/dev/null", O_RDONLY);
  ASSERT_GE(inheritable, 3);
  std::string child = PlatformQuoteArgument(BesideTests("platform_ExitWith"));
  EXPECT_EQ(RunToEnd(child + " closed " + std::to_string(inheritable)), 0u);
  // The cross-check: standard output is open in the child, so the helper must answer 1. Without
  // this, a helper that always answered 0 would pass the line above.
  EXPECT_EQ(RunToEnd(child + " closed 1"), 1u);
  close(inheritable);
}

TEST(Processes, TheChildGetsExactlyTheSplitArguments) {
  // The process id in the name keeps test runs that overlap out of each other's folder.
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("corv-args-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  // The blank and the quotes in the file name mean that the child can only write to the right
  // place if quoting and splitting agree.
  std::string out = (folder / "a \"b\".bin").string();
  std::string child = BesideTests("platform_ExitWith");
  EXPECT_EQ(RunToEnd(PlatformQuoteArgument(child) + " args " + PlatformQuoteArgument(out) + " \"x y\" z\\\""), 0u);
  std::ifstream file(out, std::ios::binary);
  std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Each argument is followed by a zero byte, the program's own path first. The last piece of the
  // line, z\", arrives as z and a quote.
  std::string expected = child + '\0' + "args" + '\0' + out + '\0' + "x y" + '\0' + "z\"" + '\0';
  EXPECT_EQ(written, expected);
  std::filesystem::remove_all(folder);
}

TEST(Processes, StillActiveUntilItEnds) {
  std::string line = PlatformQuoteArgument(BesideTests("platform_ExitWith")) + " wait";
  STARTUPINFOA startup{};
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(process.hProcess, &code));
  EXPECT_EQ(code, STILL_ACTIVE);
  // A timeout of 0 only looks and does not wait, so it shows that the child is still running.
  EXPECT_EQ(WaitForSingleObject(process.hProcess, 0), WAIT_TIMEOUT);
  // The process id handed out is the system's own, so it can be given to kill directly. The exit
  // code that follows is 128 + 15 = 143.
  kill(static_cast<pid_t>(process.dwProcessId), SIGTERM);
  EXPECT_EQ(WaitForSingleObject(process.hProcess, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(GetExitCodeProcess(process.hProcess, &code));
  EXPECT_EQ(code, 128u + SIGTERM);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
}

TEST(Processes, ABareNameIsSearchedOnPathAndAMissingOneFails) {
  EXPECT_EQ(RunToEnd("true"), 0u);
  STARTUPINFOA startup{};
  PROCESS_INFORMATION process{};
  std::string missing = "/nonexistent/folder/program";
  EXPECT_FALSE(CreateProcessA(nullptr, missing.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process));
  EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
  std::string flagged = "true";
  // The same name started above with flags of 0, so the refusal here comes from the flag and not
  // from the program.
  EXPECT_FALSE(CreateProcessA(nullptr, flagged.data(), nullptr, nullptr, FALSE, 0x10, nullptr, nullptr, &startup, &process));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

}  // namespace
