/*
 * Drives the command interface that lets an outside process inspect and steer the windows,
 * checking the exact text of its replies. One test talks to it through a real Unix socket, one
 * command per line; the others pass the same kind of line to RunDriverCommand and read the
 * returned string. Listings are tab-separated rows closed by a line "end". The tests share one
 * process and its message queue, so each destroys the windows it made.
 */
#include "driver/DriverEndpoint.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/menus.h"
#include "platform/messages.h"
#include "platform/window.h"

namespace {

using platform::RunDriverCommand;

// Dispatches until the thread's queue is empty. The null window handle takes messages of every
// window of the thread, paint requests included.
void Pump() {
  MSG message;
  while (PeekMessageA(&message, HWND(), 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// First: the endpoint starts with the process's first top-level window.
TEST(DriverEndpointTest, TheSocketIsTheUsersOnlyAndAnswersLines) {
  // The process id in the folder name keeps test runs at the same time from sharing a socket.
  const std::string folder = std::filesystem::temp_directory_path() / ("corv-driver-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = folder + "/socket";
  setenv("CORV_DRIVER_SOCKET", path.c_str(), 1);
  const HWND window = CreateWindowExA(0, "STATIC", "served", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, HWND(), HMENU(),
                                      HINSTANCE(), nullptr);
  platform::StartDriverEndpoint();
  struct stat status {};
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_TRUE(S_ISSOCK(status.st_mode));
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  const int connection = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The copy stops one byte short of the zeroed array, so the path stays terminated.
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  ASSERT_EQ(connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  // Two lines go out in one send, so the endpoint has to split them itself; the length leaves out
  // the string's closing null.
  const char request[] = "move 1 2\nbogus\n";
  ASSERT_EQ(send(connection, request, sizeof(request) - 1, 0), static_cast<ssize_t>(sizeof(request) - 1));
  std::string replies;
  // Replies may arrive in pieces, so bytes are gathered until two newlines are in, or until recv
  // reports an end or an error.
  char c;
  while (std::count(replies.begin(), replies.end(), '\n') < 2 && recv(connection, &c, 1, 0) == 1) replies += c;
  EXPECT_EQ(replies, "ok\nerror unknown command\n");
  close(connection);
  DestroyWindow(window);
  unsetenv("CORV_DRIVER_SOCKET");
  std::filesystem::remove_all(folder);
}

TEST(DriverEndpointTest, TheListingNamesEachWindowWithItsState) {
  const HWND window = CreateWindowExA(0, "STATIC", "listed one", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 20, 300, 200,
                                      HWND(), HMENU(), HINSTANCE(), nullptr);
  const HWND child = CreateWindowExA(0, "BUTTON", "tab\there", WS_CHILD | WS_DISABLED, 1, 2, 30, 20, window, HMENU(),
                                     HINSTANCE(), nullptr);
  const std::string listing = RunDriverCommand("windows");
  // The rectangle is listed by its edges: left 10 plus width 300 gives right 310, top 20 plus
  // height 200 gives bottom 220.
  EXPECT_NE(listing.find(std::to_string(window.raw()) + "\t0\tStatic\tlisted one\t10 20 310 220\t1\t1\n"),
            std::string::npos)
      << listing;
  // A tab in a title would split the field, so the listing shows it as a space.
  EXPECT_NE(listing.find(std::to_string(child.raw()) + "\t" + std::to_string(window.raw()) + "\tButton\ttab here\t"),
            std::string::npos)
      << listing;
  EXPECT_NE(listing.find("\t0\t0\n"), std::string::npos) << "the child is hidden and disabled";
  EXPECT_EQ(listing.substr(listing.size() - 4), "end\n");
  DestroyWindow(window);
}

// Carries the listing out of the timer callback, which has no parameter for the test's own data.
std::string g_menusWhileOpen;

// Lists the open popup from inside its loop, then dismisses it.
void CALLBACK ListThenEscape(HWND owner, UINT, UINT_PTR timer, DWORD) {
  // A window timer repeats until killed; this one must fire once.
  KillTimer(owner, timer);
  g_menusWhileOpen = RunDriverCommand("menus");
  PostMessageA(owner, WM_KEYDOWN, VK_ESCAPE, 0);
}

TEST(DriverEndpointTest, TheMenuListingNamesEachItemOfAnOpenPopupWithItsState) {
  const HWND owner = CreateWindowExA(0, "STATIC", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, HWND(),
                                     HMENU(), HINSTANCE(), nullptr);
  const HMENU popup = CreatePopupMenu();
  AppendMenuA(popup, MF_STRING, 101, "&Open");
  AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(popup, MF_STRING | MF_GRAYED | MF_CHECKED, 102, "Tab\there");
  // The timer is set first because TrackPopupMenu returns only when the menu closes; its own
  // message loop runs the callback.
  SetTimer(owner, 1, 1, &ListThenEscape);
  TrackPopupMenu(popup, TPM_RETURNCMD, 10, 10, 0, owner, nullptr);
  // State and type are in hex: 9 is MF_GRAYED (1) with MF_CHECKED (8), and 800 is MF_SEPARATOR.
  EXPECT_EQ(g_menusWhileOpen, "popup " + std::to_string(popup.raw()) + "\n101\t0\t0\t&Open\n0\t0\t800\t\n102\t9\t0\tTab here\nend\n");
  EXPECT_EQ(RunDriverCommand("menus"), "end\n") << "no popup is open once it closed";
  DestroyMenu(popup);
  DestroyWindow(owner);
}

TEST(DriverEndpointTest, IdleOnlyWithNothingQueuedAndNothingToPaint) {
  const HWND window = CreateWindowExA(0, "STATIC", "idle", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, HWND(),
                                      HMENU(), HINSTANCE(), nullptr);
  Pump();
  EXPECT_EQ(RunDriverCommand("idle"), "idle 1\n");
  PostMessageA(window, WM_NULL, 0, 0);
  EXPECT_EQ(RunDriverCommand("idle"), "idle 0\n");
  // Takes the posted WM_NULL away, so that the next "idle 0" can come only from the invalid area.
  Pump();
  InvalidateRect(window, nullptr, TRUE);
  EXPECT_EQ(RunDriverCommand("idle"), "idle 0\n");
  Pump();
  EXPECT_EQ(RunDriverCommand("idle"), "idle 1\n");
  DestroyWindow(window);
}

TEST(DriverEndpointTest, MalformedCommandsAreRefusedWithAReason) {
  for (const char* line : {"move 10", "button left sideways", "button thumb down", "key 0 down", "key 300 up",
                           "wheel", "drop", "shot", "launch rm", ""}) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(RunDriverCommand(line).rfind("error ", 0), 0u) << line;
  }
  EXPECT_EQ(RunDriverCommand("move 5 6"), "ok\n");
  EXPECT_EQ(RunDriverCommand("wheel 120"), "ok\n");
}

}  // namespace
