/*
 * Checks how dropped files travel from a simulated drop to a window and what can be asked about
 * them there. Drops are made with platform::DropFiles at a given point, or with InjectDropFiles at
 * the mouse position, and arrive as WM_DROPFILES once the queue is pumped. The window procedure
 * puts each handle in a shared list, where the tests query it. A handle has to be finished once,
 * either by TearDown or by a test that then empties the list.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/messages.h"
#include "platform/shell.h"
#include "platform/window.h"

namespace {

struct Drop {
  HWND window;
  HDROP drop;
};
std::vector<Drop> drops;

// Keeps the HDROP until the test has asked its questions.
LRESULT CALLBACK DropTarget(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DROPFILES) {
    // Returning without DragFinish leaves the handle valid and makes the test its owner.
    drops.push_back(Drop{window, HDROP(static_cast<uint32_t>(wParam))});
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class DropFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DropTarget;
    windowClass.lpszClassName = "DropTarget";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
  }
  // Builds one top-level window that accepts files, a child in it that does not ask for them
  // itself, and a second top-level window that never does.
  void SetUp() override {
    drops.clear();
    accepting_ = CreateWindowExA(0, "DropTarget", "accepts", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 300, 200, nullptr,
                                 nullptr, nullptr, nullptr);
    child_ = CreateWindowExA(0, "DropTarget", "", WS_CHILD | WS_VISIBLE, 40, 30, 50, 40, accepting_, nullptr, nullptr,
                             nullptr);
    refusing_ = CreateWindowExA(0, "DropTarget", "refuses", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 20, 300, 200,
                                nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(accepting_ && child_ && refusing_);
    DragAcceptFiles(accepting_, TRUE);
  }
  void TearDown() override {
    // Finishes whatever is still listed. A test that finishes a handle itself must clear the list,
    // or the handle would be finished twice.
    for (const Drop& drop : drops) DragFinish(drop.drop);
    // This destroys child_ as well, since it is a child window of accepting_.
    DestroyWindow(accepting_);
    DestroyWindow(refusing_);
  }
  static void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  // The point is taken by value, so the conversion leaves the caller's copy alone.
  static POINT OnScreen(HWND window, POINT clientPoint) {
    ClientToScreen(window, &clientPoint);
    return clientPoint;
  }

  HWND accepting_;
  HWND child_;
  HWND refusing_;
};

TEST_F(DropFiles, AcceptingSetsAndClearsTheExtendedStyle) {
  EXPECT_NE(GetWindowLongA(accepting_, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
  DragAcceptFiles(accepting_, FALSE);
  EXPECT_EQ(GetWindowLongA(accepting_, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
}

TEST_F(DropFiles, ReachesTheAcceptingWindowAndAnswersItsQueries) {
  std::vector<std::string> paths{"/tmp/first.crv", "/home/user/pictures/a longer name.png", "/x"};
  // Dropped on the child, the files go to the parent that accepts them.
  ASSERT_TRUE(platform::DropFiles(child_, OnScreen(child_, POINT{5, 6}), paths));
  Pump();
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].window, accepting_);
  HDROP drop = drops[0].drop;

  POINT point{};
  EXPECT_TRUE(DragQueryPoint(drop, &point));
  // The point is relative to the window that received the drop and not to the child: the child
  // lies at 40, 30 and the drop was at 5, 6 within it, giving 45, 36.
  EXPECT_EQ(point.x, 45);
  EXPECT_EQ(point.y, 36);

  struct Case {
    UINT index;
    bool withBuffer;
    UINT size;
    UINT answer;
    const char* text;
  };
  // Index 0xFFFFFFFF asks for the number of files, and a null buffer asks for a length without the
  // terminator. The size does include the terminator: 3 just holds "/x", 6 cuts the long path to
  // the five characters "/home", and 1 leaves room for an empty string only. Index 3 is one past
  // the last file and yields 0.
  const Case cases[] = {
      {0xFFFFFFFFu, false, 0, 3, nullptr},
      {0, false, 0, 14, nullptr},
      {1, false, 0, 37, nullptr},
      {0, true, 260, 14, "/tmp/first.crv"},
      {1, true, 260, 37, "/home/user/pictures/a longer name.png"},
      {2, true, 3, 2, "/x"},
      {1, true, 6, 5, "/home"},
      {0, true, 1, 0, ""},
      {3, true, 260, 0, nullptr},
      {3, false, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "index " << c.index << " size " << c.size);
    // The filling proves that the case with size 1 really writes an empty string.
    char buffer[260] = "untouched";
    EXPECT_EQ(DragQueryFileA(drop, c.index, c.withBuffer ? buffer : nullptr, c.size), c.answer);
    if (c.text != nullptr) {
      EXPECT_STREQ(buffer, c.text);
    }
  }
}

TEST_F(DropFiles, WindowsThatDoNotAcceptFilesGetNothing) {
  EXPECT_FALSE(platform::DropFiles(refusing_, OnScreen(refusing_, POINT{5, 5}), {"/tmp/a"}));
  DragAcceptFiles(accepting_, FALSE);
  // The child finds no accepting parent any more, so the drop fails there too.
  EXPECT_FALSE(platform::DropFiles(child_, OnScreen(child_, POINT{5, 5}), {"/tmp/a"}));
  // Pumping shows that the refused drops left no message in the queue.
  Pump();
  EXPECT_TRUE(drops.empty());
}

// A window under a modal box refuses drops on it and on its children; once
// enabled again it takes them.
TEST_F(DropFiles, ADisabledWindowRefusesDrops) {
  EnableWindow(accepting_, FALSE);
  EXPECT_FALSE(platform::DropFiles(accepting_, OnScreen(accepting_, POINT{5, 5}), {"/tmp/a"}));
  // The child itself was not disabled; its parent's state alone is enough to refuse.
  EXPECT_FALSE(platform::DropFiles(child_, OnScreen(child_, POINT{5, 5}), {"/tmp/a"}));
  Pump();
  EXPECT_TRUE(drops.empty());
  EnableWindow(accepting_, TRUE);
  EXPECT_TRUE(platform::DropFiles(child_, OnScreen(child_, POINT{5, 5}), {"/tmp/a"}));
  Pump();
  EXPECT_EQ(drops.size(), 1u);
}

TEST_F(DropFiles, ADropOnTheFrameSaysSo) {
  RECT frame{};
  GetWindowRect(accepting_, &frame);
  ASSERT_TRUE(platform::DropFiles(accepting_, POINT{frame.left + 1, frame.top + 1}, {"/tmp/a"}));
  Pump();
  ASSERT_EQ(drops.size(), 1u);
  POINT point{};
  // FALSE means the drop was outside the client area. The point is still given in client
  // coordinates, so a spot on the top frame has a negative y.
  EXPECT_FALSE(DragQueryPoint(drops[0].drop, &point));
  EXPECT_LT(point.y, 0);
}

TEST_F(DropFiles, QueriesOfAFinishedOrForeignHandleAnswerNothing) {
  ASSERT_TRUE(platform::DropFiles(accepting_, OnScreen(accepting_, POINT{1, 1}), {"/tmp/a"}));
  Pump();
  ASSERT_EQ(drops.size(), 1u);
  HDROP finished = drops[0].drop;
  DragFinish(finished);
  // Keeps TearDown from finishing the same handle again.
  drops.clear();
  char buffer[16];
  POINT point{};
  // A real memory handle, but its 8 bytes cannot hold a DROPFILES header, so the queries must
  // check the size before reading it.
  HGLOBAL tooSmall = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 8);
  for (HDROP bad : {finished, HDROP(0x1234u), HDROP(tooSmall.raw())}) {
    EXPECT_EQ(DragQueryFileA(bad, 0xFFFFFFFFu, nullptr, 0), 0u);
    EXPECT_EQ(DragQueryFileA(bad, 0, buffer, sizeof buffer), 0u);
    EXPECT_FALSE(DragQueryPoint(bad, &point));
  }
  GlobalFree(tooSmall);
}

TEST_F(DropFiles, AListWhoseNamesRunPastTheBlockEndsThere) {
  // There is room for the header and four characters but for no terminator, so the end of the
  // block is all that can stop the count and the length.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(DROPFILES) + 4);
  auto* bytes = static_cast<char*>(GlobalLock(block));
  DROPFILES record{sizeof(DROPFILES), POINT{0, 0}, FALSE, FALSE};
  std::memcpy(bytes, &record, sizeof record);
  std::memcpy(bytes + sizeof record, "/abc", 4);
  GlobalUnlock(block);
  HDROP drop(block.raw());
  EXPECT_EQ(DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0), 1u);
  EXPECT_EQ(DragQueryFileA(drop, 0, nullptr, 0), 4u);
  // Finishing the drop releases the block, so there is no GlobalFree here.
  DragFinish(drop);
}

TEST_F(DropFiles, InjectedFilesLandWhereTheMouseIs) {
  struct Case {
    const char* where;
    POINT at;
    std::vector<std::string> paths;
    BOOL answer;
    HWND receiver;
  };
  // The windows end at y 220, so 600 is bare desktop. The last case is over a spot that accepts
  // files, yet an empty list is refused.
  const Case cases[] = {
      {"the child", OnScreen(child_, POINT{5, 6}), {"/tmp/a", "/tmp/b"}, TRUE, accepting_},
      {"the refusing window", OnScreen(refusing_, POINT{5, 5}), {"/tmp/a"}, FALSE, HWND()},
      {"the bare desktop", POINT{5, 600}, {"/tmp/a"}, FALSE, HWND()},
      {"the child, with no files", OnScreen(child_, POINT{5, 6}), {}, FALSE, HWND()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    InjectMouseMove(c.at.x, c.at.y);
    EXPECT_EQ(InjectDropFiles(c.paths), c.answer);
    Pump();
    // An assertion, because the lines below read the first entry.
    ASSERT_EQ(drops.size(), c.receiver ? 1u : 0u);
    if (!c.receiver) continue;
    EXPECT_EQ(drops[0].window, c.receiver);
    EXPECT_EQ(DragQueryFileA(drops[0].drop, 0xFFFFFFFFu, nullptr, 0), c.paths.size());
    DragFinish(drops[0].drop);
    // The next case counts from zero again, and TearDown does not meet a finished handle.
    drops.clear();
  }
}

}  // namespace
