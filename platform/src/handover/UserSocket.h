// What the local sockets of the layer share: only a peer of this user is
// ever talked to, and a write goes out whole.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace platform {

// The peer's process id goes to process when given.
bool PeerOfThisUser(int socket, pid_t* process);
bool WriteAll(int socket, const void* data, size_t size);
// Accepts connections one after the other, each served and closed, until
// the listener fails.
void ServeConnections(int listener, void (*serve)(int connection));

}  // namespace platform
