/*
 * Checks that files dropped on a window reach OnDropFiles with full names, in order, and with the
 * drop point in client coordinates. The window procedure offers each message to the target first
 * and passes on what it declines. Dropping works between EnableDropFiles and DisableDropFiles and
 * is refused afterwards.
 */
#include "framework/controls/docking/DropFilesTarget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/shell.h"
#include "platform/window.h"

namespace {

class RecordingTarget : public DropFilesTarget {
 public:
  std::vector<std::string> names;
  POINT point{};
  int calls = 0;

 protected:
  void OnDropFiles(POINT at, const String* dropped, int32_t count) override {
    ++calls;
    point = at;
    // Copied into strings of its own, so the names can still be compared after the call has
    // returned.
    for (int32_t i = 0; i < count; ++i) names.emplace_back(dropped[i].c_str());
  }
};

// Lets the plain window procedure reach the test's target; while it is null, messages take the
// default path.
RecordingTarget* g_target = nullptr;

LRESULT CALLBACK TargetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_target && g_target->HandleDropFiles(message, HDROP(static_cast<uint32_t>(wParam)))) return 0;
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST(DropFilesTarget, EveryNameArrivesInOrderAtFullLength) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = TargetProc;
  windowClass.lpszClassName = "DropFilesTargetTest";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  HWND window = CreateWindowExA(0, "DropFilesTargetTest", "", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, HWND(),
                                HMENU(), HINSTANCE(), nullptr);
  ASSERT_TRUE(window);
  RecordingTarget target;
  g_target = &target;
  DropFilesTarget::EnableDropFiles(window);
  // Longer than the 259 characters a fixed buffer would keep.
  const std::string longName = "/tmp/" + std::string(300, 'a') + ".png";
  const std::vector<std::string> paths{"/tmp/second.crv", longName, "/x"};
  // The popup's corner is at 100, 100, so the screen point 110, 120 arrives as 10, 20.
  ASSERT_TRUE(platform::DropFiles(window, POINT{110, 120}, paths));
  MSG msg;
  while (PeekMessageA(&msg, HWND(), 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  EXPECT_EQ(target.calls, 1);
  EXPECT_EQ(target.names, paths);
  EXPECT_EQ(target.point.x, 10);
  EXPECT_EQ(target.point.y, 20);
  // Another message is declined, which leaves it to the default procedure.
  EXPECT_FALSE(target.HandleDropFiles(WM_LBUTTONDOWN, HDROP()));

  DropFilesTarget::DisableDropFiles(window);
  EXPECT_FALSE(platform::DropFiles(window, POINT{110, 120}, paths));
  // Cleared before the window is destroyed, so the messages this sends no longer reach the local
  // target.
  g_target = nullptr;
  DestroyWindow(window);
}

}  // namespace
