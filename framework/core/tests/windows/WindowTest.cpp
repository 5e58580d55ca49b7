/*
 * Creates real windows under a TestModule and checks how Window objects follow the life of their
 * handles, how they are centred, and how MDIClient finds its menu and its parent. The destruction
 * tests compare a shared log, so they fix the order of notices as well as their presence. In those
 * tests a handle is saved before destruction where it is needed later, because the object gives
 * its own up.
 */
#include "framework/core/windows/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/tests/helpers/TestModule.h"
#include "framework/core/mdi/MDIClient.h"
#include "framework/core/windows/SubclassWindow.h"
#include "platform/menus.h"
#include "platform/resources.h"

namespace {

constexpr DWORD kTopLevel = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Records what it is told, in one log shared by a family of windows.
class LoggingWindow : public Window {
 public:
  // The log is not owned and must outlive the window; destroySelf makes the window destroy itself
  // while its parent is still telling its children.
  LoggingWindow(std::vector<std::string>* log, std::string name, bool destroySelf = false)
      : m_log(log), m_name(std::move(name)), m_destroySelf(destroySelf) {}
  LRESULT OnCreate(HWND, CREATESTRUCTA*) override {
    m_log->push_back(m_name + " create");
    return 0;
  }
  void OnDestroy() override { m_log->push_back(m_name + " destroy"); }
  void OnParentDestroy() override {
    m_log->push_back(m_name + " parent destroy");
    if (m_destroySelf) {
      Destroy();
    }
  }

 private:
  std::vector<std::string>* m_log;
  std::string m_name;
  bool m_destroySelf;
};

TEST(WindowTest, CreationAttachesTheObjectAndDestructionDetachesIt) {
  TestModule module;
  std::vector<std::string> log;
  LoggingWindow window(&log, "w");
  ASSERT_EQ(window.Create("Pavix.RedrawHV", "W", kTopLevel, 0, 10, 10, 200, 100, HWND(), nullptr, 0), 0u);
  const HWND handle = window.GetHandle();
  EXPECT_EQ(Window::FromHandle(handle), &window);
  // Destroyed behind the object's back, so the detaching has to come from the window's messages
  // and not from Window::Destroy.
  DestroyWindow(handle);
  EXPECT_FALSE(window.GetHandle());
  EXPECT_EQ(log, (std::vector<std::string>{"w create", "w destroy"}));
  // With no handle left, Destroy does nothing and still reports success.
  EXPECT_EQ(window.Destroy(), 0u);
}

TEST(WindowTest, ChildrenHearOfTheParentsEndFirstAndASelfDestroyingChildKeepsTheWalkGoing) {
  TestModule module;
  std::vector<std::string> log;
  LoggingWindow parent(&log, "parent");
  ASSERT_EQ(parent.Create("Pavix.RedrawHV", "P", kTopLevel, 0, 10, 10, 300, 200, HWND(), nullptr, 0), 0u);
  LoggingWindow first(&log, "a");
  LoggingWindow second(&log, "b", true);
  LoggingWindow third(&log, "c");
  for (LoggingWindow* child : {&first, &second, &third}) {
    ASSERT_EQ(child->Create("Pavix.NoRedrawVH", "", kChild, 0, 0, 0, 20, 20, parent.GetHandle(), nullptr, 0), 0u);
  }
  // Drops the create lines, leaving only what the destruction adds.
  log.clear();
  EXPECT_EQ(parent.Destroy(), 0u);
  // All children are told before the parent goes. b destroys itself inside its notice, so "b
  // destroy" comes at once and c is still reached; a and c go after the parent, as its child
  // windows.
  const std::vector<std::string> expected = {"a parent destroy", "b parent destroy", "b destroy",
                                             "c parent destroy", "parent destroy",   "a destroy",
                                             "c destroy"};
  EXPECT_EQ(log, expected);
  for (LoggingWindow* window : {&parent, &first, &second, &third}) {
    EXPECT_FALSE(window->GetHandle());
  }
}

TEST(WindowTest, AnAttachedSystemWindowStaysWhenItsParentGoesButOneItMadeGoesWithIt) {
  TestModule module;
  Window parent;
  ASSERT_EQ(parent.Create("Pavix.RedrawHV", "P", kTopLevel, 0, 10, 10, 300, 200, HWND(), nullptr, 0), 0u);
  // Made by the system call and only attached afterwards, in contrast to the second edit, which
  // its SubclassWindow creates.
  const HWND attachedEdit =
      CreateWindowExA(0, "EDIT", "", kChild, 0, 0, 50, 20, parent.GetHandle(), HMENU(7u), HINSTANCE(), nullptr);
  SubclassWindow attached;
  attached.Attach(attachedEdit);
  SubclassWindow made;
  ASSERT_EQ(made.Create("EDIT", "", kChild, 0, 0, 30, 50, 20, parent.GetHandle(), nullptr, 8), 0u);
  const HWND madeEdit = made.GetHandle();

  // Only the notice is sent and the parent window stays, so an edit that vanishes now does so
  // because of the notice.
  parent.BroadcastParentDestroy();
  EXPECT_TRUE(IsWindow(attachedEdit));
  EXPECT_EQ(attached.GetHandle(), attachedEdit);
  EXPECT_FALSE(IsWindow(madeEdit));
  // The edit still works through its own procedure after the attach.
  SetWindowTextA(attachedEdit, "typed");
  char text[16] = {};
  GetWindowTextA(attachedEdit, text, sizeof(text));
  EXPECT_STREQ(text, "typed");
  // Now the parent really goes and the system destroys its child windows, so the attached object
  // must let go of its handle too.
  parent.Destroy();
  EXPECT_FALSE(attached.GetHandle());
}

TEST(WindowTest, CentresOnTheOwnerWithinTheWorkArea) {
  TestModule module;
  RECT work{};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  Window owner;
  ASSERT_EQ(owner.Create("Pavix.RedrawHV", "Owner", kTopLevel, 0, 100, 100, 400, 300, HWND(), nullptr, 0), 0u);
  struct Case {
    const char* what;
    bool minimiseOwner;
    int width, height;
    // The expected top left corner on the screen. The owner covers 400 by 300 from (100, 100), so
    // its centre is (300, 250) and a box of 200 by 100 starts at (200, 200).
    POINT expected;
  } cases[] = {
      {"on the owner", false, 200, 100, {100 + 200 - 100, 100 + 150 - 50}},
      {"owner minimised: on the work area", true, 200, 100,
       {(work.left + work.right) / 2 - 100, (work.top + work.bottom) / 2 - 50}},
      {"larger than the work area: its left and top", false, work.right - work.left + 100,
       work.bottom - work.top + 100, {work.left, work.top}},
  };
  for (const Case& c : cases) {
    // Set for each case, so the third gets back the owner that the second minimised.
    ShowWindow(owner.GetHandle(), c.minimiseOwner ? SW_MINIMIZE : SW_RESTORE);
    Window box;
    // A popup is not a child: the window passed as its parent becomes its owner.
    ASSERT_EQ(box.Create("Pavix.RedrawHV", "Box", WS_POPUP | WS_VISIBLE, 0, 0, 0, c.width, c.height,
                         owner.GetHandle(), nullptr, 0),
              0u);
    box.CenterOnOwner(HWND());
    RECT placed{};
    GetWindowRect(box.GetHandle(), &placed);
    EXPECT_EQ(placed.left, c.expected.x) << c.what;
    EXPECT_EQ(placed.top, c.expected.y) << c.what;
  }
}

TEST(WindowTest, ChildCentresInItsParentsClientArea) {
  TestModule module;
  Window parent;
  // A plain popup has no border or caption, so its client area is the full 300 by 200. The child
  // of 100 by 50 then belongs at (300 - 100) / 2 = 100 and (200 - 50) / 2 = 75.
  ASSERT_EQ(parent.Create("Pavix.RedrawHV", "P", WS_POPUP | WS_VISIBLE, 0, 50, 50, 300, 200, HWND(), nullptr, 0), 0u);
  Window child;
  ASSERT_EQ(child.Create("Pavix.RedrawHV", "", kChild, 0, 0, 0, 100, 50, parent.GetHandle(), nullptr, 0), 0u);
  child.CenterOnOwner(HWND());
  RECT placed{};
  GetWindowRect(child.GetHandle(), &placed);
  // Turns the screen rectangle into the parent's client coordinates; a RECT is passed as its two
  // corner points.
  MapWindowPoints(HWND(), parent.GetHandle(), reinterpret_cast<POINT*>(&placed), 2);
  EXPECT_EQ(placed.left, 100);
  EXPECT_EQ(placed.top, 75);
}

TEST(WindowTest, TheWindowMenuIsFoundByItsTextOrIsTheSecondToLastSubmenu) {
  TestModule module;
  struct Case {
    std::vector<const char*> popups;
    // The index of the popup that must be found. In the first case the text wins over the
    // second-to-last place, which would be 2; the other two fall back to count - 2, giving 4 - 2 =
    // 2 and 3 - 2 = 1.
    int expected;
  } cases[] = {
      {{"&File", "&Window", "&Edit", "&Help"}, 1},
      {{"&File", "&Edit", "&View", "&Help"}, 2},
      {{"&File", "&window", "&Help"}, 1},  // the text must match exactly
  };
  for (const Case& c : cases) {
    HMENU bar = CreateMenu();
    std::vector<HMENU> submenus;
    for (const char* text : c.popups) {
      submenus.push_back(CreatePopupMenu());
      AppendMenuA(bar, MF_POPUP, static_cast<UINT_PTR>(submenus.back().value), text);
    }
    EXPECT_EQ(MDIClient::FindWindowMenu(bar), submenus[c.expected]) << c.popups[1];
    // Destroys the popups as well, since they are attached to the bar.
    DestroyMenu(bar);
  }
}

TEST(WindowTest, TheMdiClientLivesInTheMainWindowAndGoesWithIt) {
  TestModule module;
  Window frame;
  ASSERT_EQ(frame.Create("Pavix.RedrawHV", "Frame", kTopLevel, 0, 0, 0, 400, 300, HWND(), nullptr, 0), 0u);
  // Must come before client.Create, which takes its parent window from the module; with no main
  // frame set, the fallback is used.
  module.module().SetFallbackMainWnd(frame.GetHandle());
  MDIClient client;
  ASSERT_EQ(client.Create(0xFF00), 0u);
  EXPECT_EQ(GetParent(client.GetHandle()), frame.GetHandle());
  EXPECT_EQ(client.GetActiveChild(), nullptr);
  frame.Destroy();
  // The client detaches on its own WM_DESTROY, which it gets as a child of the frame.
  EXPECT_FALSE(client.GetHandle());
}

}  // namespace
