/*
 * Checks where the system caret lands for each CaretMark style when the mark is set to one and the
 * same position, and that creating the mark a second time leaves the caret there.
 */
#include "framework/controls/caret/CaretMark.h"

#include <gtest/gtest.h>

#include "framework/controls/tests/helpers/TestApplication.h"

namespace {

TEST(CaretMarkTest, ACrossIsPlacedByItsCentreTheOtherStylesByTheirCorner) {
  TestApplication app;
  const HWND window = CreateWindowExA(0, "Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200, HWND(),
                                      HMENU(), GetModuleHandleA(nullptr), nullptr);
  SetFocus(window);
  struct Case {
    int style;
    // With the mark at 50, 50 a cross is expected to start at 45, 45, five pixels up and left,
    // while the other styles start at the position itself.
    POINT caret;
  } cases[] = {{CaretMark::kCross, {45, 45}}, {CaretMark::kBlock, {50, 50}}, {CaretMark::kHollow, {50, 50}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    CaretMark mark;
    mark.SetStyle(c.style);
    ASSERT_TRUE(mark.Create(window));
    mark.SetPos(50, 50);
    mark.Show(TRUE);
    POINT caret{};
    ASSERT_TRUE(GetCaretPos(&caret));
    EXPECT_EQ(caret.x, c.caret.x);
    EXPECT_EQ(caret.y, c.caret.y);
    EXPECT_EQ(mark.GetPos().x, 50);
    // Making it again replaces the caret in place.
    ASSERT_TRUE(mark.Create(window));
    ASSERT_TRUE(GetCaretPos(&caret));
    EXPECT_EQ(caret.x, c.caret.x);
  }
  DestroyWindow(window);
}

}  // namespace
