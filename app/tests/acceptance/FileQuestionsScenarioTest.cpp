// A new user's questions about files: Export Frames into a folder that
// holds an earlier export asks before each file it would replace, and
// opening several files of which one is damaged asks whether to go on.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/tests/helpers/ExportFramesDialog.h"
#include "app/tests/helpers/ScenarioInputs.h"
#include "app/tests/helpers/UserSession.h"

namespace {

using corvtest::ListedWindow;
using corvtest::UserSession;

constexpr int kFrames = 4;
constexpr char kKept[] = "kept";
constexpr char kPngSignature[] = "\x89PNG";

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Exported(UserSession& user, int frame) {
  return user.File("frame-" + std::to_string(frame) + ".png");
}

bool IsPng(const std::string& path) { return Contents(path).rfind(kPngSignature, 0) == 0; }

// What each exported file holds now: true for a picture the export wrote,
// false for the text the test left there.
std::vector<bool> Written(UserSession& user) {
  std::vector<bool> written;
  for (int frame = 1; frame <= kFrames; ++frame) written.push_back(IsPng(Exported(user, frame)));
  return written;
}

void MarkEveryExportedFile(UserSession& user) {
  for (int frame = 1; frame <= kFrames; ++frame) std::ofstream(Exported(user, frame), std::ios::binary) << kKept;
}

// The box once it shows, with its text; nothing when none shows.
std::optional<ListedWindow> ShownBoxWithText(UserSession& user, std::string& text) {
  std::optional<ListedWindow> box;
  user.WaitUntil([&] {
    box = corvtest::ShownBox(user.Corv());
    return box.has_value();
  });
  if (box) text = corvtest::BoxText(user.Corv(), *box);
  return box;
}

// Answers each box with the button of that caption, in order; the texts
// shown are kept.
std::vector<std::string> Answer(UserSession& user, const std::vector<const char*>& buttons, const std::string& step) {
  std::vector<std::string> asked;
  for (const char* caption : buttons) {
    std::string text;
    const auto box = ShownBoxWithText(user, text);
    if (!box) break;
    asked.push_back(text);
    user.Shot(step + "-" + std::to_string(asked.size()));
    const auto button = user.Inside(*box, "Button", caption);
    if (!button) break;
    user.ClickCentre(*button);
  }
  return asked;
}

// The listing shows each line break of a text as a blank.
std::string QuestionAbout(UserSession& user, int frame) {
  return Exported(user, frame) + " already exists.  Do you want to replace it?";
}

TEST(FileQuestionsScenarioTest, ExportFramesOverAnEarlierExportAsksAndEachAnswerDoesWhatItSays) {
  UserSession user("file-questions-export");
  const std::string animation = user.File("movie.gif");
  ASSERT_TRUE(corvtest::MakeFourFrameAnimation(animation));
  ASSERT_TRUE(user.Start());
  ASSERT_TRUE(user.MoveToolHolderAside());
  ASSERT_TRUE(user.OpenThroughTheDialog(animation));
  ASSERT_TRUE(user.WaitForTitled("Doc.Animation", "movie.gif"));

  // 1. The first export asks nothing and writes every frame.
  ASSERT_TRUE(corvtest::ExportAllFramesThroughTheDialog(user, "frame-", "P"));
  ASSERT_TRUE(user.WaitUntil([&] { return Written(user) == std::vector<bool>(kFrames, true); }))
      << "the first export did not write the frames into " << user.File("");
  EXPECT_FALSE(corvtest::ShownBox(user.Corv()));

  // 2. "N&o All" at the first file keeps it and every later one without
  // asking again.
  MarkEveryExportedFile(user);
  ASSERT_TRUE(corvtest::ExportAllFramesThroughTheDialog(user, "frame-", "P"));
  std::vector<std::string> asked = Answer(user, {"N&o All"}, "no-all");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], QuestionAbout(user, 1));

  // 3. Cancel ends the export. Its question shows only once the last export
  // has finished (a running one refuses the next), so the files it kept are
  // kept for good.
  ASSERT_TRUE(corvtest::ExportAllFramesThroughTheDialog(user, "frame-", "P"));
  EXPECT_EQ(Written(user), std::vector<bool>(kFrames, false)) << "N&o All replaced a file";
  asked = Answer(user, {"Cancel"}, "cancel");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], QuestionAbout(user, 1));

  // 4. "&No" keeps the first, "&Yes" replaces the second, "Yes &All" the
  // third and the fourth without asking about it.
  ASSERT_TRUE(corvtest::ExportAllFramesThroughTheDialog(user, "frame-", "P"));
  EXPECT_EQ(Written(user), std::vector<bool>(kFrames, false)) << "Cancel went on with the export";
  asked = Answer(user, {"&No", "&Yes", "Yes &All"}, "one-by-one");
  ASSERT_EQ(asked.size(), 3u);
  for (int frame = 1; frame <= 3; ++frame) EXPECT_EQ(asked[size_t(frame - 1)], QuestionAbout(user, frame));
  const std::vector<bool> expected = {false, true, true, true};
  user.WaitUntil([&] { return Written(user) == expected; });
  EXPECT_EQ(Written(user), expected);
  EXPECT_FALSE(corvtest::ShownBox(user.Corv())) << "the fourth file was asked about after Yes All";
  user.Shot("exported");

  user.Chord(corvtest::kAltKey, 115);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

constexpr char kContinueQuestion[] =
    "There are still 1 files remaining the open queue.  Continue loading these files?";

// A picture cut off inside its header, as an interrupted copy leaves it: no
// filter takes it.
bool MakeDamagedPicture(const std::string& from, const std::string& to) {
  const std::string bytes = Contents(from);
  constexpr size_t kInsideTheHeader = 20;
  if (bytes.size() <= kInsideTheHeader) return false;
  std::ofstream(to, std::ios::binary).write(bytes.data(), std::streamsize(kInsideTheHeader));
  return true;
}

// Three pictures, of which the second is damaged.
std::vector<std::string> ThreeFilesWithTheSecondDamaged(UserSession& user, const std::string& first,
                                                        const std::string& third) {
  const std::vector<std::string> files = {user.File(first), user.File("damaged-" + first), user.File(third)};
  if (!corvtest::MakeFieldsPicture(files[0]) || !corvtest::MakeFieldsPicture(files[2]) ||
      !MakeDamagedPicture(files[0], files[1])) {
    return {};
  }
  return files;
}

// The damaged file's report answered, then the question whether to go on
// answered with the button of that caption; the texts shown.
std::vector<std::string> AnswerTheDamagedFile(UserSession& user, const char* caption, const std::string& step) {
  return Answer(user, {"OK", caption}, step);
}

bool Opened(UserSession& user, const std::string& title) {
  for (const ListedWindow& window : user.Windows()) {
    if (window.visible && window.className == "Doc.Bitmap" && window.text == title) return true;
  }
  return false;
}

void Drop(UserSession& user, const std::vector<std::string>& files) {
  std::string names;
  for (const std::string& file : files) names += (names.empty() ? "" : "\t") + file;
  user.MoveTo(640, 500);
  EXPECT_EQ(user.Corv().Ask("drop " + names), "ok\n");
}

TEST(FileQuestionsScenarioTest, ADamagedFileAmongDroppedOnesAsksWhetherToGoOnAndOnlyYesOpensTheRest) {
  UserSession user("file-questions-dropped");
  const auto yes = ThreeFilesWithTheSecondDamaged(user, "red.png", "blue.png");
  const auto no = ThreeFilesWithTheSecondDamaged(user, "green.png", "yellow.png");
  ASSERT_FALSE(yes.empty());
  ASSERT_FALSE(no.empty());
  const std::string afterwards = user.File("white.png");
  ASSERT_TRUE(corvtest::MakeFieldsPicture(afterwards));
  ASSERT_TRUE(user.Start());
  ASSERT_TRUE(user.MoveToolHolderAside());

  // 1. Yes: the file after the damaged one opens too.
  Drop(user, yes);
  std::vector<std::string> shown = AnswerTheDamagedFile(user, "&Yes", "yes");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find("damaged-red.png is not a supported file type, or is corrupt."), std::string::npos)
      << shown[0];
  EXPECT_NE(shown[1].find(kContinueQuestion), std::string::npos) << shown[1];
  EXPECT_TRUE(user.WaitUntil([&] { return Opened(user, "red.png") && Opened(user, "blue.png"); }));
  user.Shot("yes-opened");

  // 2. No: the list stops there. A file dropped afterwards is read after
  // anything the list had asked for, so once it shows, the third would have.
  Drop(user, no);
  shown = AnswerTheDamagedFile(user, "&No", "no");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[1].find(kContinueQuestion), std::string::npos) << shown[1];
  Drop(user, {afterwards});
  EXPECT_TRUE(user.WaitUntil([&] { return Opened(user, "green.png") && Opened(user, "white.png"); }));
  EXPECT_FALSE(Opened(user, "yellow.png"));
  EXPECT_FALSE(corvtest::ShownBox(user.Corv()));
  user.Shot("no-stopped");

  user.Chord(corvtest::kAltKey, 115);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

// A second start handing its three names over asks in the running one.
TEST(FileQuestionsScenarioTest, ADamagedFileAmongHandedOverOnesAsksWhetherToGoOn) {
  UserSession user("file-questions-handed-over");
  const auto files = ThreeFilesWithTheSecondDamaged(user, "red.png", "blue.png");
  ASSERT_FALSE(files.empty());
  ASSERT_TRUE(user.Start());
  ASSERT_TRUE(user.MoveToolHolderAside());

  corvtest::CorvProcess second(user.Folders(), files, 1);
  const std::vector<std::string> shown = AnswerTheDamagedFile(user, "&Yes", "handed-over");
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[1].find(kContinueQuestion), std::string::npos) << shown[1];
  EXPECT_EQ(second.WaitForExit(), 0);
  EXPECT_TRUE(user.WaitUntil([&] { return Opened(user, "red.png") && Opened(user, "blue.png"); }));
  user.Shot("handed-over-opened");

  user.Chord(corvtest::kAltKey, 115);
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

}  // namespace
