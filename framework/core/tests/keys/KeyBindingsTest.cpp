/*
 * Checks how mouse bindings, each a modifier mask plus a window message, are looked up and turned
 * into readable text. The lookup test runs one small table through exact, shared and wildcard
 * matches and expects an index or -1. The text tests go from bare modifier names to one full
 * sentence and then to a comma-separated list. The fixture loads the common strings from the
 * running program before each test.
 */
#include "framework/core/keys/KeyBindings.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/base/CommonStrings.h"
#include "platform/kernel.h"
#include "platform/window.h"

namespace {

constexpr uint32_t kAlt = 32;
constexpr uint32_t kCtrl = MK_CONTROL;
constexpr uint32_t kShift = MK_SHIFT;

class KeyBindings : public ::testing::Test {
 protected:
  void SetUp() override { CommonStrings::Module().Load(GetModuleHandleA(nullptr)); }
};

TEST_F(KeyBindings, ModifierNames) {
  struct Case {
    uint32_t mask;
    const char* text;
    int any;
  };
  // The names come out in the order Ctrl, Shift, Alt. Bit 1 is none of the three, so a mask of 1
  // gives the same empty text and 0 as no modifiers at all.
  for (Case c : {Case{kCtrl | kShift | kAlt, "Ctrl+Shift+Alt", 1}, Case{kAlt | kShift, "Shift+Alt", 1},
                 Case{0, "", 0}, Case{1, "", 0}}) {
    String text;
    EXPECT_EQ(FormatModifierNames(c.mask, text), c.any) << c.mask;
    EXPECT_EQ(std::string(text), c.text);
  }
}

TEST_F(KeyBindings, ExactModifiersFirstThenShared) {
  const KeyBinding table[] = {
      {kCtrl, WM_LBUTTONDOWN, 0},
      {kCtrl | kShift, WM_LBUTTONDOWN, 0},
      {kBindAny, WM_RBUTTONDOWN, 0},
      {kAlt, kBindAny, 0},
  };
  struct Case {
    uint32_t message;
    uint32_t modifiers;
    int found;
  };
  // Ctrl+Shift finds entry 1 although entry 0 comes earlier and shares Ctrl, because an exact
  // match wins. Ctrl+Alt has no exact entry for the left button and falls back to entry 0, which
  // shares Ctrl.
  for (Case c : {Case{WM_LBUTTONDOWN, kCtrl | kShift, 1}, Case{WM_LBUTTONDOWN, kCtrl | kAlt, 0},
                 Case{WM_LBUTTONDOWN, kCtrl | 1, 0} /* only Shift, Ctrl and Alt are compared */,
                 Case{WM_RBUTTONDOWN, 0, 2}, Case{WM_MBUTTONDOWN, kAlt, 3}, Case{WM_MBUTTONDOWN, 0, -1},
                 Case{kBindAny, kBindAny, -1}}) {
    EXPECT_EQ(FindKeyBinding(table, 4, c.message, c.modifiers), c.found) << c.message << " " << c.modifiers;
  }
  EXPECT_EQ(FindKeyBinding(table, 0, WM_LBUTTONDOWN, kCtrl), -1);
}

TEST_F(KeyBindings, BindingTexts) {
  struct Case {
    KeyBindingText record;
    uint32_t options;
    Status status;
    const char* text;
  };
  // When the message is kBindAny, kBindingTextClick decides whether "Click" is named: Alt alone
  // reads "Alt to zoom in" without it. A record marked as not listed, one that leaves both parts
  // open without that option, and a message that is no click all fail.
  for (const Case& c : {
           Case{{kCtrl, WM_LBUTTONDOWN, 0, 900}, 0, 0, "Ctrl + Left click to zoom in"},
           Case{{0, WM_RBUTTONUP, 0, 901}, 0, 0, "Right click to pick a colour"},
           Case{{kAlt | kShift, kBindAny, 0, 900}, kBindingTextClick, 0, "Shift+Alt + Click to zoom in"},
           Case{{kAlt, kBindAny, 0, 900}, 0, 0, "Alt to zoom in"},
           Case{{0, kBindAny, 0, 900}, kBindingTextClick, 0, "Click to zoom in"},
           Case{{kBindAny, WM_MBUTTONDBLCLK, 0, 900}, 0, 0, "Middle click to zoom in"},
           Case{{kCtrl, WM_LBUTTONDOWN, kBindingNotListed, 900}, 0, kStatusFailed, ""},
           Case{{kBindAny, kBindAny, 0, 900}, 0, kStatusFailed, ""},
           Case{{kCtrl, WM_MOUSEMOVE, 0, 900}, 0, kStatusFailed, ""},
       }) {
    // The old content shows that a failed call empties the string instead of leaving it alone.
    String text("stale");
    EXPECT_EQ(FormatKeyBinding(text, &c.record, c.options), c.status) << c.text;
    EXPECT_EQ(std::string(text), c.text);
  }
  String text;
  EXPECT_EQ(FormatKeyBinding(text, nullptr, 0), kStatusBadArgument);

  const KeyBindingText records[] = {
      {kCtrl, WM_LBUTTONDOWN, 0, 900}, {kShift, WM_LBUTTONDOWN, kBindingNotListed, 900}, {0, WM_RBUTTONDOWN, 0, 901}};
  // The unlisted middle record is passed over without a stray separator, and the call as a whole
  // still succeeds.
  EXPECT_EQ(FormatKeyBindings(text, records, 3, 0), 0u);
  EXPECT_EQ(std::string(text), "Ctrl + Left click to zoom in, Right click to pick a colour");
}

}  // namespace
