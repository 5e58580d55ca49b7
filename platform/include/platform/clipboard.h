// The clipboard: one per process, shared by all its threads. Every format's
// data is a global memory block; the clipboard owns the block once it is set
// and frees it when the clipboard is emptied or the format is set again.
#pragma once

#include "platform/kernel.h"
#include "platform/types.h"

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_DIB = 8;
// A block of a 16-bit version, a 16-bit count and four bytes per entry.
constexpr UINT CF_PALETTE = 9;
// Numbers RegisterClipboardFormatA hands out.
constexpr UINT kFirstRegisteredClipboardFormat = 0xC000;

constexpr DWORD ERROR_CLIPBOARD_NOT_OPEN = 1418;

// Fails with ERROR_ACCESS_DENIED while another thread, or another window of
// this thread, has the clipboard open.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Frees every format's data; the window that opened the clipboard becomes its
// owner (none when it was opened without a window).
BOOL EmptyClipboard();
// The clipboard must be open on this thread and have an owner. Answers the
// block, which the caller no longer frees.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The block stays the clipboard's; the caller only locks and reads it.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// Formats in the order they were set; 0 after the last one with NO_ERROR, or
// 0 with ERROR_CLIPBOARD_NOT_OPEN.
UINT EnumClipboardFormats(UINT format);
// The same name, in any case, always gives the same number.
UINT RegisterClipboardFormatA(LPCSTR name);

namespace platform {

// How a display back end shares text with the host desktop. textChanged is
// called, on the thread that closes the clipboard and with no lock held,
// after CF_TEXT was set while the clipboard was open.
struct ClipboardHost {
  void (*textChanged)(const char* text, void* context) = nullptr;
  void* context = nullptr;
};
// Null removes the host.
void SetClipboardHost(const ClipboardHost* host);
// The host desktop's text replaces the clipboard's contents, owned by no
// window. False while the clipboard is open (the back end tries again later)
// or when the memory cannot be had.
bool ClipboardTextFromHost(const char* text);

}  // namespace platform
