// ShellExecuteA and the change notices of the shell.
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/shell.h"
#include "shell/Launcher.h"

namespace platform {
namespace {

// Any answer above 32 tells the caller the target went to the opener.
constexpr UINT kOpened = 42;

std::atomic<int> associationChanges{0};

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// Targets come from settings, so only URLs and absolute paths pass, and
// none an opener could take for an option.
bool Openable(std::string_view target) {
  if (target.empty() || target.front() == '-') return false;
  for (char c : target) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
  }
  if (target.front() == '/') return true;
  for (std::string_view scheme : {"http://", "https://", "ftp://", "mailto:", "file://"}) {
    if (StartsWithIgnoringCase(target, scheme)) return true;
  }
  return false;
}

HINSTANCE Answer(UINT code) { return HINSTANCE{code}; }

}  // namespace

int AssociationChangeCount() { return associationChanges.load(); }

}  // namespace platform

HINSTANCE ShellExecuteA(HWND, LPCSTR, LPCSTR file, LPCSTR, LPCSTR, INT) {
  using namespace platform;
  if (file == nullptr || !Openable(file)) return Answer(SE_ERR_ACCESSDENIED);
  const char* configured = std::getenv("CORV_OPENER");
  std::string opener = configured != nullptr && *configured != '\0' ? configured : "xdg-open";
  switch (Launch({opener, file})) {
    case LaunchResult::Started:
    case LaunchResult::Recorded:
      return Answer(kOpened);
    case LaunchResult::Missing:
      return Answer(SE_ERR_FNF);
    case LaunchResult::Failed:
      return Answer(SE_ERR_NOASSOC);
  }
  return Answer(SE_ERR_NOASSOC);
}

void SHChangeNotify(LONG eventId, UINT, LPCVOID, LPCVOID) {
  if ((eventId & SHCNE_ASSOCCHANGED) != 0) ++platform::associationChanges;
}
