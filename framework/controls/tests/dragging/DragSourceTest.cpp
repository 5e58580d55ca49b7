/*
 * Drives a drag from one list to another and checks who receives the payloads, at which point, and
 * that they are freed afterwards. Track gets a screen point, the window there is turned into a
 * list by TargetObject, and that list's Drop or drop menu methods run. Their return values, 7 and
 * 9, come back out of Track, which tells the two paths apart.
 */
#include "framework/controls/dragging/DragSource.h"

#include <gtest/gtest.h>

#include <map>

#include "framework/controls/tests/helpers/TestApplication.h"
#include "platform/tests/helpers/MenuTestInput.h"

namespace {

class CountedPayload : public DragPayload {
 public:
  // The counter belongs to the test and must outlive the payload, whose destructor writes to it.
  explicit CountedPayload(int* alive) : m_alive(alive) { ++*m_alive; }
  ~CountedPayload() override { --*m_alive; }

 private:
  int* m_alive;
};

// A list standing for its window; drops and menu choices are recorded.
class TestList : public DragSource {
 public:
  int Drop(DragSource* source, int x, int y, UINT, int, const DragPayloads& payloads) override {
    dropped = payloads.size();
    from = source;
    at = POINT{x, y};
    return 7;
  }
  void BuildDropMenu(DragSource*, int, int, UINT, int, const DragPayloads&, HMENU menu) override {
    AppendMenuA(menu, MF_STRING, 41, "Move Here");
  }
  int DropMenuCommand(DragSource*, int, int, UINT, int, const DragPayloads&, HMENU, UINT command) override {
    chosen = command;
    return 9;
  }
  // A window missing from the map gives null, which means there is no target.
  DragSource* TargetObject(HWND window) override {
    const auto found = lists.find(window.value);
    return found == lists.end() ? nullptr : found->second;
  }

  std::map<uint32_t, TestList*> lists;
  size_t dropped = 0;
  DragSource* from = nullptr;
  POINT at{};
  UINT chosen = 0;
};

class DragSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (HWND* window : {&sourceWindow, &targetWindow, &plainWindow}) {
      // The windows are 200 wide with gaps of 50, so a point lies in one of them at most.
      const int x = window == &sourceWindow ? 50 : window == &targetWindow ? 300 : 550;
      *window = CreateWindowExA(0, "Pavix.NoRedrawVH", "", WS_POPUP | WS_VISIBLE, x, 100, 200, 200, HWND(), HMENU(),
                                GetModuleHandleA(nullptr), nullptr);
    }
    // Both lists hold the same map, so the lookup works whichever of them is asked.
    source.lists = target.lists = {{sourceWindow.value, &source}, {targetWindow.value, &target}};
    for (int i = 0; i < 3; ++i) source.AddPayload(new CountedPayload(&alive));
  }
  void TearDown() override {
    for (HWND window : {sourceWindow, targetWindow, plainWindow}) DestroyWindow(window);
  }

  TestApplication app;
  HWND sourceWindow{}, targetWindow{}, plainWindow{};
  // Declared before source and target, which are therefore destroyed first, while the counter
  // still exists.
  int alive = 0;
  TestList source, target;
};

TEST_F(DragSourceTest, ADropReachesTheListUnderThePointInItsClientCoordinates) {
  // The target window starts at 300, 100, so screen point 320, 130 becomes client point 20, 30.
  EXPECT_EQ(source.Track(sourceWindow, 320, 130, 0, DragSource::kModeDrop), 7);
  EXPECT_EQ(target.dropped, 3u);
  EXPECT_EQ(target.from, &source);
  EXPECT_EQ(target.at.x, 20);
  EXPECT_EQ(target.at.y, 30);
  EXPECT_TRUE(source.Payloads().empty());
  EXPECT_EQ(alive, 0);
}

TEST_F(DragSourceTest, AWindowWithoutAListGetsNothingAndThePayloadsStillGo) {
  EXPECT_EQ(source.Track(sourceWindow, 600, 150, 0, DragSource::kModeDrop), 0);
  EXPECT_EQ(alive, 0);
  EXPECT_TRUE(source.Payloads().empty());
}

TEST_F(DragSourceTest, TheDropMenuCommandGoesToTheTarget) {
  // Track does not return while the menu is open, so the keys have to be arranged beforehand. Down
  // selects the first item and Return chooses it.
  whileOpen = [] { Keys({VK_DOWN, VK_RETURN}); };
  StartWhileOpen();
  EXPECT_EQ(source.Track(sourceWindow, 320, 130, 0, DragSource::kModeMenu), 9);
  EXPECT_EQ(target.chosen, 41u);
  EXPECT_EQ(alive, 0);
}

}  // namespace
