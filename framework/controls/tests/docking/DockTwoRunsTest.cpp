/*
 * Starts the docking program as a separate process, several times over the same registry folder,
 * to check that a window layout survives from one run to the next. RunFolders supplies the private
 * folders and environment, RunProgram passes command words as arguments and parses the printed
 * lines into a RunReport, and the tests compare reports between runs. Some runs change stored
 * values first, to see how a damaged entry is replaced without disturbing the other windows. Runs
 * that share one RunFolders see what earlier ones stored, so their order matters.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/tests/helpers/BesideTests.h"
#include "platform/tests/helpers/ProgramFolders.h"

namespace {

// Runtime, registry, temporary and print folders of the test's own, shared
// by the runs of the docking program it starts.
class RunFolders {
 public:
  // Another test's registry as this one's.
  void CopyRegistryFrom(const RunFolders& other) const {
    // Emptied first, so that no key of this test's own mixes with the copied ones.
    std::filesystem::remove_all(folders_.Folder("registry"));
    std::filesystem::copy(other.folders_.Folder("registry"), folders_.Folder("registry"),
                          std::filesystem::copy_options::recursive);
  }
  std::vector<std::string> Environment() const {
    return EnvironmentWith({{"XDG_RUNTIME_DIR", folders_.Folder("runtime")},
                            {"CORV_REGISTRY_DIR", folders_.Folder("registry")},
                            {"TMPDIR", folders_.Folder("tmp")},
                            {"CORV_PRINT_DIR", folders_.Folder("print")},
                            {"CORV_DISPLAY", "headless"}});
  }

 private:
  ProgramFolders folders_{"corv-docking", {"runtime", "registry", "tmp", "print"}};
};

// What one run printed: a line a window by its title, and the next free ids.
struct RunReport {
  // Stays -1 when the program could not be started, and is also -1 when it did not exit normally.
  int exitCode = -1;
  // One map a report: window lines are kept whole under their title, and other lines as a value
  // under their first word.
  std::vector<std::map<std::string, std::string>> reports;

  // An unknown title or report number throws and so fails the test instead of comparing empty
  // text.
  const std::string& Line(size_t report, const std::string& title) const { return reports.at(report).at(title); }
  uint32_t Number(size_t report, const std::string& name) const {
    return static_cast<uint32_t>(std::stoul(reports.at(report).at(name)));
  }
};

RunReport RunProgram(const RunFolders& folders, std::vector<std::string> arguments) {
  const std::string program = BesideTests("framework_controls_DockingProgram");
  // Becomes argv[0]. It must go in before NullEnded takes pointers to the strings, as the
  // insertion would move them.
  arguments.insert(arguments.begin(), program);
  std::vector<std::string> environment = folders.Environment();
  std::vector<char*> argv = NullEnded(arguments);
  std::vector<char*> envp = NullEnded(environment);
  RunReport result;
  int output[2];
  if (pipe(output) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child writes its standard output into the pipe and drops the reading end, which it does
  // not need.
  posix_spawn_file_actions_adddup2(&actions, output[1], 1);
  posix_spawn_file_actions_addclose(&actions, output[0]);
  pid_t pid = -1;
  const bool started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // The parent's writing end must be closed, or the read loop below would never see the end of the
  // output. If the spawn failed, the loop ends at once.
  close(output[1]);
  FILE* lines = fdopen(output[0], "r");
  char buffer[1024];
  // The output is read to its end before waiting for the process; waiting first could hang both
  // sides once the pipe is full.
  while (lines && std::fgets(buffer, sizeof(buffer), lines)) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    std::istringstream words(line);
    std::string kind, name;
    words >> kind >> name;
    if (kind == "window") {
      // Titles may hold blanks.
      name = line.substr(7, line.find(" site ") - 7);
      // A title that the current report already holds marks the beginning of the next one, which
      // is how a run with two report commands yields two maps.
      if (result.reports.empty() || result.reports.back().count(name)) result.reports.emplace_back();
      result.reports.back()[name] = line;
    } else if (!result.reports.empty()) {
      // A line such as "next-row-id 12" is stored as 12 under next-row-id. Lines of this kind
      // before the first window line are dropped.
      result.reports.back()[kind] = name;
    }
  }
  if (lines) std::fclose(lines);
  int status = 0;
  if (started && waitpid(pid, &status, 0) == pid) result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

const std::vector<std::string> kTitles = {"Tools", "Edit", "Status Bar", "Layers", "Colours", "Brushes"};

// The number after a word of a report line, e.g. the holder id.
uint32_t Field(const std::string& line, const std::string& word) {
  std::istringstream words(line);
  for (std::string each; words >> each;) {
    if (each == word && words >> each) {
      char* end = nullptr;
      const unsigned long value = std::strtoul(each.c_str(), &end, 10);
      return end != each.c_str() ? static_cast<uint32_t>(value) : 0xFFFFFFFFu;
    }
  }
  return 0xFFFFFFFFu;
}

uint32_t HighestRowId(const std::map<std::string, std::string>& report) {
  uint32_t highest = 0;
  for (const auto& [title, line] : report) {
    // A line may name several rows, each as two numbers with a slash between, and the one after
    // the slash is the id: " row 0/12 " gives 12. The slash must come before the next blank, so
    // that one from a later word is not taken.
    for (size_t at = line.find(" row "); at != std::string::npos; at = line.find(" row ", at + 1)) {
      const size_t slash = line.find('/', at);
      const size_t space = line.find(' ', at + 5);
      if (slash != std::string::npos && slash < space) {
        highest = std::max(highest, static_cast<uint32_t>(std::stoul(line.substr(slash + 1, space - slash - 1))));
      }
    }
  }
  return highest;
}

TEST(DockTwoRunsTest, TheSecondRunComesBackAsTheFirstLeftItWithNewIdsAboveTheStoredOnes) {
  RunFolders folders;
  const RunReport first = RunProgram(folders, {"run", "arrange", "report"});
  ASSERT_EQ(first.exitCode, 0);
  ASSERT_EQ(first.reports.size(), 1u);
  const RunReport second = RunProgram(folders, {"run", "report"});
  ASSERT_EQ(second.exitCode, 0);
  ASSERT_EQ(second.reports.size(), 1u);
  for (const std::string& title : kTitles) {
    SCOPED_TRACE(title);
    EXPECT_EQ(second.Line(0, title), first.Line(0, title));
  }
  EXPECT_EQ(Field(first.Line(0, "Edit"), "site"), 0u);
  EXPECT_EQ(Field(first.Line(0, "Colours"), "selected"), 1u);
  // The counters have to start above the restored ids, or a new row or holder could share its id
  // with an old one.
  EXPECT_GT(second.Number(0, "next-row-id"), HighestRowId(first.reports[0]));
  EXPECT_GT(second.Number(0, "next-holder-id"), Field(first.Line(0, "Brushes"), "holder"));
  EXPECT_GT(second.Number(0, "next-holder-id"), Field(first.Line(0, "Layers"), "holder"));
}

TEST(DockTwoRunsTest, AClosedHolderHidesItsPagesUntilOneOfThemShowsAgain) {
  RunFolders folders;
  // The report comes before the close, so it describes the holder while its pages were still
  // shown.
  const RunReport first = RunProgram(folders, {"run", "arrange", "report", "close", "Layers"});
  ASSERT_EQ(first.exitCode, 0);
  const RunReport second = RunProgram(folders, {"run", "report", "show", "Colours", "report"});
  ASSERT_EQ(second.exitCode, 0);
  ASSERT_EQ(second.reports.size(), 2u);
  for (const char* title : {"Layers", "Colours"}) {
    SCOPED_TRACE(title);
    EXPECT_EQ(Field(second.Line(0, title), "shown"), 0u);
    // Hidden pages have no holder in the report, although the stored id is used again once Colours
    // is shown.
    EXPECT_NE(second.Line(0, title).find("holder -"), std::string::npos);
  }
  EXPECT_EQ(second.Line(0, "Brushes"), first.Line(0, "Brushes"));
  const std::string& shown = second.Line(1, "Colours");
  EXPECT_EQ(Field(shown, "shown"), 1u);
  EXPECT_EQ(Field(shown, "holder"), Field(first.Line(0, "Colours"), "holder"));
  // Colours is the sole page in the holder, so showing it does not bring Layers back.
  EXPECT_EQ(Field(shown, "of"), 1u);
}

TEST(DockTwoRunsTest, WithTheOldStyleAStatusBarStoredFloatingComesBackAtTheBottom) {
  RunFolders folders;
  const RunReport first = RunProgram(folders, {"setting", "StatBar.OldStyle", "0", "run", "float-bar", "report"});
  ASSERT_EQ(first.exitCode, 0);
  ASSERT_EQ(Field(first.Line(0, "Status Bar"), "site"), 0u);
  // Names no setting, so it relies on the 0 stored by the run before and shows that the floating
  // place is kept under the new style.
  const RunReport newStyle = RunProgram(folders, {"run", "report"});
  EXPECT_EQ(Field(newStyle.Line(0, "Status Bar"), "site"), 0u);
  const RunReport oldStyle = RunProgram(folders, {"setting", "StatBar.OldStyle", "1", "run", "report"});
  ASSERT_EQ(oldStyle.exitCode, 0);
  // Site 8 is the bottom, and the old style overrules the stored floating site 0.
  EXPECT_EQ(Field(oldStyle.Line(0, "Status Bar"), "site"), 8u);
}

// Little-endian RECTs as the registry holds them.
std::string RectHex(int left, int top, int right, int bottom) {
  std::string text;
  char byte[3];
  for (const int value : {left, top, right, bottom}) {
    const auto word = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
      std::snprintf(byte, sizeof(byte), "%02x", (word >> shift) & 0xFF);
      text += byte;
    }
  }
  return text;
}

TEST(DockTwoRunsTest, ADamagedValueStartsItsWindowWhereItAsksAndRestoresTheOthers) {
  RunFolders stored;
  const RunReport first = RunProgram(stored, {"run", "arrange", "report"});
  ASSERT_EQ(first.exitCode, 0);
  // Where a window starts with nothing stored while the others are restored.
  std::map<std::string, RunReport> forgotten;
  // These are the windows that the damage cases name, so the lookup by title below finds a
  // finished run for each of them.
  for (const char* title : {"Edit", "Tools", "Brushes"}) {
    RunFolders folders;
    folders.CopyRegistryFrom(stored);
    forgotten[title] = RunProgram(folders, {"forget", title, "run", "report"});
    ASSERT_EQ(forgotten[title].exitCode, 0);
  }
  // If the forgotten place equalled the stored one, the cases below could not tell a refused value
  // from an accepted one.
  EXPECT_NE(forgotten["Edit"].Line(0, "Edit"), first.Line(0, "Edit"));
  EXPECT_NE(forgotten["Brushes"].Line(0, "Brushes"), first.Line(0, "Brushes"));
  // The damage, and whether the window it hits starts where it asks or
  // still where it was.
  struct Case {
    std::vector<std::string> damage;
    bool requestedPlacement;
  };
  // The refused rects include one whose right side, 200, lies left of its left side, 300, and some
  // with coordinates far out of range; a wrong type or a missing value counts the same. In the
  // last three cases the damaged value does not cost the window its place.
  const std::vector<Case> cases = {
      {{"value", "Edit", "WinRect", "000000000000000000000000"}, true},
      {{"value", "Edit", "WinRect", RectHex(300, 300, 200, 400)}, true},
      {{"value", "Edit", "WinRect", RectHex(0, 0, 40000, 30)}, true},
      {{"value", "Edit", "WinRect", RectHex(-40000, 0, 10, 30)}, true},
      {{"dword", "Edit", "WinRect", "7"}, true},
      {{"delete", "Edit", "WinRect"}, true},
      {{"dword", "Edit", "DockFlags", "3"}, true},
      {{"dword", "Tools", "DockFlags", "32"}, true},
      {{"value", "Brushes", "WinRect", RectHex(0, 0, 10, 70000)}, true},
      {{"dword", "Brushes", "DockFlags", "6"}, true},
      {{"dword", "Tools", "Row", "1000"}, false},
      {{"dword", "Tools", "ADockFlags", "0xFFFFFFFF"}, false},
      {{"dword", "Brushes", "HolderStyle", "0xFFFFFFFF"}, false},
  };
  for (const Case& each : cases) {
    // The title is the second word of each damage command. The value is the fourth, and the delete
    // command has none.
    const std::string& title = each.damage[1];
    SCOPED_TRACE(title + " " + each.damage[2] + " " + (each.damage.size() > 3 ? each.damage[3] : ""));
    RunFolders damaged;
    // A fresh copy for each case keeps the damage of one from reaching the next.
    damaged.CopyRegistryFrom(stored);
    std::vector<std::string> arguments = each.damage;
    arguments.insert(arguments.end(), {"run", "report"});
    const RunReport second = RunProgram(damaged, arguments);
    ASSERT_EQ(second.exitCode, 0);
    const RunReport& expected = each.requestedPlacement ? forgotten[title] : first;
    // Checks the other windows as well, since a window that starts elsewhere must not shift them
    // differently than in the reference run.
    for (const std::string& window : kTitles) {
      SCOPED_TRACE(window);
      EXPECT_EQ(second.Line(0, window), expected.Line(0, window));
    }
  }
}

TEST(DockTwoRunsTest, IdsAtTheCounterLimitAreRefusedAndNewOnesTaken) {
  RunFolders folders;
  ASSERT_EQ(RunProgram(folders, {"run", "arrange"}).exitCode, 0);
  const RunReport second = RunProgram(
      folders, {"dword", "Tools", "RowId", "0x7FFFFFFF", "dword", "Brushes", "PageHolderId", "0xFFFFFFFF", "dword",
                "Layers", "PageHolderId", "0x7FFFFFFF", "run", "report"});
  ASSERT_EQ(second.exitCode, 0);
  // Had the stored 0x7FFFFFFF been accepted, the counter would have had to go past it; staying
  // below shows that the id was dropped.
  EXPECT_LT(second.Number(0, "next-row-id"), 0x7FFFFFFFu);
  EXPECT_LT(second.Number(0, "next-holder-id"), 0x7FFFFFFFu);
  EXPECT_LT(Field(second.Line(0, "Brushes"), "holder"), 0x7FFFFFFFu);
  EXPECT_LT(Field(second.Line(0, "Layers"), "holder"), 0x7FFFFFFFu);
  // The refused id costs Tools nothing but the id: it is still docked.
  EXPECT_NE(second.Line(0, "Tools").find(" site 4 "), std::string::npos);
}

}  // namespace
