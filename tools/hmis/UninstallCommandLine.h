// What the uninstaller's command line says: its own path and the product
// key, read from the arguments the line splits into (quotes and backslashes
// by the rules CreateProcessA splits with), never from a cut copy of it.
#pragma once

#include <string>

namespace hmsetup {

struct UninstallCommand {
  std::string uninstallerPath;  // empty without an argument -f
  std::string productKey;       // empty without an argument -z
};

// The path is the arguments before the first argument -f, joined by single
// blanks (an unquoted path with blanks splits into several); the key is the
// argument after the first -z, one leading and one trailing quote dropped.
// A part that would not fit a 260-character buffer comes back empty.
UninstallCommand ParseUninstallCommandLine(const char* line);

// The command line that starts a dependent's uninstaller so that it receives
// exactly {path, -y, -f, logFile}.
std::string DependentUninstallerCommand(const std::string& uninstallerPath, const std::string& logFile);

}  // namespace hmsetup
