// A new user draws on a picture and answers "Save changes?" when closing
// it with File > Close or File > Exit: Yes puts the drawing into the file,
// Cancel (at the question or in the Save As dialog of a new picture) keeps
// the document open, and a save that fails keeps it open and says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/tests/helpers/SaveAsDialog.h"
#include "app/tests/helpers/ScenarioInputs.h"
#include "app/tests/helpers/UserSession.h"

namespace {

using corvtest::ListedWindow;
using corvtest::PicturePixels;
using corvtest::Rgb;
using corvtest::ScreenRect;
using corvtest::UserSession;

constexpr int kWidth = corvtest::kFieldsWidth;
constexpr int kHeight = corvtest::kFieldsHeight;
constexpr Rgb kWhite{255, 255, 255};
// A point inside the rectangle drawn, in the left field.
constexpr int kInsideX = 30, kInsideY = 32;

Rgb PixelAt(const std::vector<Rgb>& pixels, int x, int y) { return pixels[size_t(y) * kWidth + size_t(x)]; }

std::vector<Rgb> FilePixels(const std::string& path) {
  const std::string bytes = corvtest::MagickBytes(path);
  std::vector<Rgb> pixels;
  for (size_t at = 0; at + 3 <= bytes.size(); at += 3) {
    pixels.push_back({uint8_t(bytes[at]), uint8_t(bytes[at + 1]), uint8_t(bytes[at + 2])});
  }
  return pixels;
}

// The rectangle of the Tool panel's list (two below the first tool; white
// inside, a black border), dragged over both fields of the picture.
std::vector<Rgb> DrawRectangle(UserSession& user, const ScreenRect& shown) {
  const std::vector<Rgb> before = PicturePixels(user.Shot("before-drawing"), shown);
  const auto toolPanel = user.WaitForDialog("Tool");
  const auto toolMenu = toolPanel ? user.Inside(*toolPanel, "ComboBoxEx32") : std::nullopt;
  if (!toolMenu) return before;
  user.ClickCentre(*toolMenu);
  for (unsigned key : {corvtest::kDownKey, corvtest::kDownKey, corvtest::kReturn}) user.Key(key);
  user.Drag(shown.left + 20, shown.top + 16, shown.left + 76, shown.top + 48);
  return user.WaitForChange(shown, before, "rectangle-drawn");
}

// The document window with the title, once it shows.
std::optional<ListedWindow> DocumentWindow(UserSession& user, const std::string& title) {
  for (const ListedWindow& window : user.Windows()) {
    if (window.visible && window.text == title && (window.className == "Doc.Bitmap" || window.className == "Doc.Animation")) {
      return window;
    }
  }
  return std::nullopt;
}

// The box that shows, its text; empty when none shows.
std::string BoxShown(UserSession& user) {
  const auto box = corvtest::ShownBox(user.Corv());
  return box ? corvtest::BoxText(user.Corv(), *box) : std::string();
}

// The close's question about the document, once it shows, answered with the key.
bool AnswerSaveQuestion(UserSession& user, unsigned key, const std::string& step,
                        const std::string& title = "fields.png") {
  std::string text;
  user.WaitUntil([&] { return !(text = BoxShown(user)).empty(); });
  user.Shot(step);
  if (text.find("Save changes?") == std::string::npos || text.find('"' + title + '"') == std::string::npos) {
    ADD_FAILURE() << "not the save question about " << title << ": " << text;
    return false;
  }
  user.Key(key);
  return true;
}

bool DialogGone(UserSession& user, const std::string& caption) {
  return user.WaitUntil([&] {
    for (const ListedWindow& window : user.Windows()) {
      if (window.visible && window.parent == 0 && window.text == caption) return false;
    }
    return true;
  });
}

// A start with the two fields opened and the rectangle drawn on them; the
// picture as it shows then.
std::optional<std::vector<Rgb>> StartDrawing(UserSession& user, const std::string& file, ScreenRect& shown) {
  const auto window = corvtest::StartWithFieldsPicture(user, file, "fields.png");
  if (!window) return std::nullopt;
  const auto place = user.PictureIn(*window, kWidth, kHeight);
  if (!place) return std::nullopt;
  shown = *place;
  const std::vector<Rgb> drawn = DrawRectangle(user, shown);
  if (PixelAt(drawn, kInsideX, kInsideY) != kWhite) return std::nullopt;
  if (!user.WaitUntil([&] { return DocumentWindow(user, "fields.png *").has_value(); })) return std::nullopt;
  return drawn;
}

// The file holds what was drawn, ImageMagick reads it and Corv shows it
// when it is opened again; then the program ends.
void ExpectSavedAsDrawn(UserSession& user, const std::string& file, const std::vector<Rgb>& drawn) {
  EXPECT_EQ(corvtest::DifferingPixels(FilePixels(file), drawn), 0u) << "the file does not hold the drawing";
  const auto again = corvtest::Reopen(user, file, "fields.png");
  ASSERT_TRUE(again) << "the saved file did not open";
  const auto place = user.PictureIn(*again, kWidth, kHeight);
  ASSERT_TRUE(place);
  EXPECT_EQ(corvtest::DifferingPixels(PicturePixels(user.Shot("reopened"), *place), drawn), 0u);
  user.Menu('F', {'X'});
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

// Draws on the fields and answers Yes at File > Close or Exit (the item's key).
std::optional<std::vector<Rgb>> DrawAndSaveAtClosing(UserSession& user, const std::string& file, unsigned item) {
  ScreenRect shown;
  const auto drawn = StartDrawing(user, file, shown);
  if (!drawn) return std::nullopt;
  user.Menu('F', {item});
  if (!AnswerSaveQuestion(user, 'Y', std::string("save-question-at-") + char(item))) return std::nullopt;
  return drawn;
}

TEST(CloseSavingScenarioTest, YesAtFileCloseSavesTheDrawingAndThenClosesTheWindow) {
  UserSession user("close-saving-yes-at-close");
  const std::string file = user.File("fields.png");
  const auto drawn = DrawAndSaveAtClosing(user, file, 'C');
  ASSERT_TRUE(drawn) << "nothing drawn, or no question";
  ASSERT_TRUE(user.WaitUntil([&] { return !DocumentWindow(user, "fields.png").has_value(); }))
      << "the window stayed after the save";
  user.Shot("closed-after-saving");
  EXPECT_EQ(BoxShown(user), "");
  ExpectSavedAsDrawn(user, file, *drawn);
}

TEST(CloseSavingScenarioTest, YesAtFileExitSavesTheDrawingAndThenEndsTheProgram) {
  UserSession user("close-saving-yes-at-exit");
  const std::string file = user.File("fields.png");
  const auto drawn = DrawAndSaveAtClosing(user, file, 'X');
  ASSERT_TRUE(drawn) << "nothing drawn, or no question";
  EXPECT_EQ(user.Corv().WaitForExit(), 0) << "the program did not end after the save";
  ASSERT_TRUE(user.Start());
  ASSERT_TRUE(user.MoveToolHolderAside());
  ExpectSavedAsDrawn(user, file, *drawn);
}

TEST(CloseSavingScenarioTest, CancelAtTheQuestionOrInTheSaveAsDialogKeepsTheDocumentOpen) {
  UserSession user("close-saving-cancel");
  const std::string file = user.File("fields.png");
  ScreenRect shown;
  ASSERT_TRUE(StartDrawing(user, file, shown)) << "nothing drawn";
  const std::vector<Rgb> onDisk = FilePixels(file);
  ASSERT_NE(PixelAt(onDisk, kInsideX, kInsideY), kWhite);

  // Cancel at the question, at Close and at Exit.
  for (unsigned menuKey : {unsigned('C'), unsigned('X')}) {
    user.Menu('F', {menuKey});
    ASSERT_TRUE(AnswerSaveQuestion(user, corvtest::kEscapeKey, std::string("cancel-at-") + char(menuKey)));
    EXPECT_TRUE(DocumentWindow(user, "fields.png *")) << "the window went at " << char(menuKey);
    EXPECT_FALSE(user.Corv().WaitForExit(std::chrono::seconds(0))) << "the program ended";
  }
  EXPECT_EQ(FilePixels(file), onDisk) << "a cancelled close saved the file";

  // A new picture, drawn on: Yes asks for its name, and Cancel in the Save
  // As dialog keeps it open, at Close and at Exit.
  user.Menu('F', {'N'});
  ASSERT_TRUE(user.WaitForDialog("New Document"));
  user.Key(corvtest::kReturn);
  std::optional<ListedWindow> made;
  ASSERT_TRUE(user.WaitUntil([&] {
    for (const ListedWindow& window : user.Windows()) {
      if (window.visible && window.className == "Doc.Bitmap" && window.text != "fields.png *") made = window;
    }
    return made.has_value();
  }));
  const auto canvas = user.PictureIn(*made, 40, 40);
  ASSERT_TRUE(canvas);
  user.Drag(canvas->left + 4, canvas->top + 4, canvas->left + 36, canvas->top + 36);
  const std::string title = made->text;
  const std::string modified = title + " *";
  ASSERT_TRUE(user.WaitUntil([&] { return DocumentWindow(user, modified).has_value(); })) << "the drawing left no mark";
  for (unsigned menuKey : {unsigned('C'), unsigned('X')}) {
    user.Menu('F', {menuKey});
    // Exit asks for every document in turn, the picture opened first.
    if (menuKey == 'X') {
      ASSERT_TRUE(AnswerSaveQuestion(user, 'N', "fields-question-at-exit"));
    }
    ASSERT_TRUE(AnswerSaveQuestion(user, 'Y', std::string("new-picture-question-at-") + char(menuKey), title));
    ASSERT_TRUE(user.WaitForDialog("Save As")) << "no Save As for the new picture";
    user.Shot(std::string("save-as-at-") + char(menuKey));
    user.Key(corvtest::kEscapeKey);
    EXPECT_TRUE(DialogGone(user, "Save As"));
    EXPECT_EQ(BoxShown(user), "");
    EXPECT_TRUE(DocumentWindow(user, modified)) << "the new picture went at " << char(menuKey);
    EXPECT_TRUE(DocumentWindow(user, "fields.png *")) << "the picture went at " << char(menuKey);
    EXPECT_FALSE(user.Corv().WaitForExit(std::chrono::seconds(0))) << "the program ended";
  }
  user.Shot("both-still-open");
  user.Menu('F', {'X'});
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

// Answers every box with Enter, Yes to going on without the undo
// information; the texts shown, in order.
std::vector<std::string> AnswerSaveBoxes(UserSession& user, const std::string& step) {
  std::vector<std::string> texts;
  for (int box = 0; box < 4; ++box) {
    std::string text;
    if (!user.WaitUntil([&] { return !(text = BoxShown(user)).empty(); })) break;
    texts.push_back(text);
    user.Shot(step + "-" + std::to_string(box));
    user.Key(text.find("continue saving?") != std::string::npos ? unsigned('Y') : corvtest::kReturn);
    user.Idle();
    if (BoxShown(user).empty()) break;
  }
  return texts;
}

bool Mentions(const std::vector<std::string>& texts, const std::string& part) {
  for (const std::string& text : texts) {
    if (text.find(part) != std::string::npos) return true;
  }
  return false;
}

// Root may write anywhere, so the file is made a folder: nothing can take
// its place, whoever runs the test.
void MakeTheFileAFolder(const std::string& file) {
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
}

TEST(CloseSavingScenarioTest, AFailedSaveKeepsThePictureOpenAndTellsTheUser) {
  UserSession user("close-saving-picture-fails");
  const std::string file = user.File("fields.png");
  ScreenRect shown;
  ASSERT_TRUE(StartDrawing(user, file, shown)) << "nothing drawn";
  MakeTheFileAFolder(file);

  for (unsigned menuKey : {unsigned('C'), unsigned('X')}) {
    SCOPED_TRACE(char(menuKey));
    user.Menu('F', {menuKey});
    ASSERT_TRUE(AnswerSaveQuestion(user, 'Y', std::string("question-at-") + char(menuKey)));
    const std::vector<std::string> told = AnswerSaveBoxes(user, std::string("failed-at-") + char(menuKey));
    EXPECT_TRUE(Mentions(told, "could not be saved")) << (told.empty() ? "no box" : told.front());
    EXPECT_TRUE(user.WaitUntil([&] { return DocumentWindow(user, "fields.png *").has_value(); }))
        << "the picture went";
    EXPECT_FALSE(user.Corv().WaitForExit(std::chrono::seconds(0))) << "the program ended";
  }
  EXPECT_TRUE(std::filesystem::is_directory(file));
  user.Shot("still-open-after-failing");
  user.Menu('F', {'X'});
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

// An animation reads its saved file back; when that file cannot take the
// target's place the document is as before and the message says the file
// may be in use.
TEST(CloseSavingScenarioTest, AFailedSaveOfAnAnimationReadBackKeepsItOpenAndTellsTheUser) {
  UserSession user("close-saving-animation-fails");
  const std::string file = user.File("frames.gif");
  ASSERT_TRUE(corvtest::MakeFourFrameAnimation(file));
  ASSERT_TRUE(user.Start());
  ASSERT_TRUE(user.MoveToolHolderAside());
  ASSERT_TRUE(user.OpenThroughTheDialog(file));
  ASSERT_TRUE(user.WaitForTitled("Doc.Animation", "frames.gif"));
  user.Menu('A', {'H'});
  ASSERT_TRUE(user.WaitForDialog("Change Frame Name"));
  user.Type("Renamed");
  user.Key(corvtest::kReturn);
  ASSERT_TRUE(user.WaitUntil([&] { return DocumentWindow(user, "frames.gif *").has_value(); }))
      << "the new frame name left no mark";
  MakeTheFileAFolder(file);

  user.Menu('F', {'X'});
  ASSERT_TRUE(AnswerSaveQuestion(user, 'Y', "question-at-exit", "frames.gif"));
  const std::vector<std::string> told = AnswerSaveBoxes(user, "failed-at-exit");
  EXPECT_TRUE(Mentions(told, "in use by another application")) << (told.empty() ? "no box" : told.back());
  EXPECT_TRUE(user.WaitUntil([&] { return DocumentWindow(user, "frames.gif *").has_value(); })) << "the animation went";
  EXPECT_FALSE(user.Corv().WaitForExit(std::chrono::seconds(0))) << "the program ended";
  user.Shot("animation-still-open");
  user.Menu('F', {'X'});
  EXPECT_EQ(user.ExitAnswering('N'), 0);
}

}  // namespace
