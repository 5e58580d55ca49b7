/*
 * Drives real windows through creation, teardown, stacking, reparenting, subclassing, geometry and
 * batched moves, and checks both the resulting state and the messages sent on the way. Most
 * windows use the Recorder procedure, which appends the watched messages to the shared events list
 * before the default handling runs. The fixture registers that class once for the suite and
 * empties the list before each test; MessagesOf then picks out one window's share. Tests that look
 * at a single operation clear the list again after building their windows, or the creation
 * messages would be counted too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/window.h"

namespace {

using Event = std::pair<HWND, UINT>;
// Kept at namespace level because a window procedure is a plain function and has no fixture to
// reach.
std::vector<Event> events;
// What Recorder answers to WM_CREATE when it is not 0; 0 leaves the answer to the default
// procedure.
LRESULT createAnswer = 0;

// Records the messages the tests watch and leaves the rest to the default.
LRESULT CALLBACK Recorder(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The message is noted before DefWindowProcA runs, so messages the default sends in turn land
  // after it. That is how WM_WINDOWPOSCHANGED comes to stand before the WM_MOVE or WM_SIZE that
  // results from it.
  switch (message) {
    case WM_NCCREATE:
    case WM_NCCALCSIZE:
    case WM_DESTROY:
    case WM_NCDESTROY:
    case WM_PARENTNOTIFY:
    case WM_SIZE:
    case WM_MOVE:
    case WM_SHOWWINDOW:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_ENABLE:
      events.emplace_back(window, message);
      break;
    case WM_CREATE:
      events.emplace_back(window, message);
      if (createAnswer != 0) return createAnswer;
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

class WindowTree : public ::testing::Test {
 protected:
  // Runs once for the suite, since registering the same name a second time fails, as the first
  // test shows.
  static void SetUpTestSuite() {
    WNDCLASSA windowClass{};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = Recorder;
    // Room for two pointer-sized values per window, at byte offsets 0 and sizeof(LONG_PTR). The
    // window data test reads just past them, so a change here must be matched there.
    windowClass.cbWndExtra = 2 * sizeof(LONG_PTR);
    windowClass.lpszClassName = "Recorder";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
  }
  void SetUp() override {
    events.clear();
    createAnswer = 0;
  }
  // The default style lacks WS_VISIBLE, so the window starts hidden and its creation sends no show
  // messages.
  HWND TopLevel(DWORD style = WS_OVERLAPPEDWINDOW, const char* title = "Top") {
    return CreateWindowExA(0, "Recorder", title, style, 10, 20, 300, 200, nullptr, nullptr, nullptr, nullptr);
  }
  // The rectangle is in the parent's client coordinates and is turned into position and size. For
  // a child the menu argument carries the control id, hence the cast to HMENU.
  HWND Child(HWND parent, int id, RECT at = RECT{0, 0, 50, 40}) {
    return CreateWindowExA(0, "Recorder", "", WS_CHILD | WS_VISIBLE, at.left, at.top, at.right - at.left,
                           at.bottom - at.top, parent, HMENU(static_cast<uint32_t>(id)), nullptr, nullptr);
  }
  std::vector<UINT> MessagesOf(HWND window) const {
    std::vector<UINT> found;
    for (const Event& event : events) {
      if (event.first == window) found.push_back(event.second);
    }
    return found;
  }
};

TEST_F(WindowTree, ClassesRegisterOnceAndCannotGoWhileWindowsUseThem) {
  WNDCLASSA again{};
  again.lpfnWndProc = Recorder;
  // Differs from the registered name in case alone, so the refusal shows that class names are
  // compared without regard to case.
  again.lpszClassName = "recorder";
  EXPECT_EQ(RegisterClassA(&again), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

  WNDCLASSEXA wrongSize{};
  // Four bytes short: the size field must match the structure before the rest of it is looked at.
  wrongSize.cbSize = sizeof(WNDCLASSEXA) - 4;
  wrongSize.lpfnWndProc = Recorder;
  wrongSize.lpszClassName = "Other";
  EXPECT_EQ(RegisterClassExA(&wrongSize), 0);

  HWND window = TopLevel();
  // The live window holds its class; the refusal must leave the class registered, as the tests
  // after this one still create windows from it.
  EXPECT_FALSE(UnregisterClassA("Recorder", nullptr));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
  DestroyWindow(window);
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

TEST_F(WindowTree, CreationSendsItsMessagesInOrder) {
  HWND window = TopLevel();
  ASSERT_TRUE(window);
  std::vector<UINT> sequence = MessagesOf(window);
  // WM_SIZE and WM_MOVE follow WM_CREATE, so a handler of WM_CREATE runs before it has been told
  // of a size.
  EXPECT_EQ(sequence, (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
  char text[16];
  // The answer counts characters without the terminator: 3 for "Top".
  EXPECT_EQ(GetWindowTextA(window, text, sizeof(text)), 3);
  EXPECT_STREQ(text, "Top");
  DestroyWindow(window);
}

TEST_F(WindowTree, CreateAnsweringMinusOneDestroysTheWindow) {
  createAnswer = -1;
  HWND window = TopLevel();
  EXPECT_FALSE(window);
  ASSERT_GE(events.size(), 3u);
  // The creation call returned null, so the handle can be had only from the first recorded
  // message. The assertion before it keeps front() off an empty list.
  HWND made = events.front().first;
  EXPECT_FALSE(IsWindow(made));
  // Refusing in WM_CREATE cuts creation short: no WM_SIZE or WM_MOVE, but the window still gets
  // its full pair of teardown messages.
  EXPECT_EQ(MessagesOf(made),
            (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(WindowTree, ChildNeedsAParent) {
  EXPECT_FALSE(CreateWindowExA(0, "Recorder", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
}

TEST_F(WindowTree, DestroyGoesParentFirstThenFinishesLeavesFirst) {
  HWND parent = TopLevel();
  HWND child = Child(parent, 7);
  HWND grandchild = Child(child, 8);
  events.clear();
  ASSERT_TRUE(DestroyWindow(parent));
  std::vector<Event> teardown;
  for (const Event& event : events) {
    // Leaves out the other watched messages, such as WM_PARENTNOTIFY, which would break up the
    // sequence compared below.
    if (event.second == WM_DESTROY || event.second == WM_NCDESTROY) teardown.push_back(event);
  }
  // WM_DESTROY travels down while the children still exist, and WM_NCDESTROY comes back up from
  // the deepest window. A parent can therefore still use its children in WM_DESTROY, but not in
  // WM_NCDESTROY.
  EXPECT_EQ(teardown, (std::vector<Event>{{parent, WM_DESTROY},
                                          {child, WM_DESTROY},
                                          {grandchild, WM_DESTROY},
                                          {grandchild, WM_NCDESTROY},
                                          {child, WM_NCDESTROY},
                                          {parent, WM_NCDESTROY}}));
  EXPECT_FALSE(IsWindow(parent));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(grandchild));
  // The child went with its parent, so its handle is stale and a second destroy must fail instead
  // of repeating the teardown.
  EXPECT_FALSE(DestroyWindow(child));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

// A parent that lets its child go while it is itself being destroyed, as a
// dialog does with a page it hosts.
HWND childToDrop;
// The DestroyWindow call is nested in the parent's own teardown and must have finished by the time
// it returns. Clearing the handle afterwards makes this happen once; passing on to Recorder keeps
// the parent's messages in the list.
LRESULT CALLBACK DropsChildOnDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY && childToDrop) {
    EXPECT_TRUE(DestroyWindow(childToDrop));
    EXPECT_FALSE(IsWindow(childToDrop)) << "the child outlived its own DestroyWindow";
    childToDrop = HWND();
  }
  return Recorder(window, message, wParam, lParam);
}

TEST_F(WindowTree, AChildDestroyedFromItsParentsDestroyGoesAtOnceAndOnlyOnce) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DropsChildOnDestroy;
  windowClass.lpszClassName = "DropsChild";
  ASSERT_NE(RegisterClassA(&windowClass), 0);
  HWND parent = CreateWindowExA(0, "DropsChild", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                                nullptr);
  HWND child = Child(parent, 5);
  HWND kept = Child(parent, 6);
  // Set after both children exist; kept is left for the ordinary teardown to collect, as the
  // control case.
  childToDrop = child;
  events.clear();
  ASSERT_TRUE(DestroyWindow(parent));
  // One of each message per child: the outer teardown must not visit again the child that was
  // dropped in the middle of it, and must not skip its sibling either.
  for (HWND window : {child, kept}) {
    const std::vector<UINT> messages = MessagesOf(window);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), WM_DESTROY), 1);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), WM_NCDESTROY), 1);
  }
  EXPECT_FALSE(IsWindow(parent));
  EXPECT_FALSE(IsWindow(kept));
}

TEST_F(WindowTree, ParentsHearOfChildrenComingAndGoing) {
  HWND parent = TopLevel();
  HWND child = Child(parent, 3);
  HWND grandchild = Child(child, 4);
  std::vector<UINT> parentMessages = MessagesOf(parent);
  // One notice is for the child itself, the other for the grandchild, passed up through the
  // child's default handling.
  EXPECT_EQ(std::count(parentMessages.begin(), parentMessages.end(), WM_PARENTNOTIFY), 2);
  events.clear();
  DestroyWindow(grandchild);
  // The notice climbs one level at a time, the direct parent first, and comes ahead of the
  // grandchild's own WM_DESTROY.
  EXPECT_EQ(events.front(), (Event{child, WM_PARENTNOTIFY}));
  EXPECT_EQ(events[1], (Event{parent, WM_PARENTNOTIFY}));
  DestroyWindow(parent);
}

TEST_F(WindowTree, OwnedWindowsGoWithTheirOwner) {
  HWND owner = TopLevel();
  HWND owned = CreateWindowExA(0, "Recorder", "", WS_POPUP, 0, 0, 10, 10, owner, nullptr, nullptr, nullptr);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
  // For an owned popup GetParent answers the owner, while GetAncestor gives the true parent in the
  // tree, the desktop. Code that needs the tree must not rely on GetParent.
  EXPECT_EQ(GetParent(owned), owner);
  EXPECT_EQ(GetAncestor(owned, GA_PARENT), GetDesktopWindow());
  DestroyWindow(owner);
  EXPECT_FALSE(IsWindow(owned));
}

// A box owned by the frame stays above it, whatever raises the frame.
TEST_F(WindowTree, OwnedWindowsStayAboveTheirOwner) {
  HWND owner = TopLevel();
  HWND other = TopLevel();
  HWND owned = CreateWindowExA(0, "Recorder", "", WS_POPUP, 0, 0, 10, 10, owner, nullptr, nullptr, nullptr);
  HWND ownedByOwned = CreateWindowExA(0, "Recorder", "", WS_POPUP, 0, 0, 10, 10, owned, nullptr, nullptr, nullptr);
  // The order from the top, as far as these four windows go.
  const auto order = [&] {
    std::vector<HWND> found;
    for (HWND at = GetWindow(owner, GW_HWNDFIRST); at; at = GetWindow(at, GW_HWNDNEXT)) {
      if (at == owner || at == other || at == owned || at == ownedByOwned) found.push_back(at);
    }
    return found;
  };
  // Raising the owner lifts the whole chain above it: the popup, and the popup owned by that
  // popup.
  SetWindowPos(owner, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(order(), (std::vector<HWND>{ownedByOwned, owned, owner, other}));
  // Asking for the bottom may not carry an owned window beneath its owner, so the order is the
  // same as before the call.
  SetWindowPos(owned, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(order(), (std::vector<HWND>{ownedByOwned, owned, owner, other})) << "sent below its owner";
  // An unrelated window may pass the group, but the group keeps its inner order beneath it.
  SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(order(), (std::vector<HWND>{other, ownedByOwned, owned, owner}));
  // Takes both popups along, so other is the one window left to destroy.
  DestroyWindow(owner);
  DestroyWindow(other);
}

TEST_F(WindowTree, ChildrenKeepCreationOrderAndMoveInZOrder) {
  HWND parent = TopLevel();
  HWND first = Child(parent, 1);
  HWND second = Child(parent, 2);
  HWND third = Child(parent, 3);
  // A new child goes behind its siblings, so the first one made is at the top, where GW_CHILD
  // looks.
  EXPECT_EQ(GetWindow(parent, GW_CHILD), first);
  EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
  EXPECT_EQ(GetWindow(third, GW_HWNDPREV), second);
  EXPECT_EQ(GetWindow(first, GW_HWNDLAST), third);
  EXPECT_FALSE(GetWindow(third, GW_HWNDNEXT));

  // The order becomes third, first, second.
  SetWindowPos(third, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(parent, GW_CHILD), third);
  // The second argument names the window to be placed behind, which gives first, second, third.
  SetWindowPos(third, second, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(second, GW_HWNDNEXT), third);
  // Leaves second, third, first, the order the enumeration below must repeat.
  SetWindowPos(first, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(first, GW_HWNDFIRST), second);
  EXPECT_EQ(GetWindow(second, GW_HWNDLAST), first);

  std::vector<HWND> seen;
  EnumChildWindows(
      parent,
      [](HWND window, LPARAM lParam) {
        // The vector's address comes through the LPARAM because the callback cannot capture;
        // answering TRUE keeps the enumeration going.
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&seen));
  EXPECT_EQ(seen, (std::vector<HWND>{second, third, first}));
  DestroyWindow(parent);
}

TEST_F(WindowTree, TopmostWindowsStayAboveTheRest) {
  HWND plain = TopLevel();
  HWND topmost = TopLevel();
  // HWND_TOPMOST does more than raise: it sets WS_EX_TOPMOST, and the window then keeps above
  // plain ones until HWND_NOTOPMOST clears the bit.
  SetWindowPos(topmost, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_NE(GetWindowLongA(topmost, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  // Raising a plain window brings it to the top of the plain ones, directly under the topmost
  // window.
  SetWindowPos(plain, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(topmost, GW_HWNDNEXT), plain);
  SetWindowPos(topmost, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindowLongA(topmost, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  // With the bit gone the same call now takes plain past the other window.
  SetWindowPos(plain, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(plain, GW_HWNDNEXT), topmost);
  DestroyWindow(plain);
  DestroyWindow(topmost);
}

// A box owned by a window that stays on top, as a floating panel, comes up
// above its owner and above the plain windows raised after it.
TEST_F(WindowTree, AWindowOwnedByATopmostOneJoinsItsBand) {
  HWND panel = TopLevel();
  SetWindowPos(panel, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  // No topmost style is asked for here; the box must pick it up from its owner.
  HWND box = CreateWindowExA(0, "Recorder", "", WS_POPUP, 0, 0, 10, 10, panel, nullptr, nullptr, nullptr);
  HWND plain = TopLevel();
  SetWindowPos(plain, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_NE(GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  // The box must be first among all top-level windows, so a topmost window left over from another
  // test would upset this check.
  EXPECT_EQ(GetWindow(panel, GW_HWNDFIRST), box);
  EXPECT_EQ(GetWindow(box, GW_HWNDNEXT), panel);
  DestroyWindow(panel);
  DestroyWindow(plain);
}

TEST_F(WindowTree, SetParentMovesAWindowBetweenTopLevelAndChild) {
  HWND host = TopLevel();
  HWND panel = TopLevel(WS_POPUP | WS_VISIBLE);
  // The style is switched by hand before SetParent, and back again before the second move, so that
  // WS_CHILD and WS_POPUP agree with the place in the tree.
  SetWindowLongA(panel, GWL_STYLE, WS_CHILD | WS_VISIBLE);
  EXPECT_EQ(SetParent(panel, host), GetDesktopWindow());
  EXPECT_TRUE(IsChild(host, panel));
  EXPECT_EQ(GetParent(panel), host);
  // The panel is already inside the host, so this would close a loop in the tree and must be
  // refused.
  EXPECT_FALSE(SetParent(host, panel));
  SetWindowLongA(panel, GWL_STYLE, WS_POPUP | WS_VISIBLE);
  // A null parent means the desktop. The answer is the parent the window had before.
  EXPECT_EQ(SetParent(panel, nullptr), host);
  EXPECT_FALSE(IsChild(host, panel));
  // Once moved out, the panel no longer shares the host's fate and has to be destroyed on its own.
  DestroyWindow(host);
  EXPECT_TRUE(IsWindow(panel));
  DestroyWindow(panel);
}

LRESULT CALLBACK Doubler(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The next procedure in the chain, which Doubler calls; the test fills it with what
// SetWindowLongPtrA hands back.
WNDPROC originalProc = nullptr;
// Doubles the answer to WM_USER and passes other messages through unchanged, so the result shows
// that both procedures ran.
LRESULT CALLBACK Doubler(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) return 2 * CallWindowProcA(originalProc, window, message, wParam, lParam);
  return CallWindowProcA(originalProc, window, message, wParam, lParam);
}
LRESULT CALLBACK Answer21(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER) return 21;
  return Recorder(window, message, wParam, lParam);
}

TEST_F(WindowTree, SubclassingChainsProcedures) {
  HWND window = TopLevel();
  LONG_PTR previous = SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Answer21));
  EXPECT_EQ(previous, reinterpret_cast<LONG_PTR>(Recorder));
  // The swap returns the procedure in place until now, Answer21. WM_USER then runs Doubler, which
  // calls Answer21 and makes 2 * 21 = 42.
  originalProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Doubler)));
  EXPECT_EQ(SendMessageA(window, WM_USER, 0, 0), 42);
  // Taking Doubler out puts Answer21 back in front, so the plain 21 returns.
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(originalProc));
  EXPECT_EQ(SendMessageA(window, WM_USER, 0, 0), 21);
  DestroyWindow(window);
}

TEST_F(WindowTree, WindowDataHoldsPointersAndStaysInBounds) {
  HWND window = TopLevel();
  HWND child = Child(window, 77);
  int marker = 0;
  // An address is stored because it needs the full pointer width; a slot cut to 32 bits would lose
  // half of it on a 64-bit build.
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&marker));
  EXPECT_EQ(reinterpret_cast<int*>(GetWindowLongPtrA(window, GWLP_USERDATA)), &marker);
  // The second of the two slots the class reserved; the offset counts bytes, not slots.
  SetWindowLongPtrA(window, sizeof(LONG_PTR), reinterpret_cast<LONG_PTR>(&marker));
  EXPECT_EQ(reinterpret_cast<int*>(GetWindowLongPtrA(window, sizeof(LONG_PTR))), &marker);
  // One slot past the end. Since 0 is also a valid stored value, the error code is what tells the
  // two apart.
  EXPECT_EQ(GetWindowLongPtrA(window, 2 * sizeof(LONG_PTR)), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
  EXPECT_EQ(GetWindowLongA(child, GWL_ID), 77);
  SetWindowLongA(child, GWL_ID, 78);
  EXPECT_EQ(GetWindowLongA(child, GWL_ID), 78);
  EXPECT_EQ(GetWindowLongA(nullptr, GWL_STYLE), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);

  EXPECT_TRUE(SetPropA(window, "Owner", HANDLE(12u)));
  // Stored as "Owner" and looked up as "owner": property names ignore case.
  EXPECT_EQ(GetPropA(window, "owner"), HANDLE(12u));
  EXPECT_EQ(RemovePropA(window, "Owner"), HANDLE(12u));
  EXPECT_FALSE(GetPropA(window, "Owner"));
  DestroyWindow(window);
}

TEST_F(WindowTree, FindWindowMatchesClassAndTitle) {
  HWND window = TopLevel(WS_OVERLAPPEDWINDOW, "Unique title");
  EXPECT_EQ(FindWindowA("Recorder", "Unique title"), window);
  // A null class matches windows of whatever class, and titles are compared without regard to
  // case.
  EXPECT_EQ(FindWindowA(nullptr, "unique TITLE"), window);
  EXPECT_FALSE(FindWindowA("Recorder", "Other title"));
  SetWindowTextA(window, "Renamed");
  EXPECT_EQ(FindWindowA(nullptr, "Renamed"), window);
  DestroyWindow(window);
}

TEST_F(WindowTree, ShowEnableAndMinMaxStates) {
  HWND window = TopLevel();
  EXPECT_FALSE(IsWindowVisible(window));
  events.clear();
  // The answer is whether the window was visible before the call, not whether the call worked.
  EXPECT_FALSE(ShowWindow(window, SW_SHOW));
  // Showing alone changes neither place nor size, so there is no WM_SIZE or WM_MOVE.
  EXPECT_EQ(MessagesOf(window), (std::vector<UINT>{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
  EXPECT_TRUE(IsWindowVisible(window));
  HWND child = Child(window, 1);
  EXPECT_TRUE(IsWindowVisible(child));
  ShowWindow(window, SW_HIDE);
  // The child's own style still says visible; the answer also depends on its ancestors being
  // shown.
  EXPECT_FALSE(IsWindowVisible(child));

  events.clear();
  // Answers whether the window was disabled before: FALSE the first time, TRUE the second. The
  // second call changes nothing and so sends no further WM_ENABLE.
  EXPECT_FALSE(EnableWindow(child, FALSE));
  EXPECT_FALSE(IsWindowEnabled(child));
  EXPECT_TRUE(EnableWindow(child, FALSE));
  EXPECT_EQ(MessagesOf(child), (std::vector<UINT>{WM_ENABLE}));
  EnableWindow(child, TRUE);
  EXPECT_TRUE(IsWindowEnabled(child));

  RECT before;
  GetWindowRect(window, &before);
  ShowWindow(window, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(IsZoomed(window));
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, GetSystemMetrics(SM_CXSCREEN));
  ShowWindow(window, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(window));
  EXPECT_FALSE(IsZoomed(window));
  // The rectangle must survive two state changes, maximized and then minimized, and come back
  // exactly.
  ShowWindow(window, SW_RESTORE);
  RECT after;
  GetWindowRect(window, &after);
  EXPECT_TRUE(EqualRect(&before, &after));
  DestroyWindow(window);
}

TEST_F(WindowTree, GeometryFollowsTheFrameAndTheParents) {
  RECT adjusted{0, 0, 200, 50};
  AdjustWindowRectEx(&adjusted, WS_OVERLAPPEDWINDOW, FALSE, 0);
  // The frame is 4 wide on each side and the caption 19 high, so the top moves up by 4 + 19 = 23
  // and the other edges out by 4.
  RECT expected{-4, -23, 204, 54};
  EXPECT_TRUE(EqualRect(&adjusted, &expected));

  // Places the window at (96, 77) with a size of 208 by 77, so that the client area starts at
  // (100, 100) and measures 200 by 50.
  HWND window = CreateWindowExA(0, "Recorder", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, adjusted.left + 100,
                                adjusted.top + 100, adjusted.right - adjusted.left, adjusted.bottom - adjusted.top,
                                nullptr, nullptr, nullptr, nullptr);
  RECT client;
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, 200);
  EXPECT_EQ(client.bottom, 50);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  EXPECT_EQ(origin.x, 100);
  EXPECT_EQ(origin.y, 100);

  HWND child = Child(window, 5, RECT{10, 5, 40, 25});
  SetWindowLongA(child, GWL_EXSTYLE, WS_EX_CLIENTEDGE);
  // A changed edge style does not resize the client area by itself; SWP_FRAMECHANGED has it worked
  // out anew. The 2-pixel edge on each side turns 30 by 20 into 26 by 16.
  SetWindowPos(child, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  GetClientRect(child, &client);
  EXPECT_EQ(client.right, 26);
  EXPECT_EQ(client.bottom, 16);
  POINT points[2] = {{0, 0}, {3, 4}};
  MapWindowPoints(child, window, points, 2);
  // The child's client area starts at 10 + 2 = 12 across and 5 + 2 = 7 down, so (3, 4) maps to a y
  // of 7 + 4 = 11.
  EXPECT_EQ(points[0].x, 12);
  EXPECT_EQ(points[1].y, 11);
  POINT screen{100 + 15, 100 + 10};
  EXPECT_EQ(WindowFromPoint(screen), child);
  EXPECT_EQ(ChildWindowFromPoint(window, POINT{15, 10}), child);
  // Inside the parent but over no child answers the parent; outside the parent's client area
  // answers null.
  EXPECT_EQ(ChildWindowFromPoint(window, POINT{90, 40}), window);
  EXPECT_FALSE(ChildWindowFromPoint(window, POINT{-1, 0}));
  ShowWindow(child, SW_HIDE);
  EXPECT_EQ(WindowFromPoint(screen), window);
  EXPECT_EQ(ChildWindowFromPointEx(window, POINT{15, 10}, CWP_SKIPINVISIBLE), window);
  DestroyWindow(window);
}

TEST_F(WindowTree, MovesReportClientChangesAndDeferredMovesApplyTogether) {
  HWND parent = TopLevel();
  HWND a = Child(parent, 1);
  HWND b = Child(parent, 2);
  events.clear();
  MoveWindow(a, 5, 5, 50, 40, TRUE);
  // The size stayed 50 by 40, so the client area is not worked out again and no WM_SIZE follows.
  EXPECT_EQ(MessagesOf(a), (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}));
  events.clear();
  HDWP batch = BeginDeferWindowPos(2);
  // The handle is taken back from each call, as adding an entry may move the batch. Nothing
  // reaches the windows until EndDeferWindowPos.
  batch = DeferWindowPos(batch, a, nullptr, 0, 0, 20, 20, SWP_NOZORDER | SWP_NOMOVE);
  batch = DeferWindowPos(batch, b, nullptr, 30, 0, 20, 20, SWP_NOZORDER);
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(EndDeferWindowPos(batch));
  RECT rect;
  GetWindowRect(b, &rect);
  RECT parentClient{0, 0, 0, 0};
  // Maps one point, so only left and top are filled in; right and bottom keep their zeros.
  MapWindowPoints(b, parent, reinterpret_cast<POINT*>(&parentClient), 1);
  EXPECT_EQ(parentClient.left, 30);
  EXPECT_EQ(rect.right - rect.left, 20);
  // The reverse of the plain move above: SWP_NOMOVE with a new size brings WM_NCCALCSIZE and
  // WM_SIZE but no WM_MOVE.
  EXPECT_EQ(MessagesOf(a), (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}));
  // The first call used up the batch, so its handle must not work twice.
  EXPECT_FALSE(EndDeferWindowPos(batch));
  DestroyWindow(parent);
}

// A frame of 3 pixels, answered as a control with its own frame answers it:
// the rectangles it hands back as valid must not become its client area.
LRESULT CALLBACK InsetFrame(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // With wParam set, lParam points to NCCALCSIZE_PARAMS, whose first rectangle comes in as the new
  // window rectangle and goes out as the client area. With wParam 0 it points to a bare RECT,
  // which is left to the default.
  if (message == WM_NCCALCSIZE && wParam) {
    auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
    InflateRect(&params->rgrc[0], -3, -3);
    params->rgrc[1] = RECT{0, 0, 1, 1};
    params->rgrc[2] = RECT{0, 0, 1, 1};
    return WVR_VALIDRECTS | WVR_REDRAW;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(WindowTree, ValidRectsAnswersKeepTheClientAreaAndRedrawAllOfIt) {
  WNDCLASSA inset{};
  inset.lpfnWndProc = InsetFrame;
  inset.lpszClassName = "InsetFrame";
  ASSERT_NE(RegisterClassA(&inset), 0);
  HWND parent = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND control = CreateWindowExA(0, "InsetFrame", "", WS_CHILD | WS_VISIBLE, 10, 10, 60, 40, parent, HMENU(5u),
                                 nullptr, nullptr);
  ASSERT_TRUE(control);
  // Clears the update area left from creation, so what is read back later comes from the resize
  // alone.
  ValidateRect(control, nullptr);
  ASSERT_TRUE(SetWindowPos(control, nullptr, 0, 0, 100, 80, SWP_NOZORDER | SWP_NOMOVE | SWP_FRAMECHANGED));
  RECT client;
  GetClientRect(control, &client);
  // 100 - 2 * 3 = 94 and 80 - 2 * 3 = 74. A client area taken from the 1 by 1 rectangles would
  // fail here.
  EXPECT_EQ(client.right, 94);
  EXPECT_EQ(client.bottom, 74);
  RECT update{};
  EXPECT_TRUE(GetUpdateRect(control, &update, FALSE));
  EXPECT_TRUE(EqualRect(&update, &client));
  DestroyWindow(parent);
}

// Whether the window already showed while its new client area was worked
// out: another thread would then read the old client size of a shown window.
bool shownWhileSizing = false;
LRESULT CALLBACK NotesVisibilityWhileSizing(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Once true it stays true, so one early sighting among several calculations is not overwritten
  // by a later one.
  if (message == WM_NCCALCSIZE && wParam) shownWhileSizing = shownWhileSizing || IsWindowVisible(window);
  return DefWindowProcA(window, message, wParam, lParam);
}

TEST_F(WindowTree, AWindowShownAndSizedAtOnceShowsOnlyWithItsNewClientArea) {
  WNDCLASSA sized{};
  sized.lpfnWndProc = NotesVisibilityWhileSizing;
  sized.lpszClassName = "NotesVisibilityWhileSizing";
  ASSERT_NE(RegisterClassA(&sized), 0);
  HWND window = CreateWindowExA(0, "NotesVisibilityWhileSizing", "", WS_POPUP, 10, 10, 60, 40, HWND(), HMENU(),
                                nullptr, nullptr);
  ASSERT_TRUE(window);
  // Creation may also work out a client area, so the note is reset to cover the next call alone.
  shownWhileSizing = false;
  ASSERT_TRUE(SetWindowPos(window, nullptr, 20, 20, 300, 200, SWP_NOZORDER | SWP_SHOWWINDOW));
  EXPECT_FALSE(shownWhileSizing);
  EXPECT_TRUE(IsWindowVisible(window));
  RECT client;
  GetClientRect(window, &client);
  // The popup has no border, so the client width equals the window width.
  EXPECT_EQ(client.right, 300);
  DestroyWindow(window);
}

}  // namespace
