/*
 * Checks what the user is told about the selection handle under the mouse: the hint for its
 * modifier keys, the hint for the gesture, and the cursor. All three are chosen from one hit code.
 * Its upper half tells the kind of handle and its low 16 bits the position, counted row by row
 * from the top left, so 0 and 8 are corners and 1 and 5 are edges.
 */
#include "views/selection/HandleHints.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/windows/ModuleContext.h"
#include "platform/resources.h"
#include "views/canvas/SelTracker.h"
#include "views/tests/helpers/ViewTestFrame.h"

namespace {

class HandleHintsTest : public ViewFrameFixture {};

}  // namespace

TEST_F(HandleHintsTest, EachHandleKindNamesTheKeysOfItsDrag) {
  const HintModifiers keys;
  struct Case {
    uint32_t hit;
    const char* text;
  };
  // Only corners offer the Ctrl key, as an edge changes one dimension and has no proportion to
  // keep. The bit 0x1000000 does not alter a handle's hint, and alone it gives none.
  const Case cases[] = {
      {0x10000, "Shift to resize around center ; Ctrl to resize non-proportionately ; Alt to modify selection only"},
      {0x10001, "Shift to resize around center ; Alt to modify selection only"},
      {0x20002, "Shift to constrain rotation angle ; Alt to modify selection only"},
      {0x30005, "Shift to skew around center ; Alt to modify selection only"},
      {0x1010008, "Shift to resize around center ; Ctrl to resize non-proportionately ; Alt to modify selection only"},
      {0x40004, ""},
      {0x1000000, ""},
      {0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(FormatHandleHint(c.hit, keys).c_str()), c.text) << std::hex << c.hit;
}

TEST_F(HandleHintsTest, ASelectionToolsGestureHintNamesTheSelectionOnlyKey) {
  struct Case {
    uint32_t hit;
    const char* text;
  };
  // Here 0x1000000 without a handle does have a text, the one for moving the selection.
  const Case cases[] = {
      {0x10000, "Click and drag to modify selection and data; Use Alt to modify selection only."},
      {0x1030005, "Click and drag to modify selection and data; Use Alt to modify selection only."},
      {0x1000000, "Click and drag to move selection and data, Use Alt to move selection only."},
      {0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(FormatGestureHint(c.hit, 0x20).c_str()), c.text) << std::hex << c.hit;
}

TEST_F(HandleHintsTest, HandlesShowTheirCursorsAndTheBodyTheFourArrows) {
  SelTracker tracker{SelTracker::kModeResize};
  tracker.RefreshGeometry({10, 10, 30, 20}, {10, 10}, 100);
  ASSERT_TRUE(tracker.IsVisible());
  HCURSOR cursor{};
  EXPECT_FALSE(tracker.GetCursor(0, &cursor));
  struct Case {
    uint32_t hit;
    UINT cursor;
  };
  // The cursor follows the hit code and not the tracker's mode: 0x20002 gets one although the
  // tracker is in resize mode.
  const Case cases[] = {{0x10000, 28336}, {0x10003, 28333}, {0x10006, 28335}, {0x10007, 28334}, {0x20002, 28339}};
  for (const Case& c : cases) {
    ASSERT_TRUE(tracker.GetCursor(c.hit, &cursor)) << std::hex << c.hit;
    // Windows returns the same shared handle each time a cursor resource is loaded, so handles can
    // be compared directly.
    EXPECT_EQ(cursor, LoadCursorA(ModuleInstance(), MAKEINTRESOURCEA(WORD(c.cursor)))) << std::hex << c.hit;
    // Two failed loads would both be null and pass the comparison above.
    EXPECT_TRUE(cursor) << std::hex << c.hit;
  }
  ASSERT_TRUE(tracker.GetCursor(kHitBody, &cursor));
  EXPECT_EQ(cursor, LoadCursorA(HINSTANCE(), IDC_SIZEALL));
  // Hidden handles give no cursor of their own.
  tracker.SetShown(false);
  EXPECT_FALSE(tracker.GetCursor(0x10003, &cursor));
}
