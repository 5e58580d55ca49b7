// The test driver endpoint: with CORV_DRIVER_SOCKET naming a path, the
// process listens there (mode 0600, peers of this user only) for line
// commands that feed input, list the windows and the open menus' items,
// save the desktop and ask whether the user-interface threads are idle. Off
// without the variable.
#pragma once

#include <string>

namespace platform {

// Once per process; nothing without CORV_DRIVER_SOCKET.
void StartDriverEndpoint();
// One command line without its line feed, answered with its reply lines.
std::string RunDriverCommand(const std::string& line);

}  // namespace platform
