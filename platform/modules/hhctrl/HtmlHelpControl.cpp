// The help control: reads the help file's manifest, opens its pages with
// the desktop's opener and shows its popup texts.
#include <string>

#include "HelpManifest.h"
#include "HelpPopup.h"
#include "platform/kernel.h"
#include "platform/shell.h"

namespace {

// "corv.chm::/page.htm" and "corv.chm>window" name the file before the mark.
std::string FileOf(LPCSTR file) {
  // Cuts at "::" first and then at '>', so a name carrying both marks still ends up as the bare
  // file.
  std::string path = file;
  size_t mark = path.find("::");
  if (mark != std::string::npos) path.resize(mark);
  mark = path.find('>');
  if (mark != std::string::npos) path.resize(mark);
  return path;
}

HWND Open(HWND caller, const HelpManifest& manifest, const std::string& page) {
  HINSTANCE opened = ShellExecuteA(caller, "open", manifest.Url(page).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  // ShellExecuteA reports success by a value above 32; smaller ones are error codes.
  if (opened.value <= 32) return HWND{};
  // The page opens outside this module, so there is no help window to return; the caller's or the
  // desktop's handle serves as the non-null sign of success.
  return caller ? caller : GetDesktopWindow();
}

}  // namespace

extern "C" __attribute__((visibility("default"))) BOOL DllMain(HINSTANCE module, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) RegisterHelpPopup(module);
  if (reason == DLL_PROCESS_DETACH) UnregisterHelpPopup();
  return TRUE;
}

extern "C" __attribute__((visibility("default"))) HWND HtmlHelpA(HWND caller, LPCSTR file, UINT command,
                                                                 DWORD_PTR data) {
  // Handled before the manifest is read, so closing works with a null file.
  if (command == HH_CLOSE_ALL) {
    CloseHelpPopups();
    return HWND{};
  }
  HelpManifest manifest;
  // The manifest is read afresh on each call, and even a popup that brings its own text needs a
  // readable one.
  if (file == nullptr || !HelpManifest::Read(FileOf(file), &manifest)) return HWND{};
  switch (command) {
    case HH_DISPLAY_TOPIC:
      return Open(caller, manifest, manifest.index);
    case HH_HELP_CONTEXT: {
      auto topic = manifest.topics.find(static_cast<DWORD>(data));
      // An id without a topic falls back to the index page.
      return Open(caller, manifest, topic != manifest.topics.end() ? topic->second : manifest.index);
    }
    case HH_DISPLAY_TEXT_POPUP: {
      const auto* popup = reinterpret_cast<const HH_POPUP*>(data);
      // The size check comes before the other fields are used, so a record of another layout is
      // refused.
      if (popup == nullptr || popup->cbStruct != static_cast<int>(sizeof(HH_POPUP))) return HWND{};
      std::string text;
      // Text in the record wins over the manifest's entry for idString.
      if (popup->pszText != nullptr) {
        text = popup->pszText;
      } else if (auto found = manifest.popups.find(popup->idString); found != manifest.popups.end()) {
        text = found->second;
      } else {
        return HWND{};
      }
      return ShowHelpPopup(*popup, text);
    }
    default:
      return HWND{};
  }
}
