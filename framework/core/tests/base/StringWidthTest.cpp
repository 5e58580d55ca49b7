/*
 * Checks how texts and paths are shortened to a pixel width. Expected widths are measured at run
 * time in the same font the string uses, so no pixel numbers are fixed and the results do not
 * depend on the installed fonts. An empty font handle means the default GUI font on both sides,
 * and the two must agree for the comparisons to hold.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "framework/core/base/CommonStrings.h"
#include "framework/core/base/String.h"
#include "platform/gdi.h"
#include "platform/kernel.h"
#include "platform/window.h"

namespace {

int Width(const char* text, HFONT font = HFONT()) {
  HDC dc = GetDC(HWND());
  HGDIOBJ previous = SelectObject(dc, font ? HGDIOBJ(font) : GetStockObject(DEFAULT_GUI_FONT));
  SIZE size{};
  GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &size);
  // The previous font goes back before the context is released, so the caller's font is no longer
  // selected anywhere and may be deleted.
  SelectObject(dc, previous);
  ReleaseDC(HWND(), dc);
  return static_cast<int>(size.cx);
}

class StringWidth : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite, because the common ellipsis expected further
  // down comes from these loaded strings.
  static void SetUpTestSuite() { CommonStrings::Module().Load(GetModuleHandleA(nullptr)); }
};

TEST_F(StringWidth, EllipsisReplacesWhatDoesNotFit) {
  struct Case {
    const char* text;
    int width;
    BOOL changed;
    const char* result;
  };
  // A result exactly as wide as the limit still fits. One spare pixel is not enough for another
  // letter, so "Hel~" stays. When even the ending is too wide the text becomes empty, while an
  // empty text counts as unchanged even at a negative width.
  const Case cases[] = {
      {"Hello world", Width("Hello world"), FALSE, "Hello world"},
      {"Hello world", Width("Hello wor~"), TRUE, "Hello wor~"},
      {"Hello world", Width("Hel~"), TRUE, "Hel~"},
      {"Hello world", Width("Hel~") + 1, TRUE, "Hel~"},
      {"Hello world", Width("~"), TRUE, "~"},
      {"Hello world", Width("~") - 1, TRUE, ""},
      {"W", 0, TRUE, ""},
      {"", -5, FALSE, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.text << " in " << c.width);
    String text(c.text);
    EXPECT_EQ(text.EllipsizeWith(c.width, HFONT(), "~"), c.changed);
    EXPECT_STREQ(text.c_str(), c.result);
  }
}

TEST_F(StringWidth, MeasuresInTheGivenFont) {
  HFONT big = CreateFontA(40, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  ASSERT_TRUE(big);
  // Shows that the two fonts differ widely, so a cut measured in the wrong one would not land at
  // the same letter.
  ASSERT_GT(Width("Hello", big), Width("Hello world"));
  String text("Hello world");
  EXPECT_EQ(text.EllipsizeWith(Width("Hel~", big), big, "~"), TRUE);
  EXPECT_EQ(text, "Hel~");
  DeleteObject(big);
}

TEST_F(StringWidth, EllipsizeToWidthEndsWithTheCommonEllipsis) {
  String text("Hello world");
  EXPECT_EQ(text.EllipsizeToWidth(Width("Hello..."), HFONT()), TRUE);
  EXPECT_EQ(text, "Hello...");
}

TEST_F(StringWidth, CompactPathLeavesOutLeadingFolders) {
  struct Case {
    const char* path;
    int width;
    BOOL changed;
    const char* result;
  };
  // Folders go from the left, and only until the path fits. The first form drops "dir", the next
  // "sub" as well. The last name is never cut, so width 1 still gives "/.../file.txt". With
  // nothing left to drop the answer is FALSE, even though the path is too wide.
  const Case cases[] = {
      {"/dir/sub/file.txt", Width("/dir/sub/file.txt"), FALSE, "/dir/sub/file.txt"},
      {"/dir/sub/file.txt", Width("/dir/sub/file.txt") - 1, TRUE, "/.../sub/file.txt"},
      {"/dir/sub/file.txt", Width("/.../sub/file.txt"), TRUE, "/.../file.txt"},
      {"/dir/sub/file.txt", 1, TRUE, "/.../file.txt"},
      {"docs/alpha/beta/file", Width("docs/.../beta/file") + 1, TRUE, "docs/.../beta/file"},
      {"/file.txt", 1, FALSE, "/file.txt"},
      {"file.txt", 1, FALSE, "file.txt"},
      {"/.../file.txt", 1, FALSE, "/.../file.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.path << " in " << c.width);
    String path(c.path);
    EXPECT_EQ(path.CompactPath(c.width, HFONT()), c.changed);
    EXPECT_STREQ(path.c_str(), c.result);
  }
}

}  // namespace
