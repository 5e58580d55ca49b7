// Frame export: the file names of the plan, the question about existing
// files on the UI thread, and the frames written through the real PNG
// writer, which ffmpeg reads back as a sequence.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "operations/base/OverwriteQuestion.h"
#include "operations/commands/CmdCalls.h"
#include "operations/commands/PluginCommands.h"
#include "operations/executors/ExportExecutor.h"
#include "operations/files/ExportPlan.h"
#include "operations/tests/helpers/RealServerHost.h"
#include "platform/com.h"

namespace {

std::vector<std::string> Files(const std::vector<ExportEntry>& plan) {
  std::vector<std::string> files;
  for (const ExportEntry& entry : plan) files.push_back(entry.file.c_str());
  return files;
}

class ExportPlanTest : public OperationsFixture {};

// Frame names become file names in the folder of "/out/base"; without the base name flag the
// "base" part is dropped. The second "Walk" gets a suffix so it does not overwrite the first, and
// the slash in "../x" turns into an underscore, so a name cannot lead out of the folder.
TEST_F(ExportPlanTest, NamesStayFileNamesInTheChosenFolder) {
  TestDocument* document = frame.Open(manager, 1, 1, 5);
  DocData& content = *document->Content();
  const char* names[] = {"Walk", "Walk", "", "../x", "a/b"};
  for (int64_t f = 0; f < 5; ++f) content.SetFrameName(f, names[f]);
  FrameLayerSelection all;
  all.AddFrameRange(0, 4);
  EXPECT_EQ(Files(BuildExportPlan(content, all, "png", 0, "/out/base", 0)),
            (std::vector<std::string>{"/out/Walk.png", "/out/Walk (1).png", "/out/Unnamed (0).png", "/out/.._x.png",
                                      "/out/a_b.png"}));
  FrameLayerSelection two;
  two.AddFrame(0);
  two.AddFrame(4);
  // The number is the frame's position plus one, not its place in the selection: frames 0 and 4
  // give 001 and 005, padded to the three digits asked for.
  EXPECT_EQ(Files(BuildExportPlan(content, two, "png", kExportBaseName | kExportNumbered, "/out/base", 3)),
            (std::vector<std::string>{"/out/base001.png", "/out/base005.png"}));
  // Names that are empty or made of dots alone become "Unnamed", while dots around other text
  // stay. Each forbidden character turns into one underscore, so the seven after q give seven. The
  // literal with \x01 is split because b is a hex digit and would otherwise join the escape.
  const std::pair<const char*, const char*> cases[] = {
      {"..", "Unnamed"},  {".", "Unnamed"},   {"...", "Unnamed"},     {"", "Unnamed"},
      {"a\x01" "b", "a_b"}, {"a\\b", "a_b"}, {"q\"*:<>?|", "q_______"}, {".x.", ".x."},
  };
  for (const auto& [name, safe] : cases) EXPECT_EQ(SafeFileName(name), safe) << name;
}

// Answers from a script and records each question. The last answer repeats when the script runs
// out, and an empty script cancels. The position follows the size of asked, so clearing asked also
// restarts the script.
class ScriptedQuestion : public OverwriteQuestion {
 public:
  Answer AskReplace(const String& text) override {
    asked.push_back(text.c_str());
    return answers.empty() ? kCancel : answers[std::min(asked.size(), answers.size()) - 1];
  }
  std::vector<Answer> answers;
  std::vector<std::string> asked;
};

class ExportFramesTest : public RealServerHost {
 protected:
  void SetUp() override {
    RealServerHost::SetUp();
    InstallPluginCommands(processor, *submitter, &question_);
    InstallExportExecutor(queue->Executors(), catalog_);
    folder_ = registry.folder() + "/frames/";
    std::filesystem::create_directories(folder_);
    document_ = Open(1, 1, 10);
  }

  // Returns the status of the command itself; how the export ended is in lastCompletion.
  Status Export(uint32_t useFrameNames, const FrameLayerSelection& frames) {
    // Zeroed because the copy below writes no terminator; the zeros after the path end the string.
    // The path must be shorter than baseName.
    ExportFramesRecord choice{};
    choice.useFrameNames = useFrameNames;
    choice.filterIndex = pngIndex_;
    const std::string base = folder_ + "base";
    std::copy(base.begin(), base.end(), choice.baseName);
    const int before = completions;
    const Status status = ExportFrames(processor, 1, &choice, &frames);
    // A cancelled question also returns kStatusOk but starts no task, and waiting for its
    // completion would be waiting for something that never comes. So it pumps only while a task of
    // document 1 is running and has not completed yet.
    if (completions == before && status == kStatusOk && submitter->HasRunning(1)) PumpUntil(before + 1);
    return status;
  }

  ScriptedQuestion question_;
  TestDocument* document_ = nullptr;
  std::string folder_;
};

TEST_F(ExportFramesTest, TenNumberedFramesReadBackInFfmpeg) {
  // Three digits make the files base001.png to base010.png, which is what the %03d pattern in the
  // ffmpeg command expects.
  settings.ExportFrames_MinFrameNumChars = 3;
  FrameLayerSelection all;
  all.AddFrameRange(0, 9);
  ASSERT_EQ(Export(0, all), kStatusOk);
  EXPECT_EQ(lastCompletion, kStatusOk);
  // The framecrc output has one line per frame starting with the stream index, here "0,", and
  // header lines starting with #. Counting the former gives the number of frames decoded.
  const std::string command = "ffmpeg -v error -start_number 1 -i '" + folder_ +
                              "base%03d.png' -f framecrc - 2>/dev/null | grep -c '^0,'";
  // Stays empty if the pipe cannot be opened or prints nothing, so a machine without a working
  // ffmpeg fails the test and does not skip it.
  std::string counted;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char line[64] = {};
    if (fgets(line, sizeof(line), pipe)) counted = line;
    pclose(pipe);
  }
  EXPECT_EQ(counted, "10\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 10);
}

TEST_F(ExportFramesTest, ExistingFilesAreAskedAboutBeforeTheExportRuns) {
  FrameLayerSelection three;
  three.AddFrameRange(0, 2);
  // These names must match the ones the export plans, which count from 1 and are not padded here,
  // or no question would be asked.
  for (int f = 1; f <= 3; ++f) {
    char name[16];
    std::snprintf(name, sizeof(name), "base%d.png", f);
    std::ofstream(folder_ + name) << "old " << f;
  }
  // Cancel runs nothing and changes nothing.
  question_.answers = {OverwriteQuestion::kCancel};
  EXPECT_EQ(Export(0, three), kStatusOk);
  EXPECT_EQ(question_.asked.size(), 1u);
  EXPECT_EQ(question_.asked[0], "" + folder_ + "base1.png already exists.\n\nDo you want to replace it?");
  EXPECT_EQ(Bytes(folder_ + "base1.png"), "old 1");
  // No keeps the first; Yes All replaces the rest without asking again.
  question_.asked.clear();
  // Three files exist but only two questions follow: No for base1.png, Yes All for base2.png, and
  // base3.png is then covered by that second answer.
  question_.answers = {OverwriteQuestion::kNo, OverwriteQuestion::kYesAll};
  ASSERT_EQ(Export(0, three), kStatusOk);
  EXPECT_EQ(question_.asked.size(), 2u);
  EXPECT_EQ(Bytes(folder_ + "base1.png"), "old 1");
  EXPECT_NE(Bytes(folder_ + "base2.png"), "old 2");
  EXPECT_NE(Bytes(folder_ + "base3.png"), "old 3");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), std::filesystem::directory_iterator()), 3);
}

}  // namespace
