// Starting a program with an argument vector, never through a shell, and
// without waiting for it; or, in the tests' record mode, writing down what
// would have started.
#pragma once

#include <string>
#include <vector>

namespace platform {

enum class LaunchResult { Started, Recorded, Missing, Failed };

// arguments[0] is the program, looked for in PATH when it holds no '/'.
LaunchResult Launch(const std::vector<std::string>& arguments);

}  // namespace platform
