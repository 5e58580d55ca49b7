/*
 * Runs the in-place editor's own message loop and checks how it ends and what it does to the text
 * and to messages for other windows. Since Run blocks until editing is over, a test hands its
 * input to Edit as an action, which is carried out from inside that loop. Two Recorder windows,
 * the owner and an unrelated one, note clicks and numbered posted messages. They show what was
 * held back during editing and what arrived after it.
 */
#include "framework/controls/editing/InPlaceEdit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/controls/tests/helpers/TestApplication.h"
#include "platform/tests/helpers/MenuTestInput.h"

namespace {

constexpr UINT kPosted = WM_USER + 40;

// A window that records what reaches it.
class Recorder : public Window {
 public:
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_LBUTTONDOWN || message == kPosted) {
      // A posted message is noted by the number in its wParam, so the order of arrival can be read
      // from the list.
      seen.push_back(message == kPosted ? static_cast<UINT>(wParam) : message);
    }
    return Window::WindowProc(window, message, wParam, lParam);
  }
  std::vector<UINT> seen;
};

class InPlaceEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(owner.Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, 0, 100, 100, 300, 100, HWND(), nullptr, 0),
              0u);
    // Starts at 500 while the owner ends at 400, so a click here cannot land on the owner.
    ASSERT_EQ(other.Create("Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, 0, 500, 100, 200, 100, HWND(), nullptr, 0),
              0u);
  }
  void TearDown() override {
    other.Destroy();
    owner.Destroy();
  }
  // Runs the editor on the text; the action runs from inside its loop.
  Status Edit(std::string& text, std::function<void()> action, int maxLength = InPlaceEdit::kDefaultMaxLength) {
    // The action must be in place before Run, which returns when editing has ended.
    whileOpen = std::move(action);
    StartWhileOpen();
    String value = text.c_str();
    InPlaceEdit editor;
    const Status status = editor.Run(value, 0, 0, 10, 10, 150, 20, &owner, HFONT(), maxLength);
    // Copied back whatever the status, so a cancelled edit can be checked for leaving the text
    // alone.
    text = value.c_str();
    return status;
  }

  TestApplication app;
  Recorder owner, other;
};

TEST_F(InPlaceEditTest, EnterAcceptsTypingAndEscapeCancels) {
  // Typing replaces the whole initial text instead of adding to it, hence "Sky" and not "Layer
  // 1Sky".
  struct Case {
    const char* typed;
    UINT key;
    Status status;
    const char* result;
  } cases[] = {
      {"", VK_RETURN, 0, "Layer 1"},
      {"Sky", VK_RETURN, 0, "Sky"},
      {"Sky", VK_ESCAPE, InPlaceEdit::kCancelled, "Layer 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string text = "Layer 1";
    const std::string typed = c.typed;
    const UINT key = c.key;
    EXPECT_EQ(Edit(text, [typed, key] {
                if (!typed.empty()) InjectText(typed.c_str());
                Keys({key});
              }),
              c.status);
    EXPECT_EQ(text, c.result);
  }
}

TEST_F(InPlaceEditTest, TheTextStaysWithinTheMaximumLength) {
  std::string text = "";
  EXPECT_EQ(Edit(text, [] {
              InjectText("abcdefgh");
              Keys({VK_RETURN});
            }, 5),
            0u);
  // The maximum counts the terminating zero: 5 leaves four characters of the eight typed.
  EXPECT_EQ(text, "abcd");
  // A maximum below 2 still leaves room for one character.
  EXPECT_EQ(Edit(text, [] {
              InjectText("xyz");
              Keys({VK_RETURN});
            }, 0),
            0u);
  EXPECT_EQ(text, "x");
}

TEST_F(InPlaceEditTest, AClickElsewhereCancelsWithoutReachingTheWindowClicked) {
  std::string text = "Layer 1";
  POINT point{50, 50};
  ClientToScreen(other.GetHandle(), &point);
  EXPECT_EQ(Edit(text, [point] {
              InjectText("Sky");
              Click(MouseButton::Left, point.x, point.y, GetTickCount() + 5000);
            }),
            InPlaceEdit::kCancelled);
  EXPECT_EQ(text, "Layer 1");
  // Gives a click still waiting in the queue the chance to arrive, so that the empty list proves
  // something.
  PumpMessages();
  EXPECT_TRUE(other.seen.empty());
}

TEST_F(InPlaceEditTest, LosingTheFocusCancels) {
  std::string text = "Layer 1";
  const HWND elsewhere = other.GetHandle();
  EXPECT_EQ(Edit(text, [elsewhere] {
              InjectText("Sky");
              SetFocus(elsewhere);
            }),
            InPlaceEdit::kCancelled);
  EXPECT_EQ(text, "Layer 1");
}

TEST_F(InPlaceEditTest, MessagesPostedMeanwhileArriveOnceInOrderAfterwards) {
  std::string text = "Layer 1";
  const HWND target = other.GetHandle();
  const HWND ownerWindow = owner.GetHandle();
  EXPECT_EQ(Edit(text, [target, ownerWindow] {
              // The numbers 1 to 3 alternate between the windows, so a lost, repeated or swapped
              // message shows up.
              PostMessageA(target, kPosted, 1, 0);
              PostMessageA(ownerWindow, kPosted, 2, 0);
              PostMessageA(target, kPosted, 3, 0);
              // The loop serves these before it sees the key.
              SetTimer(HWND(), 0, 1, [](HWND, UINT, UINT_PTR id, DWORD) {
                // A timer repeats until killed, and a second round would send Return again after
                // the editor is gone.
                KillTimer(HWND(), id);
                Keys({VK_RETURN});
              });
            }),
            0u);
  EXPECT_TRUE(other.seen.empty());
  PumpMessages();
  // Order is checked within each window.
  EXPECT_EQ(other.seen, (std::vector<UINT>{1, 3}));
  EXPECT_EQ(owner.seen, std::vector<UINT>{2});
  PumpMessages();
  // A second pump finds nothing more, so the messages were not delivered twice.
  EXPECT_EQ(other.seen.size(), 2u);
}

}  // namespace
