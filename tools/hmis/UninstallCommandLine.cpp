/*
 * Reads the uninstaller's path and product key back out of its command line, and builds the line
 * that starts a dependent's uninstaller. Parsing works on whole arguments, so a "-f" inside a
 * longer argument is not taken for the flag.
 */
#include "tools/hmis/UninstallCommandLine.h"

#include "platform/process.h"
#include "tools/hmis/SetupText.h"

namespace hmsetup {

namespace {
bool Fits(const std::string& text) { return text.size() < static_cast<size_t>(kSetupPathCapacity); }

// Each end is tested by itself, so a quote at one end only is dropped too.
std::string WithoutOneQuotePair(std::string text) {
  if (!text.empty() && text.front() == '"') text.erase(0, 1);
  if (!text.empty() && text.back() == '"') text.pop_back();
  return text;
}
}  // namespace

UninstallCommand ParseUninstallCommandLine(const char* line) {
  UninstallCommand command;
  if (line == nullptr) return command;
  std::vector<std::string> arguments = PlatformSplitCommandLine(line);
  size_t logFlag = 0;
  while (logFlag < arguments.size() && arguments[logFlag] != "-f") ++logFlag;
  if (logFlag < arguments.size()) {
    std::string path;
    // The arguments "/opt/My" and "App/uninst" before -f give "/opt/My App/uninst".
    for (size_t i = 0; i < logFlag; ++i) path += (i == 0 ? "" : " ") + arguments[i];
    path = WithoutOneQuotePair(path);
    if (Fits(path)) command.uninstallerPath = path;
  }
  // The bound keeps a -z in last place, which has no key after it, from being read.
  for (size_t i = 0; i + 1 < arguments.size(); ++i) {
    if (arguments[i] != "-z") continue;
    std::string key = WithoutOneQuotePair(arguments[i + 1]);
    if (Fits(key)) command.productKey = key;
    break;
  }
  return command;
}

std::string DependentUninstallerCommand(const std::string& uninstallerPath, const std::string& logFile) {
  return PlatformQuoteArgument(uninstallerPath) + " -y -f " + PlatformQuoteArgument(logFile);
}

}  // namespace hmsetup
