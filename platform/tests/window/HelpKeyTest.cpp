/*
 * Checks that F1 sends WM_HELP for the focus window and that the request climbs from child to
 * parent and from owned window to owner until one answers TRUE. HelpWindow logs the requests and
 * answers for the window named in answering; the test presses keys, pumps, and compares the log
 * with the expected route.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/tests/helpers/ControlTestParent.h"
#include "platform/dialogs.h"

namespace {

struct Request {
  HWND to;
  HELPINFO info;
};
std::vector<Request> requests;
// Which window answers WM_HELP itself instead of passing it on.
HWND answering;

LRESULT CALLBACK HelpWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HELP) {
    // The structure belongs to the sender, so a copy is kept for the checks made after Pump.
    requests.push_back({window, *reinterpret_cast<const HELPINFO*>(lParam)});
    if (window == answering) return TRUE;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class HelpKey : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = HelpWindow;
    windowClass.lpszClassName = "HelpWindow";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
  }
  void SetUp() override {
    owner = CreateWindowExA(0, "HelpWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                            nullptr);
    popup = CreateWindowExA(0, "HelpWindow", "", WS_POPUP | WS_VISIBLE, 60, 60, 200, 100, owner, nullptr, nullptr,
                            nullptr);
    edit = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, popup, HMENU{7u}, nullptr, nullptr);
    // The mouse is parked at the position that every HELPINFO is later expected to report.
    InjectMouseMove(123, 45);
    Pump();
    requests.clear();
  }
  void TearDown() override {
    InjectKey(VK_SHIFT, false);
    // Destroying the owner takes the popup and the edit field with it.
    DestroyWindow(owner);
    Pump();
  }
  HWND owner;
  HWND popup;
  HWND edit;
};

TEST_F(HelpKey, F1AsksTheFocusWindowAndClimbsUntilSomeoneAnswers) {
  struct Case {
    HWND* focus;
    HWND* answers;
    bool shift;
    std::vector<HWND*> reached;
    int id;
  };
  // The edit field has its own class and is not logged, so its routes start at the popup. Shift+F1
  // asks nobody.
  const Case cases[] = {
      {&edit, &popup, false, {&popup}, 7},
      // An owned top-level window passes it to its owner.
      {&popup, nullptr, false, {&popup, &owner}, 0},
      {&edit, nullptr, false, {&popup, &owner}, 7},
      {&edit, &popup, true, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(&c - cases));
    requests.clear();
    SetFocus(*c.focus);
    // An empty handle matches no window, so each request is passed on.
    answering = c.answers ? *c.answers : HWND{};
    if (c.shift) InjectKey(VK_SHIFT, true);
    InjectKey(VK_F1, true);
    InjectKey(VK_F1, false);
    if (c.shift) InjectKey(VK_SHIFT, false);
    Pump();
    ASSERT_EQ(requests.size(), c.reached.size());
    for (size_t i = 0; i < requests.size(); ++i) {
      const HELPINFO& info = requests[i].info;
      EXPECT_EQ(requests[i].to, *c.reached[i]);
      EXPECT_EQ(info.cbSize, sizeof(HELPINFO));
      EXPECT_EQ(info.iContextType, HELPINFO_WINDOW);
      EXPECT_EQ(info.iCtrlId, c.id);
      // The request keeps naming the focus window and its control id, whichever window it has
      // climbed to.
      EXPECT_EQ(HWND(info.hItemHandle), *c.focus);
      EXPECT_EQ(info.MousePos.x, 123);
      EXPECT_EQ(info.MousePos.y, 45);
    }
  }
}

}  // namespace
