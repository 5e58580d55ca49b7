#include "handover/HandOver.h"

#include <dirent.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/HandleTable.h"
#include "handover/HandOverRecords.h"
#include "handover/ServedBlock.h"
#include "handover/UserSocket.h"
#include "kernel/RuntimeFolder.h"
#include "platform/errors.h"
#include "platform/kernel.h"

namespace platform {
namespace {

// The decimal process id follows the prefix, so process 1234 listens on windows-1234;
// FindRemoteWindow parses the same form back.
constexpr char kSocketPrefix[] = "windows-";
// The asker's limit is the longer one, since its reply comes only after the window call has run in
// the other process. Each limit holds for a single recv or send, not for the whole exchange.
constexpr int kReplyTimeoutMs = 5000;
constexpr int kRequestTimeoutMs = 2000;
// Stand-ins for other processes' windows, far above the window table.
constexpr uint32_t kFirstRemoteHandle = 0x7F000000u;

struct RemoteWindow : PlatformObject {
  RemoteWindow(pid_t process, uint32_t window) : process(process), window(window) {}
  pid_t process;
  uint32_t window;
};

// Allocated once and never freed, so the detached listener thread can still reach it while static
// objects are destroyed at exit.
HandleTable& RemoteTable() {
  static HandleTable* table = new HandleTable(kFirstRemoteHandle);
  return *table;
}

std::string SocketPath(const std::string& folder, pid_t process) {
  return folder + "/" + kSocketPrefix + std::to_string(process);
}

// Splits the time into seconds and microseconds: 2500 gives 2 and 500000. A recv or send that
// stalls past the limit then fails, which ReadAll and WriteAll report as false.
void SetTimeouts(int socket, int milliseconds) {
  timeval limit{milliseconds / 1000, (milliseconds % 1000) * 1000};
  setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
  setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof(limit));
}

// Loops because a stream socket may deliver a record in pieces. A closed peer, a timeout or an
// error ends it with false, and data may then be partly filled. A size of 0 succeeds without
// touching the socket, which requests with no payload rely on.
bool ReadAll(int socket, void* data, size_t size) {
  char* at = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t got = recv(socket, at, size, 0);
    if (got <= 0) return false;
    at += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

// A connection to a process's socket; -1 when it is gone, stale or not ours.
int Connect(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must fit with its terminator, hence >= here and the + 1 in the copy.
  if (path.size() >= sizeof(address.sun_path)) return -1;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connection < 0) return -1;
  // The file of a process that ended without removing it still exists, but connect fails because
  // nobody listens on it. The user check comes before anything is sent, so a request's text goes
  // only to a process of this user.
  if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      !PeerOfThisUser(connection, nullptr)) {
    close(connection);
    return -1;
  }
  SetTimeouts(connection, kReplyTimeoutMs);
  return connection;
}

// One request and its reply; false when the peer did not answer.
bool Ask(pid_t process, const HandOverRequest& request, const std::vector<char>& payload, HandOverReply* reply) {
  const std::string folder = PerUserRuntimeFolder();
  if (folder.empty()) return false;
  const int connection = Connect(SocketPath(folder, process));
  if (connection < 0) return false;
  // The order matches HandleConnection, which needs the fixed record first to learn the payload's
  // size. The chain stops at the first failure, so a reply is awaited only after the whole request
  // went out.
  const bool answered = WriteAll(connection, &request, sizeof(request)) &&
                        WriteAll(connection, payload.data(), payload.size()) &&
                        ReadAll(connection, reply, sizeof(*reply));
  close(connection);
  return answered;
}

HandOverRequest NewRequest(HandOverKind kind, uint32_t window) {
  // Zeroed first, so the fields a kind does not use go out as 0 and not as leftover stack bytes.
  HandOverRequest request{};
  request.magic = kHandOverMagic;
  request.kind = static_cast<uint32_t>(kind);
  request.window = window;
  return request;
}

// The block a sender's wParam and lParam name, when they name one.
std::vector<char> CarriedBlock(WPARAM wParam, LPARAM lParam) {
  // Only a wParam equal to this process's own id marks lParam as the address of a block: a 32-bit
  // length, then that many bytes ending in 0. Otherwise both travel as plain numbers.
  if (wParam != static_cast<WPARAM>(getpid()) || lParam == 0) return {};
  const char* block = reinterpret_cast<const char*>(lParam);
  uint32_t length = 0;
  std::memcpy(&length, block, sizeof(length));
  // The length is tested for 0 and for the limit before it serves as an index. For the text "hi"
  // it is 3 with the terminator: block[6] must be 0, and 4 + 3 = 7 bytes are carried.
  if (length == 0 || length > kMaxCarriedText || block[4 + length - 1] != '\0') return {};
  return std::vector<char>(block, block + 4 + length);
}

// Asks the peer to run the call and returns its result as if it had run here. A return of 0 may be
// a real result or a failure, so the last error matters: ERROR_INVALID_WINDOW_HANDLE for a handle
// not in the table, ERROR_TIMEOUT for any broken exchange, even when the peer is gone and not just
// slow, or else the error the peer reported.
LRESULT Forward(HWND window, HandOverKind kind, UINT message, WPARAM wParam, LPARAM lParam, int command) {
  auto remote = RemoteTable().FindAs<RemoteWindow>(window.raw());
  if (!remote) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  HandOverRequest request = NewRequest(kind, remote->window);
  request.message = message;
  request.wParam = wParam;
  request.lParam = static_cast<uint64_t>(lParam);
  request.command = static_cast<uint32_t>(command);
  std::vector<char> payload;
  // The peer cannot follow a pointer into this process, so the bytes travel with the request.
  // lParam still goes along unchanged, as the address under which the peer will read them.
  if (kind == HandOverKind::kSend) payload = CarriedBlock(wParam, lParam);
  request.blockBytes = static_cast<uint32_t>(payload.size());
  HandOverReply reply{};
  if (!Ask(remote->process, request, payload, &reply)) {
    SetLastError(ERROR_TIMEOUT);
    return 0;
  }
  if (reply.error) SetLastError(reply.error);
  return static_cast<LRESULT>(reply.result);
}

// The listener: one connection at a time, each one request.
std::string g_socketPath;

// Runs at normal exit, after StartHandOverServer has filled g_socketPath. A process killed by a
// signal does not get here and leaves its file behind.
void RemoveSocket() { unlink(g_socketPath.c_str()); }

// Runs on the listener thread. Each served kind returns from its own case; a refused window breaks
// out of the switch and an unknown kind matches no case, and both end in
// ERROR_INVALID_WINDOW_HANDLE.
HandOverReply Serve(const HandOverRequest& request, const std::vector<char>& payload, pid_t peer) {
  HandOverReply reply{};
  const HWND window{request.window};
  const bool topLevel = request.kind != static_cast<uint32_t>(HandOverKind::kFind) && IsWindow(window) &&
                        !GetParent(window) && !IsRemoteWindow(window);
  switch (static_cast<HandOverKind>(request.kind)) {
    case HandOverKind::kFind: {
      // The names arrive joined with no separator and are cut by their byte counts: "Edit" and
      // "Log" are 7 bytes with classBytes 4 and titleBytes 3. HandleConnection sized the payload
      // from these counts, so both ranges lie inside it.
      const std::string className(payload.data(), request.classBytes);
      const std::string title(payload.data() + request.classBytes, request.titleBytes);
      // An empty title can mean an untitled window or no condition on the title; kAnyTitle tells
      // the two apart and becomes the null that FindWindowExA takes as any title.
      const bool anyTitle = request.command == kAnyTitle && title.empty();
      reply.result = FindWindowExA(nullptr, nullptr, className.c_str(), anyTitle ? nullptr : title.c_str()).raw();
      return reply;
    }
    case HandOverKind::kSend: {
      if (!topLevel) break;
      // A block is carried only for the sender that is really connected.
      const bool carried = !payload.empty() && request.wParam == static_cast<uint64_t>(peer) &&
                           ServedBlock::IsWellFormed(payload);
      // Must come before SendMessageA, with End after it: the window procedure reads the block
      // through OpenProcess and ReadProcessMemory while it handles the message.
      if (carried) ServedBlock::Begin(peer, request.lParam, payload);
      SetLastError(0);
      reply.result = static_cast<uint64_t>(SendMessageA(window, request.message, static_cast<WPARAM>(request.wParam),
                                                        static_cast<LPARAM>(request.lParam)));
      if (carried) ServedBlock::End();
      return reply;
    }
    case HandOverKind::kShow:
      if (!topLevel) break;
      reply.result = static_cast<uint64_t>(ShowWindow(window, static_cast<int>(request.command)));
      return reply;
    case HandOverKind::kIsIconic:
      if (!topLevel) break;
      reply.result = static_cast<uint64_t>(IsIconic(window));
      return reply;
    case HandOverKind::kForeground:
      if (!topLevel) break;
      reply.result = static_cast<uint64_t>(SetForegroundWindow(window));
      return reply;
  }
  reply.error = ERROR_INVALID_WINDOW_HANDLE;
  return reply;
}

// Gives up without a reply on a malformed request; the asker then sees the connection close and
// its ReadAll fails. ServeConnections does the closing, so no return here needs to.
void HandleConnection(int connection) {
  pid_t peer = 0;
  if (!PeerOfThisUser(connection, &peer)) return;
  // Connections are served one by one, so a peer that connects and stays silent would otherwise
  // block the others.
  SetTimeouts(connection, kRequestTimeoutMs);
  HandOverRequest request{};
  if (!ReadAll(connection, &request, sizeof(request)) || request.magic != kHandOverMagic) return;
  // Widened to 64 bits before adding, so large counts cannot wrap. The limits below come before
  // the vector is sized; the largest payload they let through is 1024 + 1024 + 65540 = 67588
  // bytes.
  const uint64_t payloadBytes = uint64_t{request.classBytes} + request.titleBytes + request.blockBytes;
  if (request.classBytes > kMaxNameBytes || request.titleBytes > kMaxNameBytes ||
      request.blockBytes > kMaxCarriedBlock) {
    return;
  }
  std::vector<char> payload(static_cast<size_t>(payloadBytes));
  if (!ReadAll(connection, payload.data(), payload.size())) return;
  const HandOverReply reply = Serve(request, payload, peer);
  WriteAll(connection, &reply, sizeof(reply));
}

}  // namespace

void StartHandOverServer() {
  static std::once_flag started;
  // An early return still counts as done for call_once, so a process whose listener could not be
  // set up runs without one and does not try again.
  std::call_once(started, [] {
    const std::string folder = PerUserRuntimeFolder();
    if (folder.empty()) return;
    const std::string path = SocketPath(folder, getpid());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) return;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) return;
    // A socket of this process id is a dead process's: ours now.
    unlink(path.c_str());
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(listener, 8) != 0) {
      close(listener);
      return;
    }
    g_socketPath = path;
    std::atexit(RemoveSocket);
    std::thread(ServeConnections, listener, &HandleConnection).detach();
  });
}

bool IsRemoteWindow(HWND window) {
  // The range test spares ordinary handles the table lookup; a value in the range counts only if
  // the table holds an entry for it.
  return window.raw() >= kFirstRemoteHandle && RemoteTable().FindAs<RemoteWindow>(window.raw()) != nullptr;
}

// Asks the candidates in the order readdir lists them, which is unspecified, so with several
// matching windows the choice is not fixed. Each hit makes a new RemoteWindow, without looking for
// an earlier one of the same window.
HWND FindRemoteWindow(LPCSTR className, LPCSTR windowName) {
  const std::string folder = PerUserRuntimeFolder();
  // System classes ("#32768", "#32770") are looked up by class alone only in
  // this process: another process's menu or dialog is never this one's.
  if (folder.empty() || !className || IS_INTRESOURCE(className) || (!windowName && className[0] == '#')) {
    return nullptr;
  }
  const size_t classBytes = std::strlen(className);
  const size_t titleBytes = windowName ? std::strlen(windowName) : 0;
  if (classBytes > kMaxNameBytes || titleBytes > kMaxNameBytes) return nullptr;
  DIR* listing = opendir(folder.c_str());
  if (!listing) return nullptr;
  std::vector<pid_t> processes;
  while (dirent* entry = readdir(listing)) {
    const size_t prefix = sizeof(kSocketPrefix) - 1;
    if (std::strncmp(entry->d_name, kSocketPrefix, prefix) != 0) continue;
    char* end = nullptr;
    const long process = std::strtol(entry->d_name + prefix, &end, 10);
    // The rest of the name must be a whole positive number: windows-41 gives 41, while
    // windows-41.tmp is passed over. This process leaves itself out.
    if (end && *end == '\0' && process > 0 && process != getpid()) processes.push_back(static_cast<pid_t>(process));
  }
  closedir(listing);
  std::vector<char> payload(className, className + classBytes);
  if (windowName) payload.insert(payload.end(), windowName, windowName + titleBytes);
  for (pid_t process : processes) {
    HandOverRequest request = NewRequest(HandOverKind::kFind, 0);
    request.command = windowName ? 0 : kAnyTitle;
    request.classBytes = static_cast<uint32_t>(classBytes);
    request.titleBytes = static_cast<uint32_t>(titleBytes);
    HandOverReply reply{};
    // A dead or silent peer and one without a match are treated alike: the search goes on. A
    // silent one can hold it up for kReplyTimeoutMs.
    if (!Ask(process, request, payload, &reply) || reply.result == 0) continue;
    return HWND(RemoteTable().Insert(std::make_shared<RemoteWindow>(process, static_cast<uint32_t>(reply.result))));
  }
  return nullptr;
}

LRESULT SendRemote(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return Forward(window, HandOverKind::kSend, message, wParam, lParam, 0);
}

BOOL ShowRemote(HWND window, int command) {
  return static_cast<BOOL>(Forward(window, HandOverKind::kShow, 0, 0, 0, command));
}

// FALSE also stands for a request that failed; only the last error set by Forward shows the
// difference.
BOOL IsRemoteIconic(HWND window) { return static_cast<BOOL>(Forward(window, HandOverKind::kIsIconic, 0, 0, 0, 0)); }

BOOL SetRemoteForeground(HWND window) {
  return static_cast<BOOL>(Forward(window, HandOverKind::kForeground, 0, 0, 0, 0));
}

}  // namespace platform
