/*
 * Drives a window owned by another process, started as a Peer, and checks what that process
 * accepts. Requests go either through the window API (FindWindowA, SendMessageA) or as hand-built
 * HandOverRequest records on the peer's Unix socket. The outcome is read twice: from the call's
 * return value or reply, and from the text lines the peer reports. Those lines arrive in order, so
 * each test has to take one with Line() for every step before it goes on to the next. The last
 * test needs no peer and covers OpenProcess outside a hand-over.
 */
#include <gtest/gtest.h>
#include <limits.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "handover/HandOverRecords.h"
#include "platform/tests/helpers/HandOverPeerProcess.h"
#include "platform/errors.h"
#include "platform/kernel.h"
#include "platform/window.h"

extern char** environ;

namespace {

using platform_test::Peer;
using platform_test::PrivateRuntime;

// The message number shared by the API sends and RawSend, so both routes reach the peer as the
// same message.
constexpr UINT kCommandLine = 2386;

// Builds a four-byte length followed by the text and its terminating zero. The length counts the
// zero but not itself: "x" gives a length of 2 in a block of 6 bytes.
std::vector<char> Block(const std::string& text) {
  const uint32_t length = static_cast<uint32_t>(text.size() + 1);
  std::vector<char> block(4 + length);
  std::memcpy(block.data(), &length, 4);
  std::memcpy(block.data() + 4, text.c_str(), length);
  return block;
}

// Sends a raw request straight to the peer's socket; false when unanswered.
bool RawSend(const std::string& path, uint32_t window, uint64_t wParam, uint64_t lParam,
             const std::vector<char>& block) {
  const int connection = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address was zeroed and the copy stops one byte short, so the path stays terminated; a
  // longer path would be cut.
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    close(connection);
    return false;
  }
  platform::HandOverRequest request{};
  request.magic = platform::kHandOverMagic;
  request.kind = static_cast<uint32_t>(platform::HandOverKind::kSend);
  request.window = window;
  request.message = kCommandLine;
  request.wParam = wParam;
  request.lParam = lParam;
  // This is the true size of the bytes sent, independent of the length written inside the block,
  // which lets a test forge the inner one alone.
  request.blockBytes = static_cast<uint32_t>(block.size());
  platform::HandOverReply reply{};
  // The order is fixed: header, then block, then a wait for the whole reply. A short transfer at
  // any step skips the rest. The reply's contents are not looked at, so true means answered, not
  // accepted.
  const bool answered = send(connection, &request, sizeof(request), 0) == sizeof(request) &&
                        send(connection, block.data(), block.size(), 0) == static_cast<ssize_t>(block.size()) &&
                        recv(connection, &reply, sizeof(reply), MSG_WAITALL) == sizeof(reply);
  close(connection);
  return answered;
}

TEST(HandOverTest, AnotherProcesssWindowIsFoundRestoredAndReadsOnlyTheSendersBlock) {
  PrivateRuntime runtime;
  Peer peer("Peer One");
  ASSERT_EQ(peer.Line(), "ready");
  EXPECT_FALSE(FindWindowA("HandOverPeer", "Someone else"));
  EXPECT_FALSE(FindWindowA(nullptr, "Peer One"));  // not by title alone
  const HWND window = FindWindowA("HandOverPeer", "Peer One");
  ASSERT_TRUE(window);
  EXPECT_FALSE(IsIconic(window));
  // The state changes in the other process, so its "minimised" line has to be awaited before
  // IsIconic is asked.
  peer.Tell("minimise");
  ASSERT_EQ(peer.Line(), "minimised");
  EXPECT_TRUE(IsIconic(window));
  // No line is awaited here: the restore must already be visible to IsIconic when ShowWindow
  // returns.
  ShowWindow(window, SW_RESTORE);
  EXPECT_FALSE(IsIconic(window));
  EXPECT_TRUE(SetForegroundWindow(window));

  std::vector<char> block = Block("Corv -open \"/tmp/a b.png\"");
  // wParam carries the sender's process id and lParam the block's address in this process. An
  // accepted send makes the peer report two lines, and both must be read or the refusals below
  // would be compared with a leftover one.
  EXPECT_EQ(SendMessageA(window, kCommandLine, getpid(), reinterpret_cast<LPARAM>(block.data())), 1);
  EXPECT_EQ(peer.Line(), "text Corv -open \"/tmp/a b.png\"");
  EXPECT_EQ(peer.Line(), "beyond " + std::to_string(ERROR_PARTIAL_COPY));

  struct Case {
    const char* what;
    WPARAM wParam;
    std::vector<char> block;
  } refused[] = {
      {"another process id", static_cast<WPARAM>(getpid() + 1), Block("x")},
      {"no terminator", static_cast<WPARAM>(getpid()), [] {
         // The length stays 4 while the final zero becomes 'd', so the size is right and only the
         // terminator is absent.
         std::vector<char> unterminated = Block("abc");
         unterminated.back() = 'd';
         return unterminated;
       }()},
      {"over 64 KiB", static_cast<WPARAM>(getpid()), Block(std::string(70000, 'a'))},
  };
  for (Case& c : refused) {
    EXPECT_EQ(SendMessageA(window, kCommandLine, c.wParam, reinterpret_cast<LPARAM>(c.block.data())), 0) << c.what;
    EXPECT_EQ(peer.Line(), "refused " + std::to_string(ERROR_ACCESS_DENIED)) << c.what;
  }
}

// Uses the socket directly, so the peer meets requests that did not pass through SendMessageA in
// this process. An ordinary send at the end shows that it still serves after refusing them.
TEST(HandOverTest, ARawClientWithAForgedLengthOrProcessIdGetsNothingOpened) {
  PrivateRuntime runtime;
  Peer peer("Peer Two");
  ASSERT_EQ(peer.Line(), "ready");
  const HWND proxy = FindWindowA("HandOverPeer", "Peer Two");
  ASSERT_TRUE(proxy);
  const std::string path = runtime.Socket(peer.pid());
  std::vector<char> forgedLength = Block("hello");
  const uint32_t tooLong = 500;
  // The block really holds 10 bytes, 4 of length and 6 of text, but now claims 500 bytes of text.
  std::memcpy(forgedLength.data(), &tooLong, 4);
  struct Case {
    const char* what;
    uint64_t wParam;
    std::vector<char> block;
  } cases[] = {
      {"forged length", static_cast<uint64_t>(getpid()), forgedLength},
      {"forged process id", static_cast<uint64_t>(peer.pid()), Block("hello")},
  };
  // Find the peer's window handle through a raw find as well.
  const int connection = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
  ASSERT_EQ(connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  platform::HandOverRequest request{};
  request.magic = platform::kHandOverMagic;
  request.kind = static_cast<uint32_t>(platform::HandOverKind::kFind);
  // The two names run together with no separator or terminator; the byte counts below, 12 and 8,
  // tell the receiver where to split the 20 bytes.
  const std::string names = std::string("HandOverPeer") + "Peer Two";
  request.classBytes = 12;
  request.titleBytes = 8;
  platform::HandOverReply reply{};
  ASSERT_EQ(send(connection, &request, sizeof(request), 0), static_cast<ssize_t>(sizeof(request)));
  ASSERT_EQ(send(connection, names.data(), names.size(), 0), static_cast<ssize_t>(names.size()));
  ASSERT_EQ(recv(connection, &reply, sizeof(reply), MSG_WAITALL), static_cast<ssize_t>(sizeof(reply)));
  close(connection);
  // Zero would mean no window was found. The value is the handle passed to RawSend as the target.
  ASSERT_NE(reply.result, 0u);
  for (const Case& c : cases) {
    // The assertion covers only that a reply came; the refusal itself shows in the peer's next
    // line.
    ASSERT_TRUE(RawSend(path, static_cast<uint32_t>(reply.result), c.wParam, 0x1000, c.block)) << c.what;
    EXPECT_EQ(peer.Line(), "refused " + std::to_string(ERROR_ACCESS_DENIED)) << c.what;
  }
  // The peer carries on.
  std::vector<char> block = Block("still here");
  EXPECT_EQ(SendMessageA(proxy, kCommandLine, getpid(), reinterpret_cast<LPARAM>(block.data())), 1);
  EXPECT_EQ(peer.Line(), "text still here");
}

// The handle is obtained while the peer runs and outlives the inner scope, so the send goes to a
// window whose process has ended. Wait() has to come before it, or the peer might still answer.
TEST(HandOverTest, ASendToAPeerThatIsGoneTimesOut) {
  PrivateRuntime runtime;
  HWND window{};
  {
    Peer peer("Peer Three");
    ASSERT_EQ(peer.Line(), "ready");
    window = FindWindowA("HandOverPeer", "Peer Three");
    ASSERT_TRUE(window);
    peer.Tell("die");
    peer.Wait();
  }
  // Clears the error so that the code checked below can only come from the send.
  SetLastError(0);
  EXPECT_EQ(SendMessageA(window, WM_NULL, 0, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
  EXPECT_FALSE(FindWindowA("HandOverPeer", "Peer Three"));
}

// Even this process's own id is refused when no hand-over is being handled.
TEST(HandOverTest, NoProcessBeingServedMeansNothingOpens) {
  SetLastError(0);
  EXPECT_FALSE(OpenProcess(PROCESS_VM_READ, FALSE, static_cast<DWORD>(getpid())));
  EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
}

}  // namespace
