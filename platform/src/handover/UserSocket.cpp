/*
 * Asks the kernel who is at the other end of a Unix socket, sends whole buffers, and runs an
 * accept loop that serves one connection at a time.
 */
#include "handover/UserSocket.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

bool PeerOfThisUser(int socket, pid_t* process) {
  ucred peer{};
  socklen_t size = sizeof(peer);
  if (getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != geteuid()) return false;
  if (process) *process = peer.pid;
  return true;
}

bool WriteAll(int socket, const void* data, size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE, which would by
    // default end the process.
    const ssize_t written = send(socket, at, size, MSG_NOSIGNAL);
    if (written <= 0) return false;
    at += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

void ServeConnections(int listener, void (*serve)(int connection)) {
  for (;;) {
    const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
      // An interrupted accept or a client that gave up while queued does not harm the listener;
      // other errors end the loop.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;
    }
    serve(connection);
    close(connection);
  }
}

}  // namespace platform
