/*
 * Maps the flat clipboard functions onto the shared Clipboard and ClipboardFormats objects, and
 * links the clipboard to a host. Text set by the program goes out to the host's callback when the
 * clipboard closes; text from the host comes in through ClipboardTextFromHost.
 */
#include <mutex>
#include <string>

#include "clipboard/Clipboard.h"
#include "clipboard/ClipboardFormats.h"

using platform::Clipboard;

namespace {

struct HostSlot {
  std::mutex mutex;
  platform::ClipboardHost host;
};

HostSlot& Host() {
  static HostSlot* slot = new HostSlot();
  return *slot;
}

}  // namespace

BOOL OpenClipboard(HWND owner) { return Clipboard::Instance().Open(owner) ? TRUE : FALSE; }

BOOL CloseClipboard() {
  bool textSet = false;
  std::string text;
  if (!Clipboard::Instance().Close(&textSet, &text)) return FALSE;
  if (textSet) {
    // The host is copied under its lock and called with no lock held, after the clipboard has
    // closed. The callback can therefore use the clipboard or set another host without deadlock.
    platform::ClipboardHost host;
    {
      std::lock_guard<std::mutex> lock(Host().mutex);
      host = Host().host;
    }
    if (host.textChanged != nullptr) host.textChanged(text.c_str(), host.context);
  }
  return TRUE;
}

BOOL EmptyClipboard() { return Clipboard::Instance().Empty() ? TRUE : FALSE; }

HANDLE SetClipboardData(UINT format, HANDLE data) { return Clipboard::Instance().Set(format, data); }

HANDLE GetClipboardData(UINT format) { return Clipboard::Instance().Get(format); }

BOOL IsClipboardFormatAvailable(UINT format) { return Clipboard::Instance().Has(format) ? TRUE : FALSE; }

UINT EnumClipboardFormats(UINT format) { return Clipboard::Instance().Next(format); }

UINT RegisterClipboardFormatA(LPCSTR name) { return platform::ClipboardFormats::Instance().Register(name); }

namespace platform {

void SetClipboardHost(const ClipboardHost* host) {
  std::lock_guard<std::mutex> lock(Host().mutex);
  Host().host = host != nullptr ? *host : ClipboardHost{};
}

bool ClipboardTextFromHost(const char* text) {
  // Also false when the clipboard is open or memory runs out.
  return text != nullptr && Clipboard::Instance().ReplaceWithText(text);
}

}  // namespace platform
